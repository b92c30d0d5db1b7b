/*
 * Builds the page as one string, in two halves. MendPage writes the parts that need no script (the
 * title, the answer, the legend) and then two JSON blocks: the data document and the words in the
 * page's language. The script that follows reads both blocks by their ids and fills the empty
 * lists of dumps and disks. The outcome names in the data tie the halves together, since they
 * serve as CSS classes, as keys of the words and as entries of the legend.
 */
#include "mend/mend_page.h"

#include <string_view>

#include "frame/explorer_run.h"
#include "frame/json_writer.h"
#include "frame/messages.h"
#include "frame/page_text.h"

namespace d88mend {

namespace {

using frame::Append;
using frame::Escaped;
using frame::InScript;
using frame::Message;

// The class names after .cell are the outcomes as the data spells them, plus "cut", which the
// script adds to a sector that has files. A changed outcome name has to change here, in Words and
// in the legend too. "cut" is an inset shadow, not a border, so that it shows together with the
// border of an outcome. The backgrounds of byte_majority and still_marked hold because the script
// sets no inline colour for a sector with no dump or one still marked.
constexpr char Style[] = R"css(<style>
:root{--bg:#fff;--fg:#1b1b1b;--dim:#666;--line:#ccc;--marked:#e0483e;--cut:#7a3db8}
@media (prefers-color-scheme:dark){:root{--bg:#16181b;--fg:#e6e6e6;--dim:#9a9a9a;--line:#3a3d42;--marked:#c0392b;--cut:#c9a2f2}}
body{background:var(--bg);color:var(--fg);font:14px/1.45 system-ui,"Yu Gothic UI","Meiryo",sans-serif;margin:1.5em}
h1{font-size:1.3em;margin:0 0 .6em}h2{font-size:1.1em;margin:1.6em 0 .3em}
pre{font:13px/1.4 ui-monospace,"MS Gothic",monospace;white-space:pre-wrap;margin:.3em 0}
ul{list-style:none;padding:0;margin:.3em 0}li{margin:.15em 0}
.swatch,.cell{display:inline-block;width:14px;height:14px;margin:1px;vertical-align:middle;box-sizing:border-box;
 border:1px solid var(--line);font:10px/12px ui-monospace,monospace;text-align:center;color:#fff}
.swatch{margin-right:.5em}
.row{white-space:nowrap}.label{display:inline-block;width:3.5em;color:var(--dim);font-size:12px}
.cell.mended{border:2px solid var(--fg)}
.cell.majority,.cell.status_differs{border:2px dotted var(--fg)}
.cell.conflict{border:2px dashed var(--marked)}
.cell.byte_majority{background:repeating-linear-gradient(45deg,#888,#888 3px,#bbb 3px,#bbb 6px)}
.cell.still_marked{background:var(--marked)}
.cell.still_marked::after{content:"x";font-weight:bold}
.cell.cut{box-shadow:inset 0 0 0 2px var(--cut)}
.hint{color:var(--dim)}
</style>)css";

// Draws the data: the legend of the dumps, then each disk's rows. Every
// state and place is the data's.
constexpr char Script[] = R"js(<script>
(() => {
  const data = JSON.parse(document.getElementById("data").textContent);
  const words = JSON.parse(document.getElementById("words").textContent);
  const colours = ["#4e79a7", "#f28e2b", "#59a14f", "#b07aa1", "#76b7b2", "#edc948", "#9c755f", "#ff9da7"];
  const colourOf = (dump) => colours[dump % colours.length];
  const nameOf = (dump) => data.dumps[dump] ? data.dumps[dump].name : String(dump);
  const hex = (status) => "0x" + status.toString(16).toUpperCase().padStart(2, "0");
  const legend = document.getElementById("dumps");
  data.dumps.forEach((dump, place) => {
    const item = document.createElement("li");
    const swatch = document.createElement("span");
    swatch.className = "swatch";
    swatch.style.background = colourOf(place);
    item.append(swatch, dump.name);
    legend.append(item);
  });
  const root = document.getElementById("disks");
  for (const disk of data.disks) {
    const section = document.createElement("section");
    const heading = document.createElement("h2");
    heading.textContent = words.disk.replace("{disk}", disk.disk) + (disk.kind ? " (" + disk.kind + ")" : "");
    section.append(heading);
    root.append(section);
    if (!disk.sectors) {
      const note = document.createElement("p");
      note.textContent = words.left_out;
      section.append(note);
      continue;
    }
    let row = null;
    let track = -1;
    for (const sector of disk.sectors) {
      if (sector.track !== track) {
        track = sector.track;
        row = document.createElement("div");
        row.className = "row";
        const label = document.createElement("span");
        label.className = "label";
        label.textContent = track;
        row.append(label);
        section.append(row);
      }
      const cell = document.createElement("span");
      cell.className = "cell " + sector.outcome;
      cell.dataset.id = sector.id;
      // A sector no dump gave soundly is no dump's: bytes by majority, or
      // still marked (the first read's copy as it stood), drawn marked.
      const given = sector.dump !== null && sector.outcome !== "still_marked";
      cell.dataset.dump = given ? String(sector.dump) : "";
      cell.dataset.state = sector.outcome;
      if (given) cell.style.background = colourOf(sector.dump);
      if (sector.files) {
        cell.classList.add("cut");
        cell.dataset.file = sector.files.join(" ");
      }
      const copies = [(sector.dump === null ? words.states.byte_majority : nameOf(sector.dump)) + " " + hex(sector.status)]
        .concat(sector.others.map((other) => nameOf(other.dump) + " " + hex(other.status)));
      cell.title = words.track + " " + sector.track + ", " + sector.id + ": " +
        (words.states[sector.outcome] || "") + "\n" + words.status + ": " + copies.join(", ") +
        (sector.files ? "\n" + sector.files.join(", ") : "");
      row.append(cell);
    }
  }
  document.documentElement.dataset.drawn = "true";
})();
</script>)js";

// The words the script writes, in the page's language.
std::string Words(const frame::Voice& voice, std::size_t limit) {
  frame::JsonWriter json;
  json.BeginObject();
  // Writes into whichever object is open, so the same lambda serves the top level and, between
  // Key("states") and the first EndObject, the nested one.
  const auto word = [&](std::string_view key, Message message, std::initializer_list<frame::Argument> arguments = {}) {
    json.Field(key, frame::Compose(voice, message, arguments));
  };
  // The placeholder is given itself as its value, so it is still in the composed text when the
  // script replaces it with each disk's number. A real number here would put the same one in every
  // heading.
  word("disk", Message::PageDisk, {{"disk", "{disk}"}});
  word("track", Message::PageTrack);
  word("status", Message::PageStatus);
  // Shown by the script in place of the rows of a disk that the data lists without sectors.
  word("left_out", Message::MendPageLeftOut, {{"max", std::to_string(limit)}});
  // The keys must equal the outcomes in the data, because the script looks up
  // words.states[sector.outcome]; one that is not found leaves that part of the tooltip empty. The
  // word for byte_majority also stands in for a dump's name where the sector's dump is null.
  json.Key("states");
  json.BeginObject();
  word("mended", Message::MendPageMended);
  word("status_differs", Message::MendPageStatusDiffers);
  word("majority", Message::MendPageMajority);
  word("conflict", Message::MendPageConflict);
  word("byte_majority", Message::MendPageByteMajority);
  word("still_marked", Message::MendPageStillMarked);
  json.EndObject();
  json.EndObject();
  return json.Text();
}

}  // namespace

// The page shows the data as it stands at the call. Run calls this after Mend has returned,
// whether or not it succeeded; PageOfTheMend calls it while the outputs are being written, before
// Written() is told to the data.
std::string MendPage(const MendData& data, frame::Language language) {
  // The page has its own character set, matching the meta charset below, whatever the terminal's
  // is.
  const frame::Voice voice{language, "UTF-8", true};
  const std::string title =
      frame::Compose(voice, Message::MendPageTitle, {{"image", frame::FileNameOf(data.Output())}});
  std::string html;
  // data-drawn starts as "false" and becomes "true" in the script's last statement, so it stays
  // "false" when the script does not run or stops halfway.
  Append(html, "<!DOCTYPE html>\n<html lang=\"", language == frame::Language::Japanese ? "ja" : "en",
         "\" data-drawn=\"false\">\n<head>\n<meta charset=\"utf-8\">\n<title>", Escaped(title), "</title>\n", Style,
         "\n</head>\n<body>\n<h1>", Escaped(title), "</h1>\n<section id=\"answer\"><pre>");
  // Without an answer there is nothing to dereference, and the page says just that nothing was
  // written. The text stands in a pre element, where "\n" shows as a line break.
  if (data.Answer()) {
    Append(html,
           Escaped(frame::Compose(voice, Message::MendWritten,
                                  {frame::Path("image", data.Output()), frame::Counted("count", data.DiskCount())})),
           "\n");
    Append(html, Escaped(MendAnswerLines(*data.Answer(), voice)),
           Escaped(frame::Compose(voice, Message::SummaryMendNext)));
  } else {
    Append(html, Escaped(frame::Compose(voice, Message::MendPageNothingWritten)));
  }
  Append(html, "</pre></section>\n<h2>", Escaped(frame::Compose(voice, Message::MendPageDumps)),
         "</h2>\n<ul id=\"dumps\"></ul>\n<h2>", Escaped(frame::Compose(voice, Message::PageLegend)),
         "</h2>\n<ul class=\"legend\">\n");
  // Each name is the class its swatch is drawn with, so the legend looks like the cells it
  // explains: "conflict" gives class "swatch cell conflict", with the dashed border. Spelling out
  // std::pair in the first entry fixes the list's element type, which lets the others be bare
  // braces.
  for (const auto& [state, message] : {std::pair{"mended", Message::MendPageMended},
                                       {"majority", Message::MendPageMajority},
                                       {"conflict", Message::MendPageConflict},
                                       {"byte_majority", Message::MendPageByteMajority},
                                       {"still_marked", Message::MendPageStillMarked},
                                       {"cut", Message::MendPageCut}}) {
    Append(html, "<li><span class=\"swatch cell ", state, "\"></span>", Escaped(frame::Compose(voice, message)),
           "</li>\n");
  }
  // The order matters: the script runs as soon as it is parsed and looks up "dumps", "disks",
  // "data" and "words" by id, so they must come before it. The JSON goes through InScript and not
  // Escaped, because a browser does not decode entities inside a script element and JSON.parse
  // would meet them as they are.
  Append(html, "</ul>\n<p class=\"hint\">", Escaped(frame::Compose(voice, Message::MendPageHint)),
         "</p>\n<div id=\"disks\"></div>\n<script type=\"application/json\" id=\"data\">", InScript(data.Document()),
         "</script>\n<script type=\"application/json\" id=\"words\">", InScript(Words(voice, data.Limit())),
         "</script>\n", Script, "\n</body>\n</html>\n");
  return html;
}

}  // namespace d88mend
