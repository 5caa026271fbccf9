// Tests of the script driver's JSON: the text of numbers and strings (arbitrary bytes included),
// key order, path splitting and lookup, and the comparison that `expect` makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "frontends/script/json.h"

namespace kestrane::script {
namespace {

using namespace std::string_literals;

// Gives a lookup result as text, so that a path without a value ("undefined") can be told from a
// stored null ("null").
std::string Describe(const std::optional<Json>& value) {
  return value ? ToJson(*value) : "undefined";
}

// A whole double is written without a fraction while it stays below 1e15: 123456789012345 appears
// in full, 1e15 in exponent form. Minus zero loses its sign, and infinities and NaN become null
// because JSON has no notation for them. The row with 0.1f shows the digits that a float gains
// when it is widened to double.
TEST(ScriptJsonText, Numbers) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {208, "208"},
      {-32768, "-32768"},
      {2958, "2958"},
      {123456789012345, "123456789012345"},
      {1e15, "1e+15"},
      {1.73, "1.73"},
      {0.3048, "0.3048"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {1e-9, "1e-09"},
      {3.2000000000000006, "3.2000000000000006"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToJson(Json(c.value)), c.text) << "value " << c.value;
  }
}

// Numbers that the snapshot stores as integers are written as integers too.
TEST(ScriptJsonText, WholeNumbersOfEveryStorage) {
  struct Case {
    Json value;
    const char* text;
  };
  // -9007199254740993 lies one beyond 2 to the power of 53, where a double can no longer hold
  // every integer, so a detour through double would change its last digit. The largest unsigned
  // value would likewise not survive a detour through a signed type.
  const Case cases[] = {
      {Json(0), "0"},
      {Json(208), "208"},
      {Json(-32768), "-32768"},
      {Json(std::int64_t{-9007199254740993}), "-9007199254740993"},
      {Json(std::uint64_t{21}), "21"},
      {Json(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToJson(c.value), c.text) << c.text;
  }
}

// The written text has to carry enough digits for an exact return. 0.1 + 0.2, for example, needs
// all 17 digits of 0.30000000000000004, and a shorter text would read back as another number.
TEST(ScriptJsonText, NumbersReadBackToTheirValue) {
  const double values[] = {1.0 / 3,       0.1 + 0.2,         1e-300,
                           6.02214076e23, 999999999999999.9, -1.0000000000000002};
  for (double v : values) {
    const std::string text = ToJson(Json(v));
    // Exact equality is intended; a tolerance would hide a digit that was lost.
    EXPECT_EQ(std::stod(text), v) << text;
  }
}

TEST(ScriptJsonText, Strings) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"plain", "In conduit 170 A", "\"In conduit 170 A\""},
      {"empty", "", "\"\""},
      {"quote and backslash", "\"NEC\" \\", "\"\\\"NEC\\\" \\\\\""},
      {"line ends and tab", "a\r\nb\tc", "\"a\\r\\nb\\tc\""},
      {"backspace and form feed", "\b\f", "\"\\b\\f\""},
      {"other control bytes", "\x01\x1f"s + '\0', "\"\\u0001\\u001f\\u0000\""},
      {"delete passes", "\x7f", "\"\x7f\""},
      {"two-byte character",
       "Rated 90\xC2\xB0"
       "C",
       "\"Rated 90\xC2\xB0"
       "C\""},
      {"three-byte character", "\xE2\x82\xAC", "\"\xE2\x82\xAC\""},
      {"four-byte character", "\xF0\x9F\x94\x8C", "\"\xF0\x9F\x94\x8C\""},
      {"lone continuation byte", "90\xB0", "\"90\\u00b0\""},
      {"Latin-1 byte", "caf\xE9!", "\"caf\\u00e9!\""},
      {"truncated sequence", "\xE2\x82", "\"\\u00e2\\u0082\""},
      {"sequence cut by ASCII",
       "\xE2"
       "A\xAC",
       "\"\\u00e2A\\u00ac\""},
      {"overlong slash", "\xC0\xAF", "\"\\u00c0\\u00af\""},
      {"overlong three bytes", "\xE0\x80\xAF", "\"\\u00e0\\u0080\\u00af\""},
      {"surrogate", "\xED\xA0\x80", "\"\\u00ed\\u00a0\\u0080\""},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},
      {"byte FF", "\xFF", "\"\\u00ff\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToJson(Json(c.bytes)), c.text) << c.name;
  }
}

// Keys can hold arbitrary bytes as well, so they follow the same rules as values: the lone E9 is
// escaped, the valid C2 B0 is kept.
TEST(ScriptJsonText, KeysAreWrittenLikeStrings) {
  Json object = Json::object();
  object["caf\xE9"] = 1;
  object["a\"b\n"] = 2;
  object["90\xC2\xB0"] = 3;
  // The expected text is put together from pieces because a raw literal cannot contain the \x
  // escapes.
  EXPECT_EQ(ToJson(object), R"({"caf\u00e9":1,"a\"b\n":2,"90)"
                            "\xC2\xB0"
                            R"(":3})");
}

// The order of the output is the order in which keys were first added, not the alphabetical one:
// zeta stays ahead of alpha. The dump relies on this for a fixed layout.
TEST(ScriptJsonText, ContainersKeepInsertionOrder) {
  Json object = Json::object();
  object["zeta"] = 1.0;
  object["alpha"] = nullptr;
  object["list"] = Json::array();
  object["list"].push_back(true);
  object["list"].push_back("x");
  Json inner = Json::object();
  inner["b"] = 2.5;
  inner["a"] = Json::array();
  object["list"].push_back(std::move(inner));
  object["zeta"] = false;  // replaced in place
  EXPECT_EQ(ToJson(object), R"({"zeta":false,"alpha":null,"list":[true,"x",{"b":2.5,"a":[]}]})");
  EXPECT_EQ(ToJson(Json::object()), "{}");
  EXPECT_EQ(ToJson(Json::array()), "[]");
  EXPECT_EQ(ToJson(Json()), "null");
}

// An empty segment makes the whole path malformed, whether it comes from a leading, trailing or
// doubled dot or from an empty path. Numbers such as -1 and 20 stay text here, as only the lookup
// knows whether they meet an array or an object.
TEST(ScriptJsonPath, Split) {
  struct Case {
    const char* path;
    std::optional<std::vector<std::string>> segments;
  };
  using V = std::vector<std::string>;
  const Case cases[] = {
      {"VDL.caption", V{"VDL", "caption"}},
      {"messages.-1.title", V{"messages", "-1", "title"}},
      {"beeps", V{"beeps"}},
      {"windows.Dizav.controls.ComWS.items.20",
       V{"windows", "Dizav", "controls", "ComWS", "items", "20"}},
      {"", std::nullopt},
      {".VDL", std::nullopt},
      {"VDL.", std::nullopt},
      {"VDL..caption", std::nullopt},
      {".", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitPath(c.path), c.segments) << c.path;
  }
}

Json Sample() {
  Json root = Json::object();
  Json messages = Json::array();
  for (const char* title : {"first", "second", "third"}) {
    Json m = Json::object();
    m["title"] = title;
    messages.push_back(std::move(m));
  }
  root["messages"] = std::move(messages);
  root["beeps"] = 2.0;
  root["prompts"] = Json::array();
  Json state = Json::object();
  state["DropVolts"] = nullptr;
  state["length"] = "a key named length";
  state["Runs"] = 1;  // stored as an integer
  root["state"] = std::move(state);
  return root;
}

// With three messages, -1 leads to index 2 and -3 to index 0, while -4 and 3 fall outside. The
// word length counts the entries of an array, but in an object it is an ordinary key, and on a
// number it leads nowhere. A step below null or below a number gives undefined, not an error.
TEST(ScriptJsonPath, Lookup) {
  struct Case {
    const char* path;
    const char* found;  // JSON text, or "undefined"
  };
  const Case cases[] = {
      {"beeps", "2"},
      {"messages.0.title", "\"first\""},
      {"messages.2.title", "\"third\""},
      {"messages.-1.title", "\"third\""},
      {"messages.-3.title", "\"first\""},
      {"messages.-4.title", "undefined"},
      {"messages.3", "undefined"},
      {"messages.length", "3"},
      {"prompts.length", "0"},
      {"prompts.0", "undefined"},
      {"prompts.-1", "undefined"},
      {"messages.0", "{\"title\":\"first\"}"},
      {"messages.first", "undefined"},
      {"messages.1.5", "undefined"},
      {"messages.length.0", "undefined"},
      {"state.DropVolts", "null"},
      {"state.length", "\"a key named length\""},
      {"state.Runs", "1"},
      {"state.Missing", "undefined"},
      {"beeps.length", "undefined"},
      {"beeps.0", "undefined"},
      {"state.DropVolts.x", "undefined"},
      {"nothing", "undefined"},
  };
  const Json root = Sample();
  for (const Case& c : cases) {
    // Dereferenced without a check, so the paths in this table have to be well formed.
    const std::vector<std::string> path = *SplitPath(c.path);
    EXPECT_EQ(Describe(Lookup(root, path)), c.found) << c.path;
  }
  // An empty list of segments yields the root itself. SplitPath never produces one, since it
  // refuses the empty path.
  EXPECT_EQ(Describe(Lookup(root, {})), ToJson(root));
}

// The tolerance is relative: for 208 it is about 2.08e-7, so a difference of 1e-7 matches and one
// of 1e-6 does not. At zero it shrinks to nothing, and even 1e-300 fails. 0.1f is about 1.5e-8 off
// in relative terms and fails too. How a number is stored does not matter, but its kind does: true
// is not 1, and null is neither 0 nor an empty text.
TEST(ScriptJsonMatch, Values) {
  struct Case {
    const char* name;
    Json expected;
    Json actual;
    bool matches;
  };
  const Case cases[] = {
      {"same number", Json(208.0), Json(208.0), true},
      {"within 1e-9 relative", Json(3.2), Json(3.2 * (1 + 0.9e-9)), true},
      {"beyond 1e-9 relative", Json(3.2), Json(3.2 * (1 + 1.1e-9)), false},
      {"float field against its decimal", Json(0.1), Json(0.1f), false},
      {"zero only equals zero", Json(0.0), Json(1e-300), false},
      {"zero and minus zero", Json(0.0), Json(-0.0), true},
      {"opposite signs", Json(5.0), Json(-5.0), false},
      {"number against a whole number stored as integer", Json(208.0), Json(208), true},
      {"within 1e-9 of an integer", Json(208.0000001), Json(208), true},
      {"beyond 1e-9 of an integer", Json(208.000001), Json(208), false},
      {"number against an unsigned integer", Json(21.0), Json(std::uint64_t{21}), true},
      {"negative number against an integer", Json(-1.0), Json(-1), true},
      {"number against text", Json(1.0), Json("1"), false},
      {"text against number", Json("208"), Json(208.0), false},
      {"same text", Json("3.20"), Json("3.20"), true},
      {"texts differ in a blank", Json("NEC"), Json("NEC "), false},
      {"texts differ in case", Json("FT"), Json("ft"), false},
      {"text of a non-finite number against null", Json("NaN"), Json(), false},
      {"null", Json(), Json(), true},
      {"null against empty text", Json(), Json(""), false},
      {"null against zero", Json(), Json(0.0), false},
      {"true", Json(true), Json(true), true},
      {"true against false", Json(true), Json(false), false},
      {"false against zero", Json(false), Json(0.0), false},
      {"true against one", Json(true), Json(1), false},
      {"text against array", Json(""), Json::array(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Matches(c.expected, c.actual), c.matches) << c.name;
  }
}

// The rules for single values also apply inside containers, so 1 and 1 + 1e-12 match as array
// entries. Arrays need the same length, and objects need the same keys in the same order.
TEST(ScriptJsonMatch, Containers) {
  Json a = Json::array();
  a.push_back(1.0);
  Json b = Json::array();
  b.push_back(1 + 1e-12);
  EXPECT_TRUE(Matches(a, b));
  b.push_back(nullptr);
  EXPECT_FALSE(Matches(a, b));
  Json x = Json::object();
  x["k"] = 1.0;
  Json y = Json::object();
  y["j"] = 1.0;
  EXPECT_FALSE(Matches(x, y));
  EXPECT_TRUE(Matches(x, x));
  Json z = Json::object();
  z["k"] = 1;  // the same number stored as an integer
  EXPECT_TRUE(Matches(x, z));
  // xy holds k before j and yx holds j before k, with equal values, so the order is the sole
  // difference.
  Json xy = x;
  xy["j"] = 1.0;
  Json yx = y;
  yx["k"] = 1.0;
  EXPECT_FALSE(Matches(xy, yx));  // the same keys in another order
}

}  // namespace
}  // namespace kestrane::script
