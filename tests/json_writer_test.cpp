// The report's JSON writer against a strict reader of the format
// (tests/support/json_reader.h): every string it is given comes back as it
// was, escaped where JSON must escape, with U+FFFD for each byte that is no
// UTF-8; the structure is pinned as text. The reader is held to what it
// must refuse, since the writer's tests lean on it.
#include "frame/json_writer.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "tests/support/json_reader.h"

namespace {

using d88test::ReadJson;
using frame::JsonWriter;

// `text` as the one string of a document, read back.
std::string RoundTrip(const std::string& text, std::string* document = nullptr) {
  JsonWriter json;
  json.String(text);
  if (document != nullptr) *document = json.Text();
  std::string why;
  const auto value = ReadJson(json.Text(), &why);
  EXPECT_TRUE(value.has_value()) << why << ": " << json.Text();
  return value ? value->text : "<not JSON>";
}

TEST(JsonWriter, EveryStringComesBackAsItWas) {
  // Every control character, escaped.
  for (int c = 0; c < 0x20; ++c) {
    const std::string text(1, static_cast<char>(c));
    std::string document;
    EXPECT_EQ(RoundTrip("a" + text + "b", &document), "a" + text + "b") << c;
    EXPECT_EQ(document.find(static_cast<char>(c)), std::string::npos) << c << ": escaped";
  }
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    const char* what;
    std::string given;
    std::string back;
  };
  for (const Case& c : {
           Case{"ASCII", "DISK A", "DISK A"},
           Case{"a quote and a backslash", "\"C:\\game\"", "\"C:\\game\""},
           Case{"a slash", "a/b", "a/b"},
           Case{"DEL", "\x7F", "\x7F"},
           Case{"Japanese", "ゲーム ディスク", "ゲーム ディスク"},
           Case{"a character past U+FFFF", "\xF0\x9F\x92\xBE", "\xF0\x9F\x92\xBE"},
           Case{"U+FFFF and U+10FFFF", "\xEF\xBF\xBF\xF4\x8F\xBF\xBF", "\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},
           Case{"Shift-JIS bytes", "\x83Q\x81[\x83\x80", fffd + "Q" + fffd + "[" + fffd + fffd},
           Case{"a continuation byte alone", "a\x80z", "a" + fffd + "z"},
           Case{"a lead byte at the end", "a\xE3\x82", "a" + fffd + fffd},
           Case{"an overlong slash", "\xC0\xAF", fffd + fffd},
           Case{"an overlong three-byte form", "\xE0\x80\xAF", fffd + fffd + fffd},
           Case{"a surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
           Case{"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
           Case{"bytes no UTF-8 has", "\xF5\xFE\xFF", fffd + fffd + fffd},
           Case{"a NUL inside", std::string("a\0b", 3), std::string("a\0b", 3)},
       }) {
    EXPECT_EQ(RoundTrip(c.given), c.back) << c.what;
  }
}

TEST(JsonWriter, PutsEveryCommaAndColonItself) {
  JsonWriter json;
  json.BeginObject();
  json.Key("schema");
  json.Number(1);
  json.Key("disks");
  json.BeginArray();
  json.BeginObject();
  json.Key("offset");
  json.Number(std::uint64_t{0});
  json.Key("ids");
  json.BeginArray();
  json.EndArray();
  json.EndObject();
  json.BeginObject();
  json.EndObject();
  json.Null();
  json.Bool(true);
  json.Bool(false);
  json.EndArray();
  json.Key("least");
  json.Number(std::numeric_limits<std::int64_t>::min());
  json.Key("most");
  json.Number(std::numeric_limits<std::uint64_t>::max());
  json.EndObject();
  EXPECT_EQ(json.Text(),
            "{\"schema\":1,\"disks\":[{\"offset\":0,\"ids\":[]},{},null,true,false],"
            "\"least\":-9223372036854775808,\"most\":18446744073709551615}");
  const auto value = ReadJson(json.Text());
  ASSERT_TRUE(value.has_value());
  ASSERT_NE(value->Member("disks"), nullptr);
  EXPECT_EQ(value->Member("disks")->items.size(), 5u);
  EXPECT_TRUE(value->Member("disks")->items[3].boolean);
  EXPECT_FALSE(value->Member("disks")->items[4].boolean);
}

// The reader refuses what is not JSON, so that a writer's fault shows.
TEST(JsonReader, RefusesWhatIsNotJson) {
  for (const char* document : {
           "",
           "{",
           "[1,]",
           "{\"a\":1,}",
           "{\"a\" 1}",
           "{a:1}",
           "[01]",
           "[1.]",
           "[.5]",
           "[1e]",
           "[+1]",
           "['a']",
           "\"a\nb\"",
           "\"\\x41\"",
           "\"\\u12\"",
           "\"\\ud800\"",
           "\"\\udc00\"",
           "\"\\ud800\\u0041\"",
           "\"\x80\"",
           "\"\xC0\xAF\"",
           "\"\xED\xA0\x80\"",
           "[1] 2",
           "tru",
           "nul",
           "[1 2]",
       }) {
    EXPECT_FALSE(ReadJson(document).has_value()) << document;
  }
  for (const char* document : {" [1, -0, 2.5e-3, true, null] ", "\"\\ud83d\\udcbe \\u00e9 \\/\"", "{}"}) {
    std::string why;
    EXPECT_TRUE(ReadJson(document, &why).has_value()) << document << ": " << why;
  }
  EXPECT_EQ(ReadJson("\"\\ud83d\\udcbe\"")->text, "\xF0\x9F\x92\xBE");
}

}  // namespace
