// The text editor port on an X11 desktop: a plain text editor started as a program of its own,
// its window found by title among the top-level windows and activated through the window
// manager, and the keys typed into it with the XTest extension.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports.h"

namespace kestrane::x11 {

// The plain text editors that the command "notepad" may start, in the order they are tried.
// A new document of each has a window title of a known form (see IsNewDocumentTitle).
inline constexpr std::string_view kEditorPrograms[] = {"mousepad", "gedit", "l3afpad"};

// The environment variable naming the editor program (a name looked up on PATH, or a path) to
// start instead of the first installed one of kEditorPrograms.
inline constexpr std::string_view kEditorVariable = "KESTRANE_EDITOR";

// True for the two titles that the calculator expects of a new editor document.
bool IsNotepadNewDocumentTitle(std::string_view title);

// True when `title` is the title of a new, unsaved document of the editor `program` (a name or
// a path; the file name decides), changed or not. Nothing when the titles of the editor are not
// known.
std::optional<bool> IsNewDocumentTitle(std::string_view program, std::string_view title);

// The program that the command starts: for "notepad" (any letter case) the program named by
// KESTRANE_EDITOR when it is set, else the first of kEditorPrograms found on PATH; any other
// command is taken as a program name or path. The result is an absolute or relative path to an
// executable file, or nothing when there is none.
std::optional<std::string> ResolveProgram(std::string_view command);

// The environment of a started editor: `environment` (entries "NAME=value") with the toolkits
// told to use X11.
std::vector<std::string> EditorEnvironment(const std::vector<std::string>& environment);

class X11Editor final : public Editor {
 public:
  X11Editor();
  ~X11Editor() override;
  X11Editor(const X11Editor&) = delete;
  X11Editor& operator=(const X11Editor&) = delete;

  // Starts the program without a shell; the display named by DISPLAY must be reachable. The
  // program is collected as soon as it ends, while this object and the calculator run on.
  bool Start(std::string_view command) override;
  // The two titles of a new editor document stand for the new-document window of an editor that
  // this object started (and that the user has neither closed nor saved under a name); any
  // other title is looked up among all top-level windows as it is. Returns once the window is
  // the active one.
  bool Activate(std::string_view title) override;
  // Types the keys into the window that has the focus and returns once that window has
  // handled them. Characters that the keyboard map lacks are typed with spare keys given their
  // keysyms, each spare key kept until the window has handled the keys typed with it. False when
  // a key cannot be delivered: no spare key, the window closed, or the window went too long
  // without handling the keys sent to it; the keys typed until then stay in the window.
  bool Send(std::string_view keys) override;
  void PauseBeforeRetry() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kestrane::x11
