// The keystroke notation: what parses into which keys, what is malformed, texts typed
// literally, and the document the keys edit.
#include "report/keystrokes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrane::keys {
namespace {

// Builds the expected stroke for a typed character. The arguments run in the field order of
// Stroke, so Char('x', true, false, true) is Ctrl and Alt without Shift, which is what "^%x" must
// give.
Stroke Char(char32_t c, bool ctrl = false, bool shift = false, bool alt = false) {
  return Stroke{Key::Character, c, ctrl, shift, alt};
}
// A named key carries character 0, so the whole-stroke comparison also fails if the parser leaves
// a stray character in one.
Stroke Named(Key key, bool ctrl = false) {
  return Stroke{key, 0, ctrl, false, false};
}

TEST(KeystrokeNotation, WellFormedStrings) {
  struct Case {
    const char* notation;
    std::vector<Stroke> keys;
  };
  // A modifier holds for the next key or for a whole group: "+(ab)c" shifts a and b but not c, and
  // "^%x" stacks two on one key. Empty notation is well formed and gives no keys. The last row
  // expects one stroke per code point, not one per UTF-8 byte.
  const Case cases[] = {
      {"", {}},
      {"ab", {Char('a'), Char('b')}},
      {"{ENTER}", {Named(Key::Enter)}},
      {"~", {Named(Key::Enter)}},
      {"{BS}{BKSP}{BACKSPACE}",
       {Named(Key::Backspace), Named(Key::Backspace), Named(Key::Backspace)}},
      {"^{END}", {Named(Key::End, true)}},
      {"^{END}Feeder - 01{ENTER}",
       {Named(Key::End, true), Char('F'), Char('e'), Char('e'), Char('d'), Char('e'), Char('r'),
        Char(' '), Char('-'), Char(' '), Char('0'), Char('1'), Named(Key::Enter)}},
      {"{+}{^}{%}{~}{(}{)}{{}{}}{[}{]}",
       {Char('+'), Char('^'), Char('%'), Char('~'), Char('('), Char(')'), Char('{'), Char('}'),
        Char('['), Char(']')}},
      {"+(ab)c", {Char('a', false, true), Char('b', false, true), Char('c')}},
      {"^%x", {Char('x', true, false, true)}},
      {"°½µ", {Char(U'°'), Char(U'½'), Char(U'µ')}},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.notation);
    // Stops the test here on a failed parse, because the next line dereferences the optional.
    ASSERT_TRUE(parsed.has_value()) << c.notation;
    EXPECT_EQ(*parsed, c.keys) << c.notation;
  }
}

TEST(KeystrokeNotation, MalformedStringsAreRejected) {
  // Key names are case-sensitive, so "{enter}" fails where "{ENTER}" parses. A modifier needs
  // something after it and may not be repeated, and a group may be neither empty nor nested. The
  // last three are malformed UTF-8: a byte that cannot occur, a lead byte with nothing after it,
  // and an encoded surrogate.
  for (const char* bad : {"{",   "}",        "{ENTER", "{}",   "{NOPE}", "{enter}",     "(",
                          ")",   "[",        "]",      "^",    "a+",     "^^a",         "^(ab",
                          "^()", "^(a^(b))", "{ab}",   "\xFF", "\xC3",   "\xED\xA0\x80"}) {
    EXPECT_FALSE(Parse(bad).has_value()) << bad;
  }
}

TEST(KeystrokeNotation, LiteralTextsTypeExactlyThemselves) {
  struct Case {
    const char* text;
    const char* literal;
    const char* typed;  // the document the literal leaves
  };
  // CR LF and a lone CR each become one {ENTER}, so the document holds "\n" where the text had
  // either. The bell has no key and is dropped, which is why the typed text is kept apart from the
  // source text.
  const Case cases[] = {
      {"Job 12", "Job 12", "Job 12"},
      {"^{END}{BS}(x)", "{^}{{}END{}}{{}BS{}}{(}x{)}", "^{END}{BS}(x)"},
      {"a+b%c~d[e]", "a{+}b{%}c{~}d{[}e{]}", "a+b%c~d[e]"},
      {"two\nlines", "two{ENTER}lines", "two\nlines"},
      {"crlf\r\nend\r", "crlf{ENTER}end{ENTER}", "crlf\nend\n"},
      {"tab\there", "tab{TAB}here", "tab\there"},
      {"bell\a", "bell", "bell"},
      {"  4 AWG ½\"", "  4 AWG ½\"", "  4 AWG ½\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Literal(c.text), c.literal) << c.text;
    const auto parsed = Parse(Literal(c.text));
    ASSERT_TRUE(parsed.has_value()) << c.text;
    Document document;
    document.Apply(*parsed);
    EXPECT_EQ(document.Text(), c.typed) << c.text;
  }
}

TEST(KeystrokeDocument, EnterBackspaceAndCtrlEndEditAsAnEditorDoes) {
  struct Case {
    const char* keys;
    const char* text;
  };
  // The {DEL} row in steps: "abc", Home and x give "xabc", Ctrl+Home and y give "yxabc" with the
  // caret after y, and Delete then takes the x, leaving "yabc".
  const Case cases[] = {
      {"ab{ENTER}cd", "ab\ncd"},
      {"ab{ENTER}{BS}cd", "abcd"},           // a line break counts as one character
      {"{BS}{BS}x", "x"},                    // nothing before the caret
      {"abc{LEFT}{LEFT}^{END}d", "abcd"},    // Ctrl+End goes to the end
      {"ab{ENTER}cd{UP}{END}x", "abx\ncd"},  // End: the end of the line
      {"abc{HOME}x^{HOME}y{DEL}", "yabc"},   // Home, Ctrl+Home, Delete after the caret
      {"ab^a^c%x", "ab"},                    // shortcuts the editor has no meaning for
      {"line 1{ENTER}{ENTER}{BS}{BS}", "line 1"},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.keys);
    ASSERT_TRUE(parsed.has_value()) << c.keys;
    Document document;
    document.Apply(*parsed);
    EXPECT_EQ(document.Text(), c.text) << c.keys;
  }
}

}  // namespace
}  // namespace kestrane::keys
