// Looking at the editor from outside, for tests of the Windows editor port: its document, closing
// it, and a window of the program's own that a title can activate.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrane::win32 {

// The document of the visible editor window titled `title` (exactly, else one whose title begins
// with it): the text of its edit control as UTF-8, lines joined by "\n". Nothing when
// there is no such window or it has no edit control.
std::optional<std::string> EditorDocument(std::string_view title);

// Closes that window the way its user would, without saving: marks its edit control unmodified
// (so that no save question comes up), sends WM_CLOSE, and answers No should the question come
// up all the same. True when the window is gone within `timeoutMs`.
bool CloseEditorWindow(std::string_view title, int timeoutMs);

// Selects, as its user would with the mouse, `length` characters of the editor's document that
// begin `back` characters before its end (UTF-16 units; a line break counts two). False when
// there is no such editor.
bool SelectBeforeEnd(std::string_view title, std::size_t back, std::size_t length);

// True when a visible window of that title (exactly, else one whose title begins with it)
// exists.
bool WindowExists(std::string_view title);

// The title of the foreground window, as UTF-8; empty when there is none.
std::string ForegroundTitle();

// A visible top-level window with a caption, served by a thread of its own: a stand-in for a
// program's own window that a title can activate. Destroyed with the object.
class TitledWindow {
 public:
  explicit TitledWindow(std::string_view caption);
  ~TitledWindow();
  TitledWindow(const TitledWindow&) = delete;
  TitledWindow& operator=(const TitledWindow&) = delete;

  // True when the window was created.
  bool valid() const { return window_ != nullptr; }
  // True when it is the foreground window.
  bool IsForeground() const;

 private:
  struct Thread;
  Thread* thread_ = nullptr;
  void* window_ = nullptr;
};

}  // namespace kestrane::win32
