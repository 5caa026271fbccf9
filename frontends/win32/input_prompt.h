// The input prompt of the Dialogs port: a small modal dialog made in code (no resource), with the
// title and message asked for, a field holding the proposed answer, OK and Cancel.
#pragma once

#include <optional>
#include <string>

#include "frontends/win32/win32_common.h"

namespace kestrane::win32 {

// The answer typed, or nothing when the user cancels or closes the prompt.
std::optional<std::wstring> RunInputPrompt(HWND owner, const std::wstring& title,
                                           const std::wstring& message, const std::wstring& answer);

}  // namespace kestrane::win32
