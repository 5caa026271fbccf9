// The configuration file "KT32.ini": reading its five comma-separated fields and writing its
// one line.
#include "config/config_file.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/number_text.h"

namespace kestrane {
namespace {

// The reader never takes more than this from the file.
constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;
// Longest content kept of one field; the rest of a longer field is read past and dropped.
constexpr std::size_t kMaxFieldBytes = 64u * 1024u;
constexpr int kFieldCount = 5;

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
constexpr bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

struct Field {
  std::string text;
  bool quoted = false;
};

// Reads the fields of the file one after another, the way a sequential "input" of
// comma-separated values does.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

  // The next field, or false when the bytes ended before it started.
  bool Next(Field& field) {
    if (!started_) {
      // At the start of the file and after a field that a line end closed, blank and empty
      // lines are read past; when nothing follows, there is no further field.
      SkipEmptyLines();
      if (AtEnd()) return false;
    }
    SkipBlanks();
    field.text.clear();
    field.quoted = false;
    if (!AtEnd() && Peek() == '"') {
      field.quoted = true;
      ++pos_;
      const std::size_t close = bytes_.find('"', pos_);
      const std::size_t end = close == std::string_view::npos ? bytes_.size() : close;
      Keep(field.text, bytes_.substr(pos_, end - pos_));
      pos_ = close == std::string_view::npos ? bytes_.size() : close + 1;
      // Whatever stands between the closing quote and the separator is not part of the field.
      while (!AtEnd() && Peek() != ',' && !IsLineEnd(Peek())) ++pos_;
    } else {
      const std::size_t begin = pos_;
      while (!AtEnd() && Peek() != ',' && !IsLineEnd(Peek())) ++pos_;
      std::size_t end = pos_;
      while (end > begin && IsBlank(bytes_[end - 1])) --end;
      Keep(field.text, bytes_.substr(begin, end - begin));
    }
    CloseField();
    return true;
  }

 private:
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  char Peek() const { return bytes_[pos_]; }

  void SkipBlanks() {
    while (!AtEnd() && IsBlank(Peek())) ++pos_;
  }

  // Consumes one line end: CR LF, LF or CR.
  void SkipLineEnd() {
    if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
  }

  void SkipEmptyLines() {
    for (;;) {
      SkipBlanks();
      if (AtEnd() || !IsLineEnd(Peek())) return;
      SkipLineEnd();
    }
  }

  // Consumes the separator after a field. A comma starts the next field even when nothing
  // follows it; a line end or the end of the bytes does not.
  void CloseField() {
    started_ = false;
    if (AtEnd()) return;
    if (Peek() == ',') {
      ++pos_;
      started_ = true;
    } else {
      SkipLineEnd();
    }
  }

  static void Keep(std::string& out, std::string_view content) {
    out.assign(content.substr(0, kMaxFieldBytes));
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool started_ = false;  // a comma has opened the next field
};

// Field 2: a whole number in the 16-bit signed range. A fraction is taken to the nearest
// integer, halves to even.
std::optional<std::int16_t> ReadMetric(const Field& field) {
  if (field.text.empty()) return std::int16_t{0};
  if (!IsNumericText(field.text)) return std::nullopt;
  const double value = NearestInteger(TextToNumber(field.text));
  if (!(value >= -32768.0 && value <= 32767.0)) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

// Field 5: a number within single-precision range.
std::optional<float> ReadCost(const Field& field) {
  if (field.text.empty()) return 0.0f;
  if (!IsNumericText(field.text)) return std::nullopt;
  const double value = TextToNumber(field.text);
  if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

// Fields 3 and 4: a quoted field stays a text; an unquoted one is a number when it reads as
// one, 0 when empty, and otherwise stays a text.
NumberOrText ReadNumberOrText(Field&& field) {
  if (field.quoted) return NumberOrText::Text(std::move(field.text));
  if (field.text.empty()) return NumberOrText::Number(0);
  if (IsNumericText(field.text)) {
    const double value = TextToNumber(field.text);
    if (std::isfinite(value)) return NumberOrText::Number(value);
  }
  return NumberOrText::Text(std::move(field.text));
}

// A number as the file holds it: no blanks, no separators, and a fraction below 1 without
// its leading zero (".1", "-.5").
void AppendNumber(std::string& out, double value, int significant) {
  std::string text = NumberToText(value, significant);
  if (text.starts_with("0.")) {
    text.erase(0, 1);
  } else if (text.starts_with("-0.")) {
    text.erase(1, 1);
  }
  out += text;
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  out += text;
  out += '"';
}

void AppendNumberOrText(std::string& out, const NumberOrText& value) {
  if (value.isText) {
    AppendQuoted(out, value.text);
  } else {
    AppendNumber(out, value.number, 15);
  }
}

}  // namespace

std::optional<double> NumberIn(const NumberOrText& value) {
  if (!value.isText) return value.number;
  if (!IsNumericText(value.text)) return std::nullopt;
  return TextToNumber(value.text);
}

ConfigRecord InitialConfigRecord() {
  ConfigRecord record;
  record.Country = "CEC";
  record.metric = 1;
  record.HDAY = NumberOrText::Number(24);
  record.DWEEK = NumberOrText::Number(7);
  record.EDOLL = 0.1f;
  return record;
}

std::optional<ConfigRecord> ParseConfigText(std::string_view bytes) {
  FieldReader reader(bytes);
  Field fields[kFieldCount];
  for (Field& field : fields) {
    if (!reader.Next(field)) return std::nullopt;
  }
  const std::optional<std::int16_t> metric = ReadMetric(fields[1]);
  const std::optional<float> cost = ReadCost(fields[4]);
  if (!metric || !cost) return std::nullopt;

  ConfigRecord record;
  record.Country = std::move(fields[0].text);
  record.metric = *metric;
  record.HDAY = ReadNumberOrText(std::move(fields[2]));
  record.DWEEK = ReadNumberOrText(std::move(fields[3]));
  record.EDOLL = *cost;
  return record;
}

std::string FormatConfigLine(const ConfigRecord& record) {
  std::string line;
  AppendQuoted(line, record.Country);
  line += ',';
  line += std::to_string(record.metric);
  line += ',';
  AppendNumberOrText(line, record.HDAY);
  line += ',';
  AppendNumberOrText(line, record.DWEEK);
  line += ',';
  AppendNumber(line, static_cast<double>(record.EDOLL), 7);
  line += "\r\n";
  return line;
}

std::optional<ConfigRecord> ReadConfigFile(Files& files, const std::string& path) {
  const std::optional<std::string> bytes = files.Read(path, kMaxFileBytes);
  if (!bytes) return std::nullopt;
  return ParseConfigText(*bytes);
}

bool WriteConfigFile(Files& files, const std::string& path, const ConfigRecord& record) {
  return files.WriteReplacing(path, FormatConfigLine(record));
}

}  // namespace kestrane
