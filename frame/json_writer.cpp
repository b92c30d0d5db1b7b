/*
 * Builds a JSON text by appending to one string as the calls come in. A stack of levels remembers
 * whether each open object or array has had an entry yet, and afterKey marks that a key is waiting
 * for its value. Each value and key goes through BeforeValue, which settles the comma from that
 * state. The caller must pair each Begin with its End and follow each key with one value.
 */
#include "frame/json_writer.h"

#include "platform/text_encoding.h"

namespace frame {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

// A byte a JSON string holds as it is: printable ASCII but the quote and the
// backslash.
constexpr bool IsPlain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

}  // namespace

void JsonWriter::BeforeValue() {
  // The key already placed the comma, so its value takes none: in {"a":1,"b":2} the comma comes
  // from Key("b").
  if (afterKey) {
    afterKey = false;
    return;
  }
  if (levels.empty()) return;
  Level& level = levels.back();
  if (!level.empty) text += ',';
  level.empty = false;
}

void JsonWriter::BeginObject() {
  // Called before the push, so the comma is decided by the enclosing level and not by the new,
  // empty one.
  BeforeValue();
  text += '{';
  levels.push_back({true});
}

void JsonWriter::EndObject() {
  text += '}';
  // Needs an open level, as pop_back on an empty vector is undefined.
  levels.pop_back();
}

void JsonWriter::BeginArray() {
  BeforeValue();
  text += '[';
  levels.push_back({false});
}

void JsonWriter::EndArray() {
  text += ']';
  levels.pop_back();
}

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  Quoted(name);
  text += ':';
  afterKey = true;
}

void JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  Quoted(utf8);
}

void JsonWriter::Number(std::int64_t value) {
  BeforeValue();
  text += std::to_string(value);
}

void JsonWriter::Number(std::uint64_t value) {
  BeforeValue();
  text += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  text += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  text += "null";
}

void JsonWriter::Raw(std::string_view json) {
  BeforeValue();
  // Appended without escaping or checking, so the text must already be valid JSON.
  text += json;
}

void JsonWriter::Quoted(std::string_view utf8) {
  static constexpr char Hex[] = "0123456789abcdef";
  text += '"';
  for (std::size_t at = 0; at < utf8.size();) {
    // Most of a text is printable ASCII, which stands as it is: appended a
    // run at a time.
    std::size_t plain = at;
    while (plain < utf8.size() && IsPlain(static_cast<unsigned char>(utf8[plain]))) ++plain;
    if (plain > at) {
      text.append(utf8.substr(at, plain - at));
      at = plain;
      continue;
    }
    const auto c = static_cast<unsigned char>(utf8[at]);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
      ++at;
    } else if (c < 0x20) {
      switch (c) {
        case '\n':
          text += "\\n";
          break;
        case '\r':
          text += "\\r";
          break;
        case '\t':
          text += "\\t";
          break;
        default:
          text += "\\u00";
          text += Hex[c >> 4];
          text += Hex[c & 0xF];
      }
      ++at;
    } else if (const std::size_t length = d88os::Utf8CharacterLength(utf8.substr(at)); length > 0) {
      text.append(utf8.substr(at, length));
      at += length;
    } else {
      text += Replacement;
      // Moves on by a single byte, so a valid character right after a bad byte is still kept.
      ++at;
    }
  }
  text += '"';
}

}  // namespace frame
