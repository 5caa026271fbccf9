// kestrane-script [FILE]: runs a scenario script from FILE, or from standard input.
#include <csignal>
#include <exception>
#include <fstream>
#include <iostream>

#include "frontends/script/script_driver.h"

namespace {

int Main(int argc, char** argv) {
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

}  // namespace

// Exit status: 0 every expect held, 1 an expect failed, 2 a script error, 3 the calculator
// itself failed.
int main(int argc, char** argv) {
  // A reader that stops early (kestrane-script FILE | head) must not end the run before its
  // temporary folders are removed.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "kestrane-script: the calculator failed: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "kestrane-script: the calculator failed: an unknown exception\n";
  }
  return kestrane::script::kCalculatorFailed;
}
