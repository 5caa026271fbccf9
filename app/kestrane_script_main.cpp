// kestrane-script [FILE]: runs a scenario script from FILE, or from standard input.
#include <csignal>
#include <fstream>
#include <iostream>

#include "platform/script/script_driver.h"

int main(int argc, char** argv) {
  // A reader that stops early (kestrane-script FILE | head) must not end the run before its
  // temporary folders are removed.
  std::signal(SIGPIPE, SIG_IGN);
  if (argc > 2) {
    std::cerr << "usage: kestrane-script [FILE]\n";
    return kestrane::script::kScriptError;
  }
  if (argc == 1) return kestrane::script::RunScript(std::cin, std::cout, std::cerr);
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "kestrane-script: cannot open " << argv[1] << '\n';
    return kestrane::script::kScriptError;
  }
  return kestrane::script::RunScript(file, std::cout, std::cerr);
}
