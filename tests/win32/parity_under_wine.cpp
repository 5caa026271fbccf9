// The Windows program and kestrane-script, given the same user actions, must end in the same
// state. For each scenario script named on the command line this program starts the calculator
// with its Win32 windows, as kestrane.exe does, and performs the script's events on them as the
// messages a user's actions send: button presses and releases at the controls' places, keys to
// the window that has the focus, the drop-down and its entry for a list choice, the arrows of a
// spin button, pointer moves for hovers, the close box. Message boxes are closed with OK and
// prompts answered by typing into them, as the script asks. A focus move is made with the Tab
// key, pressed until the focus is there, and written down as those Tab keys. Then the same
// actions run through kestrane-script; the two dumps (windows, controls, focus, timers, state,
// messages, prompts, beeps, the configuration file) must be equal, every control's window must
// show what the model holds, and a report must stand in wine's Notepad as in the script's editor.
// Each `expect` of a script is checked against the real windows' model when its line is reached.
//
// Time passes as in kestrane-script: only `tick` lines tick, by hand.
//
// Usage: parity_under_wine.exe SCRIPT.ks...    Prints one line per check; exits 0 when all held.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/editors/win32/win32_editor.h"
#include "frontends/editors/win32/win32_windows.h"
#include "frontends/editors/win32/window_probe.h"
#include "frontends/script/json.h"
#include "frontends/script/script_driver.h"
#include "frontends/script/script_line.h"
#include "frontends/script/script_ports.h"
#include "frontends/script/snapshot.h"
#include "frontends/win32/artwork.h"
#include "frontends/win32/form_binding.h"
#include "frontends/win32/menu_bar.h"
#include "frontends/win32/win32_common.h"
#include "frontends/win32/win32_ports.h"
#include "platform/disk_files.h"
#include "tests/win32/shown_model.h"
#include "window/kestrane_app.h"
// After windows.h (win32_common.h).
#include <commctrl.h>

namespace {

namespace win32 = kestrane::win32;
namespace script = kestrane::script;
namespace fs = std::filesystem;
using kestrane::Control;
using kestrane::ControlKind;
using kestrane::Form;
using script::Json;
using script::Word;

int failures = 0;

void Check(bool held, const std::string& what) {
  std::printf("%s %s\n", held ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!held) ++failures;
}

// ---------------------------------------------------------------------------------------------
// The ports: the system's own, with the boxes, prompts and beeps also written down the way
// kestrane-script writes them down.

class SpyDialogs final : public kestrane::Dialogs {
 public:
  void MessageBox(std::string_view text, int style, std::string_view title) override {
    record.MessageBox(text, style, title);
    real.MessageBox(text, style, title);
  }
  std::string InputBox(std::string_view message, std::string_view title,
                       std::string_view defaultAnswer) override {
    std::string answer = real.InputBox(message, title, defaultAnswer);
    record.QueueAnswer(answer);
    return record.InputBox(message, title, defaultAnswer);
  }
  void Beep() override { record.Beep(); }
  std::optional<std::string> SaveFileName(std::string_view, std::string_view) override {
    return std::nullopt;
  }

  win32::Win32Dialogs real;
  script::ScriptDialogs record;
};

// The date, the screen and the clipboard of the system; the program's folders of the run.
class RunSystem final : public kestrane::System {
 public:
  RunSystem(std::string programDir, std::string userDir)
      : programDir_(std::move(programDir)), userDir_(std::move(userDir)) {}
  std::string ShortDate() override { return real_.ShortDate(); }
  kestrane::ScreenSize Screen() override { return real_.Screen(); }
  std::string ProgramDir() override { return programDir_; }
  std::string UserConfigDir() override { return userDir_; }
  void SetClipboard(std::string_view text) override {
    clipboard = std::string(text);
    real_.SetClipboard(text);
  }
  std::optional<std::string> clipboard;

 private:
  win32::Win32System real_;
  std::string programDir_;
  std::string userDir_;
};

// ---------------------------------------------------------------------------------------------
// Scripts

// "# screenshot FORM [NAME]" in a script: when KESTRANE_SHOTS names a folder, the window of
// FORM is saved there as FORM.bmp (or NAME.bmp) at that point of the run.
constexpr std::string_view kScreenshotComment = "# screenshot ";
constexpr std::string_view kScreenshotLine = "#screenshot";
// "# dpi N": the calculator's window is told that it is now on a screen of N dots per inch
// (WM_DPICHANGED, at the place its twips have there); every window must be laid out anew.
constexpr std::string_view kDpiComment = "# dpi ";
constexpr std::string_view kDpiLine = "#dpi";

struct ScriptLine {
  int number = 0;
  std::vector<Word> words;
};

std::optional<std::vector<ScriptLine>> ReadScript(const std::string& path, std::string& error) {
  std::ifstream in(fs::u8path(path), std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::vector<ScriptLine> lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Comments to kestrane-script: here the window of that form is photographed, or the
    // windows are moved onto a screen of other dots per inch.
    bool directive = false;
    for (const auto& [comment, command] :
         {std::pair{kScreenshotComment, kScreenshotLine}, std::pair{kDpiComment, kDpiLine}}) {
      if (!text.starts_with(comment)) continue;
      ScriptLine line{number, {Word{std::string(command), false, {}}}};
      std::istringstream rest(text.substr(comment.size()));
      for (std::string word; rest >> word;) line.words.push_back(Word{word, false, {}});
      if (line.words.size() < 2) {
        error = path + " line " + std::to_string(number) + ": " + std::string(comment) +
                "needs a form or a number";
        return std::nullopt;
      }
      lines.push_back(std::move(line));
      directive = true;
    }
    if (directive) continue;
    script::SplitLineResult split = script::SplitLine(text);
    if (!split.error.empty()) {
      error = path + " line " + std::to_string(number) + ": " + split.error;
      return std::nullopt;
    }
    if (!split.words.empty()) lines.push_back(ScriptLine{number, std::move(split.words)});
  }
  return lines;
}

std::string LineText(const std::vector<Word>& words) {
  std::string text;
  for (const Word& word : words) {
    if (!text.empty()) text += ' ';
    text += word.quoted ? script::QuoteWord(word.text) : word.text;
  }
  return text;
}

std::string NumberText(double value) {
  std::string text;
  script::AppendJsonNumber(text, value);
  return text;
}

// The last line that kestrane-script printed: the dump that ends the script.
std::optional<Json> LastDump(const std::string& printed) {
  const std::size_t end = printed.find_last_not_of('\n');
  if (end == std::string::npos) return std::nullopt;
  const std::size_t start = printed.rfind('\n', end);
  Json dump =
      Json::parse(printed.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
  if (dump.is_discarded()) return std::nullopt;
  return dump;
}

// ---------------------------------------------------------------------------------------------
// The run: the calculator with its windows, and the script's events performed on them.

constexpr UINT_PTR kReplayTimer = 0x4B53;
constexpr UINT kReplayMs = 10;
// Quiet turns of the replay timer after an event before the next line: what the window system
// still delivers on its own (activations, focus) arrives meanwhile.
constexpr int kSettleTurns = 8;
constexpr int kMaxTabs = 60;
// Turns of the replay timer that a prompt is up before it is looked at and answered: half a
// second, in which a user would see it come up.
constexpr int kPromptTurns = 50;
// A window manager on a loaded machine may place a new window late: a prompt not yet in front
// after half a second is looked at again each turn, and fails only if it is still hidden after
// these turns (at least 5 s). A prompt left behind the editor never comes up.
constexpr int kPromptDeadlineTurns = 500;
// A prompt in front shows its face in about 78 % of its client area; one behind the editor in
// less than 20 %.
constexpr double kPromptFaceShare = 0.5;
// A picture of which one colour covers more is blank (black where nothing was drawn).
constexpr double kOneColourShare = 0.98;
// The share of a frame's own pixels that must show its fill (the rest: its edge's lines).
constexpr double kFilledShare = 0.9;
// A seventh of the ink of a text (the cores of its strokes) lies at most this far (0-255 in each
// of red, green and blue) from the text's colour: a text drawn in strokes of its colour, not a
// blur that reads paler.
constexpr int kStrokeDistance = 42;

// What the screen shows in a rectangle (screen coordinates), as the user sees it: the windows
// of every program, whichever stands in front.
class ScreenPicture {
 public:
  static ScreenPicture Take(const RECT& rect) {
    ScreenPicture picture;
    picture.width_ = std::max(0L, rect.right - rect.left);
    picture.height_ = std::max(0L, rect.bottom - rect.top);
    if (picture.width_ == 0 || picture.height_ == 0) return picture;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, picture.width_, picture.height_);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width_, picture.height_, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER info = picture.Header();
    picture.pixels_.resize(static_cast<std::size_t>(picture.width_) *
                           static_cast<std::size_t>(picture.height_));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(picture.height_), picture.pixels_.data(),
              reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  // The colour at x, y from the top left, as a COLORREF.
  COLORREF At(int x, int y) const {
    const std::uint32_t bgr =
        pixels_[static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)];
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
  }
  // The share of the picture that its most frequent colour covers (1 for a blank picture).
  double LargestColourShare() const {
    if (pixels_.empty()) return 1;
    std::map<std::uint32_t, std::size_t> counts;
    for (std::uint32_t pixel : pixels_) ++counts[pixel & 0xFFFFFF];
    std::size_t most = 0;
    for (const auto& [colour, count] : counts) most = std::max(most, count);
    return static_cast<double>(most) / static_cast<double>(pixels_.size());
  }

  // As a .bmp file of 24 bits a pixel.
  void Save(const fs::path& path) const {
    BITMAPINFOHEADER info = Header();
    info.biBitCount = 24;
    const std::size_t rowBytes = (static_cast<std::size_t>(width_) * 3 + 3) / 4 * 4;
    std::vector<char> rows(rowBytes * static_cast<std::size_t>(height_), 0);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      const std::size_t row = i / static_cast<std::size_t>(width_);
      const std::size_t column = i % static_cast<std::size_t>(width_);
      for (int byte = 0; byte < 3; ++byte) {
        rows[row * rowBytes + column * 3 + static_cast<std::size_t>(byte)] =
            static_cast<char>((pixels_[i] >> (8 * byte)) & 0xFF);
      }
    }
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(rows.size());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
  }

 private:
  BITMAPINFOHEADER Header() const {
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width_;
    info.biHeight = height_;  // rows from the bottom up, as a .bmp file has them
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    return info;
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

class Run;
Run* running = nullptr;

class Run {
 public:
  Run(std::vector<ScriptLine> lines, const std::string& programDir, const std::string& userDir)
      : startDpi_(win32::ScreenDpi()),
        lines_(std::move(lines)),
        system_(programDir, userDir),
        platform_{dialogs_, system_, files_, editor_},
        app_(platform_),
        binding_(app_.model()) {}

  // Runs the events of the script to the end; false when one could not be performed.
  bool Perform() {
    dialogs_.real.SetBeforeModal([this] { binding_.Sync(); });
    binding_.Start();
    binding_.StopClock();  // time passes by the script's ticks only
    // The replay's turns come from here on: the start may show a box already.
    running = this;
    const UINT_PTR timer = SetTimer(nullptr, 0, kReplayMs, [](HWND, UINT, UINT_PTR, DWORD) {
      if (running != nullptr) running->Turn();
    });
    busy_ = true;  // boxes are answered meanwhile, no line runs before the start has ended
    app_.Start();
    busy_ = false;
    binding_.Sync();
    MSG message;
    while (!finished_ && GetMessageW(&message, nullptr, 0, 0) > 0) binding_.Deliver(message);
    KillTimer(nullptr, timer);
    running = nullptr;
    return problem_.empty();
  }

  ~Run() { win32::SetScreenDpi(startDpi_); }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  const std::string& problem() const { return problem_; }
  // The script as it was performed: its focus moves as the Tab keys pressed.
  const std::string& performed() const { return performed_; }
  const Json& endState() const { return endState_; }
  const std::vector<std::string>& expectFailures() const { return expectFailures_; }
  const std::vector<std::string>& shownDifferences() const { return shownDifferences_; }
  const std::vector<std::string>& boxesSeen() const { return boxesSeen_; }
  const std::vector<std::string>& promptFaults() const { return promptFaults_; }
  const std::vector<std::string>& lookFaults() const { return lookFaults_; }
  std::string editorTitle() const { return editorTitle_; }

 private:
  // One turn of the replay timer: it comes only when no message waits, so that every message of
  // the last event has been handled.
  void Turn() {
    if (finished_) return;
    if (AnswerDialog()) {
      quiet_ = 0;
      return;
    }
    if (busy_) return;  // a tick of this timer is still running (a box inside it)
    if (quiet_ < kSettleTurns) {
      ++quiet_;
      return;
    }
    busy_ = true;
    Step();
    busy_ = false;
  }

  // A message box or a prompt of the program is up: OK for the box, the queued answer typed
  // into the prompt. True when one was up.
  bool AnswerDialog() {
    HWND dialog = OpenDialog();
    if (dialog == nullptr) return false;
    if (dialog == answered_) return true;  // closing
    HWND field = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
    // A prompt is looked at as the user sees it, once the window system has brought it up.
    if (field != nullptr && dialog != appeared_) {
      appeared_ = dialog;
      promptTurns_ = 0;
    }
    if (field != nullptr && ++promptTurns_ < kPromptTurns) return true;
    if (field != nullptr && promptTurns_ < kPromptDeadlineTurns &&
        (GetForegroundWindow() != dialog || PromptFaceShare(dialog) < kPromptFaceShare)) {
      return true;
    }
    answered_ = dialog;
    if (field == nullptr) {
      boxesSeen_.push_back(win32::Utf8(win32::TitleOf(dialog)));
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
      return true;
    }
    LookAtPrompt(dialog);
    std::optional<std::string> answer;  // nothing queued: the offered text is taken
    bool cancel = false;
    if (!answers_.empty()) {
      cancel = !answers_.front().has_value();
      answer = answers_.front();
      answers_.pop_front();
    }
    if (cancel) {
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return true;
    }
    if (answer) {
      // The offered text is selected: the typing replaces it, and Backspace removes it for an
      // empty answer.
      if (answer->empty()) PostMessageW(field, WM_CHAR, VK_BACK, 1);
      for (wchar_t unit : win32::ToWide(*answer)) PostMessageW(field, WM_CHAR, unit, 1);
    }
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    return true;
  }

  // What the user sees of a prompt: in front of every window (the editor that a report is
  // typed into among them), OK and Cancel captioned, the program's icon.
  // The share of a prompt's client area that the screen shows in the dialog's colour.
  static double PromptFaceShare(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const ScreenPicture picture = ScreenPicture::Take(client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    long faced = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) faced += picture.At(x, y) == face ? 1 : 0;
    }
    return picture.width() * picture.height() > 0
               ? static_cast<double>(faced) / (picture.width() * picture.height())
               : 0;
  }

  void LookAtPrompt(HWND dialog) {
    const std::string title = "the prompt \"" + win32::Utf8(win32::TitleOf(dialog)) + "\"";
    HWND front = GetForegroundWindow();
    if (front != dialog) {
      promptFaults_.push_back(title + ": behind \"" + win32::Utf8(win32::TitleOf(front)) + "\"");
    }
    // Its face (the dialog's colour about its text, buttons and field) shows on the screen, not
    // another window's.
    const double share = PromptFaceShare(dialog);
    if (share < kPromptFaceShare) {
      char shown[64];
      std::snprintf(shown, sizeof shown, "%.0f %%", share * 100);
      promptFaults_.push_back(title + ": hidden on the screen (" + shown +
                              " of it in the dialog's colour)");
    }
    for (const auto& [id, caption] : {std::pair{IDOK, L"OK"}, std::pair{IDCANCEL, L"Cancel"}}) {
      const std::wstring shown = win32::TitleOf(GetDlgItem(dialog, id));
      if (shown != caption) {
        promptFaults_.push_back(title + ": a button captioned \"" + win32::Utf8(shown) +
                                "\", not \"" + win32::Utf8(caption) + "\"");
      }
    }
    const auto icon = reinterpret_cast<HICON>(SendMessageW(dialog, WM_GETICON, ICON_BIG, 0));
    HICON program = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    if (icon == nullptr || program == nullptr || icon == LoadIconW(nullptr, IDI_APPLICATION)) {
      promptFaults_.push_back(title + ": not the program's icon");
    }
  }

  static HWND OpenDialog() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM data) -> BOOL {
          wchar_t name[16] = {};
          GetClassNameW(hwnd, name, 16);
          if (IsWindowVisible(hwnd) && std::wstring_view(name) == L"#32770") {
            *reinterpret_cast<HWND*>(data) = hwnd;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }

  void Fail(const ScriptLine& line, const std::string& why) {
    problem_ = "line " + std::to_string(line.number) + " (" + LineText(line.words) + "): " + why;
    Finish();
  }

  void Finish() {
    if (finished_) return;
    endState_ = Snapshot();
    for (const auto& form : app_.model().forms()) {
      HWND window = binding_.Window(form->name());
      if (!form->loaded() || !form->visible()) {
        if (window != nullptr && IsWindowVisible(window)) {
          shownDifferences_.push_back(std::string(form->name()) + ": shown, hidden in the model");
        }
        continue;
      }
      if (window == nullptr || !IsWindowVisible(window)) {
        shownDifferences_.push_back(std::string(form->name()) + ": no window shown");
        continue;
      }
      const std::string title = win32::Utf8(win32::TitleOf(window));
      if (title != form->caption()) {
        shownDifferences_.push_back(std::string(form->name()) + ": titled \"" + title +
                                    "\", the model \"" + form->caption() + "\"");
      }
      for (const std::string& line : win32::ShownDifferences(window, *form)) {
        shownDifferences_.push_back(std::string(form->name()) + "." + line);
      }
    }
    // The keyboard focus is in one of the program's windows only while one of them is the
    // active window: after a report, Notepad may be in front.
    const Control* focus = app_.model().focus();
    if (focus != nullptr && app_.Running() && GetActiveWindow() != nullptr) {
      HWND want = binding_.ControlWindow(*focus);
      HWND has = GetFocus();
      // A hidden or unusable control (the report's field of the feeder's name) shows no focus.
      const bool shown = want != nullptr && IsWindowVisible(want) && IsWindowEnabled(want);
      if ((want == nullptr && focus->kind() != ControlKind::Menu) ||
          (shown && has != want && GetParent(has) != want)) {
        shownDifferences_.push_back("the focus is not on the window of " +
                                    std::string(focus->form().name()) + "." +
                                    std::string(focus->name()));
      }
    }
    finished_ = true;
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
  }

  Json Snapshot() {
    const script::ScriptEditor noEditor;
    const std::optional<std::string> configFile =
        files_.Read(system_.ProgramDir() + "\\KT32.ini", 1 << 20);
    const Json snapshot = script::Snapshot(script::SnapshotSources{
        app_.model(), app_.state(), dialogs_.record, noEditor, configFile, &system_.clipboard});
    // Through the text, so that numbers compare in one form with the script's.
    return Json::parse(script::ToJson(snapshot));
  }

  // ---- names ----

  struct Target {
    Form* form = nullptr;
    Control* control = nullptr;  // null: the window itself
  };

  std::optional<Target> Resolve(const std::string& name) {
    kestrane::FormModel& model = app_.model();
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) {
      Form* form = model.FindForm(name.substr(0, dot));
      if (form == nullptr) return std::nullopt;
      Control* control = form->Find(name.substr(dot + 1));
      if (control == nullptr) return std::nullopt;
      return Target{form, control};
    }
    if (Form* form = model.FindForm(name)) return Target{form, nullptr};
    Form& main = model["Dizav"];
    if (Control* control = main.Find(name)) return Target{&main, control};
    return std::nullopt;
  }

  static std::string ScriptName(const Control& c) {
    return c.form().name() == "Dizav" ? std::string(c.name())
                                      : std::string(c.form().name()) + "." + std::string(c.name());
  }

  // ---- the lines ----

  void Step() {
    if (ticksLeft_ > 0) {
      --ticksLeft_;
      if (!app_.Running() || !script::AnyTimerRuns(app_.model()) || !binding_.TimerTick()) {
        ticksLeft_ = 0;
      }
      return;
    }
    if (next_ >= lines_.size()) {
      Finish();
      return;
    }
    const ScriptLine& line = lines_[next_];
    const std::vector<Word>& w = line.words;
    const std::string& command = w[0].text;
    const auto done = [&] {
      performed_ += LineText(w) + "\n";
      ++next_;
      quiet_ = 0;
    };
    if (command == "config" || command == "start" || command == "dump") {
      ++next_;  // set up before the start; the whole state is compared at the end
      return;
    }
    if (command == kScreenshotLine) {
      SaveScreenshot(w[1].text, w.size() > 2 ? w[2].text : w[1].text);
      ++next_;
      return;
    }
    if (command == kDpiLine) {
      MoveToDpi(line);
      ++next_;
      quiet_ = 0;
      return;
    }
    if (command == "answer" && w.size() == 2) {
      answers_.emplace_back(w[1].text);
      return done();
    }
    if (command == "cancel") {
      answers_.emplace_back(std::nullopt);
      return done();
    }
    if (command == "tick") {
      const std::optional<long long> n =
          w.size() > 1 ? script::ParseInteger(w[1].text) : std::optional<long long>(1);
      if (!n || *n < 1) return Fail(line, "a tick count");
      ticksLeft_ = *n;
      return done();
    }
    if (command == "expect" && w.size() == 3) {
      // The editors are the system's Notepad here, compared with the script's at the end.
      if (!w[1].text.starts_with("editors")) CheckExpect(line);
      return done();
    }
    if (command == "editor" && w.size() == 2 && w[1].text == "close") {
      if (!editorTitle_.empty()) win32::CloseEditorWindow(editorTitle_, 30000);
      return done();
    }
    if (w.size() < 2) return Fail(line, "not a line this run can perform");
    const std::optional<Target> target = Resolve(w[1].text);
    if (!target) return Fail(line, "no such window or control");
    Form& form = *target->form;
    Control* c = target->control;
    HWND window = binding_.Window(form.name());

    if (command == "close" && c == nullptr) {
      if (window != nullptr) PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      return done();
    }
    if (command == "hover") {
      if (c == nullptr) {
        if (window != nullptr) PostMouse(window, WM_MOUSEMOVE, BarePoint(window));
      } else if (HWND hwnd = binding_.ControlWindow(*c)) {
        PostMouse(hwnd, WM_MOUSEMOVE, Centre(hwnd));
      }
      return done();
    }
    if (command == "click") {
      if (c == nullptr) {
        if (window != nullptr) PostClick(window, BarePoint(window));
        return done();
      }
      if (c->kind() == ControlKind::Menu) {
        // The item chosen from the menu bar; a disabled or hidden item sends nothing.
        if (window != nullptr && c->enabled() && c->visible()) {
          PostMessageW(window, WM_COMMAND, MAKEWPARAM(win32::kMenuIdBase + IndexOf(*c), 0), 0);
        }
        return done();
      }
      if (c->kind() == ControlKind::TextBox || c->kind() == ControlKind::ComboBox ||
          c->kind() == ControlKind::DropDownList) {
        return Fail(line, "a click into a field or list places the caret: use focus, type, choose");
      }
      HWND hwnd = binding_.ControlWindow(*c);
      if (hwnd != nullptr && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
        const bool box =
            c->kind() == ControlKind::OptionButton || c->kind() == ControlKind::CheckBox;
        RECT client;
        GetClientRect(hwnd, &client);
        PostClick(hwnd, box ? POINT{8, client.bottom / 2} : Centre(hwnd));
      }
      return done();
    }
    if (command == "spin" && c != nullptr && w.size() == 3) {
      HWND hwnd = binding_.ControlWindow(*c);
      if (hwnd != nullptr && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
        RECT client;
        GetClientRect(hwnd, &client);
        const bool up = w[2].text == "up";
        PostClick(hwnd, POINT{client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4});
      }
      return done();
    }
    if (command == "choose" && c != nullptr && w.size() == 3) return Choose(line, *c);
    if (command == "focus" && c != nullptr) {
      if (MoveFocus(line, *c)) ++next_;
      return;
    }
    if (command == "type" && c != nullptr && w.size() == 3) {
      if (!MoveFocus(line, *c)) return;
      HWND focus = GetFocus();
      for (wchar_t unit : win32::ToWide(w[2].text)) {
        if (unit == L'\r') {
          PostKey(focus, VK_RETURN);
        } else {
          PostMessageW(focus, WM_CHAR, unit, 1);
        }
      }
      return done();
    }
    if (command == "key" && c != nullptr && w.size() == 3) {
      if (!MoveFocus(line, *c)) return;
      HWND focus = GetFocus();
      const std::string& key = w[2].text;
      static constexpr std::pair<std::string_view, WORD> kKeys[] = {
          {"up", VK_UP}, {"down", VK_DOWN},      {"tab", VK_TAB},      {"escape", VK_ESCAPE},
          {"f1", VK_F1}, {"backspace", VK_BACK}, {"delete", VK_DELETE}};
      const auto named = std::find_if(std::begin(kKeys), std::end(kKeys),
                                      [&key](const auto& entry) { return entry.first == key; });
      if (!w[2].quoted && named != std::end(kKeys)) {
        PostKey(focus, named->second);
      } else if (!w[2].quoted) {
        return Fail(line, "a key this run cannot press");
      } else if (key == "\r") {
        PostKey(focus, VK_RETURN);
      } else {
        for (wchar_t unit : win32::ToWide(key)) PostMessageW(focus, WM_CHAR, unit, 1);
      }
      return done();
    }
    Fail(line, "not a line this run can perform");
  }

  // Presses Tab until the focus is on `c`, one key a turn; true once it is there.
  bool MoveFocus(const ScriptLine& line, const Control& c) {
    const Control* focus = app_.model().focus();
    if (focus == &c) {
      tabs_ = 0;
      return true;
    }
    if (focus == nullptr || &focus->form() != &c.form()) {
      Fail(line, "the focus is not in the window of " + ScriptName(c) + ": Tab cannot reach it");
      return false;
    }
    if (++tabs_ > kMaxTabs) {
      Fail(line, "Tab does not reach " + ScriptName(c));
      return false;
    }
    PostKey(GetFocus(), VK_TAB);
    performed_ += "key " + ScriptName(*focus) + " tab\n";
    quiet_ = 0;
    return false;
  }

  // The list opened by its arrow, then its entry clicked in the drop-down: two turns.
  void Choose(const ScriptLine& line, Control& c) {
    HWND combo = binding_.ControlWindow(c);
    const std::optional<long long> index = script::ParseInteger(line.words[2].text);
    if (combo == nullptr || !index || *index < 0 ||
        *index >= static_cast<long long>(c.items().size())) {
      return Fail(line, "no such list or entry");
    }
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(combo, &info)) return Fail(line, "not a list");
    if (SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) == 0) {
      if (++opens_ > 3) return Fail(line, "the list does not open");
      const POINT arrow{(info.rcButton.left + info.rcButton.right) / 2,
                        (info.rcButton.top + info.rcButton.bottom) / 2};
      PostClick(combo, arrow);
      quiet_ = 0;
      return;
    }
    opens_ = 0;
    HWND list = info.hwndList;
    const auto entry = static_cast<WPARAM>(*index);
    // The user scrolls the entry into view, points at it and clicks.
    SendMessageW(list, LB_SETTOPINDEX, entry, 0);
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, entry, reinterpret_cast<LPARAM>(&item));
    const POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    PostMouse(list, WM_MOUSEMOVE, at);
    PostMouse(list, WM_LBUTTONDOWN, at);
    PostMouse(list, WM_LBUTTONUP, at);
    performed_ += LineText(line.words) + "\n";
    ++next_;
    quiet_ = 0;
  }

  void CheckExpect(const ScriptLine& line) {
    const std::optional<std::vector<std::string>> path = script::SplitPath(line.words[1].text);
    if (!path) return;
    const std::optional<std::vector<std::string>> full = script::ExpandPath(app_.model(), *path);
    const Json expected = script::ExpectedValue(line.words[2]).value_or(Json());
    const std::optional<Json> actual =
        full ? script::Lookup(Snapshot(), *full) : std::optional<Json>();
    if (!actual || !script::Matches(expected, *actual)) {
      expectFailures_.push_back("line " + std::to_string(line.number) + ": " + line.words[1].text +
                                ": expected " + script::ToJson(expected) + ", got " +
                                (actual ? script::ToJson(*actual) : "undefined"));
    }
  }

  void MoveToDpi(const ScriptLine& line) {
    const std::optional<long long> dpi = script::ParseInteger(line.words[1].text);
    Form& main = app_.model()["Dizav"];
    HWND window = binding_.Window("Dizav");
    if (!dpi || *dpi < 48 || *dpi > 480 || window == nullptr) return Fail(line, "a dpi of 48-480");
    const int to = static_cast<int>(*dpi);
    RECT suggested{MulDiv(main.left(), to, 1440), MulDiv(main.top(), to, 1440), 0, 0};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    // Each window's client area is its design's at the new dots per inch, and each control
    // stands at its twips there.
    std::vector<std::string> wrong;
    for (const auto& form : app_.model().forms()) {
      HWND hwnd = binding_.Window(form->name());
      if (hwnd == nullptr) continue;
      RECT client;
      GetClientRect(hwnd, &client);
      const int width = MulDiv(form->design().clientWidth, to, 1440);
      const int height = MulDiv(form->design().clientHeight, to, 1440);
      if (std::abs(client.right - width) > 1 || std::abs(client.bottom - height) > 1) {
        wrong.push_back(std::string(form->name()) + " client " + std::to_string(client.right) +
                        " x " + std::to_string(client.bottom) + ", not " + std::to_string(width) +
                        " x " + std::to_string(height));
      }
      for (const auto& control : form->controls()) {
        HWND child = binding_.ControlWindow(*control);
        if (child == nullptr || control->kind() == ControlKind::StatusPanel) continue;
        int left = control->left();
        for (const Control* at = control->container(); at != nullptr; at = at->container()) {
          left += at->left();
        }
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rect), 2);
        if (std::abs(rect.left - MulDiv(left, to, 1440)) > 2) {
          wrong.push_back(std::string(form->name()) + "." + std::string(control->name()) +
                          " at x " + std::to_string(rect.left) + ", not " +
                          std::to_string(MulDiv(left, to, 1440)));
        }
      }
    }
    Check(wrong.empty(), "at " + std::to_string(to) + " dpi every window has its design's size " +
                             "and every control its place");
    for (const std::string& where : wrong) std::printf("  %s\n", where.c_str());
  }

  void SaveScreenshot(const std::string& formName, const std::string& fileName) {
    const wchar_t* folder = _wgetenv(L"KESTRANE_SHOTS");
    HWND window = binding_.Window(formName);
    if (folder == nullptr || *folder == L'\0') return;
    if (window == nullptr) {
      problem_ = "no window to photograph: " + formName;
      return;
    }
    RECT rect;
    GetWindowRect(window, &rect);
    const ScreenPicture picture = ScreenPicture::Take(rect);
    picture.Save(fs::path(folder) / fs::u8path(fileName + ".bmp"));
    LookAtPicture(app_.model()[formName], window, rect, picture);
  }

  // What the eye must see in a window's picture: not one colour; the window within its screen's
  // work area, its buttons within reach, its pictures filling their controls; each frame filled
  // with its colour, about its title too, up to its edge.
  void LookAtPicture(const Form& form, HWND window, const RECT& rect,
                     const ScreenPicture& picture) {
    const std::string name(form.name());
    if (picture.LargestColourShare() > kOneColourShare) {
      lookFaults_.push_back(name + ": the picture is all one colour");
      return;
    }
    // The window within the work area of its screen, every button within reach: in its client
    // area, or where the window scrolls to.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT inside;
    if (!IntersectRect(&inside, &rect, &monitor.rcWork) || !EqualRect(&inside, &rect)) {
      lookFaults_.push_back(name + ": reaches past the work area of its screen");
    }
    RECT client;
    GetClientRect(window, &client);
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_ALL;
    const bool scrolls = (GetWindowLongPtrW(window, GWL_STYLE) & WS_VSCROLL) != 0 &&
                         GetScrollInfo(window, SB_VERT, &bar) != FALSE;
    const LONG reach = scrolls ? bar.nMax + 1 : client.bottom;
    for (const auto& control : form.controls()) {
      HWND button = binding_.ControlWindow(*control);
      if (control->kind() != ControlKind::PushButton || button == nullptr ||
          !IsWindowVisible(button)) {
        continue;
      }
      RECT place;
      GetWindowRect(button, &place);
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
      const LONG bottom = place.bottom + (scrolls ? bar.nPos : 0);
      if (place.right > client.right || bottom > reach) {
        lookFaults_.push_back(name + "." + std::string(control->name()) + ": out of reach");
      }
    }
    // A picture drawn by the program fills its control at every scale: its colour in each
    // corner.
    for (const auto& control : form.controls()) {
      HWND art = binding_.ControlWindow(*control);
      if (control->kind() != ControlKind::Picture || art == nullptr || !IsWindowVisible(art) ||
          !win32::HasPicture(form.name(), control->name())) {
        continue;
      }
      RECT place;
      GetWindowRect(art, &place);
      const COLORREF ground = picture.At(place.left - rect.left + 2, place.top - rect.top + 2);
      const int right = place.right - rect.left - 3, bottom = place.bottom - rect.top - 3;
      if (picture.At(right, bottom) != ground ||
          picture.At(right, place.top - rect.top + 2) != ground ||
          picture.At(place.left - rect.left + 2, bottom) != ground) {
        lookFaults_.push_back(name + "." + std::string(control->name()) +
                              ": the picture does not fill its control");
      }
    }
    for (const auto& control : form.controls()) {
      const Control& c = *control;
      HWND frame = binding_.ControlWindow(c);
      if (c.kind() != ControlKind::Frame || frame == nullptr || !IsWindowVisible(frame)) continue;
      const COLORREF fill = DesignGround(c);
      RECT box;
      GetWindowRect(frame, &box);
      const TitleFont title = TitleFontOf(frame);
      // The frame's own pixels (no control over them) in a band of its rectangle, in the fill.
      const auto share = [&](int left, int top, int right, int bottom) {
        long own = 0, filled = 0;
        for (int y = top; y < bottom; ++y) {
          for (int x = left; x < right; ++x) {
            POINT at{box.left + x, box.top + y};
            const int px = at.x - rect.left, py = at.y - rect.top;
            if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) continue;
            ScreenToClient(window, &at);
            if (ChildWindowFromPointEx(window, at, CWP_SKIPINVISIBLE) != frame) continue;
            ++own;
            filled += picture.At(px, py) == fill ? 1 : 0;
          }
        }
        return own == 0 ? 1.0 : static_cast<double>(filled) / static_cast<double>(own);
      };
      const int width = box.right - box.left, height = box.bottom - box.top;
      const int border = title.height / 2;
      const double beside = share(title.width + 16, 1, width - 1, border - 2);
      const double inside = share(4, title.height + 2, width - 4, height - 4);
      if (beside < kFilledShare || inside < kFilledShare) {
        char shown[96];
        std::snprintf(shown, sizeof shown, " (%.0f %% beside its title, %.0f %% inside)",
                      beside * 100, inside * 100);
        lookFaults_.push_back(name + "." + std::string(c.name()) + ": not filled with its colour" +
                              shown);
      }
    }
    LookAtTexts(form, rect, picture);
  }

  // The texts of a window as the eye reads them: each label's text whole within its control and
  // within the frame or panel that holds it, descenders included; each frame's title clear of
  // the frame's edge on both sides; each label in its design's colours, its text in strokes of
  // that colour, not a pale blur of it.
  void LookAtTexts(const Form& form, const RECT& rect, const ScreenPicture& picture) {
    const std::string name(form.name());
    for (const auto& control : form.controls()) {
      const Control& c = *control;
      HWND hwnd = binding_.ControlWindow(c);
      if (hwnd == nullptr || !IsWindowVisible(hwnd)) continue;
      const std::wstring text = win32::TitleOf(hwnd);
      if (text.empty()) continue;
      const std::string where = name + "." + std::string(c.name());
      if (c.kind() == ControlKind::Label) {
        RECT client;
        GetClientRect(hwnd, &client);
        const RECT needed = TextRect(hwnd, text, client.right, DT_WORDBREAK | DT_EXPANDTABS);
        if (needed.right > client.right || needed.bottom > client.bottom) {
          lookFaults_.push_back(where + ": its text needs " + std::to_string(needed.right) + " x " +
                                std::to_string(needed.bottom) + " pixels, its control has " +
                                std::to_string(client.right) + " x " +
                                std::to_string(client.bottom));
        }
        if (const Control* holder = c.container()) {
          HWND box = binding_.ControlWindow(*holder);
          RECT inner, ink = needed;
          GetWindowRect(box, &inner);
          InflateRect(&inner, -2, -2);  // inside its edge
          MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&ink), 2);
          RECT within;
          if (box != nullptr &&
              (!IntersectRect(&within, &ink, &inner) || !EqualRect(&within, &ink))) {
            lookFaults_.push_back(where + ": its text reaches past " + std::string(holder->name()));
          }
        }
        LookAtLabelColours(c, hwnd, where, needed, rect, picture);
      } else if (c.kind() == ControlKind::Frame) {
        LookAtFrameTitle(c, hwnd, where, rect, picture);
      }
    }
  }

  // The rectangle that `text` takes in the window's font at `width` pixels, lines of the full
  // height of the font (its descent included).
  static RECT TextRect(HWND hwnd, const std::wstring& text, int width, UINT format) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    RECT needed{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
              format | DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return needed;
  }

  static int Distance(COLORREF a, COLORREF b) {
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
  }

  // A label's ground is its design's background (its own, else its nearest container's); its
  // ink, the pixels of its text's rectangle that differ from the ground, has its strokes' cores
  // in its text colour: the nearest seventh of the ink within a sixth of the way from it.
  void LookAtLabelColours(const Control& c, HWND hwnd, const std::string& where, RECT text,
                          const RECT& rect, const ScreenPicture& picture) {
    if (!IsWindowEnabled(hwnd)) return;
    const COLORREF ground = DesignGround(c);
    const COLORREF ink = win32::ToColorRef(c.color());
    RECT client;
    GetClientRect(hwnd, &client);
    IntersectRect(&text, &text, &client);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&text), 2);
    std::map<COLORREF, long> counts;
    std::vector<int> strokes;  // each ink pixel's distance from the text colour
    long pixels = 0;
    for (int y = text.top; y < text.bottom; ++y) {
      for (int x = text.left; x < text.right; ++x) {
        const int px = x - rect.left, py = y - rect.top;
        if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) continue;
        if (WindowFromPoint(POINT{x, y}) != hwnd) continue;
        const COLORREF seen = picture.At(px, py);
        ++counts[seen];
        ++pixels;
        if (seen != ground) strokes.push_back(Distance(seen, ink));
      }
    }
    if (pixels == 0) return;
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    char shown[160];
    if (most->first != ground) {
      std::snprintf(shown, sizeof shown, ": on #%06lX, not on its design's #%06lX",
                    static_cast<unsigned long>(Rgb(most->first)),
                    static_cast<unsigned long>(Rgb(ground)));
      lookFaults_.push_back(where + shown);
    }
    if (strokes.empty()) {
      lookFaults_.push_back(where + ": no text to be seen");
      return;
    }
    std::sort(strokes.begin(), strokes.end());
    const int core = strokes[(strokes.size() - 1) / 7];
    if (core > kStrokeDistance) {
      std::snprintf(shown, sizeof shown,
                    ": its text is a blur of #%06lX (six sevenths of its ink %d or more away "
                    "from it)",
                    static_cast<unsigned long>(Rgb(ink)), core);
      lookFaults_.push_back(where + shown);
    }
  }

  // The background a control's design gives it: its own colour, else its nearest container's,
  // else the button face of the window.
  // A frame's title in the frame's font: the font's height and the title's width, in pixels.
  struct TitleFont {
    int height = 0;
    int width = 0;
  };
  static TitleFont TitleFontOf(HWND frame) {
    HDC dc = GetDC(frame);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(frame, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const std::wstring title = win32::TitleOf(frame);
    SIZE extent{};
    GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(frame, dc);
    return {static_cast<int>(metrics.tmHeight), static_cast<int>(extent.cx)};
  }

  static COLORREF DesignGround(const Control& c) {
    for (const Control* at = &c; at != nullptr; at = at->container()) {
      if (at->design().backColor != kestrane::colors::kButtonFace) {
        return win32::ToColorRef(at->design().backColor);
      }
    }
    return GetSysColor(COLOR_BTNFACE);
  }

  // A COLORREF as red-green-blue, as a colour is written.
  static unsigned long Rgb(COLORREF colour) {
    return (static_cast<unsigned long>(GetRValue(colour)) << 16) |
           (static_cast<unsigned long>(GetGValue(colour)) << 8) | GetBValue(colour);
  }

  // A frame's title stands in a gap of its edge, clear of it on either side: on the rows of the
  // top edge, next to the title's ink, no edge.
  void LookAtFrameTitle(const Control& c, HWND frame, const std::string& where, const RECT& rect,
                        const ScreenPicture& picture) {
    RECT box;
    GetWindowRect(frame, &box);
    const int width = box.right - box.left;
    const int band = std::min<int>(TitleFontOf(frame).height, box.bottom - box.top);
    const auto at = [&](int x, int y) -> std::optional<COLORREF> {
      const int px = box.left + x - rect.left, py = box.top + y - rect.top;
      if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) return std::nullopt;
      POINT point{box.left + x, box.top + y};
      if (WindowFromPoint(point) != frame) return std::nullopt;
      return picture.At(px, py);
    };
    const COLORREF fill = DesignGround(c);
    // The edge's rows: those of the band that are not the fill at the right end of the top
    // edge (past any title), each in the colour seen there.
    std::vector<std::optional<COLORREF>> edgeRow(static_cast<std::size_t>(band));
    bool anyEdge = false;
    for (int y = 0; y < band; ++y) {
      const std::optional<COLORREF> seen = at(width - 6, y);
      if (seen && *seen != fill) edgeRow[static_cast<std::size_t>(y)] = seen;
      anyEdge = anyEdge || edgeRow[static_cast<std::size_t>(y)].has_value();
    }
    if (!anyEdge) return;
    // Ink: neither the fill nor, on the edge's rows, the edge's colour.
    const auto inkColumn = [&](int x) {
      for (int y = 0; y < band; ++y) {
        const std::optional<COLORREF> seen = at(x, y);
        if (seen && *seen != fill && *seen != edgeRow[static_cast<std::size_t>(y)]) return true;
      }
      return false;
    };
    // The edge: its colour on every one of its rows.
    const auto edgeColumn = [&](int x) {
      for (int y = 0; y < band; ++y) {
        const std::optional<COLORREF>& edge = edgeRow[static_cast<std::size_t>(y)];
        if (edge && at(x, y) != edge) return false;
      }
      return true;
    };
    int first = -1, last = -1;
    for (int x = 3; x < width - 3; ++x) {
      if (!inkColumn(x)) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) {
      lookFaults_.push_back(where + ": its title cannot be seen");
      return;
    }
    // Clear of the edge: the two columns (at 96 dpi) before the ink and after it show no edge.
    const int clear = std::max(2, MulDiv(2, win32::ScreenDpi(), 96));
    std::string touches;
    for (int i = 1; i <= clear; ++i) {
      for (const int x : {first - i, last + i}) {
        if (!edgeColumn(x)) continue;
        touches += ' ';
        touches += std::to_string(x);
      }
    }
    if (!touches.empty()) {
      lookFaults_.push_back(where + ": its title touches the frame's edge (ink at x " +
                            std::to_string(first) + "-" + std::to_string(last) + ", edge at x" +
                            touches + ")");
    }
  }

  static int IndexOf(const Control& c) {
    int index = 0;
    for (const auto& control : c.form().controls()) {
      if (control.get() == &c) return index;
      ++index;
    }
    return -1;
  }

  // ---- messages ----

  static POINT Centre(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return POINT{client.right / 2, client.bottom / 2};
  }

  // A point of the window's client area where none of its controls lies.
  static POINT BarePoint(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    for (int y = client.bottom - 3; y > 2; y -= 2) {
      for (int x = 3; x < client.right - 3; x += 2) {
        if (ChildWindowFromPointEx(window, POINT{x, y}, CWP_SKIPINVISIBLE) == window) {
          return POINT{x, y};
        }
      }
    }
    return POINT{1, 1};
  }

  static void PostMouse(HWND hwnd, UINT message, POINT at) {
    const WPARAM buttons = message == WM_LBUTTONDOWN ? MK_LBUTTON : 0;
    PostMessageW(hwnd, message, buttons, MAKELPARAM(at.x, at.y));
  }

  static void PostClick(HWND hwnd, POINT at) {
    PostMouse(hwnd, WM_LBUTTONDOWN, at);
    PostMouse(hwnd, WM_LBUTTONUP, at);
  }

  // A key pressed and released; the message loop's TranslateMessage makes its character.
  static void PostKey(HWND hwnd, WORD virtualKey) {
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    PostMessageW(hwnd, WM_KEYDOWN, virtualKey, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageW(hwnd, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u | (scan << 16)));
  }

  int startDpi_;  // the windows of the next run start at it again
  std::vector<ScriptLine> lines_;
  SpyDialogs dialogs_;
  RunSystem system_;
  kestrane::DiskFiles files_;
  win32::Win32Editor editor_;
  kestrane::Platform platform_;
  kestrane::KestraneApp app_;
  win32::FormBinding binding_;

  std::size_t next_ = 0;
  long long ticksLeft_ = 0;
  int quiet_ = 0;
  int tabs_ = 0;
  int opens_ = 0;
  bool busy_ = false;
  bool finished_ = false;
  HWND answered_ = nullptr;
  HWND appeared_ = nullptr;
  int promptTurns_ = 0;
  std::deque<std::optional<std::string>> answers_;
  std::string performed_;
  std::string problem_;
  std::string editorTitle_ = "Untitled - Notepad";
  Json endState_;
  std::vector<std::string> expectFailures_;
  std::vector<std::string> shownDifferences_;
  std::vector<std::string> boxesSeen_;
  std::vector<std::string> promptFaults_;
  std::vector<std::string> lookFaults_;
};

// ---------------------------------------------------------------------------------------------

std::string TempFolder(const std::string& name) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const fs::path folder = fs::path(temp) / fs::u8path(name);
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  return win32::Utf8(folder.wstring());
}

void RunOne(const std::string& path) {
  std::printf("-- %s\n", path.c_str());
  std::string error;
  std::optional<std::vector<ScriptLine>> lines = ReadScript(path, error);
  Check(lines.has_value(), "the script reads: " + (lines ? path : error));
  if (!lines) return;

  // The set-up: the configuration file in the program's folder, the real screen and date.
  const std::string programDir = TempFolder("kestrane-parity");
  const std::string userDir = programDir + "\\user";
  std::string setUp;
  for (const ScriptLine& line : *lines) {
    const std::string& command = line.words[0].text;
    if (command == "config" && line.words.size() == 2) {
      std::ofstream(fs::u8path(programDir) / "KT32.ini", std::ios::binary) << line.words[1].text;
      setUp += LineText(line.words) + "\n";
    } else if (command == "screen" || command == "date" || command == "readonly" ||
               command == "savefile" ||
               (command == "editor" && line.words.size() > 1 && line.words[1].text != "close")) {
      Check(false, "line " + std::to_string(line.number) +
                       " sets up what the real system has: " + LineText(line.words));
      return;
    }
  }
  win32::Win32System system;
  const kestrane::ScreenSize screen = system.Screen();
  setUp += "screen " + NumberText(screen.width) + " " + NumberText(screen.height) + "\n";
  setUp += "date " + script::QuoteWord(system.ShortDate()) + "\nstart\n";

  Run run(*lines, programDir, userDir);
  const bool performed = run.Perform();
  Check(performed, "every line is performed on the windows" +
                       (performed ? std::string() : ": " + run.problem()));
  Check(run.expectFailures().empty(), "every expect holds in the windows");
  for (const std::string& failure : run.expectFailures()) std::printf("  %s\n", failure.c_str());
  Check(run.shownDifferences().empty(), "every window and control shows what the model holds");
  for (const std::string& line : run.shownDifferences()) std::printf("  %s\n", line.c_str());
  Check(run.promptFaults().empty(), "every prompt looks as the program's own");
  for (const std::string& fault : run.promptFaults()) std::printf("  %s\n", fault.c_str());
  Check(run.lookFaults().empty(), "every window photographed shows what its design draws");
  for (const std::string& fault : run.lookFaults()) std::printf("  %s\n", fault.c_str());
  if (!run.boxesSeen().empty()) {
    std::printf("  boxes closed with OK:");
    for (const std::string& title : run.boxesSeen()) std::printf(" \"%s\"", title.c_str());
    std::printf("\n");
  }

  std::printf("  performed as:\n");
  std::istringstream performedLines(run.performed());
  for (std::string line; std::getline(performedLines, line);) std::printf("  | %s\n", line.c_str());

  // The same actions through kestrane-script.
  const std::string scriptText = setUp + run.performed() + "dump\n";
  std::istringstream in(scriptText);
  std::ostringstream out, err;
  const int status = script::RunScript(in, out, err);
  Check(status == script::kAllHeld,
        "kestrane-script runs the same actions, every expect held (exit " + std::to_string(status) +
            ")");
  if (status != script::kAllHeld) {
    // Its failed expects, not its dump.
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);) {
      if (!line.starts_with("{")) std::printf("  %s\n", line.c_str());
    }
    std::printf("%s", err.str().c_str());
  }
  const std::optional<Json> fromScript = LastDump(out.str());
  if (!fromScript) return;
  const Json& fromWindows = run.endState();
  std::vector<std::string> differences;
  for (const char* key :
       {"windows", "focus", "timers", "state", "messages", "prompts", "beeps", "configFile"}) {
    Json a = fromWindows.at(key);
    Json b = fromScript->at(key);
    if (std::string_view(key) == "state") {
      // The paths name each run's own folder.
      for (const char* name : {"Mypathname", "Myfilename"}) {
        a.erase(name);
        b.erase(name);
      }
    }
    script::JsonDifferences(a, b, key, "the windows", "the script", differences, 30);
  }
  Check(differences.empty(), "the windows end as kestrane-script ends (" +
                                 std::to_string(run.performed().size()) + " bytes of actions)");
  for (const std::string& line : differences) std::printf("  windows | script: %s\n", line.c_str());

  // The report: what the script's editor holds stands in Notepad.
  const Json& editors = fromScript->at("editors");
  if (!editors.empty()) {
    const std::string expected = editors.back().at("text").get<std::string>();
    const std::optional<std::string> document = win32::EditorDocument(run.editorTitle());
    Check(document && *document == expected,
          "Notepad holds the report as the script's editor does (" +
              std::to_string(expected.size()) + " characters)");
    if (document && *document != expected) {
      std::printf("  Notepad: \"%s\"\n  script:  \"%s\"\n", document->c_str(), expected.c_str());
    }
    win32::CloseEditorWindow(run.editorTitle(), 30000);
  }
}

}  // namespace

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX classes{};
  classes.dwSize = sizeof classes;
  classes.dwICC = ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES;
  InitCommonControlsEx(&classes);
  {
    // The windows are drawn as the shipped program's only through its manifest, which asks for
    // common controls 6: without it the same checks would pass on the classic controls. The
    // library then comes from the side-by-side assembly of common controls 6.0 (wine's answers
    // 5.81 to DllGetVersion all the same, so its path is the witness).
    wchar_t path[MAX_PATH] = {};
    HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
    if (comctl != nullptr) GetModuleFileNameW(comctl, path, MAX_PATH);
    std::wstring lower(path);
    for (wchar_t& ch : lower) ch = static_cast<wchar_t>(std::towlower(ch));
    const bool six = lower.find(L"microsoft.windows.common-controls_") != std::wstring::npos &&
                     lower.find(L"_6.") != std::wstring::npos;
    Check(six, "the windows are made by common controls 6, as kestrane.exe's manifest asks (" +
                   std::string(lower.begin(), lower.end()) + ")");
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: parity_under_wine.exe SCRIPT.ks...\n");
    return 2;
  }
  // The pointer rests in a corner of the screen, away from where the windows come up: the
  // system would tell a window that appears under it of a move (a hover the scripts do not
  // make).
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  for (int i = 1; i < argc; ++i) RunOne(argv[i]);
  std::printf("%s: %d failed\n", failures == 0 ? "PASS" : "FAIL", failures);
  return failures == 0 ? 0 : 1;
}
