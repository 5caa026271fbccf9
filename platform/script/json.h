// A small JSON value for the script driver: what `dump` prints and what `expect` looks into.
// Objects keep their keys in insertion order, so that a dump lists windows, controls and fields
// in design order.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::script {

class Json {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  Json() = default;  // null
  static Json Bool(bool value);
  static Json Number(double value);
  static Json String(std::string_view value);
  static Json Array();
  static Json Object();

  Type type() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  bool boolean() const { return bool_; }
  double number() const { return number_; }
  const std::string& string() const { return string_; }

  // Arrays: the elements. Objects: the values, in the order of keys().
  const std::vector<Json>& elements() const { return items_; }
  const std::vector<std::string>& keys() const { return keys_; }
  std::size_t size() const { return items_.size(); }

  // Appends to an array.
  Json& Push(Json value);
  // Adds a key to an object, or replaces the value of a key it already has (keeping its place).
  Json& Set(std::string_view key, Json value);
  // The value of a key of an object; null when the key is missing or this is not an object.
  const Json* Find(std::string_view key) const;

  // Same type and same content; numbers compare exactly.
  bool operator==(const Json& other) const = default;

 private:
  Type type_ = Type::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<Json> items_;
  std::vector<std::string> keys_;
};

// Compact JSON text on one line. Whole numbers are written without a decimal point, other
// numbers in their shortest round-trip form, non-finite numbers as null. Bytes of a string that
// are not valid UTF-8 are written as \u00XX of the byte's value.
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

// True when `actual` equals `expected`: numbers within 1e-9 relative (0 only equals 0), texts
// byte for byte, arrays and objects element by element.
bool Matches(const Json& expected, const Json& actual);

}  // namespace kestrane::script
