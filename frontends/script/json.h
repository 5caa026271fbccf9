// The script driver's JSON: what `dump` prints and what `expect` looks into. Values are
// nlohmann's ordered_json, whose objects keep their keys in insertion order, so that a dump lists
// windows, controls and fields in design order. The helpers here write it the driver's way and
// walk the paths of `expect`.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::script {

using Json = nlohmann::ordered_json;

// Compact JSON text on one line. Whole numbers are written without a decimal point, other
// numbers in their shortest round-trip form, non-finite numbers as null. Bytes of a string that
// are not valid UTF-8 are written as \u00XX of the byte's value. Never throws on the content of
// a string.
std::string ToJson(const Json& value);
void AppendJson(std::string& out, const Json& value);
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonNumber(std::string& out, double value);

// Splits a path such as "windows.Dizav.controls.VDL.caption" or "messages.-1.title" at its
// dots. Nothing when the path or one of its segments is empty.
std::optional<std::vector<std::string>> SplitPath(std::string_view path);

// The value at `path` below `root`: object keys; array indices, negative ones counting from the
// end; "length" of an array gives its size. Nothing when the path leads nowhere.
std::optional<Json> Lookup(const Json& root, std::span<const std::string> path);

// True when `actual` equals `expected`: numbers within 1e-9 relative (0 only equals 0) whether
// stored as whole or floating-point numbers, texts byte for byte, arrays element by element,
// objects key by key in the same order.
bool Matches(const Json& expected, const Json& actual);

// Appends to `out` where two dumps differ, one line each, as "PATH: A | B" (values that do not
// match), "PATH: only in FIRST" or "PATH: only in SECOND" (keys one of them lacks), each PATH
// beginning with `path`; stops once `out` holds `limit` lines.
void JsonDifferences(const Json& a, const Json& b, const std::string& path, std::string_view first,
                     std::string_view second, std::vector<std::string>& out,
                     std::size_t limit = 12);

}  // namespace kestrane::script
