// The X11 editor port. EditorPrograms, ProgramChoice: which program the command starts and with
// which environment, and the titles of a new document. EditorOnDisplay: a real plain text editor
// on a private X server (with openbox, or with no window manager at all): started, activated by
// titles the calculator uses, typed into with a report-like text, and read back through the
// clipboard, compared with the document model fed the same keys.
//
// Arguments besides GoogleTest's: --display=none (no X server: only the tests that need none),
// --display=openbox (the default) or --display=bare (an X server without a window manager).
// Exits with 77 when a program that the display tests need is missing.
#include "frontends/editors/x11/x11_editor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/tables.h"
#include "engine/utf8.h"
#include "report/keystrokes.h"
#include "report/report_text.h"

extern char** environ;

namespace kestrane::x11 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kSkipped = 77;
const char kCaption[] = "Kestrane - Three Conductors in Cable or Conduit  - AC - 60Hz";

enum class DisplayMode { None, WindowManager, Bare };
DisplayMode g_mode = DisplayMode::WindowManager;
fs::path g_work;  // the run's temporary folder

// --- processes --------------------------------------------------------------------------------

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Starts a program found on PATH, its output discarded unless `outFd` takes it.
pid_t Spawn(std::vector<std::string> argv, int outFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (outFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args = Pointers(argv);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// Ends a child process: asked first, forced after a while.
void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 300; ++i) {
    if (::waitpid(pid, &status, WNOHANG) != 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
}

// The standard output of a program that ends with status 0 within a few seconds.
std::optional<std::string> Capture(std::vector<std::string> argv) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = Spawn(std::move(argv), fds[1]);
  ::close(fds[1]);
  std::string out;
  const Clock::time_point deadline = Clock::now() + 5s;
  bool ended = pid < 0;
  while (!ended && Clock::now() < deadline) {
    pollfd wait{fds[0], POLLIN, 0};
    if (::poll(&wait, 1, 50) > 0) {
      char buffer[4096];
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n <= 0) ended = true;
      if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fds[0]);
  if (pid < 0) return std::nullopt;
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

std::string Chomp(std::optional<std::string> text) {
  if (!text) return "<failed>";
  while (!text->empty() && text->back() == '\n') text->pop_back();
  return *text;
}

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (::access((fs::path(dir.empty() ? "." : dir) / name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string ReadFile(const fs::path& path);

// True when the process has ended (whether or not its parent has collected it yet).
bool Ended(long pid) {
  const std::string stat = ReadFile(fs::path("/proc") / std::to_string(pid) / "stat");
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || stat.substr(close + 2, 1) == "Z";
}

// The state letter and the start time of a process, from /proc; nothing when it does not exist.
struct ProcessInfo {
  char state = 0;
  std::string started;
};
std::optional<ProcessInfo> Process(long pid) {
  const std::string stat = ReadFile(fs::path("/proc") / std::to_string(pid) / "stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::vector<std::string> field;
  for (std::string f; fields >> f;) field.push_back(f);
  // After the name: the state (field 3 of proc(5)) ... the start time (field 22).
  if (field.size() < 20) return std::nullopt;
  return ProcessInfo{field[0][0], field[19]};
}

// True when the process that started at `started` no longer exists: it has ended and its
// parent has collected it (a zombie keeps its entry until then).
bool Collected(long pid, const std::string& started) {
  const std::optional<ProcessInfo> now = Process(pid);
  return !now || now->started != started;
}

std::string Describe(long pid) {
  const std::optional<ProcessInfo> now = Process(pid);
  return now ? std::string("state ") + now->state : "gone";
}

template <typename Predicate>
bool WaitFor(Predicate done, std::chrono::milliseconds limit = 10s) {
  const Clock::time_point deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

 private:
  // A copy: the name given may be a temporary's.
  std::string name_;
  std::optional<std::string> old_;
};

void WriteExecutable(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
  fs::permissions(path, fs::perms::owner_all);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// --- what the program chooses -----------------------------------------------------------------

TEST(EditorPrograms, NewDocumentTitlesOfTheKnownEditors) {
  struct Case {
    const char* program;
    const char* title;
    bool newDocument;
  };
  // The titles as the editors show them: a new document, the same changed, a saved one.
  const Case cases[] = {
      {"mousepad", "Untitled 1 - Mousepad", true},
      {"mousepad", "*Untitled 1 - Mousepad", true},
      {"/usr/bin/mousepad", "Untitled 12 - Mousepad", true},
      {"mousepad", "report.txt - Mousepad", false},
      {"mousepad", "*report.txt - Mousepad", false},
      {"mousepad", "Untitled - Mousepad", false},
      {"mousepad", "Untitled 1 - Mousepad 2", false},
      {"mousepad", "**Untitled 1 - Mousepad", false},
      {"mousepad", "Untitled Document 1 - gedit", false},
      {"gedit", "Untitled Document 1 - gedit", true},
      {"gedit", "*Untitled Document 1 - gedit", true},
      {"gedit", "notes - gedit", false},
      {"l3afpad", "(Untitled)", true},
      {"l3afpad", "*(Untitled)", true},
      {"l3afpad", "(Untitled) copy", false},
      {"l3afpad", "notes.txt", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNewDocumentTitle(c.program, c.title), std::optional<bool>(c.newDocument))
        << c.program << ": " << c.title;
  }
  EXPECT_EQ(IsNewDocumentTitle("vi", "Untitled 1 - Mousepad"), std::nullopt);

  EXPECT_TRUE(IsNotepadNewDocumentTitle("Notepad - (Untitled)"));
  EXPECT_TRUE(IsNotepadNewDocumentTitle("Untitled - Notepad"));
  EXPECT_FALSE(IsNotepadNewDocumentTitle("Untitled - Notepad "));
  EXPECT_FALSE(IsNotepadNewDocumentTitle(kCaption));
}

class ProgramChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = g_work / "bin";
    fs::remove_all(bin_);
    fs::create_directories(bin_);
  }
  void Install(const std::string& name) { WriteExecutable(bin_ / name, "#!/bin/sh\nexit 0\n"); }
  std::string Bin(const std::string& name) const { return (bin_ / name).string(); }

  fs::path bin_;
};

TEST_F(ProgramChoice, NotepadIsTheFirstInstalledEditorUnlessTheVariableNamesOne) {
  ScopedVariable path("PATH", bin_.c_str());
  ScopedVariable none(std::string(kEditorVariable).c_str(), nullptr);
  EXPECT_EQ(ResolveProgram("notepad"), std::nullopt);

  // A file that cannot be run does not count as installed.
  std::ofstream(bin_ / "mousepad") << "not a program";
  Install("l3afpad");
  EXPECT_EQ(ResolveProgram("notepad"), Bin("l3afpad"));
  Install("gedit");
  EXPECT_EQ(ResolveProgram("notepad"), Bin("gedit"));
  EXPECT_EQ(ResolveProgram("NOTEPAD"), Bin("gedit"));
  Install("mousepad");
  EXPECT_EQ(ResolveProgram("notepad"), Bin("mousepad"));

  // Another command is a program of its own.
  EXPECT_EQ(ResolveProgram("l3afpad"), Bin("l3afpad"));
  EXPECT_EQ(ResolveProgram("notepad.exe"), std::nullopt);

  {
    ScopedVariable chosen(std::string(kEditorVariable).c_str(), "l3afpad");
    EXPECT_EQ(ResolveProgram("notepad"), Bin("l3afpad"));
  }
  {
    ScopedVariable chosen(std::string(kEditorVariable).c_str(), Bin("gedit").c_str());
    EXPECT_EQ(ResolveProgram("notepad"), Bin("gedit"));
  }
  // The variable names one program: nothing in it is taken as arguments or shell syntax.
  for (const char* hostile :
       {"l3afpad --new", "l3afpad;mousepad", "$(mousepad)", "/no/such/editor"}) {
    ScopedVariable chosen(std::string(kEditorVariable).c_str(), hostile);
    EXPECT_EQ(ResolveProgram("notepad"), std::nullopt) << hostile;
  }
  // An empty variable counts as not set.
  ScopedVariable empty(std::string(kEditorVariable).c_str(), "");
  EXPECT_EQ(ResolveProgram("notepad"), Bin("mousepad"));
}

TEST(EditorPrograms, TheEditorIsToldToUseX11) {
  const std::vector<std::string> environment = EditorEnvironment(
      {"HOME=/home/u", "GDK_BACKEND=wayland", "QT_QPA_PLATFORM=offscreen", "GDK_BACKENDS=keep"});
  const std::vector<std::string> expected = {"HOME=/home/u", "GDK_BACKENDS=keep", "GDK_BACKEND=x11",
                                             "QT_QPA_PLATFORM=xcb"};
  EXPECT_EQ(environment, expected);
}

// --- on a real display ------------------------------------------------------------------------

// The name of the window that has the focus, as another X client sees it.
std::string FocusedTitle() {
  return Chomp(Capture({"xdotool", "getwindowfocus", "getwindowname"}));
}

long FocusedPid() {
  const std::string pid = Chomp(Capture({"xdotool", "getwindowfocus", "getwindowpid"}));
  return std::strtol(pid.c_str(), nullptr, 10);
}

// Activates the window of a just-started editor as the calculator does: retried while the
// window comes up.
bool WaitForEditor(X11Editor& editor, std::string_view title) {
  const Clock::time_point deadline = Clock::now() + 15s;
  while (Clock::now() < deadline) {
    if (editor.Activate(title)) return true;
    editor.PauseBeforeRetry();
  }
  return false;
}

// Ends an editor a test started and waits until it has ended, so that the next test's editor
// does not start while this one is still writing its session files into the shared folders.
void EndEditor(long pid) {
  if (pid <= 0) return;
  ::kill(static_cast<pid_t>(pid), SIGTERM);
  if (WaitFor([&] { return Ended(pid); }, 10s)) return;
  ::kill(static_cast<pid_t>(pid), SIGKILL);
  WaitFor([&] { return Ended(pid); }, 5s);
}

// Types the keys and applies them to the model as well.
::testing::AssertionResult Type(X11Editor& editor, keys::Document& model, const std::string& keys) {
  if (!editor.Send(keys)) return ::testing::AssertionFailure() << "Send failed: " << keys;
  model.Apply(*keys::Parse(keys));
  return ::testing::AssertionSuccess();
}

// The editor's document, through the clipboard; the caret ends at the end of the document.
std::string EditorText(X11Editor& editor, keys::Document& model) {
  if (!editor.Send("^a^c")) return "<select and copy failed>";
  const std::string text = Capture({"xclip", "-o", "-selection", "clipboard"}).value_or("<none>");
  EXPECT_TRUE(Type(editor, model, "^{END}"));
  return text;
}

// A window with the calculator's caption (or another title) shown by a small X program that
// sets only WM_NAME.
class TitledWindow {
 public:
  explicit TitledWindow(const std::string& title)
      : pid_(Spawn({"xmessage", "-title", title, "calculator"})) {
    std::string pattern = "^";
    for (char c : title) {
      if (std::strchr("\\^$.|?*+()[]{}", c)) pattern.push_back('\\');
      pattern.push_back(c);
    }
    pattern.push_back('$');
    // Shown; with a window manager also in its list of managed windows.
    up_ = WaitFor([&] {
      const std::string id =
          Chomp(Capture({"xdotool", "search", "--onlyvisible", "--name", pattern}));
      seen_ = "visible: " + id;
      if (id.empty() || id == "<failed>") return false;
      if (g_mode != DisplayMode::WindowManager) return true;
      const std::string list = Chomp(Capture({"xprop", "-root", "_NET_CLIENT_LIST"}));
      seen_ += "; managed: " + list;
      std::stringstream hex;
      hex << "0x" << std::hex << std::stoul(id);
      return (list + ",").find(hex.str() + ",") != std::string::npos;
    });
  }
  ~TitledWindow() { Stop(pid_); }
  ::testing::AssertionResult up() const {
    if (pid_ > 0 && up_) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "window not up; its program " << (Ended(pid_) ? "ended" : "runs") << "; " << seen_;
  }

 private:
  pid_t pid_;
  bool up_ = false;
  std::string seen_;
};

class EditorOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (g_mode == DisplayMode::None) GTEST_SKIP() << "no display in this run";
  }
  // Each test's editors start without what an earlier test's left (their sessions and
  // autosaved documents); every test ends the editors it started first.
  void TearDown() override {
    for (const char* dir : {"data", "cache"}) {
      std::error_code ignored;
      std::filesystem::remove_all(g_work / dir, ignored);
      std::filesystem::create_directories(g_work / dir, ignored);
    }
  }
};

std::string Repeat(char c, std::size_t n) {
  return std::string(n, c);
}

TEST_F(EditorOnDisplay, TypesAReportIntoANewDocumentExactlyAsTheModelDoes) {
  TitledWindow calculator(kCaption);
  ASSERT_TRUE(calculator.up());

  X11Editor editor;
  keys::Document model;
  ASSERT_TRUE(editor.Start("notepad"));
  ASSERT_TRUE(WaitForEditor(editor, "Notepad - (Untitled)"));
  EXPECT_EQ(FocusedTitle(), "Untitled 1 - Mousepad");
  ASSERT_TRUE(editor.Activate("Untitled - Notepad"));
  ASSERT_TRUE(Type(editor, model, ""));

  const std::string job = "Job +^%~(){}[] #7 \"A&B\" 50% (½ load)";
  const std::vector<std::string> header = {
      "^{END}{ENTER}",
      "Voltage Drop Calculations for " + keys::Literal(job) + "{ENTER}",
      "Date: 01/02/2026{ENTER}",
      Repeat('=', 66) + "{ENTER}",
      "The Minimum Conduit Size data is based a 40 percent fill, average{ENTER}",
      "cable dimensions. Verify with data for the actual cable used.{ENTER}",
      Repeat('=', 66) + "{ENTER}",
  };
  for (const std::string& batch : header) ASSERT_TRUE(Type(editor, model, batch));
  EXPECT_EQ(FocusedTitle(), "*Untitled 1 - Mousepad");

  // A malformed string types nothing.
  for (const char* bad : {"Feeder ) {ENTER}", "{ENTER", "{NOSUCHKEY}", "^", "\xC3"}) {
    EXPECT_FALSE(editor.Send(bad)) << bad;
  }

  // Between blocks the calculator takes the focus for its prompt, then gives it back.
  const std::vector<std::vector<std::string>> blocks = {
      {"^{END}{ENTER}", "^{END}Feeder - " + keys::Literal("F-1 (main) {2} [a]+b ~ ^") + "{ENTER}",
       "^{END}{BS}    NOTE! Current over 80 percent of the wire ampacity {ENTER}"
       "Voltage = " +
           keys::Literal("480") + " V, 3 Phase, I = " + keys::Literal("1,000.5") +
           " Ampers, PF = 0.9, P = " + keys::Literal("748,368") +
           " VA{ENTER}Voltage Drop = 3.25 Volt, = .68 percent of the supply voltage.{ENTER}"
           "For " +
           keys::Literal("100") + " FT long, single run of #" + keys::Literal("   4 AWG") +
           " Copper, Rated 75°C. {ENTER}Installed in Magnetic conduit. {ENTER}"
           "Minimum Conduit size 1½\" for 3 wires. {ENTER}{BS} {ENTER}"
           "For XLPE or standard PVC insulation wires. {ENTER}" +
           Repeat('-', 66) + "{ENTER}^{END}"},
      {"^{END}{ENTER}", "^{END}Feeder - " + keys::Literal("02 – Ω µ") + "{ENTER}",
       "^{END}Sizing for 10 HP motor {ENTER}Voltage = 208 V, 1 Phase, I = 50 Ampers, PF = 0.8, "
       "P = 8,320 W{ENTER}Voltage Drop = - Volt, = To high percent of the supply voltage.{ENTER}"
       "For 30.5 m long, two parallel runs of #1/0 Aluminium, Rated 90°C. {ENTER}"
       "Installed in Non-magnetic conduit. {ENTER}{BS} {ENTER}{BS} {ENTER}{BS} {ENTER}" +
           Repeat('-', 66) + "{ENTER}^{END}"},
  };
  for (const std::vector<std::string>& block : blocks) {
    ASSERT_TRUE(editor.Activate(kCaption));
    EXPECT_EQ(FocusedTitle(), kCaption);
    ASSERT_TRUE(editor.Activate("Notepad - (Untitled)"));
    EXPECT_EQ(FocusedTitle(), "*Untitled 1 - Mousepad");
    ASSERT_TRUE(Type(editor, model, ""));
    for (const std::string& batch : block) ASSERT_TRUE(Type(editor, model, batch));
  }

  const std::string expected = model.Text();
  EXPECT_NE(expected.find("Voltage Drop Calculations for " + job + "\n"), std::string::npos);
  EXPECT_NE(expected.find("Feeder - F-1 (main) {2} [a]+b ~ ^    NOTE!"), std::string::npos);
  EXPECT_EQ(EditorText(editor, model), expected);
}

TEST_F(EditorOnDisplay, ALockedCapsLockChangesNothingAndStaysLocked) {
  X11Editor editor;
  keys::Document model;
  ASSERT_TRUE(editor.Start("notepad"));
  ASSERT_TRUE(WaitForEditor(editor, "Notepad - (Untitled)"));
  ASSERT_TRUE(Capture({"xdotool", "key", "Caps_Lock"}));
  EXPECT_TRUE(Type(editor, model, "Job Mixed äÄ 1/0 AWG{ENTER}"));
  // Another program's key, typed with the lock as the user left it.
  ASSERT_TRUE(Capture({"xdotool", "key", "a"}));
  model.Apply(keys::Stroke{keys::Key::Character, U'A'});
  ASSERT_TRUE(Capture({"xdotool", "key", "Caps_Lock"}));
  EXPECT_EQ(EditorText(editor, model), model.Text());
  EXPECT_EQ(model.Text(), "Job Mixed äÄ 1/0 AWG\nA");
  EndEditor(FocusedPid());
}

TEST_F(EditorOnDisplay, ActivatesByExactTitleBeforePrefixAndNeverAnotherProgramsEditor) {
  TitledWindow calculator(kCaption);
  TitledWindow longer(std::string(kCaption) + " (2)");
  ASSERT_TRUE(calculator.up());
  ASSERT_TRUE(longer.up());

  X11Editor editor;
  // The exact title wins over a newer window whose title only begins with it.
  ASSERT_TRUE(editor.Activate(kCaption));
  EXPECT_EQ(FocusedTitle(), kCaption);
  ASSERT_TRUE(editor.Activate("Kestrane - Three Conductors"));
  EXPECT_EQ(FocusedTitle().rfind("Kestrane - Three Conductors", 0), 0u) << FocusedTitle();
  ASSERT_TRUE(editor.Activate(kCaption));
  EXPECT_EQ(FocusedTitle(), kCaption);

  EXPECT_FALSE(editor.Activate("Nobody has this title"));
  EXPECT_FALSE(editor.Activate(std::string(kCaption) + " (2) and more"));
  EXPECT_FALSE(editor.Activate(""));
  // No editor was started by this object.
  EXPECT_FALSE(editor.Activate("Untitled - Notepad"));

  // An editor started by another part of the desktop: found by its own title, but never taken
  // for the new document of this object.
  X11Editor other;
  ASSERT_TRUE(other.Start("notepad"));
  ASSERT_TRUE(WaitForEditor(other, "Untitled - Notepad"));
  EXPECT_FALSE(editor.Activate("Notepad - (Untitled)"));
  EXPECT_FALSE(editor.Activate("Untitled - Notepad"));
  ASSERT_TRUE(editor.Activate(kCaption));
  ASSERT_TRUE(editor.Activate("Untitled 1 - Mousepad"));
  EXPECT_EQ(FocusedTitle(), "Untitled 1 - Mousepad");
  const long otherPid = FocusedPid();
  ASSERT_GT(otherPid, 0);

  // Its own editor, started while the other one is open, is the one it activates.
  ASSERT_TRUE(editor.Start("notepad"));
  ASSERT_TRUE(WaitForEditor(editor, "Untitled - Notepad"));
  EXPECT_EQ(FocusedTitle(), "Untitled 1 - Mousepad");
  EXPECT_NE(FocusedPid(), otherPid);
  const long ownPid = FocusedPid();
  EndEditor(otherPid);
  EndEditor(ownPid);
}

TEST_F(EditorOnDisplay, AClosedEditorIsNotFoundAndANewOneStartsEmpty) {
  X11Editor editor;
  keys::Document model;
  ASSERT_TRUE(editor.Start("notepad"));
  ASSERT_TRUE(WaitForEditor(editor, "Notepad - (Untitled)"));
  const long firstPid = FocusedPid();
  ASSERT_GT(firstPid, 0);
  const std::optional<ProcessInfo> first = Process(firstPid);
  ASSERT_TRUE(first.has_value());

  // The user closes the editor: through the window manager (an unchanged document closes
  // without a question), or by ending it where there is no window manager.
  if (g_mode == DisplayMode::WindowManager) {
    ASSERT_TRUE(Capture({"xdotool", "key", "alt+F4"}).has_value());
  } else {
    ::kill(static_cast<pid_t>(firstPid), SIGTERM);
  }
  EXPECT_TRUE(WaitFor([&] { return Ended(firstPid); }, 5s));
  // Collected, before the calculator looks for its editor again.
  EXPECT_TRUE(WaitFor([&] { return Collected(firstPid, first->started); }, 10s))
      << "the closed editor is left " << Describe(firstPid);
  EXPECT_FALSE(editor.Activate("Notepad - (Untitled)"));
  EXPECT_FALSE(editor.Activate("Untitled - Notepad"));
  EXPECT_FALSE(editor.Activate("Untitled 1 - Mousepad"));

  // The recovery: a new editor and its document.
  ASSERT_TRUE(editor.Start("notepad"));
  ASSERT_TRUE(WaitForEditor(editor, "Untitled - Notepad"));
  EXPECT_NE(FocusedPid(), firstPid);
  const std::vector<std::string> shortHeader = {
      "^{END}{ENTER}", "Voltage Drop Calculations for No name Date: 01/02/2026{ENTER}",
      Repeat('=', 66) + "{ENTER}"};
  for (const std::string& batch : shortHeader) ASSERT_TRUE(Type(editor, model, batch));
  EXPECT_EQ(EditorText(editor, model),
            "\nVoltage Drop Calculations for No name Date: 01/02/2026\n" + Repeat('=', 66) + "\n");

  // The user saves the document under a name: the editor gives its window the file's name for
  // a title (done here from outside, as the save dialog is the editor's own business), and the
  // calculator no longer takes it for a new document.
  const std::string window = Chomp(Capture({"xdotool", "getwindowfocus"}));
  ASSERT_TRUE(Capture({"xdotool", "set_window", "--name", "job (1).txt - Mousepad", window}));
  EXPECT_FALSE(editor.Activate("Notepad - (Untitled)"));
  EXPECT_FALSE(editor.Activate("Untitled - Notepad"));
  EXPECT_TRUE(editor.Activate("job (1).txt"));
  EndEditor(FocusedPid());
}

TEST_F(EditorOnDisplay, AnEditorOfUnknownTitlesIsKnownByTheWindowOfItsProcess) {
  // The same editor under a name whose titles are not known.
  const fs::path bin = g_work / "renamed-bin";
  fs::create_directories(bin);
  fs::remove(bin / "plaintext");
  fs::create_symlink(*ResolveProgram("mousepad"), bin / "plaintext");
  ScopedVariable chosen(std::string(kEditorVariable).c_str(), (bin / "plaintext").c_str());
  ASSERT_EQ(IsNewDocumentTitle("plaintext", "Untitled 1 - Mousepad"), std::nullopt);

  X11Editor editor;
  keys::Document model;
  ASSERT_TRUE(editor.Start("notepad"));
  ASSERT_TRUE(WaitForEditor(editor, "Untitled - Notepad"));
  ASSERT_TRUE(Type(editor, model, "Feeder - 01{ENTER}"));
  // Changed, its title has a "*": still the same document.
  ASSERT_TRUE(editor.Activate("Notepad - (Untitled)"));
  EXPECT_EQ(FocusedTitle(), "*Untitled 1 - Mousepad");
  EXPECT_EQ(EditorText(editor, model), "Feeder - 01\n");

  // Saved under a name, it is not.
  const std::string window = Chomp(Capture({"xdotool", "getwindowfocus"}));
  ASSERT_TRUE(Capture({"xdotool", "set_window", "--name", "feeders.txt - Mousepad", window}));
  EXPECT_FALSE(editor.Activate("Untitled - Notepad"));
  EndEditor(FocusedPid());
}

TEST_F(EditorOnDisplay, StartsOneProgramWithoutAShellAndWithTheX11Toolkits) {
  const fs::path bin = g_work / "fake-bin";
  fs::remove_all(bin);
  fs::create_directories(bin);
  const fs::path record = g_work / "fake-editor.txt";
  fs::remove(record);
  // An editor that writes down its arguments and toolkit variables, then ends.
  WriteExecutable(bin / "gedit",
                  "#!/bin/sh\nprintf '%s|' \"$#\" \"$GDK_BACKEND\" "
                  "\"$QT_QPA_PLATFORM\" > \"" +
                      (g_work / "fake-editor.tmp").string() + "\" && /bin/mv \"" +
                      (g_work / "fake-editor.tmp").string() + "\" \"" + record.string() + "\"\n");
  ScopedVariable path("PATH", bin.c_str());
  ScopedVariable toolkit("QT_QPA_PLATFORM", "offscreen");
  {
    ScopedVariable none(std::string(kEditorVariable).c_str(), nullptr);
    X11Editor editor;
    ASSERT_TRUE(editor.Start("notepad"));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(record); }, 5s));
    EXPECT_EQ(ReadFile(record), "0|x11|xcb|");
    // Nothing of the kind can be started.
    ScopedVariable chosen(std::string(kEditorVariable).c_str(), "gedit; touch hacked");
    EXPECT_FALSE(editor.Start("notepad"));
  }
  {
    ScopedVariable none(std::string(kEditorVariable).c_str(), nullptr);
    fs::remove(bin / "gedit");
    X11Editor editor;
    EXPECT_FALSE(editor.Start("notepad"));
  }
  EXPECT_FALSE(fs::exists(fs::current_path() / "hacked"));
}

// --- characters beyond the keyboard map ---------------------------------------------------------

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

// The code points of UTF-8 text; a byte that starts no valid sequence stands for itself.
std::u32string CodePoints(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
      out.push_back(lead);
      ++i;
      continue;
    }
    for (int k = 1; k <= extra; ++k) {
      value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out.push_back(value);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// The same text, or what differs, briefly (the texts run to many thousand characters): the
// lengths, the first difference in context, and how many more (+) or fewer (-) of each
// character beyond ASCII the editor holds.
::testing::AssertionResult SameText(const std::string& expected, const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  const std::u32string e = CodePoints(expected);
  const std::u32string a = CodePoints(actual);
  std::size_t first = 0;
  while (first < e.size() && first < a.size() && e[first] == a[first]) ++first;
  const std::size_t from = first < 30 ? 0 : first - 30;
  std::map<char32_t, long> counts;
  for (char32_t c : a) {
    if (c >= 0x80) ++counts[c];
  }
  for (char32_t c : e) {
    if (c >= 0x80) --counts[c];
  }
  auto failure = ::testing::AssertionFailure();
  failure << "expected " << e.size() << " characters, the editor holds " << a.size()
          << "; first difference at character " << first << ":\n  expected \""
          << Utf8(e.substr(from, 80)) << "\"\n  editor   \"" << Utf8(a.substr(from, 80))
          << "\"\n  characters beyond ASCII, editor minus expected:";
  long lost = 0;
  for (const auto& [c, n] : counts) {
    if (n != 0) failure << ' ' << Utf8(std::u32string(1, c)) << (n > 0 ? "+" : "") << n;
    if (n < 0) lost -= n;
  }
  return failure << "\n  LOST " << lost << " characters beyond ASCII";
}

// The editor's whole document through the clipboard.
std::optional<std::string> DocumentText(X11Editor& editor) {
  if (!editor.Send("^a^c")) return std::nullopt;
  std::optional<std::string> text;
  WaitFor(
      [&] {
        text = Capture({"xclip", "-o", "-selection", "clipboard"});
        return text.has_value();
      },
      30s);
  return text;
}

// Characters that a user may type into a job or feeder name and that the keyboard map lacks:
// several scripts, and more kinds than a keyboard has spare keys, so that the keys that type
// them must be given other characters while one batch is typed.
constexpr std::u32string_view kForeignCharacters =
    U"éèêëàâäçñöüßØåÆ±µ§©«»¿ΩαβγδλπΣЖящ中文电压线路–—“”€√≤≥²·…łőč😀";

// A feeder name of 10,000 characters, as a user may paste one: words of several scripts with
// a few characters beyond the keyboard map, and the characters the keystroke notation reserves.
std::string LongName() {
  const std::u32string_view words = U"Zuleitung Ω-7 é 中文 № ½ +^%~(){}[] 42 ";
  std::u32string name;
  while (name.size() < 10000) name.push_back(words[name.size() % words.size()]);
  return Utf8(name);
}

// A feeder name with every foreign character twice, in turn: the spare keys must take other
// characters within the one batch that types it.
std::string ManyKindsName() {
  std::u32string name = U"Kinds ";
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < kForeignCharacters.size(); ++i) {
      name.push_back(kForeignCharacters[i]);
      if (i % 4 == 3) name.push_back(U' ');
    }
  }
  return Utf8(name);
}

// A report of many feeders as the calculator composes it: every conduit size of the table
// (with ½, ¼ and ¾) and both ratings (with °) in the feeder blocks, a job name and feeder
// names with characters of several scripts, one name 10,000 characters long and one with more
// kinds of characters than the keyboard has spare keys.
std::vector<std::string> LongReportBatches() {
  std::set<std::string> sizes;
  for (const auto& row : ConduitSizeTable) {
    for (const auto& wires : row) {
      for (std::string_view size : wires) {
        if (size != "NA") sizes.emplace(size);
      }
    }
  }
  std::vector<std::string> batches =
      report::HeaderBatches("Job Ω-7 «Tower é» 中文 ½ {2}", "02.01.2026");
  const std::vector<std::string> feeders = {LongName(),    ManyKindsName(), "Ω-1 Zuleitung é",
                                            "中文 电源 3", "Ünïcödé ¾ № 5", "α+β (γ)"};
  const std::vector<std::string> size(sizes.begin(), sizes.end());
  std::vector<std::string> sentences;
  for (std::size_t k = 0; k < size.size(); ++k) {
    sentences.push_back("Minimum Conduit Size for " + std::to_string(3 + k % 2) + " #   4 AWG is " +
                        size[k] + "\"");
  }
  for (std::size_t k = 0; k < sentences.size(); k += 2) {
    report::FeederFields f;
    f.ampacityNote = "{BS}    NOTE! Current over 80 percent of the wire ampacity {ENTER}";
    f.motorText = "{BS}";
    f.phaseText = "3 Phase";
    f.runsText = "single run of #";
    f.materialText = k % 4 == 0 ? " Copper" : " Aluminium";
    f.ratingText = k % 4 == 0 ? "Rated 75°C. " : "Rated 90°C. ";
    f.conduitText = "Installed in Magnetic conduit.";
    f.conduitSizeText3 = sentences[k];
    f.conduitSizeText4 = k + 1 < sentences.size() ? std::string_view(sentences[k + 1]) : "{BS}";
    f.insulationText = "For XLPE or standard PVC insulation wires.";
    f.powerFactor = 0.9;
    f.voltage = "480";
    f.current = "1,000.5";
    f.power = "748,368";
    f.powerUnit = "VA";
    f.drop = "3.25";
    f.percent = ".68";
    f.length = "100";
    f.lengthUnit = "FT";
    f.wireSize = "   4 AWG";
    const std::string body = report::ComposeReportBody(f);
    for (std::string& batch : report::FeederBlockBatches(feeders[(k / 2) % feeders.size()], body)) {
      batches.push_back(std::move(batch));
    }
  }
  return batches;
}

// The tests that type a long report: run on their own, as they take a while.
class LongReportOnDisplay : public EditorOnDisplay {};

TEST_F(LongReportOnDisplay, EveryCharacterOfALongReportArrivesInTheEditor) {
  const std::vector<std::string> batches = LongReportBatches();
  keys::Document model;
  for (const std::string& batch : batches) model.Apply(*keys::Parse(batch));
  // The report holds every character it is meant to test.
  const std::string expected = model.Text();
  const std::u32string characters = CodePoints(expected);
  for (char32_t c : U"°½¼¾" + std::u32string(kForeignCharacters)) {
    EXPECT_NE(characters.find(c), std::u32string::npos) << Utf8(std::u32string(1, c));
  }
  ASSERT_EQ(CodePoints(LongName()).size(), 10000u);
  EXPECT_NE(expected.find("\nFeeder - " + LongName() + "    NOTE! Current"), std::string::npos);
  EXPECT_NE(expected.find("\nFeeder - " + ManyKindsName() + "    NOTE! Current"),
            std::string::npos);
  EXPECT_NE(expected.find(", Rated 75°C. \nInstalled"), std::string::npos);
  EXPECT_NE(expected.find("Minimum Conduit Size for 3 #   4 AWG is 1½\" \n"), std::string::npos);

  X11Editor editor;
  ASSERT_TRUE(editor.Start("notepad"));
  ASSERT_TRUE(WaitForEditor(editor, "Notepad - (Untitled)"));
  for (const std::string& batch : batches) ASSERT_TRUE(editor.Send(batch)) << batch.substr(0, 80);
  const std::optional<std::string> text = DocumentText(editor);
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(SameText(expected, *text));
  EndEditor(FocusedPid());
}

// --- started editors that end -----------------------------------------------------------------

TEST_F(EditorOnDisplay, AnEditorThatEndsIsCollectedWhileTheCalculatorRuns) {
  // An editor that writes down its process id, then runs until the user closes it (or for a
  // minute at most, should the test end before it).
  const fs::path bin = g_work / "closing-bin";
  fs::create_directories(bin);
  const fs::path program = bin / "plaintext";
  WriteExecutable(program,
                  "#!/bin/sh\necho $$ > \"$0.tmp\" && /bin/mv \"$0.tmp\" \"$0.pid\"\n"
                  "i=0\nwhile [ ! -e \"$0.$$.close\" ] && [ $i -lt 1200 ]; do\n"
                  "  sleep 0.05; i=$((i + 1))\ndone\n");
  ScopedVariable chosen(std::string(kEditorVariable).c_str(), program.c_str());

  // A child of the calculator's own, ended and not collected yet: it stays the calculator's.
  const pid_t own = Spawn({"sh", "-c", "exit 7"});
  ASSERT_GT(own, 0);
  ASSERT_TRUE(WaitFor([&] { return Process(own) && Process(own)->state == 'Z'; }));

  struct Ending {
    const char* how;
    void (*end)(const fs::path& program, long pid);
  };
  const Ending endings[] = {
      {"closed by the user",
       [](const fs::path& p, long pid) {
         std::ofstream(p.string() + "." + std::to_string(pid) + ".close");
       }},
      {"killed", [](const fs::path&, long pid) { ::kill(static_cast<pid_t>(pid), SIGKILL); }},
  };
  const fs::path pidFile = program.string() + ".pid";
  X11Editor editor;  // the calculator's port lives on through the checks
  for (const Ending& ending : endings) {
    fs::remove(pidFile);
    ASSERT_TRUE(editor.Start("notepad")) << ending.how;
    ASSERT_TRUE(WaitFor([&] { return fs::exists(pidFile); })) << ending.how;
    const long pid = std::strtol(ReadFile(pidFile).c_str(), nullptr, 10);
    ASSERT_GT(pid, 0) << ending.how;
    const std::optional<ProcessInfo> running = Process(pid);
    ASSERT_TRUE(running && running->state != 'Z') << ending.how << ": " << Describe(pid);

    ending.end(program, pid);
    // No call of the port in between: the calculator may not need its editor for a long time.
    EXPECT_TRUE(WaitFor([&] { return Collected(pid, running->started); }, 10s))
        << "the editor " << ending.how << " is left " << Describe(pid);
  }

  int status = 0;
  EXPECT_EQ(::waitpid(own, &status, WNOHANG), own) << "the calculator's own child was taken";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
}

// --- the private X server ---------------------------------------------------------------------

struct Desktop {
  pid_t xvfb = -1;
  pid_t windowManager = -1;
};

std::optional<Desktop> StartDesktop(bool windowManager) {
  Desktop desktop;
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  // The server picks a free display and writes its number. It must not reset when its last
  // client leaves: a program connecting at that moment would find no display.
  desktop.xvfb = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24",
                        "-nolisten", "tcp", "-noreset"});
  ::close(fds[1]);
  std::string number;
  const Clock::time_point deadline = Clock::now() + 10s;
  while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
    pollfd wait{fds[0], POLLIN, 0};
    if (::poll(&wait, 1, 100) <= 0) continue;
    char buffer[32];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    Stop(desktop.xvfb);
    return std::nullopt;
  }
  number.erase(number.find('\n'));
  ::setenv("DISPLAY", (":" + number).c_str(), 1);
  if (windowManager) {
    desktop.windowManager = Spawn({"openbox", "--sm-disable"});
    // openbox announces itself (_NET_SUPPORTING_WM_CHECK) before it is ready: a window mapped
    // then may stay unmanaged and unmapped (seen once in 40 starts). The work area is among the
    // properties it sets once its start-up is over.
    if (!WaitFor([] {
          return Capture({"xprop", "-root", "_NET_WORKAREA"}).value_or("").find('=') !=
                 std::string::npos;
        })) {
      Stop(desktop.windowManager);
      Stop(desktop.xvfb);
      return std::nullopt;
    }
  }
  return desktop;
}

}  // namespace
}  // namespace kestrane::x11

int main(int argc, char** argv) {
  using namespace kestrane::x11;
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--display=none") {
      g_mode = DisplayMode::None;
    } else if (arg == "--display=bare") {
      g_mode = DisplayMode::Bare;
    } else if (arg == "--display=openbox") {
      g_mode = DisplayMode::WindowManager;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return 2;
    }
  }

  if (g_mode != DisplayMode::None) {
    std::vector<std::string> needed = {"Xvfb", "mousepad", "xclip", "xdotool", "xprop", "xmessage"};
    if (g_mode == DisplayMode::WindowManager) needed.push_back("openbox");
    for (const std::string& program : needed) {
      if (!OnPath(program)) {
        std::printf("SKIPPED: %s is not installed\n", program.c_str());
        return kSkipped;
      }
    }
  }

  char pattern[] = "/tmp/kestrane-x11-test-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  g_work = pattern;
  // The editor's settings and caches stay in the run's folder.
  for (const char* dir : {"home", "config", "data", "cache", "runtime"}) {
    std::filesystem::create_directories(g_work / dir);
  }
  std::filesystem::permissions(g_work / "runtime", std::filesystem::perms::owner_all);
  ::setenv("HOME", (g_work / "home").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (g_work / "config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (g_work / "data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (g_work / "cache").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (g_work / "runtime").c_str(), 1);
  ::setenv("GSETTINGS_BACKEND", "memory", 1);
  ::setenv("NO_AT_BRIDGE", "1", 1);
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::unsetenv(std::string(kEditorVariable).c_str());
  std::filesystem::current_path(g_work);

  std::optional<Desktop> desktop;
  if (g_mode != DisplayMode::None) {
    desktop = StartDesktop(g_mode == DisplayMode::WindowManager);
    if (!desktop) {
      std::fprintf(stderr, "the X server (or its window manager) did not come up\n");
      std::filesystem::remove_all(g_work);
      return 1;
    }
  }
  const int result = RUN_ALL_TESTS();
  if (desktop) {
    Stop(desktop->windowManager);
    Stop(desktop->xvfb);
    // The editors end with their display; they are children of this process.
    WaitFor(
        [] {
          int status = 0;
          while (::waitpid(-1, &status, WNOHANG) > 0) {
          }
          return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
        },
        5s);
  }
  std::error_code ignored;
  std::filesystem::remove_all(g_work, ignored);
  return result;
}
