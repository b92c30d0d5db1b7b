// Writes every Japanese text the programs show, as a user sees it, for the
// linter (tests/japanese/lint.sh) to read, into OUTPUT-FOLDER:
//
//   catalogue.txt  every form of every message of the catalogue, its
//                  placeholders filled with values of the kind each takes
//                  (a file's name, a number, a reason in the catalogue's
//                  own words, a phrase the programs compose there), a
//                  message a paragraph;
//   reports.txt    d88info's report in Japanese of every row of the dump
//                  variations, the tests' table of real-dump shapes.
//
// Notation is left out (Words): it is no Japanese to lint.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "d88/d88_image.h"
#include "frame/catalogue.h"
#include "frame/language.h"
#include "info/disk_report.h"
#include "tests/dump_variations.h"
#include "tests/support/d88_writer.h"

namespace {

// A value of the kind each placeholder takes. A placeholder that takes a
// composed text gets one the programs compose there.
const std::map<std::string, std::string>& Values() {
  static const std::map<std::string, std::string> values = {
      {"program", "d88cut"},
      {"file", "MUS001"},
      {"image", "game.d88"},
      {"path", "game.d88"},
      {"folder", "files"},
      {"dump", "a.d88"},
      {"reason", "アクセスが拒否されました"},
      {"count", "3"},
      {"offset", "392368"},
      {"size", "3840"},
      {"got", "1024"},
      {"wanted", "3840"},
      {"bytes", "256"},
      {"disk", "1"},
      {"disks", "6"},
      {"track", "7"},
      {"tracks", "80"},
      {"sector", "3/1/5/1"},
      {"sectors", "18"},
      {"id", "3/1/5/1"},
      {"first", "MUS100"},
      {"last", "MUS113"},
      {"name", "\"DISK 1\""},
      {"names", "MUS100～MUS113"},
      {"files", "PROG、MUS000～MUS002"},
      {"list", "a.d88 (ディスク 0) から 1439 セクター、b.d88 (ディスク 0) から 1 セクター"},
      {"items", "PROG、MUS000～MUS002"},
      {"kind", "Program Disk"},
      {"status", "0xB0"},
      {"hex", "0x00"},
      {"byte", "0x36"},
      {"code", "0x36"},
      {"mark", "0xF8"},
      {"marks", "0xF8"},
      {"damage", "データ CRC エラー"},
      {"max", "64"},
      {"entry", "3857049061"},
      {"entries", "164"},
      {"end", "392368"},
      {"from", "392368"},
      {"to", "392624"},
      {"before", "392368"},
      {"where", "392368"},
      {"place", "2"},
      {"n", "1"},
      {"c", "3"},
      {"h", "1"},
      {"media", "2D"},
      {"density", "FM"},
      {"option", "--frobnicate"},
      {"owner", "0"},
      {"read", "a.d88 (ディスク 0)"},
      {"sources", "a.d88 (ディスク 0)"},
      {"other", "b.d88 (ディスク 0)"},
      {"others", "b.d88 (ディスク 0)"},
      {"earlier", "a.d88"},
      {"marked", "2"},
      {"mended", "2"},
      {"kept", "1"},
      {"agree", "2"},
      {"stored", "2"},
      {"missing", "1"},
      {"swapped", "18"},
      {"reference", "0"},
      {"set", "6"},
      {"state", "書き込み禁止"},
      {"what", "ZIP アーカイブ"},
      {"why", "ファイルがそこで終わっています"},
      {"text", "トラック 0～79"},
      {"words", " (書き込み禁止)"},
      {"verdict", "Program Disk"},
      {"cost", "。これは Disk C なので、d88cut は MUS300～MUS307 を切り出しません"},
      {"fix", "34960"},
      {"extent", "すべてファイル内にあります"},
  };
  return values;
}

// Where a placeholder of one name takes a composed phrase in one message
// and a number in another: the phrase the programs compose there.
const std::map<std::string, std::string>* ValuesOf(frame::Message message) {
  static const std::map<std::string, std::string> pastATrack = {{"end", "位置 34144 のトラック 7 の始まり"},
                                                                {"what", "位置 397952 のトラック 76 の始まり"}};
  switch (message) {
    case frame::Message::RRanOnPast:
    case frame::Message::RCountSays:
    case frame::Message::RRunsOnPastFor:
    case frame::Message::RRunsOnPastThrough:
    case frame::Message::RRunsOnPastWithin:
      return &pastATrack;
    default:
      return nullptr;
  }
}

std::string Filled(frame::Message message, const char* form) {
  std::string text = form;
  const std::map<std::string, std::string>* own = ValuesOf(message);
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open)) {
    const std::size_t close = text.find('}', open);
    if (close == std::string::npos) break;
    const std::string name = text.substr(open + 1, close - open - 1);
    const auto mine = own != nullptr ? own->find(name) : Values().end();
    const auto value = own != nullptr && mine != own->end() ? mine : Values().find(name);
    const std::string with = value == Values().end() ? "3" : value->second;
    text.replace(open, close - open + 1, with);
    open += with.size();
  }
  return text;
}

// The lines of `text` that are words, not notation: a usage's synopsis, a
// disk's name (the user's data), the map's rows of marks and its key of
// symbols are left out.
std::string Words(const std::string& text) {
  std::string kept;
  bool inKey = false;
  for (std::size_t from = 0; from < text.size();) {
    std::size_t to = text.find('\n', from);
    if (to == std::string::npos) to = text.size();
    const std::string line = text.substr(from, to - from);
    from = to + 1;
    const std::size_t first = line.find_first_not_of(' ');
    const std::string body = first == std::string::npos ? "" : line.substr(first);
    const bool key = line.starts_with("  マップ");
    const bool notation = line.starts_with("使い方: ") || line.starts_with("        d88") ||
                          line.starts_with("  名前") || body.starts_with("H0 ") || body.starts_with("H1 ") ||
                          (!body.empty() && body.find_first_not_of("0123456789 ") == std::string::npos) || key ||
                          (inKey && first == 14);
    inKey = key || (inKey && first == 14);
    if (!notation) kept += line + "\n";
  }
  return kept;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s OUTPUT-FOLDER\n", argc > 0 ? argv[0] : "japanese_texts");
    return 1;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  std::string catalogue;
  for (const frame::Wording& wording : frame::JapaneseCatalogue()) {
    for (const char* form : wording.forms) {
      if (form != nullptr) catalogue += Words(Filled(wording.id, form)) + "\n";
    }
  }
  const frame::Voice japanese{frame::Language::Japanese, "UTF-8", true};
  std::string reports;
  for (const d88test::Variation& row : d88test::Variations()) {
    d88::D88Image image;
    if (!image.Open(row.image)) continue;
    reports += Words(d88info::ReportText(image, row.image.size(), japanese)) + "\n";
  }
  for (const auto& [name, text] : {std::pair{"catalogue.txt", &catalogue}, {"reports.txt", &reports}}) {
    d88test::WriteFile(out / name, d88test::Bytes(text->begin(), text->end()));
  }
  return 0;
}
