// Any bytes through the keystroke notation: a string the parser accepts is applied to a
// document without fault, and any UTF-8 text typed literally arrives exactly as written (line
// ends as line feeds, control characters other than tabs and line ends dropped).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report/keystrokes.h"

namespace {

// What a text typed literally leaves in a document.
std::string Expected(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') out.push_back('\n');
    } else if (c == '\n' || c == '\t' || !(static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrane::keys;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto strokes = Parse(text)) {
    Document document;
    document.Apply(*strokes);
    if (document.caret() > document.Text().size()) std::abort();
  }
  // A text that is UTF-8 typed literally. The parser's own check decides, on a copy whose
  // reserved and control characters are replaced by letters (an ASCII byte for an ASCII byte
  // keeps a text UTF-8 or not).
  std::string plain(text);
  for (char& c : plain) {
    const bool reserved = std::string_view("{}()[]+^%~").find(c) != std::string_view::npos;
    if (reserved || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = 'a';
  }
  if (!Parse(plain)) return 0;  // not UTF-8
  const auto typed = Parse(Literal(text));
  if (!typed) std::abort();
  Document document;
  document.Apply(*typed);
  if (document.Text() != Expected(text)) std::abort();
  return 0;
}
