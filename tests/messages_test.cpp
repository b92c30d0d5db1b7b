// The catalogue of messages and the choice of language and character set:
// every message in both languages with the same parameters, the language
// rule, the character set of each program's streams, and the conversions.
#include "frame/messages.h"

#include <locale.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "frame/language.h"
#include "platform/os_file.h"
#include "platform/system_words.h"
#include "platform/text_encoding.h"

namespace {

using frame::Language;

std::set<std::string> ParametersOf(const std::string& text) {
  std::set<std::string> names;
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    names.insert(text.substr(open + 1, text.find('}', open) - open - 1));
  }
  return names;
}

// Every form of a message, in every language, names the same parameters;
// every Japanese text is in CP932, as d88cut writes it.
TEST(Catalogue, EveryMessageHasBothLanguagesWithTheSameParameters) {
  for (std::size_t k = 0; k < frame::MessageCount; ++k) {
    const std::string english = frame::CatalogueOf(Language::English)[k].forms[0];
    for (const Language language : {Language::English, Language::Japanese}) {
      for (const char* form : frame::CatalogueOf(language)[k].forms) {
        if (form == nullptr) continue;
        const std::string text = form;
        EXPECT_FALSE(text.empty()) << k;
        EXPECT_EQ(ParametersOf(text), ParametersOf(english)) << text;
        EXPECT_TRUE(d88os::IsUtf8(text)) << english;
        if (language != Language::Japanese) continue;
        const auto cp932 = d88os::FromUtf8(text, d88os::Cp932);
        ASSERT_TRUE(cp932.has_value()) << english;
        EXPECT_EQ(cp932->find('?'), std::string::npos) << text << ": a character CP932 lacks";
      }
    }
  }
}

// A count chooses the form: English says one and many apart; Japanese
// mostly alike, and where its words differ (1 つ), in its own form.
TEST(Catalogue, ACountChoosesThePluralForm) {
  const frame::Voice english{Language::English, nullptr, true};
  const frame::Voice japanese{Language::Japanese, nullptr, true};
  const auto records = [](const frame::Voice& voice, std::uint64_t count) {
    return frame::Compose(voice, frame::Message::RRecords, {frame::Counted("count", count)});
  };
  EXPECT_EQ(records(english, 1), "1 record");
  EXPECT_EQ(records(english, 0), "0 records");
  EXPECT_EQ(records(english, 18), "18 records");
  EXPECT_EQ(records(japanese, 1), records(japanese, 2).replace(0, 1, "1"));
  const auto more = [](const frame::Voice& voice, std::uint64_t count) {
    return frame::Compose(voice, frame::Message::RHiddenMore, {frame::Counted("count", count)});
  };
  EXPECT_EQ(more(japanese, 1), "ほかにディスクヘッダー 1 つ (セットのディスクではありません)");
  EXPECT_EQ(more(japanese, 3), "ほかにディスクヘッダー 3 個 (どれもセットのディスクではありません)");
  // The form hangs on the count it is given, whichever parameter shows it.
  EXPECT_EQ(frame::Compose(english, frame::Message::RCountSays,
                           {{"count", "18"}, {"swapped", ""}, frame::Counted("kept", 1), {"end", "the end"}}),
            "; its count says 18, but 1 lies before the end");
  EXPECT_EQ(frame::PluralForm(Language::English, 1), 0u);
  EXPECT_EQ(frame::PluralForm(Language::English, 2), 1u);
}

TEST(Catalogue, ComposeFillsEveryParameterInTheVoicesCharacterSet) {
  const frame::Voice english{Language::English, nullptr, true};
  EXPECT_EQ(frame::Compose(english, frame::Message::CannotWrite,
                           {{"program", "d88cut"}, frame::Path("file", "PROG"), {"reason", "Permission denied"}}),
            "d88cut: cannot write PROG: Permission denied");
  const frame::Voice shiftJis{Language::Japanese, d88os::Cp932, true};
  const std::string said =
      frame::Compose(shiftJis, frame::Message::CannotWrite,
                     {{"program", "d88cut"},
                      frame::Path("file", "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0"),  // ゲーム
                      frame::Reason("reason", std::make_error_code(std::errc::permission_denied), Language::Japanese)});
  EXPECT_EQ(said, *d88os::FromUtf8("d88cut: ゲーム を書き出せません: アクセスが拒否されました", d88os::Cp932));
  // A path that is not UTF-8 goes out as its bytes; one CP932 lacks a character of, with '?'.
  const frame::Voice posix{Language::English, d88os::Cp932, true};
  EXPECT_EQ(frame::PathText(posix, "caf\xE9"), "caf\xE9");
  EXPECT_EQ(frame::PathText(posix, "caf\xC3\xA9"), "caf?");
  EXPECT_EQ(frame::PathText(frame::Voice{Language::English, d88os::Cp932, false}, "caf\xC3\xA9"), "caf\xC3\xA9")
      << "a locale that is not UTF-8: the bytes";
}

TEST(Catalogue, ReasonsTheCatalogueNamesAreInBothLanguages) {
  const auto words = [](std::errc error, Language language) {
    return frame::Reason("reason", std::make_error_code(error), language).value;
  };
  EXPECT_EQ(words(std::errc::permission_denied, Language::English), "Permission denied");
  EXPECT_EQ(words(std::errc::read_only_file_system, Language::Japanese), "読み取り専用のファイルシステムです");
  // What a user meets in practice, in the user's words: a path through a
  // file (FILE/x.d88), a loop of links, something missing (a file or a
  // folder alike), a full drive.
  EXPECT_EQ(words(std::errc::not_a_directory, Language::English), "Not a directory");
  EXPECT_EQ(words(std::errc::not_a_directory, Language::Japanese), "パスの途中にフォルダーではないファイルがあります");
  EXPECT_EQ(words(std::errc::too_many_symbolic_link_levels, Language::Japanese),
            "シンボリックリンクが多すぎるか、循環しています");
  EXPECT_EQ(words(std::errc::no_such_file_or_directory, Language::Japanese), "ファイルが見つかりません");
  EXPECT_EQ(words(std::errc::no_space_on_device, Language::Japanese), "ドライブの空きが足りません");
  EXPECT_EQ(frame::Reason("reason", make_error_code(d88os::FileError::OpenElsewhere), Language::Japanese).value,
            "ファイルが別のプログラムで開かれています");
  // Any other: the system's own words, English where none are chosen.
  const std::error_code rare = std::make_error_code(std::errc::too_many_links);
  d88os::UseSystemWordsOf("");
  const frame::Argument other = frame::Reason("reason", rare, Language::Japanese);
  EXPECT_EQ(other.value, rare.message());
  EXPECT_EQ(other.kind, frame::Argument::Kind::SystemText);
}

#ifndef _WIN32  // there the words are FormatMessage's, for the system's own codes
// A rare reason in the user's language: the system's own Japanese words,
// from a locale object of the program's own, in UTF-8; the process's locale
// stays C. The catalogue's reasons stay the catalogue's.
TEST(Catalogue, AnyOtherReasonIsTheSystemsOwnWordsInTheUsersLanguage) {
  const std::error_code rare = std::make_error_code(std::errc::too_many_links);
  bool any = false;
  for (const char* locale : {"ja_JP.UTF-8", "ja_JP.eucJP"}) {
    // Where the locale or the C library's Japanese messages (libc-l10n) are
    // not installed, the system has no Japanese words to give.
    const locale_t installed = newlocale(LC_MESSAGES_MASK, locale, static_cast<locale_t>(nullptr));
    if (installed == static_cast<locale_t>(nullptr)) continue;
    freelocale(installed);
    if (!std::filesystem::exists("/usr/share/locale/ja/LC_MESSAGES/libc.mo")) continue;
    any = true;
    d88os::UseSystemWordsOf(locale);
    const std::string words = frame::Reason("reason", rare, Language::Japanese).value;
    EXPECT_TRUE(d88os::IsUtf8(words)) << locale << ": " << words;
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        << locale << ": Japanese words: " << words;
    EXPECT_EQ(frame::Reason("reason", std::make_error_code(std::errc::permission_denied), Language::Japanese).value,
              "アクセスが拒否されました");
  }
  EXPECT_STREQ(setlocale(LC_MESSAGES, nullptr), "C");
  d88os::UseSystemWordsOf("");
  if (!any) GTEST_SKIP() << "no Japanese locale with the C library's Japanese messages here";
  EXPECT_EQ(frame::Reason("reason", rare, Language::Japanese).value, rare.message());
}
#endif

#ifdef _WIN32
// There the words are FormatMessage's, in the UI language where Windows has
// it, else its own choice: UTF-8, whole, without the line break it ends in.
TEST(Catalogue, AnyOtherReasonIsWhatWindowsSays) {
  const std::error_code rare(15, std::system_category());  // ERROR_INVALID_DRIVE
  for (const char* locale : {"", "ja"}) {
    d88os::UseSystemWordsOf(locale);
    const frame::Argument other = frame::Reason("reason", rare, Language::Japanese);
    EXPECT_EQ(other.kind, frame::Argument::Kind::SystemText) << locale;
    EXPECT_TRUE(d88os::IsUtf8(other.value)) << locale << ": " << other.value;
    ASSERT_FALSE(other.value.empty()) << locale;
    EXPECT_EQ(std::string("\r\n ").find(other.value.back()), std::string::npos) << locale << ": " << other.value;
  }
  d88os::UseSystemWordsOf("");
}
#endif

TEST(Language, TheSystemsWordsComeFromTheUsersJapaneseLocale) {
  const auto posix = [](const char* all, const char* lang) { return d88os::LocaleFacts{"", "", all, "", "", lang}; };
  d88os::LocaleFacts windows{};
  windows.windows = true;
  EXPECT_EQ(frame::SystemWordsLocale(posix("", "ja_JP.eucJP"), Language::Japanese), "ja_JP.eucJP");
  EXPECT_EQ(frame::SystemWordsLocale(posix("ja_JP.UTF-8", "en_US.UTF-8"), Language::Japanese), "ja_JP.UTF-8");
  EXPECT_EQ(frame::SystemWordsLocale(posix("C", ""), Language::Japanese), "ja_JP.UTF-8") << "D88_LANG=ja under C";
  EXPECT_EQ(frame::SystemWordsLocale(posix("", "ja_JP.UTF-8"), Language::English), "");
  EXPECT_EQ(frame::SystemWordsLocale(windows, Language::Japanese), "ja");
  EXPECT_EQ(frame::SystemWordsLocale(windows, Language::English), "");
}

TEST(Language, ChosenFromTheOverrideTheWindowsUiLanguageOrTheLocale) {
  struct Case {
    const char* what;
    d88os::LocaleFacts facts;
    Language language;
  };
  const auto posix = [](const char* lcAll, const char* lcMessages, const char* lang, const char* language = "") {
    return d88os::LocaleFacts{"", language, lcAll, lcMessages, "", lang};
  };
  d88os::LocaleFacts override = posix("", "", "ja_JP.UTF-8");
  override.d88Lang = "en";
  d88os::LocaleFacts japaneseOverride = posix("C", "", "");
  japaneseOverride.d88Lang = "ja";
  d88os::LocaleFacts windowsJapanese{};
  windowsJapanese.windows = true;
  windowsJapanese.uiLanguageJapanese = true;
  windowsJapanese.lang = "en_US.UTF-8";  // not read there
  d88os::LocaleFacts windowsEnglish = windowsJapanese;
  windowsEnglish.uiLanguageJapanese = false;
  windowsEnglish.lang = "ja_JP.UTF-8";
  for (const Case& c : {
           Case{"LANG Japanese", posix("", "", "ja_JP.UTF-8"), Language::Japanese},
           Case{"LANG ja alone", posix("", "", "ja"), Language::Japanese},
           Case{"LC_ALL over LANG", posix("en_US.UTF-8", "", "ja_JP.UTF-8"), Language::English},
           Case{"LC_MESSAGES over LANG", posix("", "ja_JP.eucJP", "en_US.UTF-8"), Language::Japanese},
           Case{"LANGUAGE's first entry", posix("", "", "en_US.UTF-8", "ja:en"), Language::Japanese},
           Case{"LANGUAGE not under C", posix("C", "", "", "ja"), Language::English},
           // A common container default: C.UTF-8 is C, whatever LANGUAGE says.
           Case{"LANGUAGE not under C.UTF-8", posix("", "", "C.UTF-8", "ja"), Language::English},
           // gettext's order: an LC_ALL of C holds over LANGUAGE and LANG.
           Case{"LC_ALL=C over LANGUAGE and LANG", posix("C", "", "ja_JP.UTF-8", "ja"), Language::English},
           Case{"C", posix("C", "", ""), Language::English},
           Case{"POSIX", posix("", "", "POSIX"), Language::English},
           Case{"nothing set", posix("", "", ""), Language::English},
           Case{"another language", posix("", "", "de_DE.UTF-8"), Language::English},
           Case{"D88_LANG=en over the locale", override, Language::English},
           Case{"D88_LANG=ja over C", japaneseOverride, Language::Japanese},
           Case{"Windows, a Japanese UI", windowsJapanese, Language::Japanese},
           Case{"Windows, an English UI", windowsEnglish, Language::English},
       }) {
    EXPECT_EQ(frame::ChooseLanguage(c.facts), c.language) << c.what;
  }
}

TEST(Encoding, EachProgramsStreamsHaveOneCharacterSet) {
  struct Case {
    const char* what;
    d88os::LocaleFacts facts;
    const char* cut;   // d88cut's
    const char* info;  // d88info's
    bool infoPathsUtf8;
    const char* cutOnTerminal;  // what d88cut's words reach a terminal in, where not its own
  };
  const auto posix = [](const char* lang) { return d88os::LocaleFacts{"", "", "", "", "", lang}; };
  d88os::LocaleFacts windows{};
  windows.windows = true;
  for (const Case& c : {
           Case{"UTF-8", posix("ja_JP.UTF-8"), d88os::Cp932, d88os::Utf8, true, d88os::Utf8},
           Case{"utf8 spelled so", posix("en_US.utf8"), d88os::Cp932, d88os::Utf8, true, d88os::Utf8},
           Case{"EUC-JP", posix("ja_JP.eucJP"), d88os::Cp932, d88os::EucJp, false, d88os::EucJp},
           Case{"Shift-JIS", posix("ja_JP.SJIS"), d88os::Cp932, d88os::Cp932, false, nullptr},
           Case{"C", posix("C"), d88os::Cp932, nullptr, false, nullptr},
           Case{"Latin-1", posix("de_DE.ISO-8859-1"), d88os::Cp932, nullptr, false, nullptr},
           Case{"Windows", windows, d88os::Cp932, d88os::Cp932, true, nullptr},
       }) {
    const frame::Voice cut = frame::ShiftJisVoice(c.facts);
    const frame::Voice info = frame::TerminalVoice(c.facts);
    EXPECT_STREQ(cut.charset, c.cut) << c.what;
    EXPECT_EQ(info.charset == nullptr ? std::string("none") : std::string(info.charset),
              c.info == nullptr ? std::string("none") : std::string(c.info))
        << c.what;
    EXPECT_EQ(info.pathsAreUtf8, c.infoPathsUtf8) << c.what;
    const auto name = [](const char* charset) {
      return charset == nullptr ? std::string("none") : std::string(charset);
    };
    EXPECT_EQ(name(frame::TerminalConversion(cut, c.facts)), name(c.cutOnTerminal)) << c.what;
    EXPECT_EQ(frame::TerminalConversion(info, c.facts), nullptr) << c.what << ": d88info speaks the terminal's set";
  }
}

TEST(Encoding, TheSystemsConvertersTakeShiftJisAndUtf8BothWays) {
  const std::string game = "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0";  // ゲーム
  EXPECT_EQ(d88os::FromUtf8(game, d88os::Cp932), std::optional<std::string>("\x83Q\x81[\x83\x80"));
  EXPECT_EQ(d88os::ToUtf8("\x83Q\x81[\x83\x80", d88os::Cp932), std::optional<std::string>(game));
  EXPECT_EQ(d88os::FromUtf8("caf\xC3\xA9", d88os::Cp932), std::optional<std::string>("caf?")) << "no best fit";
  EXPECT_FALSE(d88os::FromUtf8("caf\xE9", d88os::Cp932).has_value()) << "not UTF-8";
  EXPECT_FALSE(d88os::ToUtf8("\x83", d88os::Cp932).has_value()) << "a lead byte alone";
  EXPECT_TRUE(d88os::IsUtf8(game));
  EXPECT_FALSE(d88os::IsUtf8("\xC0\xAF")) << "overlong";
  EXPECT_FALSE(d88os::IsUtf8("\xED\xA0\x80")) << "a surrogate";
}

}  // namespace
