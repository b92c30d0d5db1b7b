/*
 * Builds the report as one HTML page that carries its own style, data and script. The C++ side
 * writes only the frame: the title, the verdict and the legend. The disks travel as JSON from
 * ReportJson, the words and cell letters as a second JSON object from Words, and the script draws
 * each disk from the two in the browser. CellLooks feeds both the legend and the script, so a
 * letter means the same in both. The elements and both JSON blocks have to stand before the
 * script, which looks them up as soon as it runs.
 */
#include "info/report_page.h"

#include "frame/json_writer.h"
#include "frame/messages.h"
#include "frame/page_text.h"
#include "info/report_json.h"

namespace d88info {

namespace {

using frame::Append;
using frame::Escaped;
using frame::InScript;
using frame::JsonWriter;

using frame::Message;

// Cells take their colours from data-state, whose values are the keys of CellStateKey, so the
// legend and the drawn cells look alike without further code. The outline of a cut's sector hangs
// on data-file being present, whatever it holds. Disks out of view are skipped by
// content-visibility to keep a long page quick, and printing turns that off.
constexpr char Style[] = R"css(<style>
:root{--bg:#fff;--fg:#1b1b1b;--dim:#666;--line:#ccc;--sound:#d9efd9;--marked:#e0483e;--deleted:#6ea8e8;--odd:#f2c94c;--missing:#fff;--cut:#7a3db8}
@media (prefers-color-scheme:dark){:root{--bg:#16181b;--fg:#e6e6e6;--dim:#9a9a9a;--line:#3a3d42;--sound:#2a4a2e;--marked:#c0392b;--deleted:#2e5f99;--odd:#8a6d12;--missing:#16181b;--cut:#c9a2f2}}
body{background:var(--bg);color:var(--fg);font:14px/1.45 system-ui,"Yu Gothic UI","Meiryo",sans-serif;margin:1.5em}
h1{font-size:1.3em;margin:0 0 .6em}h2{font-size:1.1em;margin:1.6em 0 .3em}
pre{font:13px/1.4 ui-monospace,"MS Gothic",monospace;white-space:pre-wrap;margin:.3em 0}
#verdict{border:2px solid var(--fg);padding:.4em .8em;display:inline-block;max-width:100%}#verdict h2{margin-top:.2em}
.hint{color:var(--dim)}
.legend{display:flex;flex-wrap:wrap;gap:.4em 1.2em;padding:0;list-style:none}
.legend li{display:flex;align-items:center;gap:.4em}
.grid{border-collapse:collapse;font:11px/1 ui-monospace,monospace}
.grid th{font-weight:normal;color:var(--dim);text-align:right;padding:0 .5em 0 0;white-space:nowrap}
.grid td{padding:1px 0;white-space:nowrap}
.cell,.grid i{display:inline-block;font-style:normal;width:1.35em;height:1.35em;line-height:1.35em;text-align:center;margin:0 1px 0 0;border:1px solid var(--line);cursor:default;color:#000;box-sizing:border-box}
[data-state=sound]{background:var(--sound);color:var(--fg)}
[data-state=data_crc],[data-state=id_crc],[data-state=no_address_mark],[data-state=no_data_mark],[data-state=other]{background:repeating-linear-gradient(45deg,rgba(0,0,0,.3) 0 2px,transparent 2px 5px),var(--marked);color:#fff;font-weight:bold}
[data-state=deleted]{background:var(--deleted);color:#fff}
[data-state=odd]{background:var(--odd)}
[data-state=missing]{background:var(--missing);border:1px dashed var(--marked);color:var(--marked)}
[data-file]{outline:2px solid var(--cut);outline-offset:-2px}
.grid td.files{color:var(--cut);padding:0 0 0 .6em}
.row-note{color:var(--dim)}
#info{position:fixed;right:1em;bottom:1em;background:var(--bg);border:1px solid var(--fg);padding:.5em .8em;white-space:pre;font:12px/1.4 ui-monospace,monospace;display:none}
.disk{content-visibility:auto;contain-intrinsic-size:auto 3000px}
@media print{body{margin:0;font-size:10pt}#info,.hint{display:none}.disk{content-visibility:visible;break-inside:avoid-page}.cell,.grid i{print-color-adjust:exact;-webkit-print-color-adjust:exact}}
</style>
)css";

// Draws every disk from the data: the page's only script.
constexpr char Script[] = R"js(<script>
"use strict";
(function () {
  const data = JSON.parse(document.getElementById("report-data").textContent);
  const words = JSON.parse(document.getElementById("page-words").textContent);
  const letters = words.letters;  // by state, as the legend shows them
  const esc = (text) => String(text).replace(/[&<>"]/g, (c) => ({"&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;"})[c]);
  const fill = (template, values) => template.replace(/\{(\w+)\}/g, (all, key) => key in values ? values[key] : all);
  const statuses = new Map();  // of each record drawn, by its offset
  const hex = (n) => "0x" + n.toString(16).toUpperCase().padStart(2, "0");
  // A cell is small markup: what pointing at it shows is made only then.
  function cell(id, state, offset, file) {
    return "<i data-id=" + id + " data-state=" + state + (offset >= 0 ? " data-offset=" + offset : "") +
        (file ? ' data-file="' + esc(file) + '"' : "") + ">" + letters[state] + "</i>";
  }
  function describe(target) {
    const data = target.dataset;
    if (data.state === "missing") return words.id + " " + data.id + "\n" + words.missing;
    const record = Number(data.offset);
    let text = words.id + " " + data.id + "\n" + words.status + " " + hex(statuses.get(record)) + "\n" +
        words.offset + " " + record;
    if (data.file) {
      const [file, bytes] = data.file.split(" ");
      const [first, last] = bytes.split("-");
      text += "\n" + fill(words.bytes_of, {first: first, last: last, file: file});
    }
    return text;
  }
  function drawDisk(disk) {
    const section = document.createElement("section");
    section.className = "disk";
    section.id = "disk-" + disk.disk;
    let html = "<h2>" + esc(fill(words.disk, {disk: disk.disk})) +
        (disk.name !== undefined ? ' "' + esc(disk.name) + '"' : "") + "</h2>";
    if (disk.listing !== "full") {
      section.innerHTML = html;
      return section;
    }
    html += "<pre>" + esc(disk.summary.join("\n")) + "</pre>";
    // Which file each delivered record gives bytes to, by the record's
    // offset; the sectors runs wanted that their tracks do not hold, by track,
    // each where the data places it.
    const files = new Map();
    const missing = new Map();
    for (const cut of disk.cuts) {
      cut.records.forEach(([record, first, last], k) => {
        files.set(record, {file: cut.file, first: first, last: last, named: k === 0});
      });
      if (cut.at && cut.at.missing) {
        const bytes = cut.at.file_bytes;
        const list = missing.get(cut.at.track) || [];
        list.push({id: cut.at.id, after: cut.at.after, name: cut.file,
                   file: bytes ? cut.file + " " + bytes[0] + "-" + bytes[1] : "", named: bytes !== null && bytes[0] === 0});
        missing.set(cut.at.track, list);
      }
    }
    if (disk.tracks === null) {
      html += '<p class="row-note">' + esc(words.left_out) + "</p>";
      section.innerHTML = html;
      return section;
    }
    const rows = [];
    for (const track of disk.tracks) {
      let cells = "";
      const names = [];  // of the files whose first sector is on this row, beside it
      const lacking = missing.get(track.track) || [];
      const missingAfter = (offset) => lacking.filter((m) => m.after === offset).map((m) => {
        if (m.named) names.push(m.name);
        return cell(m.id, "missing", -1, m.file);
      }).join("");
      if (track.state === "read") {
        cells += missingAfter(null);
        for (let k = 0; k < track.ids.length; ++k) {
          const id = track.ids[k];
          const status = track.status[k];
          const state = track.states ? track.states[k] : "sound";  // as the data decides it
          const offset = track.offset[k];
          const given = files.get(offset);
          statuses.set(offset, status);
          const file = given ? given.file + " " + given.first + "-" + given.last : "";
          if (given && given.named) names.push(given.file);
          cells += cell(id, state, offset, file) + missingAfter(offset);
        }
      } else {
        // No cells to stand among: after the line's words.
        cells = '<span class="row-note">' + esc(track.text) + "</span>" +
            lacking.map((m) => cell(m.id, "missing", -1, m.file)).join("");
      }
      rows.push("<tr><th>" + esc(words.track) + " " + track.track + " (" + track.cylinder + "/" + track.head + ")</th><td>" +
                cells + '</td><td class="files">' + esc(names.join(" ")) + "</td></tr>");
    }
    html += '<table class="grid">' + rows.join("") + "</table>";
    section.innerHTML = html;
    return section;
  }
  const main = document.getElementById("disks");
  for (const disk of data.disks) main.appendChild(drawDisk(disk));
  // Pointing at a cell gives its words as its title; a tap shows them in a box.
  const info = document.getElementById("info");
  main.addEventListener("mouseover", (event) => {
    const target = event.target.closest("i[data-id]");
    if (target && !target.title) target.title = describe(target);
  });
  main.addEventListener("click", (event) => {
    const target = event.target.closest("i[data-id]");
    if (!target) return;
    info.textContent = describe(target);
    info.style.display = "block";
  });
  document.documentElement.dataset.drawn = "true";
})();
</script>
)js";

// The states a cell shows, in the legend's order, each with its letter and
// its words; the page's script takes the letters from here.
struct CellLook {
  // Its key, from CellStateKey, joins this row to the style sheet and to the states in the data.
  CellState state;
  // Goes into the markup unescaped, here and in the script, so it cannot be a character HTML
  // treats as special, such as < or &.
  char letter;
  // Used in the legend only; the script's own words are chosen in Words.
  Message words;
};
// Each CellState needs a row: the script writes letters[state] into the cell, and a state without
// one would show as "undefined".
constexpr CellLook CellLooks[] = {
    {CellState::Sound, '.', Message::PageSound},
    {CellState::DataCrc, 'C', Message::DamagesDataCrc},
    {CellState::IdCrc, 'I', Message::DamagesIdCrc},
    {CellState::NoAddressMark, 'A', Message::DamagesNoAddressMark},
    {CellState::NoDataMark, 'M', Message::DamagesNoDataMark},
    {CellState::OtherError, 'E', Message::PageOtherStatus},
    {CellState::Deleted, 'd', Message::RDeletedData},
    {CellState::Odd, '!', Message::PageOdd},
    {CellState::Missing, '_', Message::PageMissing},
};

// Makes the object the script reads as `words`. Its keys are the property names used there
// (words.disk, words.bytes_of), so a key renamed on one side only leaves the script with
// undefined, and its fill would throw on that.
std::string Words(const frame::Voice& voice) {
  JsonWriter json;
  json.BeginObject();
  const auto word = [&](const char* key, Message message) {
    json.Key(key);
    json.String(frame::Compose(voice, message));
  };
  // Composed without a number, because the script fills in {disk} for each disk it draws.
  word("disk", Message::PageDisk);
  word("id", Message::PageId);
  word("status", Message::PageStatus);
  word("offset", Message::PageOffset);
  word("track", Message::PageTrack);
  word("missing", Message::PageMissing);
  // The script fills this one in as well, when a cell is pointed at: a data-file of "PROG 256-511"
  // is split into file PROG, first 256 and last 511.
  word("bytes_of", Message::RBytesOf);
  json.Key("left_out");
  // Names the default limit of ReportJson, which is the one ReportPage uses. If that call is ever
  // given another limit, this number has to follow it. The script shows the sentence for a disk
  // whose "tracks" is null.
  json.String(frame::Compose(voice, Message::PageTracksLeftOut, {{"max", Number(MaxDataBytes)}}));
  json.Key("letters");
  // A nested object from state to letter, {"sound":".","data_crc":"C",...}, which the script
  // indexes with the state it finds in the data.
  json.BeginObject();
  for (const CellLook& cell : CellLooks) {
    json.Key(CellStateKey(cell.state));
    json.String(std::string(1, cell.letter));
  }
  json.EndObject();
  json.EndObject();
  return json.Text();
}

// Writes the legend as finished markup, with the class and data-state that the style sheet
// colours, so it can be read even before the script has run.
std::string Legend(const frame::Voice& voice) {
  std::string html;
  Append(html, "<h2>", Escaped(frame::Compose(voice, Message::PageLegend)), "</h2>\n<ul class=\"legend\">\n");
  for (const CellLook& cell : CellLooks) {
    Append(html, "<li><span class=\"cell\" data-state=\"", CellStateKey(cell.state), "\">", std::string(1, cell.letter),
           "</span>", Escaped(frame::Compose(voice, cell.words)), "</li>\n");
  }
  // Being part of a cut is no CellState but an outline over one, so it has no row in CellLooks and
  // is added by hand. An empty data-file is enough to bring out the outline.
  Append(html, "<li><span class=\"cell\" data-state=\"sound\" data-file=\"\">.</span>",
         Escaped(frame::Compose(voice, Message::PageCut)), "</li>\n</ul>\n");
  return html;
}

}  // namespace

// The disks come out of the model through ReportJson, so the model should have been made with
// ReportOptions::data set; otherwise the detail the script draws was not kept.
std::string ReportPage(const ReportModel& model, const std::string& image, frame::Language language) {
  // The page has a voice of its own in UTF-8, to match its charset line, whatever voice the model
  // was made in.
  const frame::Voice voice{language, "UTF-8", true};
  // Kept unescaped, since it holds the image's name as given; each of its two uses below escapes
  // it.
  const std::string title = frame::Compose(voice, Message::PageTitle, {{"image", image}});
  std::string html = "<!DOCTYPE html>\n<html lang=\"";
  html += language == frame::Language::Japanese ? "ja" : "en";
  // The policy refuses everything but inline style and script, which is all the page has. An
  // image, a font or a script from elsewhere would not load until the policy names it.
  html +=
      "\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
      "script-src 'unsafe-inline'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  Append(html, Escaped(title), "</title>\n", Style, "</head>\n<body>\n<header>\n<h1>", Escaped(title), "</h1>\n");
  Append(html, "<section id=\"verdict\"><h2>", Escaped(frame::Compose(voice, Message::PageVerdict)), "</h2>\n<pre>");
  // A model with no verdict lines still gets a sentence, so the box is not left blank.
  if (model.verdict.empty()) {
    Append(html, Escaped(frame::Compose(voice, Message::PageNothingCut)));
  } else {
    for (std::size_t k = 0; k < model.verdict.size(); ++k) {
      // The model's lines are in the character set of its own voice, so they are converted before
      // they are escaped. The line break goes before each line but the first: three lines get two
      // breaks, and the pre element keeps them.
      Append(html, k == 0 ? "" : "\n", Escaped(InUtf8(model, model.verdict[k])));
    }
  }
  Append(html, "</pre></section>\n<p class=\"hint\">", Escaped(frame::Compose(voice, Message::PageHint)), "</p>\n");
  // Both elements start empty: the script appends one section per disk to the first, and fills and
  // shows the second when a cell is clicked.
  Append(html, Legend(voice), "</header>\n<main id=\"disks\"></main>\n<div id=\"info\"></div>\n");
  // A script element of this type is not run; the script takes its text and parses it. HTML
  // entities are not decoded inside such an element, so Escaped would spoil the JSON, and InScript
  // is used instead.
  Append(html, "<script type=\"application/json\" id=\"report-data\">", InScript(ReportJson(model, image)),
         "</script>\n");
  Append(html, "<script type=\"application/json\" id=\"page-words\">", InScript(Words(voice)), "</script>\n");
  // The script comes last because it runs at once. For each disk it first maps record offsets to
  // the files they feed, then draws a row per track. A wanted sector its track lacks is drawn
  // right after the record whose offset is its `after`, or before the first record when `after` is
  // null. On a track that was not read there are no cells to place it among, so it follows the
  // track's words. At the end the script sets data-drawn on the root element, which therefore
  // tells that drawing ran through.
  Append(html, Script, "</body>\n</html>\n");
  return html;
}

}  // namespace d88info
