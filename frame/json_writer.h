// A JSON document (RFC 8259) written as it is built, into a string: the
// writer of the programs' accounts as data (d88info's report, d88mend's). Objects and arrays nest; the writer
// puts the commas and the colons, and a key only where an object wants one.
//
//   JsonWriter json;
//   json.BeginObject();
//   json.Key("schema");
//   json.Number(1);
//   json.Key("name");
//   json.String("DISK A");
//   json.EndObject();            // {"schema":1,"name":"DISK A"}
//
// Strings are UTF-8 and written as they are, but for what JSON must escape
// (the quote, the backslash, every control character); a byte that is not
// part of a well-formed UTF-8 character becomes U+FFFD, so that the document
// is valid UTF-8 whatever it is given (a disk's name, converted from
// Shift-JIS, is the caller's to convert; its bytes go beside it as hex).
// Numbers are integers, as everything the report counts is.
#ifndef D88CUT_FRAME_JSON_WRITER_H
#define D88CUT_FRAME_JSON_WRITER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace frame {

class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The name of the next value of the object being written.
  void Key(std::string_view name);
  void String(std::string_view utf8);
  void Number(std::int64_t value);
  void Number(std::uint64_t value);
  void Number(std::int32_t value) { Number(static_cast<std::int64_t>(value)); }
  void Number(std::uint32_t value) { Number(static_cast<std::uint64_t>(value)); }
  void Bool(bool value);
  void Null();
  // A value that is a whole JSON document of its own, as it stands: a part
  // written apart, to be weighed before it is put in.
  void Raw(std::string_view json);

  // A member of the object being written: Key, then the value as what it
  // is (a bool, an integer, or text).
  template <typename Value>
  void Field(std::string_view name, const Value& value) {
    Key(name);
    if constexpr (std::is_same_v<Value, bool>) {
      Bool(value);
    } else if constexpr (std::is_integral_v<Value> && std::is_signed_v<Value>) {
      Number(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<Value>) {
      Number(static_cast<std::uint64_t>(value));
    } else {
      String(std::string_view(value));
    }
  }

  // The document so far; whole once every object and array is ended.
  const std::string& Text() const { return text; }
  std::size_t Size() const { return text.size(); }

 private:
  // Before a value: the comma after an earlier one in an array (in an
  // object, Key put it).
  void BeforeValue();
  void Quoted(std::string_view utf8);

  std::string text;
  struct Level {
    bool object;
    bool empty = true;
  };
  std::vector<Level> levels;
  bool afterKey = false;
};

}  // namespace frame

#endif  // D88CUT_FRAME_JSON_WRITER_H
