#include "frontends/win32/trace.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "frontends/win32/controls.h"

namespace kestrane::win32::trace {

bool Enabled() {
  static const bool enabled = [] {
    const char* value = std::getenv("KESTRANE_TRACE");
    return value != nullptr && std::string_view(value) == "1";
  }();
  return enabled;
}

long long Now() {
  static const long long frequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return f.QuadPart > 0 ? f.QuadPart : 1;
  }();
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  return count.QuadPart / frequency * 1000000000LL +
         count.QuadPart % frequency * 1000000000LL / frequency;
}

void Mark(std::string_view what, std::string_view name, std::string_view text) {
  std::string line = "kestrane-trace " + std::to_string(Now()) + " ";
  line.append(what);
  line += ' ';
  line.append(name);
  if (!text.empty()) {
    line += ' ';
    line.append(text);
  }
  line += '\n';
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written,
            nullptr);
}

void WindowPainted(std::string_view name) {
  static std::set<std::string, std::less<>> painted;
  if (painted.contains(name)) return;
  painted.emplace(name);
  Mark("paint", name);
}

void LabelPainted(HWND label, std::string_view name) {
  static std::map<HWND, std::wstring> shown;
  std::wstring text = TitleOf(label);
  auto [at, added] = shown.try_emplace(label, text);
  if (!added && at->second == text) return;
  at->second = std::move(text);
  Mark("label", name, Utf8(at->second));
}

}  // namespace kestrane::win32::trace
