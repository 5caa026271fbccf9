// Character helpers for UTF-8 texts: lengths and positions count characters (code points).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrane {

int Utf8Length(std::string_view text);
// Byte offset of character `index` (clamped to the text).
std::size_t Utf8Offset(std::string_view text, int index);
// Appends the encoding of `character`; nothing for a value beyond U+10FFFF.
void AppendUtf8(std::string& out, char32_t character);
// The text without its leading and trailing blanks.
std::string Trimmed(std::string_view text);

}  // namespace kestrane
