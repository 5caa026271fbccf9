// Win32 key messages as the keystrokes of the input policy (platform/input_policy.h). Nothing is
// decided here: the policy says what the model makes of each keystroke.
#pragma once

#include "frontends/win32/win32_common.h"
#include "platform/input_policy.h"

namespace kestrane::win32 {

// The keystroke of a WM_KEYDOWN: Enter, Tab, the arrows and F1 by name; the space bar,
// Backspace and Escape by the character they type (the WM_CHAR after them repeats it); every
// other key as KeyName::Other without a character (its WM_CHAR, if any, brings the character).
Keystroke KeystrokeOfKeyDown(WPARAM virtualKey, LPARAM flags);
// The keystroke of a WM_CHAR of a character that its key-down left to it; `character` is a
// whole code point. Nothing for the characters the key-down had already.
bool KeystrokeOfChar(char32_t character, LPARAM flags, Keystroke& key);

// Whether a WM_CHAR code is the character that a key-down of that keystroke already stood for.
bool CharOfKeyDown(const Keystroke& keyDown, wchar_t code);

}  // namespace kestrane::win32
