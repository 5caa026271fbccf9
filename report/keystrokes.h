// The keystroke notation of the text typed into the editor, and a document that such keys
// edit the way a plain text editor does.
//
// A character stands for the key that types it. A name in braces presses a named key:
// "{ENTER}", "{BS}" (also "{BKSP}", "{BACKSPACE}"), "{END}", "{HOME}", "{TAB}", "{DEL}"
// ("{DELETE}"), "{LEFT}", "{RIGHT}", "{UP}", "{DOWN}". A reserved character in braces types
// that character: "{+}", "{^}", "{%}", "{~}", "{(}", "{)}", "{{}", "{}}", "{[}", "{]}".
// "^", "+" and "%" hold Ctrl, Shift and Alt down for the next key, or for every key of a group
// in parentheses: "^{END}", "+(ab)". "~" presses Enter. Anything else built from the reserved
// characters is malformed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::keys {

enum class Key {
  Character,
  Enter,
  Backspace,
  Delete,
  Tab,
  Home,
  End,
  Left,
  Right,
  Up,
  Down,
};

struct Stroke {
  Key key = Key::Character;
  char32_t character = 0;  // the character typed, for Key::Character
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool operator==(const Stroke&) const = default;
};

// The keys of a string in the notation; nothing when it is malformed (including text that is
// not UTF-8).
std::optional<std::vector<Stroke>> Parse(std::string_view notation);

// A text typed literally: every reserved character stands in braces, a line feed (or a CR LF
// pair, or a lone CR) becomes "{ENTER}", a tab "{TAB}"; other control characters are dropped.
// Parse(Literal(t)) types exactly t.
std::string Literal(std::string_view text);
void AppendLiteral(std::string& out, std::string_view text);

// A plain-text document with a caret, edited by keys: a character goes in at the caret, Enter
// starts a new line, Backspace deletes the character before the caret (a line break counts as
// one), Delete the one after it, Ctrl+End and Ctrl+Home go to the end and the start, End and
// Home to the end and start of the line, the arrows move the caret. Keys with Ctrl or Alt that
// the editor has no meaning for change nothing.
class Document {
 public:
  void Apply(const std::vector<Stroke>& strokes);
  void Apply(const Stroke& stroke);
  // The text, lines joined by "\n", as UTF-8.
  std::string Text() const;
  std::size_t caret() const { return caret_; }

 private:
  std::u32string text_;
  std::size_t caret_ = 0;
};

}  // namespace kestrane::keys
