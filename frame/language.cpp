/*
 * Derives the language, the character set and the system's message locale from one set of
 * environment facts. The functions keep no state and read nothing but their arguments.
 * ChooseLanguage and TerminalCharset answer the two basic questions, and the voices combine their
 * answers.
 */
#include "frame/language.h"

#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace frame {

namespace {

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Returns a reference to one of the caller's strings, so these must outlive its use; the empty
// fallback is static for the same reason.
const std::string& FirstSet(std::initializer_list<const std::string*> variables) {
  static const std::string none;
  for (const std::string* variable : variables) {
    if (!variable->empty()) return *variable;
  }
  return none;
}

// "C.UTF-8" counts as the C locale too, so LANGUAGE is ignored under it.
bool IsCLocale(std::string_view locale) {
  return locale.empty() || locale == "C" || locale == "POSIX" || StartsWith(locale, "C.");
}

}  // namespace

// A d88Lang that begins with neither "ja" nor "en" is passed over, and the ordinary rules decide.
Language ChooseLanguage(const d88os::LocaleFacts& facts) {
  if (StartsWith(facts.d88Lang, "ja")) return Language::Japanese;
  if (StartsWith(facts.d88Lang, "en")) return Language::English;
  if (facts.windows) return facts.uiLanguageJapanese ? Language::Japanese : Language::English;
  const std::string& locale = FirstSet({&facts.lcAll, &facts.lcMessages, &facts.lang});
  std::string_view chosen = locale;
  // With LANG=en_US.UTF-8 and LANGUAGE=ja:en, the part before the colon, "ja", is chosen and gives
  // Japanese; with LANG=C it is not looked at. Without a colon, substr takes the whole string.
  if (!IsCLocale(locale) && !facts.language.empty())
    chosen = std::string_view(facts.language).substr(0, facts.language.find(':'));
  return StartsWith(chosen, "ja") ? Language::Japanese : Language::English;
}

std::string SystemWordsLocale(const d88os::LocaleFacts& facts, Language language) {
  if (language != Language::Japanese) return "";
  if (facts.windows) return "ja";
  const std::string& locale = FirstSet({&facts.lcAll, &facts.lcMessages, &facts.lang});
  return StartsWith(locale, "ja") ? locale : "ja_JP.UTF-8";
}

const char* TerminalCharset(const d88os::LocaleFacts& facts) {
  // LC_CTYPE stands where the language rules have LC_MESSAGES: the two may differ, as with English
  // messages on a Japanese terminal.
  return d88os::CharsetOfLocale(FirstSet({&facts.lcAll, &facts.lcCtype, &facts.lang}));
}

Voice ShiftJisVoice(const d88os::LocaleFacts& facts) {
  const char* terminal = TerminalCharset(facts);
  return {ChooseLanguage(facts), d88os::Cp932, facts.windows || (terminal != nullptr && terminal == d88os::Utf8)};
}

const char* TerminalConversion(const Voice& voice, const d88os::LocaleFacts& facts) {
  if (facts.windows || voice.charset == nullptr) return nullptr;
  const char* terminal = TerminalCharset(facts);
  // Null is tested first because a string_view must not be built from a null pointer.
  if (terminal == nullptr || std::string_view(terminal) == voice.charset) return nullptr;
  return terminal;
}

Voice TerminalVoice(const d88os::LocaleFacts& facts) {
  if (facts.windows) return {ChooseLanguage(facts), d88os::Cp932, true};
  const char* terminal = TerminalCharset(facts);
  return {ChooseLanguage(facts), terminal, terminal != nullptr && terminal == d88os::Utf8};
}

}  // namespace frame
