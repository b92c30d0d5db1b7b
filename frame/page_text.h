// Text as a self-contained HTML page holds it: in an element or an
// attribute (Escaped), and a JSON document inside a <script> element
// (InScript), which nothing in its strings can end; and the page put
// together part by part (Append). For d88info's page and d88mend's.
#ifndef D88CUT_FRAME_PAGE_TEXT_H
#define D88CUT_FRAME_PAGE_TEXT_H

#include <string>
#include <string_view>

namespace frame {

// Appends the parts one by one (GCC 12 misreads "literal" + string, once
// inlined, as an overlapping copy).
template <typename... Parts>
void Append(std::string& html, const Parts&... parts) {
  (html.append(parts), ...);
}

inline std::string Escaped(std::string_view text) {
  std::string html;
  for (const char c : text) {
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      default:
        html += c;
    }
  }
  return html;
}

// A '<' only stands in the document's strings, where \u003c says the same,
// so no "</script>" or "<!--" in a disk's name can end the element or
// change how it is read.
inline std::string InScript(std::string_view json) {
  std::string text;
  text.reserve(json.size());
  for (const char c : json) {
    if (c == '<') {
      text += "\\u003c";
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace frame

#endif  // D88CUT_FRAME_PAGE_TEXT_H
