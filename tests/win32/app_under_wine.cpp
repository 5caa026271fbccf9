// Looks at the Windows calculator (kestrane.exe) from outside, through the window system, while
// it runs: the program started by tests/win32/app_under_wine.sh under wine. Prints one line per
// check; exits 0 when all held, 1 otherwise.
//
// Usage:
//   app_under_wine.exe started PROGRAM_DIR
//       The calculator window comes up with no message box beside it; its style (a minimise and
//       a close box, no maximise box, no sizing border); and each of its controls shows what
//       the form model shows after the same start from the same KT32.ini (a model run here,
//       headless, beside the program in PROGRAM_DIR).
//   app_under_wine.exe keys PROGRAM_DIR
//       Types "480" into the voltage field (which has the focus, its text selected), then Tab
//       and the right arrow, and checks what the model made of them in the real window: the
//       field's text, a new voltage drop, the focus on the selected power factor, then the
//       next power factor selected; and every control against the model headless after the
//       same keys; then a click on the up arrow of the current's spin button, against the model
//       given the same step.
//   app_under_wine.exe click
//       Clicks "1 - Phase" with the mouse and checks that the option is selected in the real
//       window and the form model's handling ran (the voltage frame's caption follows).
//   app_under_wine.exe phases, then pick
//       A click on the frame "System" opens the picker of the phase system, owned by the
//       calculator window, its pictures shown; then a click on the three-phase picture closes
//       it and selects "3 - Phase" again.
//   app_under_wine.exe menu
//       Alt+H, P (Help, Phase Systems) opens the picker of the phase system, Escape closes it.
//   app_under_wine.exe modal, then modal-end
//       "About" opens the about window and its "Read Me" the disclaimer, modally: the other
//       windows take no input until its OK closes it; then the about window's close box.
//   app_under_wine.exe prompt
//       "Paste to Notepad" opens the prompt for the job's name (title, message, field); the
//       name typed there reaches the report in Notepad.
//   app_under_wine.exe restore
//       Without a configuration file, the restore box comes up first with its title and text;
//       OK closes it and the calculator window comes up.
//   app_under_wine.exe close
//       The close box ends the program.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "frontends/editors/win32/win32_windows.h"
#include "frontends/editors/win32/window_probe.h"
#include "frontends/win32/controls.h"
#include "platform/disk_files.h"
#include "platform/ports.h"
#include "platform/tick_pacer.h"
#include "tests/win32/shown_model.h"
#include "window/forms.h"
#include "window/kestrane_app.h"

namespace {

namespace win32 = kestrane::win32;
using kestrane::Control;
using kestrane::ControlKind;

constexpr std::wstring_view kCalculatorTitle = L"Kestrane - Three Conductors";
constexpr std::wstring_view kRestoreTitle = L"Invalid Initialization file";
constexpr std::string_view kRestoreText =
    "Initiation file \"KT32.ini\" was altered, erased or is not valid.\n"
    "The file will be restored with initial values";

int failures = 0;

void Check(bool held, const std::string& what) {
  std::printf("%s %s\n", held ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!held) ++failures;
}

// Polls `ready` every 50 ms until it holds or the deadline passes; a loaded machine and a
// fresh wine prefix may need long.
bool WaitUntil(const std::function<bool()>& ready, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    if (ready()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string TextOf(HWND hwnd) {
  return win32::ShownTextOf(hwnd);
}

// Waits until a newly shown window stands still: the window manager may still move it to its
// place after it is shown, and a click aimed at where it was would miss.
bool WaitUntilPlaced(HWND window, int seconds) {
  RECT last{};
  int still = 0;
  return WaitUntil(
      [&] {
        RECT now{};
        if (!IsWindowVisible(window) || !GetWindowRect(window, &now)) return false;
        still = EqualRect(&now, &last) ? still + 1 : 0;
        last = now;
        return still >= 6;  // 300 ms in one place
      },
      seconds);
}

std::string ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return win32::Utf8(name);
}

DWORD ProcessOf(HWND hwnd) {
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  return process;
}

// The visible dialog boxes (message boxes, prompts) of a process, with their titles and texts.
std::vector<std::string> DialogsOf(DWORD process) {
  struct Search {
    DWORD process;
    std::vector<std::string> found;
  } search{process, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (!IsWindowVisible(hwnd) || ProcessOf(hwnd) != s->process) return TRUE;
        if (ClassOf(hwnd) != "#32770") return TRUE;
        std::string text = win32::Utf8(win32::TitleOf(hwnd));
        for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
          if (ClassOf(child) == "Static" && GetWindowTextLengthW(child) > 0) {
            text += " | " + TextOf(child);
          }
        }
        s->found.push_back(text);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND CalculatorWindow() {
  return win32::FindTitledWindow(kCalculatorTitle);
}

// ---------------------------------------------------------------------------------------------
// The same start, headless: the form model as the program's first ticks leave it.

class NoDialogs final : public kestrane::Dialogs {
 public:
  void MessageBox(std::string_view text, int, std::string_view title) override {
    boxes.push_back(std::string(title) + " | " + std::string(text));
  }
  std::string InputBox(std::string_view, std::string_view, std::string_view) override { return {}; }
  void Beep() override {}
  std::optional<std::string> SaveFileName(std::string_view, std::string_view) override {
    return std::nullopt;
  }
  std::vector<std::string> boxes;
};

class SameSystem final : public kestrane::System {
 public:
  SameSystem(std::string programDir, std::string userDir)
      : programDir_(std::move(programDir)), userDir_(std::move(userDir)) {}
  std::string ShortDate() override { return {}; }
  kestrane::ScreenSize Screen() override {
    return {1440.0 * GetSystemMetrics(SM_CXSCREEN) / Dpi(),
            1440.0 * GetSystemMetrics(SM_CYSCREEN) / Dpi()};
  }
  std::string ProgramDir() override { return programDir_; }
  std::string UserConfigDir() override { return userDir_; }
  void SetClipboard(std::string_view) override {}

 public:
  static double Dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
  }

 private:
  std::string programDir_;
  std::string userDir_;
};

class NoEditor final : public kestrane::Editor {
 public:
  bool Start(std::string_view) override { return false; }
  bool Activate(std::string_view) override { return false; }
  bool Send(std::string_view) override { return false; }
};

// The calculator started headless from the same program folder, its ticks run until they change
// nothing (as the program's paced clock does before it rests).
struct Headless {
  explicit Headless(const std::string& programDir)
      : system(programDir, TempFolder() + "kestrane-probe") {
    app.Start();
    Settle();
  }
  void Settle() {
    for (int i = 0; i < 400; ++i) {
      const std::uint64_t before = kestrane::ModelFingerprint(app.model());
      app.model().Tick();
      if (kestrane::ModelFingerprint(app.model()) == before) break;
    }
  }
  static std::string TempFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return win32::Utf8(temp);
  }
  const kestrane::Form& calculator() const { return app.model()["Dizav"]; }

  NoDialogs dialogs;
  SameSystem system;
  kestrane::DiskFiles files;
  NoEditor editor;
  kestrane::Platform platform{dialogs, system, files, editor};
  kestrane::KestraneApp app{platform};
};

int Started(const std::string& programDir) {
  HWND window = nullptr;
  Check(WaitUntil(
            [&] {
              window = CalculatorWindow();
              return window != nullptr;
            },
            180),
        "the calculator window comes up");
  if (window == nullptr) return 1;
  const DWORD process = ProcessOf(window);
  const std::vector<std::string> boxes = DialogsOf(process);
  Check(boxes.empty(), "no message box beside it (a valid KT32.ini beside the program)");
  Check(WaitUntil([&] { return GetForegroundWindow() == window; }, 30),
        "the calculator window is the active window");
  for (const std::string& box : boxes) std::printf("  box: %s\n", box.c_str());

  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  Check((style & WS_MINIMIZEBOX) != 0 && (style & WS_SYSMENU) != 0,
        "the window has a minimise box and a close box");
  Check((style & WS_MAXIMIZEBOX) == 0 && (style & WS_THICKFRAME) == 0,
        "the window has no maximise box and no sizing border");

  // The same start headless, in a folder of its own for the user's files.
  Headless headless(programDir);
  Check(headless.dialogs.boxes.empty(), "the headless start shows no box either");
  const kestrane::Form& form = headless.calculator();
  // The design's client area in twips, at the screen's DPI (the menu bar lies outside it).
  RECT client{};
  GetClientRect(window, &client);
  const int dpi = static_cast<int>(SameSystem::Dpi());
  const int wantWidth = MulDiv(form.design().clientWidth, dpi, 1440);
  const int wantHeight = MulDiv(form.design().clientHeight, dpi, 1440);
  Check(std::abs(client.right - wantWidth) <= 1 && std::abs(client.bottom - wantHeight) <= 1,
        "the client area is the design's " + std::to_string(form.design().clientWidth) + " x " +
            std::to_string(form.design().clientHeight) + " twips: " + std::to_string(client.right) +
            " x " + std::to_string(client.bottom) + " pixels at " + std::to_string(dpi) + " dpi");
  std::vector<std::string> differences;
  const bool same = WaitUntil(
      [&] {
        differences = win32::ShownDifferences(window, form);
        return differences.empty();
      },
      30);
  Check(same, "every control shows the form model's text, visibility and value");
  for (const std::string& difference : differences) std::printf("  %s\n", difference.c_str());

  // A few of them by name, for the log.
  int index = 0;
  for (const auto& control : form.controls()) {
    HWND hwnd = GetDlgItem(window, win32::kControlIdBase + index++);
    const std::string_view name = control->name();
    if (hwnd != nullptr &&
        (name == "Frame3D1" || name == "V" || name == "A" || name == "TPh" || name == "VDL")) {
      std::printf("  %-8s %-9s \"%s\"\n", std::string(name).c_str(), ClassOf(hwnd).c_str(),
                  TextOf(hwnd).c_str());
    }
  }
  return failures == 0 ? 0 : 1;
}

// A click as the user makes it: the pointer moved onto the point of the screen, the left
// button pressed and released.
void ClickAtPoint(HWND root, int x, int y) {
  SetForegroundWindow(root);
  SetCursorPos(x, y);
  INPUT inputs[2] = {};
  inputs[0].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].type = INPUT_MOUSE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
}

// A click near the left edge of a control, half way down.
void ClickAt(HWND hwnd) {
  RECT rect;
  GetWindowRect(hwnd, &rect);
  ClickAtPoint(GetAncestor(hwnd, GA_ROOT), rect.left + 8, (rect.top + rect.bottom) / 2);
}

HWND ChildWithText(HWND window, std::string_view text) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (TextOf(child) == text) return child;
  }
  return nullptr;
}

int Click() {
  HWND window = nullptr;
  Check(WaitUntil(
            [&] {
              window = CalculatorWindow();
              return window != nullptr;
            },
            60),
        "the calculator window is up");
  if (window == nullptr) return 1;
  HWND single = ChildWithText(window, "1 - Phase");
  HWND three = ChildWithText(window, "3 - Phase");
  Check(single != nullptr && three != nullptr, "the options of the system are there");
  if (single == nullptr || three == nullptr) return 1;
  HWND voltage = ChildWithText(window, "Voltage (U) (Phase to Phase)");
  Check(voltage != nullptr, "the voltage frame is captioned for three phases");
  if (voltage == nullptr) return 1;
  ClickAt(single);
  Check(WaitUntil(
            [&] {
              return SendMessageW(single, BM_GETCHECK, 0, 0) == BST_CHECKED &&
                     SendMessageW(three, BM_GETCHECK, 0, 0) == BST_UNCHECKED;
            },
            30),
        "a click on \"1 - Phase\" selects it and deselects \"3 - Phase\"");
  std::string caption;
  Check(WaitUntil(
            [&] {
              caption = TextOf(voltage);
              return caption == "Voltage (U)";
            },
            30),
        "the voltage frame follows: \"Voltage (U)\" (the model's click handling ran)");
  std::printf("  frame: \"%s\"\n", caption.c_str());
  return failures == 0 ? 0 : 1;
}

// The window of a control by its design name, in the window of its form (the calculator's
// unless named).
HWND ControlNamed(HWND window, std::string_view name, std::string_view formName = "Dizav") {
  for (const kestrane::FormDesign& design : kestrane::KestraneForms()) {
    if (design.name != formName) continue;
    for (std::size_t i = 0; i < design.controls.size(); ++i) {
      if (design.controls[i].name == name) {
        return GetDlgItem(window, win32::kControlIdBase + static_cast<int>(i));
      }
    }
  }
  return nullptr;
}

// The window that has the keyboard focus in the thread of `window` (another process's).
HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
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

int Keys(const std::string& programDir) {
  HWND window = nullptr;
  Check(WaitUntil(
            [&] {
              window = CalculatorWindow();
              return window != nullptr;
            },
            60),
        "the calculator window is up");
  if (window == nullptr) return 1;
  HWND voltage = ControlNamed(window, "V");
  HWND percent = ControlNamed(window, "VDPR");
  HWND unity = ControlNamed(window, "OptPF1");
  HWND lagging = ControlNamed(window, "OptPF09");
  Check(voltage != nullptr && percent != nullptr && unity != nullptr && lagging != nullptr,
        "the voltage field, the percent drop and the power factors are there");
  if (voltage == nullptr || percent == nullptr || unity == nullptr || lagging == nullptr) return 1;
  SetForegroundWindow(window);
  Check(WaitUntil([&] { return FocusOf(window) == voltage; }, 30),
        "the voltage field has the focus");
  const std::string percentBefore = TextOf(percent);
  for (WORD key : {WORD{'4'}, WORD{'8'}, WORD{'0'}}) PressKey(key);
  std::string typed;
  Check(WaitUntil(
            [&] {
              typed = TextOf(voltage);
              return typed == "480";
            },
            30),
        "typing 4, 8, 0 over the selected text leaves \"480\" in the field");
  std::printf("  V: \"%s\"\n", typed.c_str());
  std::string percentAfter;
  Check(WaitUntil(
            [&] {
              percentAfter = TextOf(percent);
              return percentAfter != percentBefore;
            },
            30),
        "the percent drop follows the new voltage");
  std::printf("  VDPR: \"%s\" before, \"%s\" after\n", percentBefore.c_str(), percentAfter.c_str());
  // The edit's own Undo (its menu sends WM_UNDO): the model takes back the run of typing whole,
  // and a second undo brings it back.
  SendMessageW(voltage, WM_UNDO, 0, 0);
  Check(WaitUntil([&] { return TextOf(voltage) == "208" && TextOf(percent) == percentBefore; }, 30),
        "Undo takes the typing back whole: \"208\", and the percent drop with it");
  SendMessageW(voltage, WM_UNDO, 0, 0);
  Check(WaitUntil([&] { return TextOf(voltage) == "480" && TextOf(percent) == percentAfter; }, 30),
        "a second Undo brings \"480\" back");
  PressKey(VK_TAB);
  Check(WaitUntil([&] { return FocusOf(window) == unity; }, 30),
        "Tab moves the focus on to the selected power factor \"1.0\"");
  PressKey(VK_RIGHT);
  Check(WaitUntil(
            [&] {
              return SendMessageW(lagging, BM_GETCHECK, 0, 0) == BST_CHECKED &&
                     SendMessageW(unity, BM_GETCHECK, 0, 0) == BST_UNCHECKED &&
                     FocusOf(window) == lagging;
            },
            30),
        "the right arrow selects \"0.9\", which takes the focus");

  // The same keys given to the model headless, as the input policy routes them: the window
  // shows what the model shows.
  Headless headless(programDir);
  kestrane::FormModel& model = headless.app.model();
  const kestrane::Form& form = headless.calculator();
  kestrane::Control& field = form["V"];
  for (char32_t key : {U'4', U'8', U'0'}) model.UserKeyPress(field, key);
  model.UserTab(model["Dizav"], false);
  model.UserKeyDown(form["OptPF1"], kestrane::kKeyRight, 0);
  headless.Settle();
  std::vector<std::string> differences;
  Check(WaitUntil(
            [&] {
              differences = win32::ShownDifferences(window, form);
              return differences.empty();
            },
            30),
        "every control shows what the model shows after the same keys");
  for (const std::string& difference : differences) std::printf("  %s\n", difference.c_str());

  // The up arrow of the current's spin button, clicked: the pointer comes onto it (a move the
  // model hears), then the step.
  HWND spin = ControlNamed(window, "AS");
  HWND current = ControlNamed(window, "A");
  if (spin == nullptr || current == nullptr) return 1;
  const std::string currentBefore = TextOf(current);
  RECT arrows;
  GetWindowRect(spin, &arrows);
  ClickAtPoint(window, (arrows.left + arrows.right) / 2, arrows.top + 3);
  model.UserHover(form["AS"]);
  model.UserSpin(form["AS"], true);
  headless.Settle();
  std::string currentAfter;
  Check(WaitUntil(
            [&] {
              currentAfter = TextOf(current);
              return currentAfter == form["A"].text();
            },
            30),
        "the up arrow of the current steps it as the model does: \"" + currentBefore + "\" to \"" +
            form["A"].text() + "\"");
  std::printf("  A: \"%s\"\n", currentAfter.c_str());
  Check(WaitUntil(
            [&] {
              differences = win32::ShownDifferences(window, form);
              return differences.empty();
            },
            30),
        "every control shows what the model shows after the step");
  for (const std::string& difference : differences) std::printf("  %s\n", difference.c_str());
  return failures == 0 ? 0 : 1;
}

// The menu bar by its keys: Alt+H opens Help, P chooses "Phase Systems", which opens the picker;
// Escape, a key of the picker itself (none of its controls takes the focus), closes it.
int Menu() {
  HWND window = CalculatorWindow();
  Check(window != nullptr, "the calculator window is up");
  if (window == nullptr) return 1;
  SetForegroundWindow(window);
  Check(WaitUntil([&] { return GetForegroundWindow() == window; }, 30),
        "the calculator window is active");
  INPUT keys[4] = {};
  for (INPUT& key : keys) key.type = INPUT_KEYBOARD;
  keys[0].ki.wVk = VK_MENU;
  keys[1].ki.wVk = 'H';
  keys[2].ki.wVk = 'H';
  keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
  keys[3].ki.wVk = VK_MENU;
  keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(4, keys, sizeof(INPUT));
  PressKey('P');
  HWND picker = nullptr;
  Check(WaitUntil(
            [&] {
              picker = win32::FindTitledWindow(L"Click on the applicable picture to select");
              return picker != nullptr;
            },
            30),
        "Alt+H, P (Help, Phase Systems) opens the picker of the phase system");
  if (picker == nullptr) return 1;
  Check(WaitUntil([&] { return GetForegroundWindow() == picker; }, 30), "the picker is active");
  PressKey(VK_ESCAPE);
  Check(WaitUntil([&] { return !IsWindow(picker) || !IsWindowVisible(picker); }, 30),
        "Escape closes it");
  return failures == 0 ? 0 : 1;
}

// The picker of the phase system: a click on the frame "System" opens it, a click on the
// three-phase picture chooses that system and closes it.
int Phases() {
  HWND window = CalculatorWindow();
  Check(window != nullptr, "the calculator window is up");
  if (window == nullptr) return 1;
  HWND frame = ControlNamed(window, "Frame3D13");
  HWND three = ControlNamed(window, "TPh");
  Check(frame != nullptr && three != nullptr, "the frame \"System\" is there");
  if (frame == nullptr || three == nullptr) return 1;
  RECT rect;
  GetWindowRect(frame, &rect);
  ClickAtPoint(window, (rect.left + rect.right) / 2, rect.bottom - 3);  // below its options
  HWND picker = nullptr;
  Check(WaitUntil(
            [&] {
              picker = win32::FindTitledWindow(L"Click on the applicable picture to select");
              return picker != nullptr;
            },
            30),
        "a click on the frame opens the picker of the phase system");
  if (picker == nullptr) return 1;
  Check(GetWindow(picker, GW_OWNER) == window, "the picker is owned by the calculator window");
  HWND picture = ControlNamed(picker, "Picture1", "Phases");
  Check(picture != nullptr && IsWindowVisible(picture), "its three-phase picture is shown");
  if (picture == nullptr) return 1;
  return failures == 0 ? 0 : 1;
}

int PickThreePhase() {
  HWND window = CalculatorWindow();
  HWND picker = win32::FindTitledWindow(L"Click on the applicable picture to select");
  Check(window != nullptr && picker != nullptr, "the calculator window and the picker are up");
  if (window == nullptr || picker == nullptr) return 1;
  HWND picture = ControlNamed(picker, "Picture1", "Phases");
  HWND three = ControlNamed(window, "TPh");
  if (picture == nullptr || three == nullptr) return 1;
  RECT rect;
  GetWindowRect(picture, &rect);
  ClickAtPoint(picker, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  Check(WaitUntil(
            [&] {
              return !IsWindow(picker) && SendMessageW(three, BM_GETCHECK, 0, 0) == BST_CHECKED;
            },
            30),
        "a click on the three-phase picture closes the picker and selects \"3 - Phase\"");
  return failures == 0 ? 0 : 1;
}

// Waits for a visible window titled exactly `title` (not one whose title only begins so).
HWND WaitForExactTitle(std::wstring_view title, int seconds) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        found = win32::FindTitledWindow(title);
        return found != nullptr && win32::TitleOf(found) == title;
      },
      seconds);
  return found != nullptr && win32::TitleOf(found) == title ? found : nullptr;
}

// A modal form: "About" opens the about window, its "Read Me" the disclaimer modally; while it
// is open the program's other windows take no input. The disclaimer is left open for a
// screenshot; `modal-end` closes it with its OK button.
int Modal() {
  HWND window = CalculatorWindow();
  Check(window != nullptr, "the calculator window is up");
  if (window == nullptr) return 1;
  HWND about = ControlNamed(window, "CmdAbout");
  if (about == nullptr) return 1;
  ClickAt(about);
  HWND aboutWindow = nullptr;
  WaitUntil(
      [&] {
        aboutWindow = win32::FindTitledWindow(L"About Kestrane");
        return aboutWindow != nullptr;
      },
      30);
  Check(aboutWindow != nullptr, "\"About\" opens the about window");
  if (aboutWindow == nullptr) return 1;
  HWND readMe = ControlNamed(aboutWindow, "Command2", "About");
  if (readMe == nullptr) return 1;
  Check(WaitUntilPlaced(aboutWindow, 30), "the about window comes to its place");
  RECT clicked{};
  GetWindowRect(readMe, &clicked);
  ClickAt(readMe);
  HWND disclaimer = WaitForExactTitle(L"Kestrane", 30);
  Check(disclaimer != nullptr, "\"Read Me\" opens the disclaimer");
  if (disclaimer == nullptr) {
    RECT now{};
    GetWindowRect(readMe, &now);
    std::printf(
        "  \"Read Me\" was at %ld,%ld-%ld,%ld when clicked, is at %ld,%ld-%ld,%ld; active: "
        "\"%s\"\n",
        clicked.left, clicked.top, clicked.right, clicked.bottom, now.left, now.top, now.right,
        now.bottom, win32::ForegroundTitle().c_str());
    return 1;
  }
  Check(WaitUntil([&] { return !IsWindowEnabled(window) && !IsWindowEnabled(aboutWindow); }, 30),
        "while it is open the calculator and the about window take no input");
  const LONG_PTR style = GetWindowLongPtrW(disclaimer, GWL_STYLE);
  Check((style & WS_SYSMENU) == 0, "the disclaimer has no close box");
  Check(GetWindow(disclaimer, GW_OWNER) == aboutWindow,
        "it is owned by the about window, from which it was opened");
  Check(WaitUntil([&] { return GetForegroundWindow() == disclaimer; }, 30),
        "it is the active window");
  std::printf("  owner: \"%s\", active: \"%s\"\n",
              win32::Utf8(win32::TitleOf(GetWindow(disclaimer, GW_OWNER))).c_str(),
              win32::ForegroundTitle().c_str());
  std::printf("  windows from the top:");
  for (HWND at = GetTopWindow(nullptr); at != nullptr; at = GetWindow(at, GW_HWNDNEXT)) {
    if (IsWindowVisible(at) && ProcessOf(at) == ProcessOf(window)) {
      std::printf(" \"%s\"", win32::Utf8(win32::TitleOf(at)).c_str());
    }
  }
  std::printf("\n");
  return failures == 0 ? 0 : 1;
}

int ModalEnd() {
  HWND window = CalculatorWindow();
  HWND aboutWindow = win32::FindTitledWindow(L"About Kestrane");
  HWND disclaimer = WaitForExactTitle(L"Kestrane", 5);
  Check(window != nullptr && aboutWindow != nullptr && disclaimer != nullptr,
        "the calculator, the about window and the disclaimer are up");
  if (window == nullptr || aboutWindow == nullptr || disclaimer == nullptr) return 1;
  HWND ok = ControlNamed(disclaimer, "Command3", "Discl");
  if (ok == nullptr) return 1;
  ClickAt(ok);
  Check(WaitUntil(
            [&] {
              return !IsWindow(disclaimer) && IsWindowEnabled(window) &&
                     IsWindowEnabled(aboutWindow);
            },
            30),
        "OK closes the disclaimer, and the other windows take input again");
  PostMessageW(aboutWindow, WM_CLOSE, 0, 0);
  Check(WaitUntil([&] { return !IsWindow(aboutWindow) || !IsWindowVisible(aboutWindow); }, 30),
        "the close box of the about window closes it");
  return failures == 0 ? 0 : 1;
}

// The input prompt of the Dialogs port: "Paste to Notepad" asks for the job's name first, in a
// prompt with its title, its message and a field; the name typed there and OK go on to the
// report in Notepad, then the feeder's name is asked and its block typed to its end.
int Prompt() {
  HWND window = CalculatorWindow();
  Check(window != nullptr, "the calculator window is up");
  if (window == nullptr) return 1;
  HWND paste = ControlNamed(window, "CmdPrint");
  if (paste == nullptr) return 1;
  ClickAt(paste);
  HWND prompt = WaitForExactTitle(L"Job Name ?", 30);
  Check(prompt != nullptr, "\"Paste to Notepad\" opens the prompt \"Job Name ?\"");
  if (prompt == nullptr) return 1;
  const std::vector<std::string> dialogs = DialogsOf(ProcessOf(window));
  Check(dialogs.size() == 1 && dialogs.front() == "Job Name ? | Please type a job name or number.",
        "it asks \"Please type a job name or number.\"");
  for (const std::string& shown : dialogs) std::printf("  prompt: %s\n", shown.c_str());
  Check(!IsWindowEnabled(window), "the calculator window takes no input meanwhile");
  HWND field = FindWindowExW(prompt, nullptr, L"Edit", nullptr);
  Check(field != nullptr && WaitUntil([&] { return FocusOf(prompt) == field; }, 30),
        "its field has the focus");
  for (WORD key : {WORD{'J'}, WORD{'7'}}) PressKey(key);
  Check(WaitUntil([&] { return field != nullptr && TextOf(field) == "j7"; }, 30),
        "the name typed shows in the field");
  PressKey(VK_RETURN);
  Check(WaitUntil([&] { return !IsWindow(prompt); }, 30), "Enter closes the prompt (OK)");
  // After the job's header the feeder's name is asked, "01" offered: Enter takes it.
  HWND feeder = WaitForExactTitle(L"Feeder name or number ?", 120);
  Check(feeder != nullptr, "then the prompt \"Feeder name or number ?\" comes up");
  if (feeder != nullptr) {
    HWND feederField = FindWindowExW(feeder, nullptr, L"Edit", nullptr);
    Check(feederField != nullptr && TextOf(feederField) == "01", "it offers \"01\"");
    Check(WaitUntil([&] { return FocusOf(feeder) == feederField; }, 30), "its field has the focus");
    PressKey(VK_RETURN);
    Check(WaitUntil([&] { return !IsWindow(feeder); }, 30), "Enter takes it");
  }
  std::optional<std::string> document;
  Check(WaitUntil(
            [&] {
              document = win32::EditorDocument("Untitled - Notepad");
              // The whole block: it ends with its line of hyphens.
              return document && document->find("j7") != std::string::npos &&
                     document->find(std::string(66, '-')) != std::string::npos;
            },
            120),
        "the report in Notepad names the job typed in the prompt, to the end of its block");
  if (document) {
    std::printf("  Notepad: \"%s\"\n", document->substr(0, document->find('\n', 80)).c_str());
  }
  Check(WaitUntil([&] { return IsWindowEnabled(window) != FALSE; }, 30),
        "the calculator window takes input again");
  const bool closed = win32::CloseEditorWindow("Untitled - Notepad", 30000);
  Check(closed, "Notepad closes");
  if (!closed) {
    std::printf("  windows shown:");
    for (HWND at = GetTopWindow(nullptr); at != nullptr; at = GetWindow(at, GW_HWNDNEXT)) {
      if (IsWindowVisible(at)) {
        std::printf(" \"%s\" (%s)", win32::Utf8(win32::TitleOf(at)).c_str(), ClassOf(at).c_str());
      }
    }
    std::printf("\n");
  }
  return failures == 0 ? 0 : 1;
}

int Restore() {
  HWND box = nullptr;
  Check(WaitUntil(
            [&] {
              box = win32::FindTitledWindow(kRestoreTitle);
              return box != nullptr;
            },
            180),
        "without KT32.ini the restore box comes up");
  if (box == nullptr) return 1;
  const std::vector<std::string> boxes = DialogsOf(ProcessOf(box));
  const std::string expected =
      std::string("Invalid Initialization file | ") + std::string(kRestoreText);
  Check(boxes.size() == 1 && boxes.front() == expected, "it has the restore title and text");
  for (const std::string& shown : boxes) std::printf("  box: %s\n", shown.c_str());
  Check(CalculatorWindow() == nullptr, "the calculator window waits for it");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  Check(WaitUntil([] { return CalculatorWindow() != nullptr; }, 60),
        "after OK the calculator window comes up");
  return failures == 0 ? 0 : 1;
}

int Close() {
  HWND window = CalculatorWindow();
  Check(window != nullptr, "the calculator window is up");
  if (window == nullptr) return 1;
  const DWORD id = ProcessOf(window);
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  PostMessageW(window, WM_CLOSE, 0, 0);
  const bool ended = process != nullptr && WaitForSingleObject(process, 60000) == WAIT_OBJECT_0;
  if (process != nullptr) CloseHandle(process);
  Check(ended, "the close box ends the program");
  if (!ended) {
    // Whether the close was lost (the window is still there) or the program hangs on its way
    // out (its windows are gone): every top-level window the program still has.
    std::printf("  the calculator window %s; the program's windows:",
                IsWindow(window) == FALSE      ? "is gone"
                : IsWindowVisible(window) == 0 ? "is hidden"
                : IsWindowEnabled(window) == 0 ? "is shown and disabled"
                                               : "is shown and enabled");
    for (HWND at = GetTopWindow(nullptr); at != nullptr; at = GetWindow(at, GW_HWNDNEXT)) {
      if (ProcessOf(at) != id) continue;
      std::printf(" \"%s\" (%s%s)", win32::Utf8(win32::TitleOf(at)).c_str(), ClassOf(at).c_str(),
                  IsWindowVisible(at) != 0 ? ", shown" : "");
    }
    std::printf("\n");
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "started" && argc > 2) return Started(argv[2]);
  if (mode == "keys" && argc > 2) return Keys(argv[2]);
  if (mode == "click") return Click();
  if (mode == "phases") return Phases();
  if (mode == "pick") return PickThreePhase();
  if (mode == "menu") return Menu();
  if (mode == "prompt") return Prompt();
  if (mode == "modal") return Modal();
  if (mode == "modal-end") return ModalEnd();
  if (mode == "restore") return Restore();
  if (mode == "close") return Close();
  std::fprintf(stderr,
               "usage: app_under_wine.exe started PROGRAM_DIR | keys PROGRAM_DIR | click | restore "
               "| close\n");
  return 2;
}
