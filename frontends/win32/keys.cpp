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

// The keys the model knows by name or by the character their key-down carries.
struct NamedKey {
  WPARAM virtualKey;
  KeyName key;
  char32_t character;
};
constexpr NamedKey kNamedKeys[] = {{VK_RETURN, KeyName::Enter, U'\r'},
                                   {VK_TAB, KeyName::Tab, U'\t'},
                                   {VK_UP, KeyName::Up, 0},
                                   {VK_DOWN, KeyName::Down, 0},
                                   {VK_LEFT, KeyName::Left, 0},
                                   {VK_RIGHT, KeyName::Right, 0},
                                   {VK_F1, KeyName::F1, 0},
                                   {VK_SPACE, KeyName::Other, U' '},
                                   {VK_BACK, KeyName::Backspace, 8},
                                   {VK_DELETE, KeyName::Delete, 0},
                                   {VK_INSERT, KeyName::Insert, 0},
                                   {VK_ESCAPE, KeyName::Other, 27}};

}  // namespace

Keystroke KeystrokeOfKeyDown(WPARAM virtualKey, LPARAM flags) {
  Keystroke key;
  Modifiers(key, flags);
  for (const NamedKey& named : kNamedKeys) {
    if (named.virtualKey != virtualKey) continue;
    key.key = named.key;
    key.character = named.character;
    return key;
  }
  // With Ctrl, a letter key types its control code (Ctrl+V: 0x16), as its WM_CHAR will: the
  // editing shortcuts (Ctrl+X, Ctrl+V, Ctrl+Z) are the model's.
  if (key.control && !key.alt && virtualKey >= 'A' && virtualKey <= 'Z') {
    key.character = static_cast<char32_t>(virtualKey - 'A' + 1);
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
