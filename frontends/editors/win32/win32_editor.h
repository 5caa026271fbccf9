// The desktop's text editor on Windows: the editor is started with CreateProcess, its window is
// found by its title and brought to the front, and the keys are typed into it with SendInput.
// Typing waits until the editor's edit control shows the keys' effect.
#pragma once

#include <string_view>
#include <vector>

#include "platform/ports.h"

namespace kestrane::win32 {

class Win32Editor final : public Editor {
 public:
  Win32Editor() = default;
  // Lets go of the started programs; they keep running (the user's document stays open).
  ~Win32Editor() override;
  Win32Editor(const Win32Editor&) = delete;
  Win32Editor& operator=(const Win32Editor&) = delete;

  // Runs the program by its name (no shell, nothing but the command on its command line), its
  // window shown at normal size without activation.
  bool Start(std::string_view command) override;
  // The visible top-level window titled exactly `title`, else one whose title begins with it,
  // becomes the foreground window; true once it is. A window not shown yet is not found.
  bool Activate(std::string_view title) override;
  // Types the keys into the foreground window, which must be the window activated last (keys
  // meant for the editor never go to a window that came to the front since, such as the
  // calculator itself when the editor was closed). When it holds an edit control, returns once the
  // control's text and caret are what the keys make of the text and caret it had (as
  // keys::Document edits them); false when that does not happen within a few seconds, when the
  // string is malformed (nothing is typed then) or when the input cannot be injected. Keys whose
  // effect the document model does not share with the editor (the arrows Up and Down, which the
  // editor moves by pixels, shortcuts with Ctrl or Alt, Shift with movement keys) end in false.
  bool Send(std::string_view keys) override;
  // 100 ms.
  void PauseBeforeRetry() override;

  // Ends the programs started by Start that still run (so that a test leaves none behind).
  void EndStartedPrograms();

 private:
  std::vector<void*> processes_;  // process handles of the started programs
  void* activated_ = nullptr;     // the window activated last
};

}  // namespace kestrane::win32
