// A strict reader of JSON (RFC 8259) for the tests: it takes a document
// only if it is valid JSON in valid UTF-8 — no trailing comma, no raw
// control character, no lone surrogate, no leading zero, nothing after the
// value — and gives back its values, strings decoded. It restates UTF-8
// on its own, as the literal reader restates the D88 layout, so that a fault
// the writer shares with the product's UTF-8 check still shows.
#ifndef D88CUT_TESTS_SUPPORT_JSON_READER_H
#define D88CUT_TESTS_SUPPORT_JSON_READER_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace d88test {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;               // a string, decoded to UTF-8; a number as written
  std::vector<JsonValue> items;   // an array's; an object's values, in document order
  std::vector<std::string> keys;  // an object's, one for each of `items`

  // The member named `name` of an object; null where there is none.
  const JsonValue* Member(std::string_view name) const;
};

// The document's value; none, with `why` set, where it is not valid JSON.
std::optional<JsonValue> ReadJson(std::string_view document, std::string* why = nullptr);

}  // namespace d88test

#endif  // D88CUT_TESTS_SUPPORT_JSON_READER_H
