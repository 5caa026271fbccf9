#include "frontends/win32/keys.h"

namespace kestrane::win32 {
namespace {

bool Down(int virtualKey) {
  return (GetKeyState(virtualKey) & 0x8000) != 0;
}

void Modifiers(Keystroke& key, LPARAM flags) {
  key.shift = Down(VK_SHIFT);
  key.control = Down(VK_CONTROL);
  key.alt = Down(VK_MENU);
  key.meta = Down(VK_LWIN) || Down(VK_RWIN);
  key.autoRepeat = (flags & (LPARAM{1} << 30)) != 0;  // the key was down before this message
}

// Characters whose key-down already carries them: the space bar, Enter, Tab, Backspace, Escape.
bool KeyDownCharacter(char32_t character) {
  return character == U' ' || character == U'\r' || character == U'\n' || character == U'\t' ||
         character == 8 || character == 27;
}

}  // namespace

Keystroke KeystrokeOfKeyDown(WPARAM virtualKey, LPARAM flags) {
  Keystroke key;
  Modifiers(key, flags);
  switch (virtualKey) {
    case VK_RETURN:
      key.key = KeyName::Enter;
      key.character = U'\r';
      break;
    case VK_TAB:
      key.key = KeyName::Tab;
      key.character = U'\t';
      break;
    case VK_UP:
      key.key = KeyName::Up;
      break;
    case VK_DOWN:
      key.key = KeyName::Down;
      break;
    case VK_LEFT:
      key.key = KeyName::Left;
      break;
    case VK_RIGHT:
      key.key = KeyName::Right;
      break;
    case VK_F1:
      key.key = KeyName::F1;
      break;
    case VK_SPACE:
      key.character = U' ';
      break;
    case VK_BACK:
      key.key = KeyName::Backspace;
      key.character = 8;
      break;
    case VK_DELETE:
      key.key = KeyName::Delete;
      break;
    case VK_INSERT:
      key.key = KeyName::Insert;
      break;
    case VK_ESCAPE:
      key.character = 27;
      break;
    default:
      // With Ctrl, a letter key types its control code (Ctrl+V: 0x16), as its WM_CHAR will:
      // the editing shortcuts (Ctrl+X, Ctrl+V, Ctrl+Z) are the model's.
      if (key.control && !key.alt && virtualKey >= 'A' && virtualKey <= 'Z') {
        key.character = static_cast<char32_t>(virtualKey - 'A' + 1);
      }
      break;
  }
  return key;
}

bool KeystrokeOfChar(char32_t character, LPARAM flags, Keystroke& key) {
  if (character < 32 || character == 127 || KeyDownCharacter(character)) return false;
  key = Keystroke{};
  Modifiers(key, flags);
  if (key.control && key.alt) {
    // AltGr types characters with Ctrl and Alt held: the character is the keystroke.
    key.control = false;
    key.alt = false;
  }
  key.character = character;
  return true;
}

bool CharOfKeyDown(const Keystroke& keyDown, wchar_t code) {
  if (keyDown.character == 0) return false;
  if (keyDown.key == KeyName::Enter) return code == L'\r' || code == L'\n';
  return static_cast<char32_t>(code) == keyDown.character;
}

}  // namespace kestrane::win32
