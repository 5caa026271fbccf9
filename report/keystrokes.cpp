#include "report/keystrokes.h"

#include <algorithm>
#include <array>

#include "engine/utf8.h"

namespace kestrane::keys {
namespace {

constexpr std::string_view kReserved = "+^%~(){}[]";

bool IsReserved(char32_t c) {
  return c < 0x80 && kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

// One code point from UTF-8; false on a malformed sequence.
bool Decode(std::string_view text, std::size_t& i, char32_t& out) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    out = lead;
    ++i;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else {
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) return false;
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  static constexpr std::array<char32_t, 4> kLeast = {0, 0x80, 0x800, 0x10000};
  if (value < kLeast[static_cast<std::size_t>(extra)] || value > 0x10FFFF ||
      (value >= 0xD800 && value <= 0xDFFF)) {
    return false;
  }
  out = value;
  i += static_cast<std::size_t>(extra) + 1;
  return true;
}

struct NamedKey {
  std::string_view name;
  Key key;
};
constexpr NamedKey kNamedKeys[] = {
    {"ENTER", Key::Enter},    {"BS", Key::Backspace},
    {"BKSP", Key::Backspace}, {"BACKSPACE", Key::Backspace},
    {"DEL", Key::Delete},     {"DELETE", Key::Delete},
    {"TAB", Key::Tab},        {"HOME", Key::Home},
    {"END", Key::End},        {"LEFT", Key::Left},
    {"RIGHT", Key::Right},    {"UP", Key::Up},
    {"DOWN", Key::Down},
};

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<std::vector<Stroke>> Run() {
    while (i_ < text_.size()) {
      if (!Item(Stroke{}, false)) return std::nullopt;
    }
    return std::move(out_);
  }

 private:
  // One key, a braced key, or (after modifiers) a group; `held` carries the modifiers.
  bool Item(Stroke held, bool inGroup) {
    char32_t c = 0;
    if (!Decode(text_, i_, c)) return false;
    switch (c) {
      case U'^':
      case U'+':
      case U'%': {
        Stroke next = held;
        bool& flag = c == U'^' ? next.ctrl : c == U'+' ? next.shift : next.alt;
        if (flag || i_ >= text_.size()) return false;  // twice, or nothing to hold it for
        flag = true;
        if (text_[i_] == '(') {
          if (inGroup) return false;
          ++i_;
          bool any = false;
          while (i_ < text_.size() && text_[i_] != ')') {
            if (!Item(next, true)) return false;
            any = true;
          }
          if (i_ >= text_.size() || !any) return false;
          ++i_;  // ')'
          return true;
        }
        return Item(next, inGroup);
      }
      case U'~':
        return Push(held, Key::Enter, 0);
      case U'{':
        return Braced(held);
      case U'(':
      case U')':
      case U'}':
      case U'[':
      case U']':
        return false;
      default:
        return Push(held, Key::Character, c);
    }
  }

  // After "{": a reserved character closed by "}" ("{}}" among them), or a key name.
  bool Braced(Stroke held) {
    if (i_ >= text_.size()) return false;
    const std::size_t close = text_.find('}', i_ + 1);
    if (close == std::string_view::npos) return false;
    const std::string_view inside = text_.substr(i_, close - i_);
    i_ = close + 1;
    if (inside.size() == 1 && IsReserved(static_cast<unsigned char>(inside[0]))) {
      return Push(held, Key::Character, static_cast<unsigned char>(inside[0]));
    }
    for (const NamedKey& named : kNamedKeys) {
      if (inside == named.name) return Push(held, named.key, 0);
    }
    return false;
  }

  bool Push(Stroke held, Key key, char32_t c) {
    held.key = key;
    held.character = c;
    out_.push_back(held);
    return true;
  }

  std::string_view text_;
  std::size_t i_ = 0;
  std::vector<Stroke> out_;
};

}  // namespace

std::optional<std::vector<Stroke>> Parse(std::string_view notation) {
  return Parser(notation).Run();
}

void AppendLiteral(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (kReserved.find(c) != std::string_view::npos) {
      out.push_back('{');
      out.push_back(c);
      out.push_back('}');
    } else if (c == '\n') {
      out += "{ENTER}";
    } else if (c == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') out += "{ENTER}";
    } else if (c == '\t') {
      out += "{TAB}";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      // nothing: a control character types nothing
    } else {
      out.push_back(c);
    }
  }
}

std::string Literal(std::string_view text) {
  std::string out;
  AppendLiteral(out, text);
  return out;
}

void Document::Apply(const std::vector<Stroke>& strokes) {
  for (const Stroke& s : strokes) Apply(s);
}

void Document::Apply(const Stroke& s) {
  const auto lineStart = [this] {
    const std::size_t n = text_.rfind(U'\n', caret_ == 0 ? 0 : caret_ - 1);
    return caret_ == 0 || n == std::u32string::npos ? 0 : n + 1;
  };
  const auto lineEnd = [this] {
    const std::size_t n = text_.find(U'\n', caret_);
    return n == std::u32string::npos ? text_.size() : n;
  };
  if (s.alt) return;
  switch (s.key) {
    case Key::Character:
      if (s.ctrl) return;
      text_.insert(caret_, 1, s.character);
      ++caret_;
      return;
    case Key::Enter:
      if (s.ctrl) return;
      text_.insert(caret_, 1, U'\n');
      ++caret_;
      return;
    case Key::Tab:
      if (s.ctrl) return;
      text_.insert(caret_, 1, U'\t');
      ++caret_;
      return;
    case Key::Backspace:
      if (caret_ > 0 && !s.ctrl) text_.erase(--caret_, 1);
      return;
    case Key::Delete:
      if (caret_ < text_.size() && !s.ctrl) text_.erase(caret_, 1);
      return;
    case Key::Home:
      caret_ = s.ctrl ? 0 : lineStart();
      return;
    case Key::End:
      caret_ = s.ctrl ? text_.size() : lineEnd();
      return;
    case Key::Left:
      if (caret_ > 0) --caret_;
      return;
    case Key::Right:
      if (caret_ < text_.size()) ++caret_;
      return;
    case Key::Up:
    case Key::Down: {
      // The same column of the line above or below, or its end when it is shorter.
      const std::size_t start = lineStart();
      const std::size_t column = caret_ - start;
      if (s.key == Key::Up) {
        if (start == 0) return;
        const std::size_t prevEnd = start - 1;
        const std::size_t n = prevEnd == 0 ? std::u32string::npos : text_.rfind(U'\n', prevEnd - 1);
        const std::size_t prevStart = n == std::u32string::npos ? 0 : n + 1;
        caret_ = std::min(prevStart + column, prevEnd);
      } else {
        const std::size_t end = lineEnd();
        if (end >= text_.size()) return;
        const std::size_t nextStart = end + 1;
        const std::size_t n = text_.find(U'\n', nextStart);
        const std::size_t nextEnd = n == std::u32string::npos ? text_.size() : n;
        caret_ = std::min(nextStart + column, nextEnd);
      }
      return;
    }
  }
}

std::string Document::Text() const {
  std::string out;
  out.reserve(text_.size());
  for (char32_t c : text_) AppendUtf8(out, c);
  return out;
}

}  // namespace kestrane::keys
