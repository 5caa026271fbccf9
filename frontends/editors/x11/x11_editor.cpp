#include "frontends/editors/x11/x11_editor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>
#include <thread>

#include "report/keystrokes.h"

// The X11 headers come last: they define macros (None, Status, True, ...) that other headers
// do not expect.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace kestrane::x11 {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long an activation may take until the window has the focus.
constexpr milliseconds kActivateTimeout{2000};
// How often an unanswered activation request is repeated.
constexpr milliseconds kActivateRepeat{300};
// How long the window that receives keys may go without handling another round of them
// (answering the ping that closes the round) before the keys count as undelivered.
constexpr milliseconds kRoundTimeout{10000};
// The keys typed in one round: a ping follows them.
constexpr int kRoundStrokes = 128;
// How many rounds may be typed ahead of the window: a window that falls behind is waited for,
// so that a long text neither piles up in its queue nor waits for one answer at its end.
constexpr long kRoundsAhead = 8;
// The wait after keys for a window that cannot be pinged.
constexpr milliseconds kUnpingableSettle{150};
// How long after a start only a window that appeared since then is taken for the new editor.
constexpr milliseconds kStartWindowWait{20000};

// ---------------------------------------------------------------------------------------------
// Programs and their environment.

std::string BaseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// The program by its name on PATH, or by its path when it has a "/".
std::optional<std::string> FindProgram(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  if (name.find('/') != std::string_view::npos) {
    std::string path(name);
    return IsExecutableFile(path) ? std::optional<std::string>(path) : std::nullopt;
  }
  const char* pathVariable = std::getenv("PATH");
  const std::string_view dirs = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) end = dirs.size();
    // An empty entry stands for the current directory.
    const std::string_view dir =
        end == start ? std::string_view(".") : dirs.substr(start, end - start);
    std::string candidate;
    candidate.reserve(dir.size() + 1 + name.size());
    candidate.append(dir).append(1, '/').append(name);
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The title of a new document of a known editor: an optional "*" (changed), then `head`, a
// document number when `numbered`, and `tail` (as mousepad 0.5, gedit 44 and l3afpad 0.8 show
// them).
struct TitleForm {
  std::string_view program;
  std::string_view head;
  bool numbered;
  std::string_view tail;
};
constexpr TitleForm kTitleForms[] = {
    {"mousepad", "Untitled ", true, " - Mousepad"},
    {"gedit", "Untitled Document ", true, " - gedit"},
    {"l3afpad", "(Untitled)", false, ""},
};

bool MatchesForm(const TitleForm& form, std::string_view title) {
  if (title.starts_with('*')) title.remove_prefix(1);
  if (!title.starts_with(form.head)) return false;
  title.remove_prefix(form.head.size());
  if (form.numbered) {
    std::size_t digits = 0;
    while (digits < title.size() && title[digits] >= '0' && title[digits] <= '9') ++digits;
    if (digits == 0) return false;
    title.remove_prefix(digits);
  }
  return title == form.tail;
}

// The same document title, changed or not: a "*" in front or behind marks a changed document.
bool SameDocumentTitle(std::string_view first, std::string_view now) {
  const auto bare = [](std::string_view t) {
    if (t.starts_with('*')) t.remove_prefix(1);
    if (t.ends_with(" *")) t.remove_suffix(2);
    if (t.ends_with('*')) t.remove_suffix(1);
    return t;
  };
  return !now.empty() && bare(first) == bare(now);
}

// ---------------------------------------------------------------------------------------------
// X errors: a request on a window that has just been destroyed must not end the program.

int g_xErrors = 0;

int CountXError(Display*, XErrorEvent*) {
  ++g_xErrors;
  return 0;
}

// Counts the X errors of the requests made while it lives instead of letting the default
// handler end the program; the previous handler is put back afterwards.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    previous_ = XSetErrorHandler(CountXError);
  }
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

 private:
  Display* display_;
  XErrorHandler previous_ = nullptr;
};

// True when the window exists (within an ErrorTrap).
bool WindowExists(Display* display, Window window) {
  const int before = g_xErrors;
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 && g_xErrors == before;
}

// Frees what Xlib returned.
struct XFreeDeleter {
  void operator()(void* p) const {
    if (p) XFree(p);
  }
};

std::string Latin1ToUtf8(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The keysym that types a character.
KeySym KeysymOf(char32_t c) {
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return static_cast<KeySym>(c);
  return static_cast<KeySym>(0x01000000 | c);
}

struct TopWindow {
  Window id = 0;
  std::string title;
  long pid = 0;  // 0 when the window does not tell
};

// A new-document window of an editor that this object started.
struct OwnWindow {
  Window id = 0;
  long pid = 0;
  std::string program;
  std::string firstTitle;
};

// An editor started and not seen yet: the windows that were there before it, with the process
// of each (a window of a program that has just ended may have the same id as one of a program
// that has just started).
struct Launch {
  pid_t pid = 0;
  std::string program;
  std::set<std::pair<Window, long>> before;
  Clock::time_point at;
};

// What became of the keys sent to a window: handled; the window is gone; or it has not handled
// them in time.
enum class Settle { Done, Gone, Late };

// How a window tells that it has handled the keys sent to it: it answers a ping (a window
// that takes part in the ping protocol answers one only after it has handled every event sent
// to it before); or it cannot tell, and is given a pause; or it is a window of this process,
// which handles them once the caller returns to its event loop.
enum class Confirmation { Ping, Pause, Own };

// Collects a started program once it ends, so that it is not left a zombie while the calculator
// runs on: a thread of its own waits for that one process, with every signal blocked (a handler
// of SIGCHLD, or a wait for any child, could take children that other code waits for). False
// when no thread can be started.
bool CollectWhenEnded(pid_t pid) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  bool started = true;
  try {
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return started;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Free functions of the header.

bool IsNotepadNewDocumentTitle(std::string_view title) {
  return title == "Notepad - (Untitled)" || title == "Untitled - Notepad";
}

std::optional<bool> IsNewDocumentTitle(std::string_view program, std::string_view title) {
  const std::string name = BaseName(program);
  for (const TitleForm& form : kTitleForms) {
    if (name == form.program) return MatchesForm(form, title);
  }
  return std::nullopt;
}

std::optional<std::string> ResolveProgram(std::string_view command) {
  if (!EqualsIgnoringCase(command, "notepad")) return FindProgram(command);
  const std::string variable(kEditorVariable);
  const char* chosen = std::getenv(variable.c_str());
  if (chosen && *chosen) return FindProgram(chosen);
  for (std::string_view program : kEditorPrograms) {
    if (std::optional<std::string> path = FindProgram(program)) return path;
  }
  return std::nullopt;
}

std::vector<std::string> EditorEnvironment(const std::vector<std::string>& environment) {
  std::vector<std::string> out;
  for (const std::string& entry : environment) {
    if (entry.starts_with("GDK_BACKEND=") || entry.starts_with("QT_QPA_PLATFORM=")) continue;
    out.push_back(entry);
  }
  out.emplace_back("GDK_BACKEND=x11");
  out.emplace_back("QT_QPA_PLATFORM=xcb");
  return out;
}

// ---------------------------------------------------------------------------------------------
// The editor.

struct X11Editor::State {
  Display* display = nullptr;
  bool connectFailed = false;
  bool xtest = false;
  Window root = 0;

  Atom netSupportingWmCheck = 0, netClientList = 0, netActiveWindow = 0, netWmName = 0,
       netWmPid = 0, utf8String = 0, wmState = 0, wmProtocols = 0, netWmPing = 0;

  std::vector<pid_t> children;  // started, not yet reaped, and no thread waits for them
  std::optional<Launch> launch;
  std::vector<OwnWindow> own;  // oldest first
  long pingStamp = 1;

  ~State() {
    Reap();
    if (display) XCloseDisplay(display);
  }

  // Collects the started programs that have ended and that no thread waits for.
  void Reap() {
    std::erase_if(children, [](pid_t pid) {
      int status = 0;
      const pid_t r = ::waitpid(pid, &status, WNOHANG);
      return r == pid || (r < 0 && errno == ECHILD);
    });
  }

  bool Connect() {
    if (display) return true;
    if (connectFailed) return false;
    display = XOpenDisplay(nullptr);
    if (!display) {
      connectFailed = true;
      return false;
    }
    root = DefaultRootWindow(display);
    int event = 0, error = 0, major = 0, minor = 0;
    xtest = XTestQueryExtension(display, &event, &error, &major, &minor) == True;
    const auto atom = [this](const char* name) { return XInternAtom(display, name, False); };
    netSupportingWmCheck = atom("_NET_SUPPORTING_WM_CHECK");
    netClientList = atom("_NET_CLIENT_LIST");
    netActiveWindow = atom("_NET_ACTIVE_WINDOW");
    netWmName = atom("_NET_WM_NAME");
    netWmPid = atom("_NET_WM_PID");
    utf8String = atom("UTF8_STRING");
    wmState = atom("WM_STATE");
    wmProtocols = atom("WM_PROTOCOLS");
    netWmPing = atom("_NET_WM_PING");
    return true;
  }

  // Drops the events that came in since the last call (keyboard mapping notices and the like).
  void DrainEvents() {
    XEvent event;
    while (XPending(display) > 0) XNextEvent(display, &event);
  }

  // --- properties ----------------------------------------------------------------------------

  // A property of format 32 (Xlib hands those over as longs).
  std::vector<unsigned long> Longs(Window window, Atom property, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 1 << 16, False, type,
                                          &actual, &format, &count, &after, &raw);
    std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
    if (status != Success || !raw || format != 32) return {};
    const auto* values = reinterpret_cast<const unsigned long*>(raw);
    std::vector<unsigned long> out(count);
    for (unsigned long i = 0; i < count; ++i) out[i] = values[i];
    return out;
  }

  // A property of format 8 and its type; nothing when the window has no such property.
  std::optional<std::string> Bytes(Window window, Atom property, Atom& type) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 1 << 16, False,
                                          AnyPropertyType, &type, &format, &count, &after, &raw);
    std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
    if (status != Success || type == None || format != 8) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(raw), count);
  }

  // _NET_WM_NAME, else WM_NAME, as UTF-8.
  std::string Title(Window window) {
    Atom type = 0;
    if (std::optional<std::string> name = Bytes(window, netWmName, type)) {
      if (type == utf8String) return *name;
    }
    std::optional<std::string> name = Bytes(window, XA_WM_NAME, type);
    if (!name) return {};
    if (type == XA_STRING) return Latin1ToUtf8(*name);
    if (type == utf8String) return *name;
    XTextProperty property{};
    property.value = reinterpret_cast<unsigned char*>(name->data());
    property.encoding = type;
    property.format = 8;
    property.nitems = name->size();
    char** list = nullptr;
    int count = 0;
    std::string out;
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && list) {
      if (count > 0 && list[0]) out = list[0];
      XFreeStringList(list);
    }
    return out;
  }

  long Pid(Window window) {
    const std::vector<unsigned long> pid = Longs(window, netWmPid, XA_CARDINAL);
    return pid.empty() ? 0 : static_cast<long>(pid[0]);
  }

  bool Exists(Window window) { return WindowExists(display, window); }

  // --- top-level windows ---------------------------------------------------------------------

  // The window manager that keeps the EWMH lists, when one runs.
  bool WindowManagerAnswers() {
    const std::vector<unsigned long> check = Longs(root, netSupportingWmCheck, XA_WINDOW);
    if (check.empty() || check[0] == 0) return false;
    const std::vector<unsigned long> again = Longs(check[0], netSupportingWmCheck, XA_WINDOW);
    return !again.empty() && again[0] == check[0];
  }

  bool HasWmState(Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    const int status = XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType,
                                          &type, &format, &count, &after, &raw);
    std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
    return status == Success && type != None;
  }

  std::vector<Window> Children(Window window, Window* parent = nullptr) {
    Window rootReturn = 0, parentReturn = 0;
    Window* raw = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &rootReturn, &parentReturn, &raw, &count)) return {};
    std::unique_ptr<Window, XFreeDeleter> data(raw);
    if (parent) *parent = parentReturn;
    return raw ? std::vector<Window>(raw, raw + count) : std::vector<Window>{};
  }

  // The client window inside a frame: the one with WM_STATE, searched a few levels deep.
  Window ClientIn(Window window, int depth) {
    if (HasWmState(window)) return window;
    if (depth == 0) return 0;
    for (Window child : Children(window)) {
      if (Window client = ClientIn(child, depth - 1)) return client;
    }
    return 0;
  }

  // The application windows, oldest (or lowest) first: the window manager's client list, or
  // the mapped children of the root window when no window manager keeps one.
  std::vector<TopWindow> TopLevels() {
    std::vector<Window> ids;
    if (WindowManagerAnswers()) {
      for (unsigned long id : Longs(root, netClientList, XA_WINDOW)) {
        ids.push_back(static_cast<Window>(id));
      }
    } else {
      for (Window child : Children(root)) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, child, &attributes)) continue;
        if (attributes.map_state != IsViewable || attributes.override_redirect) continue;
        const Window client = ClientIn(child, 3);
        ids.push_back(client ? client : child);
      }
    }
    std::vector<TopWindow> out;
    for (Window id : ids) {
      if (!Exists(id)) continue;
      out.push_back(TopWindow{id, Title(id), Pid(id)});
    }
    return out;
  }

  // --- activation ----------------------------------------------------------------------------

  Window NetActiveWindow() {
    const std::vector<unsigned long> active = Longs(root, netActiveWindow, XA_WINDOW);
    return active.empty() ? 0 : static_cast<Window>(active[0]);
  }

  // True when `inner` is `outer` or lies inside it.
  bool Within(Window inner, Window outer) {
    for (int depth = 0; inner != 0 && inner != root && depth < 64; ++depth) {
      if (inner == outer) return true;
      Window parent = 0;
      Children(inner, &parent);
      inner = parent;
    }
    return false;
  }

  Window FocusWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
  }

  bool IsActive(Window window, bool windowManager) {
    if (windowManager && NetActiveWindow() != window) return false;
    const Window focus = FocusWindow();
    return focus != None && focus != PointerRoot && Within(focus, window);
  }

  void RequestActivation(Window window, bool windowManager) {
    if (windowManager) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = netActiveWindow;
      event.xclient.format = 32;
      event.xclient.data.l[0] = 2;  // on behalf of the user
      event.xclient.data.l[1] = CurrentTime;
      event.xclient.data.l[2] = static_cast<long>(NetActiveWindow());
      XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
      XRaiseWindow(display, window);
      XSetInputFocus(display, window, RevertToParent, CurrentTime);
    }
    XFlush(display);
  }

  bool ActivateWindow(Window window) {
    const bool windowManager = WindowManagerAnswers();
    const Clock::time_point start = Clock::now();
    Clock::time_point lastRequest = start;
    RequestActivation(window, windowManager);
    while (Clock::now() - start < kActivateTimeout) {
      if (IsActive(window, windowManager)) return true;
      if (!Exists(window)) return false;
      if (Clock::now() - lastRequest >= kActivateRepeat) {
        RequestActivation(window, windowManager);
        lastRequest = Clock::now();
      }
      std::this_thread::sleep_for(milliseconds(10));
    }
    return false;
  }

  // The new-document window of an editor started here, newest first; 0 when there is none.
  Window OwnNewDocumentWindow() {
    const std::vector<TopWindow> windows = TopLevels();
    const auto find = [&windows](Window id) {
      return std::find_if(windows.begin(), windows.end(),
                          [id](const TopWindow& w) { return w.id == id; });
    };
    // A window that is gone (or whose id now belongs to another program) is forgotten.
    std::erase_if(own, [&](const OwnWindow& o) {
      const auto it = find(o.id);
      return it == windows.end() || (o.pid != 0 && it->pid != o.pid);
    });

    if (launch && Clock::now() - launch->at > kStartWindowWait) launch.reset();
    if (launch) {
      // The newest window that appeared since the start and has the form of a new document.
      for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (launch->before.contains({it->id, it->pid})) continue;
        const std::optional<bool> known = IsNewDocumentTitle(launch->program, it->title);
        const bool fits = known ? *known
                                : (it->pid == launch->pid && !it->title.empty()) ||
                                      IsNotepadNewDocumentTitle(it->title);
        if (!fits) continue;
        own.push_back(OwnWindow{it->id, it->pid, launch->program, it->title});
        launch.reset();
        break;
      }
      if (launch) return 0;  // the new editor's window is not there yet
    }

    for (auto o = own.rbegin(); o != own.rend(); ++o) {
      const std::string& title = find(o->id)->title;
      const std::optional<bool> known = IsNewDocumentTitle(o->program, title);
      if (known ? *known : SameDocumentTitle(o->firstTitle, title)) return o->id;
    }
    return 0;
  }

  // The window whose title equals `title`, else one whose title begins with it; the newest of
  // several. 0 when there is none.
  Window WindowByTitle(std::string_view title) {
    const std::vector<TopWindow> windows = TopLevels();
    for (bool prefix : {false, true}) {
      for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (prefix ? std::string_view(it->title).starts_with(title) : it->title == title) {
          return it->id;
        }
      }
    }
    return 0;
  }

  // --- keys ----------------------------------------------------------------------------------

  // The window that answers for the keys sent to the focus: the focus window or the nearest
  // window around it that takes part in the window manager's protocols.
  Window ProtocolWindow(Window focus) {
    for (int depth = 0; focus != 0 && focus != root && depth < 64; ++depth) {
      Atom* raw = nullptr;
      int count = 0;
      if (XGetWMProtocols(display, focus, &raw, &count)) {
        std::unique_ptr<Atom, XFreeDeleter> data(raw);
        return focus;
      }
      Window parent = 0;
      Children(focus, &parent);
      focus = parent;
    }
    return 0;
  }

  bool Pingable(Window window) {
    Atom* raw = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display, window, &raw, &count)) return false;
    std::unique_ptr<Atom, XFreeDeleter> data(raw);
    return std::find(raw, raw + count, netWmPing) != raw + count;
  }

  // How the window that receives keys tells that it has handled them.
  Confirmation ConfirmationOf(Window window) {
    if (window == 0) return Confirmation::Pause;
    // Keys for a window of this process are handled once the caller returns to its event loop.
    if (Pid(window) == static_cast<long>(::getpid())) return Confirmation::Own;
    return Pingable(window) ? Confirmation::Ping : Confirmation::Pause;
  }
};

namespace {

// The keys sent to a window in rounds, each closed by a ping, and the window's answers: the
// answer to a round's ping tells that the window has handled the keys of that round and of every
// round before. Rounds are numbered by the stamps of their pings, which grow over the life of
// the port, so that an answer to a ping of an earlier delivery confirms nothing new.
class Rounds {
 public:
  Rounds(Display* display, Window root, Window window, Confirmation confirmation, Atom wmProtocols,
         Atom netWmPing, long& stamps)
      : display_(display),
        root_(root),
        window_(window),
        confirmation_(confirmation),
        wmProtocols_(wmProtocols),
        netWmPing_(netWmPing),
        stamps_(stamps),
        open_(++stamps),
        handled_(open_ - 1) {
    // The answers go to the root window.
    if (confirmation_ == Confirmation::Ping) XSelectInput(display_, root_, SubstructureNotifyMask);
  }
  ~Rounds() {
    if (confirmation_ == Confirmation::Ping) XSelectInput(display_, root_, NoEventMask);
  }
  Rounds(const Rounds&) = delete;
  Rounds& operator=(const Rounds&) = delete;

  // The round that the keys sent now belong to.
  long Open() const { return open_; }
  bool Handled(long round) const { return round <= handled_; }

  // Counts a key sent in the open round. A full round is closed, and while the window is more
  // than kRoundsAhead rounds behind, its answers are waited for.
  Settle Count() {
    if (++strokes_ < kRoundStrokes || confirmation_ != Confirmation::Ping) return Settle::Done;
    Close();
    const long behind = open_ - 1 - kRoundsAhead;
    return Handled(behind) ? Settle::Done : Await(behind);
  }

  // Waits until the window has handled the keys of the round and of those before it; the open
  // round is closed first.
  Settle Await(long round) {
    if (Handled(round)) return Settle::Done;
    if (round == open_) Close();
    XSync(display_, False);
    switch (confirmation_) {
      case Confirmation::Own:
        break;
      case Confirmation::Pause:
        std::this_thread::sleep_for(kUnpingableSettle);
        if (window_ != 0 && !WindowExists(display_, window_)) return Settle::Gone;
        break;
      case Confirmation::Ping:
        return Receive(round);
    }
    // Taken for handled: every key sent so far.
    handled_ = open_;
    NextRound();
    return Settle::Done;
  }

  // Waits until the window has handled every key sent (and everything sent to it before).
  Settle AwaitAll() { return Await(open_); }

  // Sends the ping that closes the open round.
  void Close() {
    if (confirmation_ == Confirmation::Ping) {
      XEvent ping{};
      ping.xclient.type = ClientMessage;
      ping.xclient.window = window_;
      ping.xclient.message_type = wmProtocols_;
      ping.xclient.format = 32;
      ping.xclient.data.l[0] = static_cast<long>(netWmPing_);
      ping.xclient.data.l[1] = open_;
      ping.xclient.data.l[2] = static_cast<long>(window_);
      XSendEvent(display_, window_, False, NoEventMask, &ping);
      XFlush(display_);
    }
    NextRound();
  }

 private:
  void NextRound() {
    open_ = ++stamps_;
    strokes_ = 0;
  }

  // Reads the answers until the round's ping is answered; Late when the window goes
  // kRoundTimeout without answering another ping.
  Settle Receive(long round) {
    Clock::time_point progress = Clock::now();
    Clock::time_point lastCheck = progress;
    while (!Handled(round)) {
      while (!Handled(round) && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != ClientMessage || event.xclient.message_type != wmProtocols_ ||
            static_cast<Atom>(event.xclient.data.l[0]) != netWmPing_ ||
            static_cast<Window>(event.xclient.data.l[2]) != window_) {
          continue;
        }
        const long stamp = event.xclient.data.l[1];
        if (stamp > handled_ && stamp < open_) {
          handled_ = stamp;
          progress = Clock::now();
        }
      }
      if (Handled(round)) break;
      const Clock::time_point now = Clock::now();
      if (now - progress >= kRoundTimeout) return Settle::Late;
      if (now - lastCheck >= milliseconds(100)) {
        lastCheck = now;
        if (!WindowExists(display_, window_)) return Settle::Gone;
      }
      pollfd wait{ConnectionNumber(display_), POLLIN, 0};
      ::poll(&wait, 1, 10);
    }
    return Settle::Done;
  }

  Display* display_;
  Window root_;
  Window window_;
  Confirmation confirmation_;
  Atom wmProtocols_;
  Atom netWmPing_;
  long& stamps_;  // the port's counter
  long open_;     // the stamp of the ping that will close the open round
  long handled_;  // the newest round the window has handled
  int strokes_ = 0;
};

// The keyboard as the server maps it, and the keys that type what the notation asks for.
class Typist {
 public:
  explicit Typist(Display* display) : display_(display) {
    XDisplayKeycodes(display_, &minCode_, &maxCode_);
    const int count = maxCode_ - minCode_ + 1;
    KeySym* raw = XGetKeyboardMapping(display_, static_cast<KeyCode>(minCode_), count, &perCode_);
    std::unique_ptr<KeySym, XFreeDeleter> data(raw);
    if (!raw) return;
    for (int i = 0; i < count; ++i) {
      const KeySym* syms = raw + static_cast<std::ptrdiff_t>(i) * perCode_;
      const auto code = static_cast<KeyCode>(minCode_ + i);
      bool empty = true;
      for (int level = 0; level < perCode_; ++level) {
        if (syms[level] != NoSymbol) empty = false;
      }
      if (empty) {
        spares_.push_back(Spare{code});
        continue;
      }
      // The first two levels: the key alone and with Shift.
      for (int level = 0; level < std::min(perCode_, 2); ++level) {
        const KeySym sym = syms[level];
        if (sym == NoSymbol) continue;
        auto found = keys_.find(sym);
        if (found == keys_.end() || (found->second.level > level)) {
          keys_[sym] = Place{code, level};
        }
      }
    }
  }

  ~Typist() {
    RelockCaps();
    Restore();
  }
  Typist(const Typist&) = delete;
  Typist& operator=(const Typist&) = delete;

  // A locked Caps Lock would turn the case of every letter: it is unlocked while the keys are
  // typed and locked again afterwards.
  void UnlockCaps() {
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &rootReturn, &child, &rootX, &rootY, &x,
                  &y, &mask);
    const KeyCode caps = Code(XK_Caps_Lock);
    if ((mask & LockMask) == 0 || caps == 0) return;
    Tap(caps);
    capsUnlocked_ = true;
  }
  void RelockCaps() {
    if (!capsUnlocked_) return;
    Tap(Code(XK_Caps_Lock));
    capsUnlocked_ = false;
  }

  // Typed; Undelivered when the window did not handle the keys typed before in time or is
  // gone; Impossible when the keyboard has no spare key at all, or lacks a modifier key the
  // stroke needs.
  enum class Result { Typed, Undelivered, Impossible };

  // A character that the keyboard map lacks is typed with a spare key (one without keysyms)
  // given its keysym. The spare keys take turns, the one used longest ago first, and a spare
  // key takes another keysym only once the window has handled the keys typed with it: the
  // window looks a key's keysym up when it handles the key, in the map as it is then.
  Result Type(const keys::Stroke& stroke, Rounds& rounds) {
    const std::optional<KeySym> sym = SymOf(stroke);
    if (!sym) return Result::Typed;  // a control character types nothing
    std::vector<KeyCode> held;
    if (stroke.ctrl) held.push_back(Code(XK_Control_L));
    if (stroke.alt) held.push_back(Code(XK_Alt_L));
    const auto found = keys_.find(*sym);
    if (stroke.shift || (found != keys_.end() && found->second.level == 1)) {
      held.push_back(Code(XK_Shift_L));
    }
    if (std::find(held.begin(), held.end(), KeyCode{0}) != held.end()) return Result::Impossible;

    KeyCode code = 0;
    if (found != keys_.end()) {
      code = found->second.code;
    } else {
      if (spares_.empty()) return Result::Impossible;
      auto spare = std::find_if(spares_.begin(), spares_.end(),
                                [&](const Spare& k) { return k.sym == *sym; });
      if (spare == spares_.end()) {
        spare = std::min_element(spares_.begin(), spares_.end(),
                                 [](const Spare& a, const Spare& b) { return a.round < b.round; });
        if (rounds.Await(spare->round) != Settle::Done) return Result::Undelivered;
        // Half the spare keys given new keysyms in one round: the round is closed, so that
        // the window's answer frees them while the other half types on.
        if (remapRound_ != rounds.Open()) {
          remapRound_ = rounds.Open();
          remapped_ = 0;
        }
        if (remapped_ >= std::max<std::size_t>(1, spares_.size() / 2)) {
          rounds.Close();
          remapRound_ = rounds.Open();
          remapped_ = 0;
        }
        ++remapped_;
        KeySym both[2] = {*sym, *sym};
        XChangeKeyboardMapping(display_, spare->code, 2, both, 1);
        spare->sym = *sym;
        spare->changed = true;
      }
      spare->round = rounds.Open();
      code = spare->code;
    }

    for (KeyCode modifier : held) XTestFakeKeyEvent(display_, modifier, True, CurrentTime);
    Tap(code);
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
      XTestFakeKeyEvent(display_, *it, False, CurrentTime);
    }
    return rounds.Count() == Settle::Done ? Result::Typed : Result::Undelivered;
  }

  // Gives the spare keys back their empty mapping; after the window has handled the keys typed
  // with them, or when the delivery has failed anyway.
  void Restore() {
    for (Spare& spare : spares_) {
      if (!spare.changed) continue;
      KeySym none = NoSymbol;
      XChangeKeyboardMapping(display_, spare.code, 1, &none, 1);
      spare = Spare{spare.code};
    }
    XSync(display_, False);
  }

 private:
  struct Place {
    KeyCode code = 0;
    int level = 0;
  };

  void Tap(KeyCode code) {
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
  }

  KeyCode Code(KeySym sym) const {
    const auto found = keys_.find(sym);
    return found == keys_.end() || found->second.level != 0 ? 0 : found->second.code;
  }

  static std::optional<KeySym> SymOf(const keys::Stroke& stroke) {
    switch (stroke.key) {
      case keys::Key::Character:
        // A line break typed as a character would be dropped: it is the Enter key.
        if (stroke.character == U'\n' || stroke.character == U'\r') return XK_Return;
        if (stroke.character == U'\t') return XK_Tab;
        if (stroke.character < 0x20 || stroke.character == 0x7F) return std::nullopt;
        return KeysymOf(stroke.character);
      case keys::Key::Enter:
        return XK_Return;
      case keys::Key::Backspace:
        return XK_BackSpace;
      case keys::Key::Delete:
        return XK_Delete;
      case keys::Key::Tab:
        return XK_Tab;
      case keys::Key::Home:
        return XK_Home;
      case keys::Key::End:
        return XK_End;
      case keys::Key::Left:
        return XK_Left;
      case keys::Key::Right:
        return XK_Right;
      case keys::Key::Up:
        return XK_Up;
      case keys::Key::Down:
        return XK_Down;
    }
    return std::nullopt;
  }

  Display* display_;
  int minCode_ = 0;
  int maxCode_ = 0;
  int perCode_ = 0;
  // A key that has no keysym in the map, given one for the characters the map lacks.
  struct Spare {
    KeyCode code = 0;
    KeySym sym = NoSymbol;  // its keysym now
    long round = 0;         // the round it was last typed in; 0 when it has not been
    bool changed = false;   // its mapping is not the empty one any more
  };

  std::map<KeySym, Place> keys_;
  std::vector<Spare> spares_;
  long remapRound_ = 0;       // the round that remapped_ counts for
  std::size_t remapped_ = 0;  // spare keys given a new keysym in that round
  bool capsUnlocked_ = false;
};

}  // namespace

X11Editor::X11Editor() : state_(std::make_unique<State>()) {}

X11Editor::~X11Editor() = default;

bool X11Editor::Start(std::string_view command) {
  State& s = *state_;
  s.Reap();
  const std::optional<std::string> program = ResolveProgram(command);
  if (!program || !s.Connect()) return false;

  Launch launch;
  {
    ErrorTrap trap(s.display);
    s.DrainEvents();
    for (const TopWindow& w : s.TopLevels()) launch.before.insert({w.id, w.pid});
  }

  std::vector<std::string> inherited;
  for (char** entry = environ; entry && *entry; ++entry) inherited.emplace_back(*entry);
  std::vector<std::string> environment = EditorEnvironment(inherited);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string name = *program;
  char* argv[] = {name.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The editor reads nothing from the calculator's input, outlives it in a session of its own
  // and starts with no signal blocked or caught.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program->c_str(), &actions, &attributes, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return false;

  if (!CollectWhenEnded(pid)) s.children.push_back(pid);
  launch.pid = pid;
  launch.program = *program;
  launch.at = Clock::now();
  s.launch = std::move(launch);
  return true;
}

bool X11Editor::Activate(std::string_view title) {
  State& s = *state_;
  s.Reap();
  if (title.empty() || !s.Connect()) return false;
  ErrorTrap trap(s.display);
  s.DrainEvents();
  const Window window =
      IsNotepadNewDocumentTitle(title) ? s.OwnNewDocumentWindow() : s.WindowByTitle(title);
  return window != 0 && s.ActivateWindow(window);
}

bool X11Editor::Send(std::string_view keys) {
  State& s = *state_;
  const std::optional<std::vector<keys::Stroke>> strokes = keys::Parse(keys);
  if (!strokes || !s.Connect() || !s.xtest) return false;
  ErrorTrap trap(s.display);
  s.DrainEvents();
  const Window focus = s.FocusWindow();
  if (focus == None) return false;
  const Window answering = focus == PointerRoot ? 0 : s.ProtocolWindow(focus);

  if (answering != 0 && !s.Exists(answering)) return false;
  Rounds rounds(s.display, s.root, answering, s.ConfirmationOf(answering), s.wmProtocols,
                s.netWmPing, s.pingStamp);
  Typist typist(s.display);
  XTestGrabControl(s.display, True);
  typist.UnlockCaps();
  // Every key is delivered, or the delivery stops at the first that cannot be: the keys typed
  // until then stay in the window, and the caller learns that its text is incomplete.
  bool delivered = true;
  for (const keys::Stroke& stroke : *strokes) {
    if (typist.Type(stroke, rounds) != Typist::Result::Typed) {
      delivered = false;
      break;
    }
  }
  if (delivered) delivered = rounds.AwaitAll() == Settle::Done;
  typist.RelockCaps();
  typist.Restore();
  XTestGrabControl(s.display, False);
  return delivered;
}

void X11Editor::PauseBeforeRetry() {
  state_->Reap();
  std::this_thread::sleep_for(milliseconds(100));
}

}  // namespace kestrane::x11
