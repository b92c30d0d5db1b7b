// The messages README-Windows quotes, each in Japanese and in English, are
// the catalogue's: each quote, its placeholders (名前, X, NAME, ...) as
// wildcards, matches a form of the catalogue of its language, whose own
// placeholders are filled in (the program's name as itself).
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "frame/catalogue.h"

namespace {

struct Quote {
  std::string japanese;
  std::string english;
};

// The quoted messages: the items that start with the program's name, their
// lines joined, the English in the parentheses that follow.
std::vector<Quote> QuotesOf(const std::string& text) {
  std::vector<Quote> quotes;
  std::istringstream lines(text);
  bool inQuote = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("・d88cut: ")) {
      quotes.push_back({line.substr(std::string("・").size()), ""});
      inQuote = true;
    } else if (inQuote && line.starts_with("  ") && !line.starts_with("    ")) {
      // A line broken to fit: a space before a parenthesis, as the message
      // has, and between two words of ASCII (an English line broken).
      const std::string& sofar = quotes.back().japanese;
      const bool english = !sofar.empty() && static_cast<unsigned char>(sofar.back()) < 0x80 &&
                           static_cast<unsigned char>(line[2]) < 0x80;
      quotes.back().japanese += (line[2] == '(' || english ? " " : "") + line.substr(2);
    } else {
      inQuote = false;
    }
  }
  for (Quote& quote : quotes) {
    const std::size_t english = quote.japanese.rfind("(d88cut: ");
    if (english == std::string::npos) continue;
    quote.english = quote.japanese.substr(english + 1, quote.japanese.size() - english - 2);
    quote.japanese = quote.japanese.substr(0, english);
    while (quote.japanese.ends_with(" ")) quote.japanese.pop_back();
  }
  return quotes;
}

// A quote as a pattern: its placeholders (words of their own) match
// anything.
std::regex PatternOf(const std::string& quote) {
  const std::string any = "\x01";
  std::string text = quote;
  for (const char* placeholder :
       {"名前", "イメージ", "理由", "種類", "NAME", "IMAGE", "REASON", "KIND", "C/H/R/N", "...", "X", "Y", "K"}) {
    const std::string word = placeholder;
    for (std::size_t at = text.find(word); at != std::string::npos;) {
      const bool starts = at == 0 || std::string(" (:").find(text[at - 1]) != std::string::npos;
      const std::size_t end = at + word.size();
      const bool ends = end == text.size() || std::string(" ):").find(text[end]) != std::string::npos;
      if (starts && ends) {
        text.replace(at, word.size(), any);
        at = text.find(word, at + any.size());
      } else {
        at = text.find(word, end);
      }
    }
  }
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex(std::regex_replace(std::regex_replace(text, special, R"(\$&)"), std::regex(any), ".+"));
}

// A form with each placeholder filled: the program's name as itself, every
// other with "@".
std::string Filled(std::string form) {
  form = std::regex_replace(form, std::regex(R"(\{program\})"), "d88cut");
  return std::regex_replace(form, std::regex(R"(\{[a-z_]+\})"), "@");
}

bool InTheCatalogue(const std::string& quote, std::span<const frame::Wording> catalogue) {
  const std::regex pattern = PatternOf(quote);
  for (const frame::Wording& wording : catalogue) {
    for (const char* form : wording.forms) {
      if (form != nullptr && std::regex_match(Filled(form), pattern)) return true;
    }
  }
  return false;
}

TEST(QuotedMessages, EveryMessageReadmeWindowsQuotesIsTheCatalogues) {
#ifdef _WIN32
  GTEST_SKIP() << "the source tree is read where the tests are built for Linux: the texts are the same";
#endif
  std::ifstream file(D88CUT_SOURCE_DIR "/doc/README-Windows.txt.in", std::ios::binary);
  ASSERT_TRUE(file) << "README-Windows.txt.in not found";
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::vector<Quote> quotes = QuotesOf(text);
  EXPECT_GE(quotes.size(), 5u) << "the quotes were not found";
  for (const Quote& quote : quotes) {
    EXPECT_TRUE(InTheCatalogue(quote.japanese, frame::JapaneseCatalogue())) << quote.japanese;
    EXPECT_FALSE(quote.english.empty()) << quote.japanese << ": no English beside it";
    EXPECT_TRUE(InTheCatalogue(quote.english, frame::EnglishCatalogue())) << quote.english;
  }
  // The check tells a changed word: a quote with one word not the
  // catalogue's is in neither.
  EXPECT_FALSE(InTheCatalogue("d88cut: 名前 を書き出しません: 理由", frame::JapaneseCatalogue()));
}

}  // namespace
