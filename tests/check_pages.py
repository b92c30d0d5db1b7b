"""Loads d88info's pages in headless Chromium and checks what they draw.

    check_pages.py ARTEFACTS FOLDER NAME...

For each NAME, FOLDER holds NAME.html (the page), NAME.json (d88info --json
of the same image) and NAME.txt (its text report). A page passes when, once
it has drawn:
  - the browser logged no error and made no network request;
  - it has one cell per record of the data, in order, each with the record's
    ID (data-id) and the state the data gives it (data-state), and a
    "missing" cell where a cut's run found no record of the sector it wanted,
    in its place among them, outlined as the file's it would give bytes to;
  - each file's name stands beside the row of its first sector, whole, and
    no name covers a cell;
  - each sector the text report's verdict names as badly read in a file is
    drawn marked and inside that file's outline (data-file);
  - a track that is not walked shows the words of its line;
  - its verdict is the text report's verdict block, line for line;
  - its language is the text's (lang).
Pointing at a cell that gives a file bytes must say its ID, offset and
bytes. A screenshot of the top of each page goes to ARTEFACTS/NAME.png, and
in dark colours to NAME.dark.png; the time each took to open and draw is
printed.

Exit status 0 when every page passes; 2 when Chromium, its driver or
python3-selenium is missing; 1 otherwise, with what does not hold.
"""
import json
import os
import re
import sys

import browser

MARKED = {"id_crc", "data_crc", "no_address_mark", "no_data_mark", "other"}


def missing_of(disk):
    """By track, [after, id, data-file] of each sector a cut's run wanted that its track does not hold."""
    missing = {}
    for cut in disk["cuts"]:
        at = cut["at"]
        if at and at["missing"]:
            given = f"{cut['file']} {at['file_bytes'][0]}-{at['file_bytes'][1]}" if at["file_bytes"] else ""
            missing.setdefault(at["track"], []).append([at["after"], at["id"], given])
    return missing


def expected_cells(data):
    """[id, state, data-file or None] of every cell the page should draw, in order; a record's data-file is
    checked apart, against the cuts' records."""
    cells = []
    for disk in data["disks"]:
        if disk["listing"] != "full" or disk["tracks"] is None:
            continue
        missing = missing_of(disk)
        for track in disk["tracks"]:
            lacking = missing.get(track["track"], [])

            def after(offset):
                return [[record_id, "missing", given] for place, record_id, given in lacking if place == offset]
            if track["state"] == "read":
                cells.extend(after(None))
                states = track.get("states", ["sound"] * len(track["ids"]))
                for record_id, state, offset in zip(track["ids"], states, track["offset"]):
                    cells.append([record_id, state, None])
                    cells.extend(after(offset))
            else:
                cells.extend([record_id, "missing", given] for _, record_id, given in lacking)
    return cells


def first_rows(data):
    """The names beside each row, in the page's order of rows: the files whose first sector is on it."""
    rows = []
    for disk in data["disks"]:
        if disk["listing"] != "full" or disk["tracks"] is None:
            continue
        first = {}  # record offset, or (track, missing id): the file it starts
        for cut in disk["cuts"]:
            if cut["records"]:
                first[cut["records"][0][0]] = cut["file"]
            elif cut["at"] and cut["at"]["missing"] and cut["at"]["file_bytes"]:
                first[(cut["at"]["track"], cut["at"]["id"])] = cut["file"]
        missing = missing_of(disk)
        for track in disk["tracks"]:
            names = []
            lacking = missing.get(track["track"], [])
            if track["state"] == "read":
                for place in [None] + track["offset"]:
                    if place is not None and place in first:
                        names.append(first[place])
                    for spot, record_id, _ in lacking:
                        if spot == place and (track["track"], record_id) in first:
                            names.append(first[(track["track"], record_id)])
            rows.append(" ".join(names))
    return rows


def files_of_records(data):
    """The data-file each record's cell should carry: the file it gives bytes to, and which."""
    files = {}
    for disk in data["disks"]:
        for cut in disk.get("cuts", []):
            for record, first, last in cut["records"]:
                files[record] = f"{cut['file']} {first}-{last}"
    return files


def damaged_in_text(text):
    """(file, ID) of each sector the text's verdict names as badly read."""
    named = []
    for line in text.splitlines():
        if not line.startswith("  files       with badly read sectors: "):
            continue
        for file, ids in re.findall(r"(PROG|MUS\d{3}) \(([^)]*)\)", line):
            for record_id in re.findall(r"\d+/\d+/\d+/\d+", ids):
                named.append((file, record_id))
    return named


def verdict_in_text(text):
    return [line for line in text.splitlines() if line.startswith("  files       ") or line.startswith("  ファイル")]


def check(driver, folder, artefacts, name):
    problems = []
    with open(os.path.join(folder, name + ".json"), encoding="utf-8") as f:
        data = json.load(f)
    # The text as the terminal has it; a disk name in it may be Shift-JIS.
    with open(os.path.join(folder, name + ".txt"), encoding="utf-8", errors="replace") as f:
        text = f.read()
    url = "file://" + os.path.abspath(os.path.join(folder, name + ".html"))
    drawn = browser.draw(driver, url)
    if drawn is None:
        problems.append("the page never finished drawing")
        drawn = 0.0
    print(f"{name}: opened and drawn in {drawn:.2f} s, {os.path.getsize(url[7:])} bytes")
    problems += browser.console_and_network(driver, url)

    cells = driver.execute_script(
        "return Array.from(document.querySelectorAll('#disks [data-id]'),"
        " c => [c.dataset.id, c.dataset.state, c.dataset.file || '', c.dataset.offset || ''])")
    wanted = expected_cells(data)
    drawn_cells = [cell[:2] + [cell[2] if want[2] is not None else None] for cell, want in zip(cells, wanted)]
    if len(cells) != len(wanted) or drawn_cells != wanted:
        first = next((k for k in range(min(len(cells), len(wanted))) if drawn_cells[k] != wanted[k]), None)
        problems.append(f"{len(cells)} cells drawn, {len(wanted)} records in the data; first difference at {first}: "
                        f"{cells[first] if first is not None else ''} against {wanted[first] if first is not None else ''}")
    # Each file's name beside the row of its first sector, and no name over a cell.
    names = driver.execute_script("return Array.from(document.querySelectorAll('#disks .grid tr'),"
                                  " r => r.querySelector('td.files').textContent)")
    if names != first_rows(data):
        wanted_names = first_rows(data)
        row = next((k for k in range(min(len(names), len(wanted_names))) if names[k] != wanted_names[k]), None)
        problems.append(f"names beside the rows differ at row {row}: {names[row] if row is not None else names[:3]!r} "
                        f"against {wanted_names[row] if row is not None else wanted_names[:3]!r}")
    overlaps = driver.execute_script("""
        const boxes = (selector) => Array.from(document.querySelectorAll(selector), e => e.getBoundingClientRect());
        const cells = boxes('#disks .grid i');
        const labels = Array.from(document.querySelectorAll('#disks .grid td.files'))
            .filter(l => l.textContent !== "").map(l => l.getBoundingClientRect());
        const meet = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        return labels.filter(l => cells.some(c => meet(l, c))).length;""")
    if overlaps:
        problems.append(f"{overlaps} names cover a cell")
    # A track that is not walked shows the words of its line instead of cells.
    notes = driver.execute_script("return Array.from(document.querySelectorAll('#disks .grid .row-note'),"
                                  " n => n.textContent)")
    wanted_notes = [track["text"] for disk in data["disks"] if disk["listing"] == "full" and disk["tracks"]
                    for track in disk["tracks"] if track["state"] != "read"]
    if notes != wanted_notes:
        problems.append(f"the tracks not walked say {notes[:3]}, the data {wanted_notes[:3]}")
    files = files_of_records(data)
    outlined = [cell for cell in cells if cell[3] and cell[2] != files.get(int(cell[3]), "")]
    if outlined:
        problems.append(f"{len(outlined)} cells outlined as another file than the data says, the first {outlined[0]}")
    for file, record_id in damaged_in_text(text):
        if not any(c[0] == record_id and c[1] in MARKED and c[2].split(" ")[0] == file for c in cells):
            problems.append(f"{record_id} of {file}, badly read, is not drawn marked inside {file}'s outline")

    # Pointing at a cell that gives a file bytes says its ID, offset and bytes.
    said = driver.execute_script(
        "const c = document.querySelector('#disks [data-file]'); if (!c) return null;"
        " c.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));"
        " return [c.dataset.id, c.dataset.offset, c.dataset.file, c.title];")
    if said:
        record_id, offset, given, title = said
        first, last = given.split(" ")[1].split("-")
        for part in (record_id, offset, first, last, given.split(" ")[0]):
            if part not in title:
                problems.append(f"pointing at {record_id} says {title!r}, without {part}")

    shown = driver.execute_script("return document.querySelector('#verdict pre').textContent")
    verdict = verdict_in_text(text)
    if verdict and shown.split("\n") != verdict:
        problems.append(f"the page's verdict {shown!r} is not the text's {verdict!r}")
    lang = driver.execute_script("return document.documentElement.lang")
    japanese = any("\u3040" <= c <= "\u30ff" for c in text)
    if lang != ("ja" if japanese else "en"):
        problems.append(f"lang is {lang!r}")

    driver.set_window_size(1200, 900)
    driver.execute_script("window.scrollTo(0, 0)")
    driver.save_screenshot(os.path.join(artefacts, name + ".png"))
    # The same top as a system that prefers dark colours shows it.
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                           {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
    driver.save_screenshot(os.path.join(artefacts, name + ".dark.png"))
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
    return [f"{name}: {problem}" for problem in problems]


def main():
    artefacts, folder, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(artefacts, exist_ok=True)
    browser.check_all(lambda driver, name: check(driver, folder, artefacts, name), names,
                      "--allow-file-access-from-files")

main()
