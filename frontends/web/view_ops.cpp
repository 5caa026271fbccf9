#include "frontends/web/view_ops.h"

#include <cmath>
#include <cstdio>

namespace kestrane::web {

ViewOps& ViewOps::Op(std::string_view op) {
  if (count_ > 0) body_ += "},";
  body_ += '{';
  ++count_;
  body_ += "\"op\":";
  Quote(body_, op);
  return *this;
}

void ViewOps::Key(std::string_view key) {
  body_ += ',';
  Quote(body_, key);
  body_ += ':';
}

ViewOps& ViewOps::Text(std::string_view key, std::string_view value) {
  Key(key);
  Quote(body_, value);
  return *this;
}

ViewOps& ViewOps::Number(std::string_view key, double value) {
  Key(key);
  if (!std::isfinite(value)) {
    body_ += '0';
    return *this;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  body_ += buffer;
  return *this;
}

ViewOps& ViewOps::Flag(std::string_view key, bool value) {
  Key(key);
  body_ += value ? "true" : "false";
  return *this;
}

ViewOps& ViewOps::Texts(std::string_view key, const std::vector<std::string>& values) {
  Key(key);
  body_ += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) body_ += ',';
    Quote(body_, values[i]);
  }
  body_ += ']';
  return *this;
}

ViewOps& ViewOps::Raw(std::string_view key, std::string_view json) {
  Key(key);
  body_ += json;
  return *this;
}

std::string ViewOps::Json() const {
  if (count_ == 0) return "[]";
  return "[" + body_ + "}]";
}

void ViewOps::Quote(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
      ++i;
    } else if (c < 0x80) {
      // The run of plain characters from here, at once.
      std::size_t end = i + 1;
      while (end < text.size()) {
        const auto d = static_cast<unsigned char>(text[end]);
        if (d < 0x20 || d >= 0x80 || d == '"' || d == '\\') break;
        ++end;
      }
      out.append(text.substr(i, end - i));
      i = end;
    } else {
      // A whole, valid UTF-8 sequence is copied; anything else becomes U+FFFD.
      std::size_t length = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
      if (c >= 0xF5) length = 0;
      bool valid = length > 0 && i + length <= text.size();
      for (std::size_t k = 1; valid && k < length; ++k) {
        valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
      }
      if (valid) {
        out.append(text.substr(i, length));
        i += length;
      } else {
        out += "\xEF\xBF\xBD";
        ++i;
      }
    }
  }
  out += '"';
}

}  // namespace kestrane::web
