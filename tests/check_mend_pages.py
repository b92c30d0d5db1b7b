"""Loads d88mend's pages in headless Chromium and checks what they draw.

    check_mend_pages.py FOLDER NAME...

For each NAME, FOLDER holds NAME.html (d88mend --html) and NAME.json
(d88mend --json of the same dumps). A page passes when, once it has drawn:
  - the browser logged no error and made no network request;
  - it has one cell per sector of the data, in order, each with the
    sector's ID (data-id), the dump its copy came from (data-dump, empty
    where no dump gave it soundly: bytes by majority, or still marked), its outcome (data-state) and the files d88cut cuts with it
    (data-file, outlined), in the row of its track, a row for each track;
  - pointing at a cell names the dump it came from and every other copy's;
  - its legend names every dump, in order.

Exit status 0 when every page passes; 2 when Chromium, its driver or
python3-selenium is missing; 1 otherwise, with what does not hold.
"""
import json
import os
import sys

import browser


def check(driver, folder, name):
    problems = []
    with open(os.path.join(folder, name + ".json"), encoding="utf-8") as f:
        data = json.load(f)
    url = "file://" + os.path.abspath(os.path.join(folder, name + ".html"))
    if browser.draw(driver, url) is None:
        return [f"{name}: the page never finished drawing"]
    problems += [f"{name}: {problem}" for problem in browser.console_and_network(driver, url)]

    expected = []
    for disk in data["disks"]:
        for sector in disk["sectors"] or []:
            given = sector["dump"] is not None and sector["outcome"] != "still_marked"
            expected.append([sector["id"], str(sector["dump"]) if given else "", sector["outcome"], sector])
    cells = driver.execute_script(
        "return Array.from(document.querySelectorAll('#disks [data-id]'),"
        " c => [c.dataset.id, c.dataset.dump, c.dataset.state, c.title,"
        " c.parentElement.querySelector('.label').textContent, c.dataset.file || ''])")
    if len(cells) != len(expected):
        problems.append(f"{name}: {len(cells)} cells for {len(expected)} sectors")
    names = [dump["name"] for dump in data["dumps"]]
    for k, (cell, want) in enumerate(zip(cells, expected)):
        if cell[:3] != want[:3]:
            problems.append(f"{name}: cell {k} is {cell[:3]}, the data's sector {want[:3]}")
            break
        sector = want[3]
        if cell[5] != " ".join(sector.get("files", [])):
            problems.append(f"{name}: cell {k} ({cell[0]}) is outlined as {cell[5]!r}, the data's files {sector.get('files')}")
            break
        if cell[4] != str(sector["track"]):
            problems.append(f"{name}: cell {k} ({cell[0]}) stands in the row of track {cell[4]}, not {sector['track']}")
            break
        said = [names[sector["dump"]]] if sector["dump"] is not None else []
        said += [names[other["dump"]] for other in sector["others"]]
        if any(dump not in cell[3] for dump in said):
            problems.append(f"{name}: cell {k} ({cell[0]}) says {cell[3]!r}, not every copy's dump {said}")
            break
    rows = driver.execute_script("return document.querySelectorAll('#disks .row').length")
    tracks = sum(len({sector["track"] for sector in disk["sectors"] or []}) for disk in data["disks"])
    if rows != tracks:
        problems.append(f"{name}: {rows} rows for {tracks} tracks")
    legend = driver.execute_script("return Array.from(document.querySelectorAll('#dumps li'), li => li.textContent)")
    if legend != names:
        problems.append(f"{name}: the legend names {legend}, the dumps are {names}")
    print(f"{name}: {len(cells)} cells")
    return problems


def main():
    folder, names = sys.argv[1], sys.argv[2:]
    browser.check_all(lambda driver, name: check(driver, folder, name), names)


main()
