// The Windows benchmark's measuring program, run under wine beside the programs it measures
// (tests/win32/bench/bench_under_wine.sh). It prints figures; it does not pass or fail.
//
//   bench_under_wine.exe start N PROGRAM [ARGUMENTS...]
//       Starts PROGRAM N times, each with KESTRANE_TRACE=1 and its standard error in a file:
//       the time from just before CreateProcess to the program's mark of its window's first
//       paint, and (for the calculator) to the voltage drop label VDL painted with a number;
//       the peak working set a second after the first paint. Then its windows are closed.
//   bench_under_wine.exe pairs N PROGRAM_A PROGRAM_B
//       N rounds of one start of each, in turn A B, B A, A B, ..., as above; the medians of
//       each and the median of the rounds' ratios A / B, so that a load that rises or falls
//       during the run weighs on both programs alike.
//   bench_under_wine.exe keys K PROGRAM
//       Starts PROGRAM (the calculator), leaves "1" in the voltage field V (no valid voltage:
//       VDL shows "-"), then presses "2" and Backspace in turn, K keys 200-249 ms apart, as the
//       user types (SendInput); for each key, the time from its press reaching the binding of V
//       to VDL painted with its new text.
//   bench_under_wine.exe modules PROGRAM [ARGUMENTS...]
//       Starts PROGRAM once and, a second after its first paint, lists the modules loaded in
//       it (with the kilobytes of each in the working set where the system lists the working
//       set's pages: wine does not), the working set and its peak.
// The marks are the programs' own (frontends/win32/trace.h), on the performance counter this
// program reads too.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frontends/win32/trace.h"
// After windows.h (trace.h).
#include <psapi.h>

namespace {

namespace trace = kestrane::win32::trace;

struct Mark {
  long long ns = 0;
  std::string what, name, text;
};

std::vector<Mark> ReadMarks(const std::wstring& path) {
  std::vector<Mark> marks;
  std::ifstream in{std::filesystem::path(path)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string tag;
    Mark mark;
    if (!(words >> tag >> mark.ns >> mark.what >> mark.name) || tag != "kestrane-trace") continue;
    std::getline(words, mark.text);
    if (!mark.text.empty() && mark.text.front() == ' ') mark.text.erase(0, 1);
    marks.push_back(mark);
  }
  return marks;
}

std::optional<Mark> FirstMark(const std::vector<Mark>& marks, const std::string& what,
                              long long after = 0) {
  for (const Mark& mark : marks) {
    if (mark.what == what && mark.ns >= after) return mark;
  }
  return std::nullopt;
}

struct Started {
  PROCESS_INFORMATION process{};
  long long launched = 0;  // ns, just before CreateProcess
  std::wstring tracePath;
};

std::optional<Started> StartTraced(const std::wstring& commandLine, int run) {
  Started started;
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  started.tracePath = std::wstring(temp) + L"kestrane-bench-" +
                      std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(run) +
                      L".log";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE file =
      CreateFileW(started.tracePath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = file;
  startup.hStdError = file;
  SetEnvironmentVariableW(L"KESTRANE_TRACE", L"1");
  std::wstring line = commandLine;
  started.launched = trace::Now();
  const BOOL created = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &started.process);
  CloseHandle(file);
  if (!created) return std::nullopt;
  return started;
}

// Waits up to `seconds` for a mark of the kind; polls the file every millisecond.
std::optional<Mark> WaitForMark(const Started& started, const std::string& what, int seconds) {
  const long long deadline = trace::Now() + seconds * 1000000000LL;
  while (trace::Now() < deadline) {
    if (std::optional<Mark> mark = FirstMark(ReadMarks(started.tracePath), what)) return mark;
    Sleep(1);
  }
  return std::nullopt;
}

std::vector<HWND> WindowsOf(DWORD process) {
  struct Search {
    DWORD process;
    std::vector<HWND> found;
  } search{process, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == s->process && IsWindowVisible(hwnd)) s->found.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void Close(const Started& started) {
  for (HWND window : WindowsOf(started.process.dwProcessId)) PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(started.process.hProcess, 30000) != WAIT_OBJECT_0) {
    TerminateProcess(started.process.hProcess, 1);
  }
  CloseHandle(started.process.hProcess);
  CloseHandle(started.process.hThread);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::wstring CommandLine(int argc, wchar_t** argv, int first) {
  std::wstring line;
  for (int i = first; i < argc; ++i) {
    if (!line.empty()) line += L' ';
    line += L'"' + std::wstring(argv[i]) + L'"';
  }
  return line;
}

struct StartFigures {
  double toPaint = 0;
  std::optional<double> toResults;
  double peak = 0;
};

// One start of the program to its first paint, the results a second later and its peak working
// set then; prints its line as "start RUN: ...".
std::optional<StartFigures> StartOnce(const std::wstring& commandLine, int run, const char* tag) {
  const std::optional<Started> started = StartTraced(commandLine, run);
  if (!started) {
    std::printf("cannot start the program\n");
    return std::nullopt;
  }
  const std::optional<Mark> paint = WaitForMark(*started, "paint", 120);
  if (!paint) {
    std::printf("no first paint within 120 s\n");
    Close(*started);
    return std::nullopt;
  }
  StartFigures figures;
  figures.toPaint = (paint->ns - started->launched) / 1e6;
  Sleep(1000);
  for (const Mark& mark : ReadMarks(started->tracePath)) {
    if (mark.what == "label" && mark.name == "VDL" && !mark.text.empty() &&
        mark.text.front() >= '0' && mark.text.front() <= '9') {
      figures.toResults = (mark.ns - started->launched) / 1e6;
      break;
    }
  }
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(started->process.hProcess, &memory, sizeof memory)) {
    figures.peak = memory.PeakWorkingSetSize / 1048576.0;
  }
  std::printf("%sstart %d: first paint %.1f ms", tag, run + 1, figures.toPaint);
  if (figures.toResults) std::printf(", results shown %.1f ms", *figures.toResults);
  std::printf(", peak working set %.1f MB\n", figures.peak);
  std::fflush(stdout);
  Close(*started);
  return figures;
}

struct StartSeries {
  std::vector<double> paints, results, peaks;
  void Add(const StartFigures& figures) {
    paints.push_back(figures.toPaint);
    if (figures.toResults) results.push_back(*figures.toResults);
    if (figures.peak > 0) peaks.push_back(figures.peak);
  }
  void PrintMedians(const char* tag) const {
    std::printf("%smedian: first paint %.1f ms", tag, Median(paints));
    if (!results.empty()) std::printf(", results shown %.1f ms", Median(results));
    std::printf(", peak working set %.1f MB\n", peaks.empty() ? 0.0 : Median(peaks));
  }
};

int Starts(int count, const std::wstring& commandLine) {
  StartSeries series;
  for (int run = 0; run < count; ++run) {
    const std::optional<StartFigures> figures = StartOnce(commandLine, run, "");
    if (!figures) return 1;
    series.Add(*figures);
  }
  series.PrintMedians("");
  return 0;
}

// Starts of two programs in turn, A B, B A, A B, ..., so that a change of the machine's load
// weighs on both alike; prints the medians of each and the median of the rounds' ratios A / B.
int Pairs(int count, const std::wstring& first, const std::wstring& second) {
  StartSeries a, b;
  std::vector<double> paintRatios, peakRatios;
  for (int run = 0; run < count; ++run) {
    std::optional<StartFigures> fa, fb;
    if (run % 2 == 0) {
      fa = StartOnce(first, 2 * run, "A ");
      fb = fa ? StartOnce(second, 2 * run + 1, "B ") : std::nullopt;
    } else {
      fb = StartOnce(second, 2 * run, "B ");
      fa = fb ? StartOnce(first, 2 * run + 1, "A ") : std::nullopt;
    }
    if (!fa || !fb) return 1;
    a.Add(*fa);
    b.Add(*fb);
    paintRatios.push_back(fa->toPaint / fb->toPaint);
    if (fa->peak > 0 && fb->peak > 0) peakRatios.push_back(fa->peak / fb->peak);
  }
  a.PrintMedians("A ");
  b.PrintMedians("B ");
  std::printf("A / B, median of the rounds: start %.2f, peak working set %.2f\n",
              Median(paintRatios), peakRatios.empty() ? 0.0 : Median(peakRatios));
  return 0;
}

void PressKey(WORD virtualKey) {
  INPUT inputs[2] = {};
  inputs[0].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = virtualKey;
  inputs[1].type = INPUT_KEYBOARD;
  inputs[1].ki.wVk = virtualKey;
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

int Keys(int count, const std::wstring& commandLine) {
  const std::optional<Started> started = StartTraced(commandLine, 100);
  if (!started || !WaitForMark(*started, "paint", 120)) {
    std::printf("the calculator did not come up\n");
    return 1;
  }
  Sleep(1000);
  const std::vector<HWND> windows = WindowsOf(started->process.dwProcessId);
  if (windows.empty()) return 1;
  SetForegroundWindow(windows.front());
  Sleep(500);
  PressKey('1');  // over the selected "208": no valid voltage, VDL shows "-"
  Sleep(500);
  const long long from = trace::Now();
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> gap(200, 249);
  for (int i = 0; i < count; ++i) {
    PressKey(i % 2 == 0 ? WORD{'2'} : WORD{VK_BACK});
    Sleep(static_cast<DWORD>(gap(random)));
  }
  Sleep(500);
  const std::vector<Mark> marks = ReadMarks(started->tracePath);
  Close(*started);
  std::vector<double> latencies;
  for (const Mark& key : marks) {
    if (key.what != "key" || key.name != "V" || key.ns < from) continue;
    for (const Mark& label : marks) {
      if (label.what == "label" && label.name == "VDL" && label.ns >= key.ns) {
        latencies.push_back((label.ns - key.ns) / 1e6);
        break;
      }
    }
  }
  if (latencies.empty()) {
    std::printf("no key reached V with VDL painted after it; the last marks:\n");
    for (std::size_t i = marks.size() > 12 ? marks.size() - 12 : 0; i < marks.size(); ++i) {
      std::printf("  %lld %s %s %s\n", marks[i].ns, marks[i].what.c_str(), marks[i].name.c_str(),
                  marks[i].text.c_str());
    }
    return 1;
  }
  const double most = *std::max_element(latencies.begin(), latencies.end());
  std::printf("key in V to VDL painted: median %.2f ms, at most %.2f ms, %zu of %d keys\n",
              Median(latencies), most, latencies.size(), count);
  return 0;
}

}  // namespace

// The modules of the started program and what of each lies in its working set (pages of its
// image), a second after its first paint.
int Modules(const std::wstring& commandLine) {
  const std::optional<Started> started = StartTraced(commandLine, 200);
  if (!started || !WaitForMark(*started, "paint", 120)) {
    std::printf("the program did not come up\n");
    return 1;
  }
  Sleep(1000);
  HANDLE process = started->process.hProcess;
  std::vector<HMODULE> modules(512);
  DWORD needed = 0;
  EnumProcessModules(process, modules.data(), static_cast<DWORD>(modules.size() * sizeof(HMODULE)),
                     &needed);
  modules.resize(std::min<std::size_t>(modules.size(), needed / sizeof(HMODULE)));
  // The working set: one entry per page, the page's address in the upper bits.
  std::vector<ULONG_PTR> pages(1 << 20);
  const bool listed = QueryWorkingSet(process, pages.data(),
                                      static_cast<DWORD>(pages.size() * sizeof(ULONG_PTR))) != 0;
  std::vector<ULONG_PTR> addresses;
  if (listed) {
    for (ULONG_PTR i = 1; i <= pages[0] && i < pages.size(); ++i) {
      addresses.push_back(pages[i] & ~static_cast<ULONG_PTR>(0xFFF));
    }
  }
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const double pageKb = system.dwPageSize / 1024.0;
  struct Row {
    std::string name;
    double imageKb, residentKb;
  };
  std::vector<Row> rows;
  double inModules = 0;
  for (HMODULE module : modules) {
    char name[MAX_PATH] = {};
    GetModuleBaseNameA(process, module, name, MAX_PATH);
    MODULEINFO info{};
    GetModuleInformation(process, module, &info, sizeof info);
    const auto base = reinterpret_cast<ULONG_PTR>(info.lpBaseOfDll);
    const std::size_t resident =
        std::count_if(addresses.begin(), addresses.end(),
                      [&](ULONG_PTR a) { return a >= base && a < base + info.SizeOfImage; });
    rows.push_back(Row{name, info.SizeOfImage / 1024.0, static_cast<double>(resident) * pageKb});
    inModules += static_cast<double>(resident) * pageKb;
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.residentKb != b.residentKb ? a.residentKb > b.residentKb : a.name < b.name;
  });
  std::printf("%zu modules%s\n", rows.size(), listed ? "" : " (no working set list)");
  for (const Row& row : rows) {
    std::printf("  %-24s image %7.0f KB", row.name.c_str(), row.imageKb);
    if (listed) std::printf(", in the working set %7.0f KB", row.residentKb);
    std::printf("\n");
  }
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(process, &memory, sizeof memory);
  std::printf("working set %.1f MB", memory.WorkingSetSize / 1048576.0);
  if (listed) {
    std::printf(": modules %.1f MB, the rest %.1f MB", inModules / 1024.0,
                memory.WorkingSetSize / 1048576.0 - inModules / 1024.0);
  }
  std::printf("; peak %.1f MB\n", memory.PeakWorkingSetSize / 1048576.0);
  Close(*started);
  return 0;
}

int wmain(int argc, wchar_t** argv) {
  if (argc >= 4 && std::wstring(argv[1]) == L"start") {
    return Starts(std::max(1, _wtoi(argv[2])), CommandLine(argc, argv, 3));
  }
  if (argc == 5 && std::wstring(argv[1]) == L"pairs") {
    return Pairs(std::max(1, _wtoi(argv[2])), CommandLine(4, argv, 3), CommandLine(5, argv, 4));
  }
  if (argc >= 4 && std::wstring(argv[1]) == L"keys") {
    return Keys(std::max(2, _wtoi(argv[2])), CommandLine(argc, argv, 3));
  }
  if (argc >= 3 && std::wstring(argv[1]) == L"modules") {
    return Modules(CommandLine(argc, argv, 2));
  }
  std::fprintf(stderr,
               "usage: bench_under_wine.exe start N PROGRAM [ARGS] | pairs N PROGRAM_A PROGRAM_B | "
               "keys K PROGRAM | "
               "modules PROGRAM [ARGS]\n");
  return 2;
}
