// Starts a program and marks the moment first: "kestrane-trace <monotonic ns> start <program>"
// on the standard error, then replaces itself by the program (same process). The marks that
// the program prints with KESTRANE_TRACE set are on the same clock.
// Usage: kestrane_bench_launch PROGRAM [ARGUMENTS...]
#include <unistd.h>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(stderr, "kestrane-trace %lld start %s\n",
               static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, argv[1]);
  execv(argv[1], argv + 1);
  std::perror(argv[1]);
  return 127;
}
