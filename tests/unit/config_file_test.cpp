// Tests of the configuration file: the line the writers produce, the fields the reader
// accepts, round trips, arbitrary bytes, and file access through the Files port.
#include "config/config_file.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace kestrane {
namespace {

using namespace std::string_literals;

NumberOrText Num(double v) {
  return NumberOrText::Number(v);
}
NumberOrText Txt(std::string t) {
  return NumberOrText::Text(std::move(t));
}

ConfigRecord Record(std::string country, std::int16_t metric, NumberOrText hours, NumberOrText days,
                    float cost) {
  ConfigRecord r;
  r.Country = std::move(country);
  r.metric = metric;
  r.HDAY = std::move(hours);
  r.DWEEK = std::move(days);
  r.EDOLL = cost;
  return r;
}

std::string Describe(const NumberOrText& v) {
  return v.isText ? "text \"" + v.text + "\"" : "number " + std::to_string(v.number);
}

std::string Describe(const std::optional<ConfigRecord>& r) {
  if (!r) return "nothing";
  return "{\"" + r->Country + "\", " + std::to_string(r->metric) + ", " + Describe(r->HDAY) + ", " +
         Describe(r->DWEEK) + ", " + std::to_string(r->EDOLL) + "}";
}

// ---------------------------------------------------------------------------------------------
// Writing

TEST(ConfigFileFormat, InitialRecordHasRestoreValues) {
  const ConfigRecord r = InitialConfigRecord();
  EXPECT_EQ(r.Country, "CEC");
  EXPECT_EQ(r.metric, 1);
  EXPECT_EQ(r.HDAY, Num(24));
  EXPECT_EQ(r.DWEEK, Num(7));
  EXPECT_EQ(r.EDOLL, 0.1f);
}

TEST(ConfigFileFormat, Lines) {
  struct Case {
    const char* name;
    ConfigRecord record;
    std::string line;
  };
  const Case cases[] = {
      {"restore", InitialConfigRecord(), "\"CEC\",1,24,7,.1\r\n"},
      {"dialog", Record("NEC", 0, Txt("8"), Txt("5"), 0.12f), "\"NEC\",0,\"8\",\"5\",.12\r\n"},
      {"negative fractions", Record("CEC", -1, Num(-0.5), Num(7.5), -0.25f),
       "\"CEC\",-1,-.5,7.5,-.25\r\n"},
      {"empty country, typed fraction", Record("", 32767, Txt("7.5"), Txt("0.5"), 1000.0f),
       "\"\",32767,\"7.5\",\"0.5\",1000\r\n"},
      {"smallest cost", Record("NEC", -32768, Num(1), Num(0), 0.001f),
       "\"NEC\",-32768,1,0,.001\r\n"},
      {"fifteen digits", Record("CEC", 1, Num(1234567.25), Num(0.123456789012345), 12345.67f),
       "\"CEC\",1,1234567.25,.123456789012345,12345.67\r\n"},
      {"exponent form", Record("CEC", 0, Num(1e20), Num(1e-9), 1e-9f),
       "\"CEC\",0,1E+20,1E-09,1E-09\r\n"},
      {"float to seven digits", Record("CEC", 0, Num(24), Num(7), 0.3333333f),
       "\"CEC\",0,24,7,.3333333\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatConfigLine(c.record), c.line) << c.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Reading

struct ParseCase {
  const char* name;
  std::string bytes;
  std::optional<ConfigRecord> expected;
};

void ExpectParses(const ParseCase* begin, const ParseCase* end) {
  for (const ParseCase* c = begin; c != end; ++c) {
    const std::optional<ConfigRecord> got = ParseConfigText(c->bytes);
    EXPECT_EQ(got, c->expected) << c->name << ": got " << Describe(got) << ", expected "
                                << Describe(c->expected);
  }
}

TEST(ConfigFileParse, WhatTheWritersProduce) {
  const ParseCase cases[] = {
      {"restore line", "\"CEC\",1,24,7,.1\r\n", InitialConfigRecord()},
      {"dialog line", "\"NEC\",0,\"8\",\"5\",.12\r\n", Record("NEC", 0, Txt("8"), Txt("5"), 0.12f)},
      {"without line end", "\"CEC\",1,24,7,.1", InitialConfigRecord()},
  };
  ExpectParses(std::begin(cases), std::end(cases));
}

TEST(ConfigFileParse, FieldValues) {
  const ConfigRecord initial = InitialConfigRecord();
  const ParseCase cases[] = {
      {"lower-case code kept as it is", "\"nec\",1,24,7,.1\r\n",
       Record("nec", 1, Num(24), Num(7), 0.1f)},
      {"empty first field", ",1,24,7,.1\r\n", Record("", 1, Num(24), Num(7), 0.1f)},
      {"empty quoted first field", "\"\",1,24,7,.1\r\n", Record("", 1, Num(24), Num(7), 0.1f)},
      {"unquoted code", "NEC,0,24,7,.1\r\n", Record("NEC", 0, Num(24), Num(7), 0.1f)},
      {"unquoted fields lose trailing blanks", "NEC \t,0,24,abc  ,.1\r\n",
       Record("NEC", 0, Num(24), Txt("abc"), 0.1f)},
      {"metric 2 with quoted hours and days", "\"NEC\",2,\"24\",\"7\",.1\r\n",
       Record("NEC", 2, Txt("24"), Txt("7"), 0.1f)},
      {"hours 100", "\"CEC\",1,100,7,.1\r\n", Record("CEC", 1, Num(100), Num(7), 0.1f)},
      {"quoted hours, unquoted days", "\"CEC\",1,\"24\",7,.1\r\n",
       Record("CEC", 1, Txt("24"), Num(7), 0.1f)},
      {"unquoted hours, quoted days", "\"CEC\",1,24,\"7\",.1\r\n",
       Record("CEC", 1, Num(24), Txt("7"), 0.1f)},
      {"fractional hours", "\"CEC\",1,7.5,.5,.1\r\n", Record("CEC", 1, Num(7.5), Num(0.5), 0.1f)},
      {"unquoted non-numeric hours stay a text", "\"CEC\",1,abc,7 x,.1\r\n",
       Record("CEC", 1, Txt("abc"), Txt("7 x"), 0.1f)},
      {"hours beyond double range stay a text", "\"CEC\",1,1e400,7,.1\r\n",
       Record("CEC", 1, Txt("1e400"), Num(7), 0.1f)},
      {"empty unquoted hours and days read 0", "\"CEC\",1,,,.1\r\n",
       Record("CEC", 1, Num(0), Num(0), 0.1f)},
      {"empty quoted hours stay an empty text", "\"CEC\",1,\"\",7,.1\r\n",
       Record("CEC", 1, Txt(""), Num(7), 0.1f)},
      {"quoted text keeps blanks and commas", "\" N,E \",1,\" 2 \",7,.1\r\n",
       Record(" N,E ", 1, Txt(" 2 "), Num(7), 0.1f)},
      {"anything after a closing quote is dropped", "\"CEC\"junk \"x\",1,\"24\"h,7,.1\r\n",
       Record("CEC", 1, Txt("24"), Num(7), 0.1f)},
      {"blanks around fields", "  \"CEC\"  , 1 ,\t24\t,  7 , .1  \r\n", initial},
      {"field 5 as an exponent", "\"CEC\",1,24,7,1E-01\r\n", initial},
  };
  ExpectParses(std::begin(cases), std::end(cases));
}

TEST(ConfigFileParse, MetricField) {
  auto line = [](std::string metric) { return "\"CEC\"," + metric + ",24,7,.1\r\n"; };
  auto with = [](std::int16_t metric) { return Record("CEC", metric, Num(24), Num(7), 0.1f); };
  const ParseCase cases[] = {
      {"0", line("0"), with(0)},
      {"empty reads 0", line(""), with(0)},
      {"fraction rounds to nearest", line("1.5"), with(2)},
      {"half rounds to even", line("2.5"), with(2)},
      {"below half rounds down", line("1.49"), with(1)},
      {"quoted number", line("\"1.5\""), with(2)},
      {"quoted with thousands separator", line("\"1,000\""), with(1000)},
      {"negative", line("-7"), with(-7)},
      {"largest", line("32767"), with(32767)},
      {"largest after rounding", line("32767.4"), with(32767)},
      {"smallest", line("-32768"), with(-32768)},
      {"smallest after rounding half to even", line("-32768.5"), with(-32768)},
      {"exponent", line("1e2"), with(100)},
      {"above range", line("40000"), std::nullopt},
      {"rounds above range", line("32767.5"), std::nullopt},
      {"below range", line("-32769"), std::nullopt},
      {"letter", line("x"), std::nullopt},
      {"quoted letter", line("\"x\""), std::nullopt},
      {"number with junk", line("1x"), std::nullopt},
      {"beyond double range", line("1e400"), std::nullopt},
  };
  ExpectParses(std::begin(cases), std::end(cases));
}

TEST(ConfigFileParse, CostField) {
  auto line = [](std::string cost) { return "\"CEC\",1,24,7," + cost + "\r\n"; };
  auto with = [](float cost) { return Record("CEC", 1, Num(24), Num(7), cost); };
  const ParseCase cases[] = {
      {"fraction", line(".12"), with(0.12f)},
      {"leading zero", line("0.25"), with(0.25f)},
      {"whole", line("1000"), with(1000.0f)},
      {"negative", line("-.5"), with(-0.5f)},
      {"quoted", line("\".25\""), with(0.25f)},
      {"empty reads 0", line(""), with(0.0f)},
      {"trailing comma after field 4", "\"CEC\",1,24,7,", with(0.0f)},
      {"within float range", line("3.4e38"), with(3.4e38f)},
      {"above float range", line("1e39"), std::nullopt},
      {"below float range", line("-1e39"), std::nullopt},
      {"beyond double range", line("1e400"), std::nullopt},
      {"letters", line("abc"), std::nullopt},
      {"quoted letters", line("\"abc\""), std::nullopt},
      {"lone point", line("."), std::nullopt},
  };
  ExpectParses(std::begin(cases), std::end(cases));
}

TEST(ConfigFileParse, LinesAndFieldCount) {
  const ConfigRecord initial = InitialConfigRecord();
  const ParseCase cases[] = {
      {"empty file", "", std::nullopt},
      {"only line ends", "\r\n\r\n\n", std::nullopt},
      {"one field", "\"CEC\"\r\n", std::nullopt},
      {"four fields", "\"CEC\",1,24,7\r\n", std::nullopt},
      {"four fields without line end", "\"CEC\",1,24,7", std::nullopt},
      {"four fields then empty lines", "\"CEC\",1,24,7\r\n\r\n  \r\n", std::nullopt},
      {"four fields then a comma", "\"CEC\",1,24,", std::nullopt},
      {"unclosed quote swallows the rest", "\"CEC,1,24,7,.1\r\n", std::nullopt},
      {"extra fields ignored", "\"CEC\",1,24,7,.1,\"extra\",99\r\n", initial},
      {"extra lines ignored", "\"CEC\",1,24,7,.1\r\n\"NEC\",0,8,5,.2\r\ngarbage\r\n", initial},
      {"invalid sixth field ignored", "\"CEC\",1,24,7,.1,x,1e999", initial},
      {"one field per line, CR LF", "\"CEC\"\r\n1\r\n24\r\n7\r\n.1\r\n", initial},
      {"one field per line, LF", "\"CEC\"\n1\n24\n7\n.1\n", initial},
      {"one field per line, CR", "\"CEC\"\r1\r24\r7\r.1\r", initial},
      {"empty and blank lines between fields", "\"CEC\",1\r\n\r\n \t\r\n24,7\n\n.1", initial},
      {"leading empty lines", "\r\n\r\n\"CEC\",1,24,7,.1\r\n", initial},
      {"line end right after a comma ends an empty field", "\"CEC\",\r\n1,24,7\r\n",
       Record("CEC", 0, Num(1), Num(24), 7.0f)},
      {"quoted field spans a line end", "\"C\r\nEC\",1,24,7,.1",
       Record("C\r\nEC", 1, Num(24), Num(7), 0.1f)},
  };
  ExpectParses(std::begin(cases), std::end(cases));
}

TEST(ConfigFileParse, LongFieldsAreCutAndStillConsumed) {
  const std::size_t cap = 64 * 1024;
  const std::string longText(3 * cap, 'A');
  {
    const auto got = ParseConfigText("\"" + longText + "\",1,24,7,.1\r\n");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Country, std::string(cap, 'A'));
    EXPECT_EQ(got->metric, 1);
    EXPECT_EQ(got->EDOLL, 0.1f);
  }
  {
    const auto got = ParseConfigText("\"CEC\",1," + longText + ",7,.1\r\n");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->HDAY, Txt(std::string(cap, 'A')));
    EXPECT_EQ(got->DWEEK, Num(7));
  }
  {
    // A million digits are not a number within range once cut, nor before.
    const auto got = ParseConfigText("\"CEC\",1,24,7," + std::string(1000000, '9') + "\r\n");
    EXPECT_FALSE(got.has_value());
  }
  {
    const auto got = ParseConfigText(std::string(4 * 1024 * 1024, 'x'));
    EXPECT_FALSE(got.has_value());
  }
}

TEST(ConfigFileParse, NulAndNonUtf8BytesAreOrdinaryCharacters) {
  const std::string bytes = "\"C\0\xFF\",1,\"\xC3\x28\",7,.1\r\n"s;
  const auto got = ParseConfigText(bytes);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->Country, "C\0\xFF"s);
  EXPECT_EQ(got->HDAY, Txt("\xC3\x28"));
  EXPECT_FALSE(ParseConfigText("\"CEC\",1\0,24,7,.1"s).has_value());
}

TEST(ConfigFileParse, RoundTrip) {
  const ConfigRecord records[] = {
      InitialConfigRecord(),
      Record("NEC", 0, Txt("8"), Txt("5"), 0.12f),
      Record("", -32768, Num(-0.5), Num(0), 0.0f),
      Record("nec", 32767, Num(1234567.25), Num(1e-9), 1000.0f),
      Record("CEC, with comma", 2, Txt("7.5"), Txt(""), 0.001f),
      Record(" padded ", -1, Num(1e20), Num(0.123456789012345), 12345.67f),
      Record("X", 5, Txt("abc"), Num(-7), -3.4e38f),
      Record("NEC", 1, Num(24), Txt("24"), 1e-30f),
  };
  for (const ConfigRecord& r : records) {
    const std::string line = FormatConfigLine(r);
    const auto back = ParseConfigText(line);
    EXPECT_EQ(back, r) << line << " read back as " << Describe(back);
  }
}

// Pseudo-random byte strings built from pieces of configuration lines and stray bytes. The
// reader must come back for every one of them and never hold a non-finite number.
TEST(ConfigFileParse, ArbitraryBytesNeverBreakTheReader) {
  const std::string pieces[] = {
      "\"",      ",",       "\r",    "\n",  "\r\n", " ",    "\t",   "\0"s, "\xFF", "\xC3",
      "CEC",     "\"NEC\"", "1",     "24",  "7",    ".1",   "-",    "E",   "e",    "1e39",
      "9e99999", "1e308",   "32768", "0.5", "x",    ",,,,", "\"\"", "1,5", "+",    "."};
  std::mt19937 gen(20240611u);
  int parsed = 0;
  int refused = 0;
  for (int i = 0; i < 4000; ++i) {
    std::string bytes;
    const int count = static_cast<int>(gen() % 24);
    for (int k = 0; k < count; ++k) {
      if (gen() % 4 == 0) {
        bytes += static_cast<char>(gen() % 256);
      } else {
        bytes += pieces[gen() % std::size(pieces)];
      }
    }
    const std::optional<ConfigRecord> got = ParseConfigText(bytes);
    if (!got) {
      ++refused;
      continue;
    }
    ++parsed;
    EXPECT_TRUE(std::isfinite(got->EDOLL)) << i;
    EXPECT_TRUE(got->HDAY.isText || std::isfinite(got->HDAY.number)) << i;
    EXPECT_TRUE(got->DWEEK.isText || std::isfinite(got->DWEEK.number)) << i;
    // What was read is written back and read again as the same record when nothing in it
    // needs quoting that the line cannot hold.
    if (got->Country.find('"') == std::string::npos &&
        (!got->HDAY.isText || got->HDAY.text.find('"') == std::string::npos) &&
        (!got->DWEEK.isText || got->DWEEK.text.find('"') == std::string::npos)) {
      const auto again = ParseConfigText(FormatConfigLine(*got));
      ASSERT_TRUE(again.has_value()) << i;
      EXPECT_EQ(again->Country, got->Country) << i;
      EXPECT_EQ(again->metric, got->metric) << i;
      EXPECT_EQ(again->HDAY.isText, got->HDAY.isText) << i;
      EXPECT_EQ(again->DWEEK.isText, got->DWEEK.isText) << i;
    }
  }
  // The mix must reach both outcomes, or the loop tests less than it claims.
  EXPECT_GT(parsed, 100);
  EXPECT_GT(refused, 100);
}

// ---------------------------------------------------------------------------------------------
// File access

class MemoryFiles : public Files {
 public:
  std::map<std::string, std::string> files;
  bool failWrites = false;
  std::size_t lastMaxBytes = 0;

  bool Exists(const std::string& path) override { return files.count(path) != 0; }
  std::optional<std::string> Read(const std::string& path, std::size_t maxBytes) override {
    lastMaxBytes = maxBytes;
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second.substr(0, maxBytes);
  }
  bool WriteReplacing(const std::string& path, std::string_view bytes) override {
    if (failWrites) return false;
    files[path] = std::string(bytes);
    return true;
  }
  bool DirWritable(const std::string&) override { return !failWrites; }
  bool MakeDirs(const std::string&) override { return !failWrites; }
  std::string_view Separator() override { return "/"; }
};

TEST(ConfigFileAccess, ReadFromFiles) {
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nothing: no file
    std::optional<ConfigRecord> expected;
  };
  const Case cases[] = {
      {"missing file", std::nullopt, std::nullopt},
      {"restore line", "\"CEC\",1,24,7,.1\r\n", InitialConfigRecord()},
      {"dialog line", "\"NEC\",0,\"8\",\"5\",.12\r\n", Record("NEC", 0, Txt("8"), Txt("5"), 0.12f)},
      {"four fields", "\"CEC\",1,24,7\r\n", std::nullopt},
      {"letter in field 2", "\"CEC\",x,24,7,.1\r\n", std::nullopt},
  };
  for (const Case& c : cases) {
    MemoryFiles files;
    if (c.content) files.files["/prog/KT32.ini"] = *c.content;
    const auto got = ReadConfigFile(files, "/prog/KT32.ini");
    EXPECT_EQ(got, c.expected) << c.name << ": got " << Describe(got);
    EXPECT_EQ(files.lastMaxBytes, 16u * 1024u * 1024u) << c.name;
  }
}

TEST(ConfigFileAccess, WriteReplacesTheFileWithOneLine) {
  MemoryFiles files;
  files.files["/prog/KT32.ini"] = "\"NEC\",0,8,5,.2\r\nleft over\r\n";
  const ConfigRecord record = Record("NEC", 0, Txt("8"), Txt("5"), 0.12f);
  ASSERT_TRUE(WriteConfigFile(files, "/prog/KT32.ini", record));
  EXPECT_EQ(files.files["/prog/KT32.ini"], "\"NEC\",0,\"8\",\"5\",.12\r\n");
  EXPECT_EQ(ReadConfigFile(files, "/prog/KT32.ini"), record);
}

TEST(ConfigFileAccess, FailedWriteIsReported) {
  MemoryFiles files;
  files.failWrites = true;
  EXPECT_FALSE(WriteConfigFile(files, "/prog/KT32.ini", InitialConfigRecord()));
  EXPECT_FALSE(files.Exists("/prog/KT32.ini"));
}

}  // namespace
}  // namespace kestrane
