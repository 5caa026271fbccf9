// What the Windows program's controls show, laid beside the form model: the texts and captions,
// visibility, enabled state, the check of options and check boxes and the chosen entry of a
// list. Works on the windows of another process as well as on the caller's own.
#pragma once

#include <string>
#include <vector>

#include "frontends/editors/win32/win32_windows.h"
#include "platform/form_model.h"

namespace kestrane::win32 {

// The text a control's window shows, as UTF-8 with line feeds; "(no answer)" when it gives none.
std::string ShownTextOf(HWND hwnd);

// One line for each way the controls of `window` differ from the controls of `form`.
std::vector<std::string> ShownDifferences(HWND window, const Form& form);

}  // namespace kestrane::win32
