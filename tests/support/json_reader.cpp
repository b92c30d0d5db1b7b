/*
 * Parses a JSON document by recursive descent and builds a tree of values that owns its text.
 * ReadJson makes one Reader, whose Document asks Value for the outermost value; Value picks a
 * method by the first character, and Object and Array call it again for what they hold. The
 * methods share one position in the input, and each leaves it just past what it took, so the
 * caller goes on from there. A failure comes back as an empty optional through every level, while
 * the reason stays in the Reader.
 */
#include "tests/support/json_reader.h"

namespace d88test {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view document) : in(document) {}

  std::optional<JsonValue> Document() {
    SkipSpace();
    std::optional<JsonValue> value = Value(0);
    SkipSpace();
    // A failed parse skips this test, so the reason it already gave is the one reported.
    if (value && at != in.size()) return Fail("something after the value");
    return value;
  }

  std::string why;

 private:
  static constexpr int MaxDepth = 512;

  std::nullopt_t Fail(std::string reason) {
    // Only the first reason is kept, with the position reached by then; a later failure cannot
    // replace it.
    if (why.empty()) why = reason + " at byte " + std::to_string(at);
    return std::nullopt;
  }

  void SkipSpace() {
    while (at < in.size() && (in[at] == ' ' || in[at] == '\t' || in[at] == '\n' || in[at] == '\r')) ++at;
  }

  bool Literal(std::string_view word) {
    // Only the word itself is matched: for "nullx" this takes "null" and leaves the "x" for the
    // caller to refuse.
    if (in.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
  }

  std::optional<JsonValue> Value(int depth) {
    // Bounds the recursion, and with it the stack. The outermost value has depth 0, so 513 nested
    // arrays pass if the innermost is empty, and a value inside that one fails.
    if (depth > MaxDepth) return Fail("nested too deep");
    if (at >= in.size()) return Fail("a value missing");
    JsonValue value;
    const char c = in[at];
    if (c == '{') return Object(depth);
    if (c == '[') return Array(depth);
    if (c == '"') {
      std::optional<std::string> text = String();
      if (!text) return std::nullopt;
      value.kind = JsonValue::Kind::String;
      value.text = std::move(*text);
      return value;
    }
    if (Literal("true") || Literal("false")) {
      value.kind = JsonValue::Kind::Bool;
      value.boolean = in[at - 1] == 'e' && in[at - 2] == 'u';  // "true", not "false"
      return value;
    }
    if (Literal("null")) return value;
    // Whatever starts no other kind of value ends here, so Number also refuses stray characters,
    // with "not a value".
    return Number();
  }

  std::optional<JsonValue> Object(int depth) {
    ++at;  // {
    JsonValue value;
    value.kind = JsonValue::Kind::Object;
    SkipSpace();
    if (at < in.size() && in[at] == '}') {
      ++at;
      return value;
    }
    while (true) {
      SkipSpace();
      if (at >= in.size() || in[at] != '"') return Fail("a key missing");
      std::optional<std::string> key = String();
      if (!key) return std::nullopt;
      SkipSpace();
      if (at >= in.size() || in[at] != ':') return Fail("a colon missing");
      ++at;
      SkipSpace();
      std::optional<JsonValue> member = Value(depth + 1);
      if (!member) return std::nullopt;
      // Key and value are added together, and only once the value has parsed, so both lists keep
      // the same length and order. A repeated key is kept each time it occurs.
      value.keys.push_back(std::move(*key));
      value.items.push_back(std::move(*member));
      SkipSpace();
      if (at < in.size() && in[at] == ',') {
        ++at;
        continue;
      }
      if (at < in.size() && in[at] == '}') {
        ++at;
        return value;
      }
      return Fail("a comma or a brace missing");
    }
  }

  std::optional<JsonValue> Array(int depth) {
    ++at;  // [
    JsonValue value;
    value.kind = JsonValue::Kind::Array;
    SkipSpace();
    if (at < in.size() && in[at] == ']') {
      ++at;
      return value;
    }
    while (true) {
      SkipSpace();
      // After a comma a value must follow: in "[1,]" the bracket reaches Number, which fails with
      // "not a value at byte 3".
      std::optional<JsonValue> item = Value(depth + 1);
      if (!item) return std::nullopt;
      value.items.push_back(std::move(*item));
      SkipSpace();
      if (at < in.size() && in[at] == ',') {
        ++at;
        continue;
      }
      if (at < in.size() && in[at] == ']') {
        ++at;
        return value;
      }
      return Fail("a comma or a bracket missing");
    }
  }

  std::optional<JsonValue> Number() {
    const std::size_t start = at;
    const auto digits = [&] {
      const std::size_t from = at;
      while (at < in.size() && in[at] >= '0' && in[at] <= '9') ++at;
      return at - from;
    };
    if (at < in.size() && in[at] == '-') ++at;
    // A leading zero stands alone: "01" is read as 0, and the "1" left over makes the caller fail.
    if (at < in.size() && in[at] == '0') {
      ++at;
    } else if (digits() == 0) {
      return Fail("not a value");
    }
    if (at < in.size() && in[at] == '.') {
      ++at;
      if (digits() == 0) return Fail("a fraction without digits");
    }
    if (at < in.size() && (in[at] == 'e' || in[at] == 'E')) {
      ++at;
      if (at < in.size() && (in[at] == '+' || in[at] == '-')) ++at;
      if (digits() == 0) return Fail("an exponent without digits");
    }
    JsonValue value;
    value.kind = JsonValue::Kind::Number;
    // The digits are kept as text and never converted, so no size or precision is lost and "1.0"
    // stays different from "1".
    value.text = std::string(in.substr(start, at - start));
    return value;
  }

  // Writes one code point as one to four UTF-8 bytes, six bits in each byte after the first:
  // 0x20AC becomes E2 82 AC. It does not check for surrogates; String refuses or joins them before
  // calling.
  static void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  std::optional<char32_t> Hex4() {
    // Checked before any digit is read, so the loop needs no test for the end of the input.
    if (at + 4 > in.size()) return std::nullopt;
    char32_t value = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = in[at++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<char32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<char32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<char32_t>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    return value;
  }

  // A well-formed UTF-8 character's length at `at`; 0 for none.
  std::size_t Utf8Length() const {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[at + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms, 80 to BF only continue a character, and F5
    // upwards would pass U+10FFFF; all of them get 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // The second byte has a narrower range after some leads: from A0 after E0 and from 90 after
      // F0 to refuse overlong forms, up to 9F after ED to refuse surrogates, up to 8F after F4 to
      // stop at U+10FFFF.
      low = lead == 0xE0 ? 0xA0 : 0x80;
      high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      low = lead == 0xF0 ? 0x90 : 0x80;
      high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
      return 0;
    }
    // The length is tested first, so that a character cut off by the end of the input is refused
    // before its missing bytes are read.
    if (at + length > in.size() || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
      if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    }
    return length;
  }

  std::optional<std::string> String() {
    ++at;  // "
    std::string out;
    while (true) {
      if (at >= in.size()) return Fail("a string not ended");
      // Unsigned, because where char is signed a byte from 0x80 up would be negative and pass for
      // a control character below.
      const auto c = static_cast<unsigned char>(in[at]);
      if (c == '"') {
        ++at;
        return out;
      }
      if (c < 0x20) return Fail("a raw control character");
      if (c >= 0x80) {
        const std::size_t length = Utf8Length();
        if (length == 0) return Fail("not UTF-8");
        out.append(in.substr(at, length));
        at += length;
        continue;
      }
      if (c != '\\') {
        out += static_cast<char>(c);
        ++at;
        continue;
      }
      ++at;
      if (at >= in.size()) return Fail("an escape not ended");
      const char e = in[at++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          std::optional<char32_t> unit = Hex4();
          if (!unit) return Fail("a \\u escape without four hex digits");
          char32_t code = *unit;
          if (code >= 0xDC00 && code <= 0xDFFF) return Fail("a lone low surrogate");
          if (code >= 0xD800 && code <= 0xDBFF) {
            // The position is at most the input's size here, so substr gives a short or empty
            // piece at the end rather than throwing.
            if (in.substr(at, 2) != "\\u") return Fail("a lone high surrogate");
            at += 2;
            std::optional<char32_t> low = Hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) return Fail("a high surrogate without its low one");
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
          }
          Append(out, code);
          break;
        }
        default:
          return Fail("an unknown escape");
      }
    }
  }

  std::string_view in;
  std::size_t at = 0;
};

}  // namespace

const JsonValue* JsonValue::Member(std::string_view name) const {
  for (std::size_t k = 0; k < keys.size(); ++k) {
    // The first of repeated keys wins. The pointer leads into this value's own list, so it lasts
    // only as long as that list is unchanged.
    if (keys[k] == name) return &items[k];
  }
  return nullptr;
}

std::optional<JsonValue> ReadJson(std::string_view document, std::string* why) {
  Reader reader(document);
  std::optional<JsonValue> value = reader.Document();
  // On success the caller's string is left as it was.
  if (!value && why != nullptr) *why = reader.why;
  return value;
}

}  // namespace d88test
