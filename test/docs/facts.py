# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""The facts the documents restate, each found by the documents' structure
(documents.py) wherever it stands, compared with what the code says.
    facts.py SOURCE FACTS
FACTS holds what the code says, one `key value` a line, as facts-test.sh
writes it. Prints `ok FACT` or `FAIL FACT: ...` for each, naming the
document, the place in it and what differs; exits with the number failed.

The documents are README.md and docs/*.md (the users'), HACKING.md,
release/README.md and NEWS.md; a fact is found wherever it stands among
them, in any section, so long as it is written so (text is a block's, its
line breaks blanks, so wrapping never matters):
- a table whose header's first cell is `file` lists every file of the
  release, by pattern, one a row, in code in its first cell;
- a table whose header's first cell is `command` has a row a command of the
  Quick start, the command in code in its first cell, the packages it adds
  in code in the others, and in each column headed with a Debian codename
  in parentheses, "(trixie)", its disk there as "about N GiB";
- fenced lines: `node OPTIONS .../program-of-the-year.mjs` runs the module;
  `docker rmi` naming `program-of-the-year:<version>-<arch>` names each
  architecture's image; `winget install X`, `scoop install X` (in code too);
- code spans of the users' documents: `NAME.dll` (together, the DLLs the
  Windows program may import), `-option` (hardening options only),
  `--experimental...` (the WASI flag), `NOTICES...` (the page's notices),
  `NAME.asc` but a key's (the signatures), `docker.io/...` (Podman's name),
  `...-win32/NAME.exe` or with `\` (the program's path in the ZIP);
- text: "Debian N", "Debian N (codename)", "Debian N's Node.js (V)" or
  "Debian N's (V)" (script/debian-releases.txt); "CMake N.N" (the minimum);
  "CycloneDX N.N"; "winget's N.N schemas"; in the users' documents,
  "tested in A, B and C" (the page's browser engines);
- NEWS.md: the newest entry with a list item that starts "Shipped as" has
  the architectures shipped in parentheses there; the oldest tells no change;
- a paragraph that names `patience` in code gives the tests' patience, "N s";
- HACKING.md: its table headed `path` names each maker's folder
  `release/KIND/` in code; its fenced `ctest --preset native` lines name
  each prefix of the native tests as `^prefix\.`;
- none says to `apt install` or `apt-get install` a package.
"""

import re
import sys

import documents as docs

source, facts_file = sys.argv[1], sys.argv[2]
code = {}
with open(facts_file, encoding="utf-8") as file:
    for fact_line in file:
        key, _, value = fact_line.rstrip("\n").partition(" ")
        code.setdefault(key, []).append(value)
user = docs.blocks_of(source, docs.USER_DOCUMENTS)
every = docs.blocks_of(source)
news = docs.blocks_of(source, ["NEWS.md"])
hacking = docs.blocks_of(source, ["HACKING.md"])
failures = 0


def report(fact, faults):
    global failures
    if faults:
        failures += 1
        print(f"FAIL {fact}:\n  " + "\n  ".join(faults))
    else:
        print(f"ok {fact}")


def compare(fact, found, expected, where="the documents"):
    """found: (value, place) pairs. Each value found is one expected, and
    every one expected is found."""
    expected = set(expected)
    faults = [f"{place}: {value!r}, which the code does not have" for value, place in found if value not in expected]
    values = {value for value, _ in found}
    faults += [f"{where}: no {value!r}, which the code has" for value in sorted(expected - values)]
    report(fact, faults)


def codes(blocks):
    """(code, place) of every fenced line and code span."""
    return docs.fenced(blocks) + [(text, b.place()) for b in blocks if b.kind != "fence" for text in b.codes]


def spans(blocks, pattern):
    """(code, place) of every fenced line or code span that matches, whole."""
    return [(text, place) for text, place in codes(blocks) if re.fullmatch(pattern, text)]


def in_code(blocks, pattern, group=0):
    """(group, place) of each match of the pattern in fenced lines and code spans."""
    return [(m.group(group), place) for text, place in codes(blocks) for m in re.finditer(pattern, text)]


def words(blocks, pattern, group=1):
    """(group, place) of each match of the pattern in the blocks' text."""
    return [(m.group(group), b.place()) for b in blocks for m in re.finditer(pattern, b.text)]


# The DLLs the Windows program may import, each named in code.
compare("the users' documents: the Windows DLLs", spans(user, r"[A-Za-z0-9]+\.dll"), code.get("dll", []))

# The compiler's options the users' documents name in code, all from the
# build's hardening lists.
report("the users' documents: hardening options of cmake/hardening.cmake", [
    f"{place}: {option}, which no list of cmake/hardening.cmake has"
    for option, place in spans(user, r"-[a-zA-Z][-a-zA-Z0-9_=,]*") if option not in code.get("hardening", [])])

# A fenced line that runs the module's launcher with node gives it the options
# node_wasi_options gives; a flag named in code is the one it gives where
# WASI is behind one.
launches = [(" ".join(line.split()[1:-1]), place) for line, place in docs.fenced(user)
            if re.fullmatch(r"node( \S+)* \S+/program-of-the-year\.mjs", line)]
for key, fact in (("node", "the users' documents: the node command's options"),
                  ("node-here", "the users' documents: the node command's options, for this machine's Node.js")):
    if key in code:
        report(fact, [f"{place}: {options}, not {code[key][0]}" for options, place in launches if options != code[key][0]] +
               ([] if launches else ["the documents: no fenced line runs the launcher with node"]))
flags = spans(user, r"--experimental[^ ]*")
report("the users' documents: the flag of a Node.js that keeps WASI behind it",
       [f"{place}: {flag}, not {code['wasi-flag'][0]}" for flag, place in flags if flag != code["wasi-flag"][0]])

# A fenced line that removes Docker's images of each architecture names
# every architecture of the release, program-of-the-year:<version>-<arch>.
removals = [(sorted(re.findall(r"program-of-the-year:<version>-([a-z0-9]+)", line)), place)
            for line, place in docs.fenced(user) if line.startswith("docker rmi ")]
removals = [(arches, place) for arches, place in removals if arches]
report("the users' documents: the images that docker rmi removes",
       [f"{place}: {' '.join(arches)}, not {' '.join(sorted(code['architecture']))}"
        for arches, place in removals if arches != sorted(code["architecture"])] +
       ([] if removals else ["the documents: no fenced `docker rmi` line names an image of each architecture"]))

# NEWS.md: the newest entry with a list item that starts "Shipped as" names
# the architectures shipped, by their Debian names in parentheses.
shipped = [(entry, item) for entry, blocks in docs.sections(news) for item in blocks
           if item.kind == "item" and item.text.startswith("Shipped as")]
if shipped:
    entry, item = shipped[0]
    named = sorted(re.findall(r"\(([a-z0-9]+)\)", item.text))
    report("NEWS.md: the architectures shipped", [] if named == sorted(code["shipped"]) else [
        f"{item.place()}: {' '.join(named)}, not {' '.join(sorted(code['shipped']))}"])
else:
    report("NEWS.md: the architectures shipped", ["NEWS.md: no entry has a list item that starts \"Shipped as\""])

# Every table headed `file` lists the release's files by their patterns,
# one a row, in code in its first column.
tables = {}
for row in every:
    if row.kind == "row" and row.header[0] == "file" and not row.is_header:
        tables.setdefault((row.document, row.table), []).extend((name, row.place()) for name in row.cell_codes[0])
report("the users' documents: the release's files", [] if tables else ["the documents: no table headed `file`"])
for (document, line), rows in tables.items():
    compare(f"the users' documents: the release's files, in the table of {document}:{line}", rows, code["artifact"],
            f"{document}:{line}")

# The package winget installs, and the app Scoop installs, wherever a
# command in code installs or removes it.
for tool, key, fact in (("winget", "winget", "README.md and NEWS.md: the package winget installs"),
                        ("scoop", "scoop", "README.md and NEWS.md: the app Scoop installs")):
    compare(fact, in_code(every, tool + r" (?:un)?install ([^ `]+)", 1), code[key])

# The page's notices, named in code: NOTICES alone is a program's.
compare("the users' documents: the web page's notices", spans(user, r"NOTICES.+"), code["web-notices"])

# No document tells its reader to install a Debian package: script/bootstrap does.
told = docs.blocks_of(source, docs.USER_DOCUMENTS + ["HACKING.md", "NEWS.md"])
report("the documents tell no one to apt-get install", [
    f"{place}: {text}" for text, place in codes(told) + [(b.text, b.place()) for b in told if b.kind != "fence"]
    if re.search(r"apt(-get)? install($| +[a-z])", text)])

# The tests' patience, in a paragraph that names `patience` in code: each
# "N s" there.
paragraphs = [b for b in every if "patience" in b.codes]
report("HACKING.md: the tests' patience",
       [f"{place}: {n} s, not {code['patience'][0]} s" for n, place in words(paragraphs, r"\b(\d+) s\b")
        if n != code["patience"][0]] + ([] if paragraphs else ["the documents: no paragraph names `patience`"]))

# The browser engines the page is tested in: "tested in A, B and C", each
# name's first word the engine's.
engines = sorted(code["engine"])
name = r"[A-Z][\w-]*(?: [A-Z]+)?"
for tested, place in words(user, rf"[Tt]ested in ((?:{name}, )*{name} and {name})"):
    named = sorted(name.split()[0].lower() for name in re.split(r", | and ", tested))
    named = sorted(next((e for e in engines if n.startswith(e)), n) for n in named)
    report(f"the users' documents: the browser engines, at {place}", [] if named == engines else [
        f"{place}: {tested}, not {' '.join(engines)}"])

# The pages of docs/ README.md links to are those that go with every copy,
# as README does, so that its links hold there.
readme = docs.blocks_of(source, ["README.md"])
compare("cmake/documents.cmake: the pages README.md links to, in every copy",
        [(link.partition("#")[0], b.place()) for b in readme for link in b.links if link.startswith("docs/")],
        code.get("docs-page", []), "README.md")

# NEWS.md's oldest entry, the first release, tells what it has, no change.
oldest = docs.sections(news)[-1][1]
report("NEWS.md: the first release tells no change",
       [f"{b.place()}: {m.group(0)}" for b in oldest
        for m in re.finditer(r"no longer|is fixed|was fixed|anymore", b.text, re.I)])

# The Quick start's table, headed `command`: a row a command in code, the
# packages it installs in code, and in each column headed with a Debian
# release's codename in parentheses, "about N GiB".
quick = [r for r in every if r.kind == "row" and r.header[0] == "command" and not r.is_header]
for command, key in (("script/run", "run-package"), ("script/test native", "native-package")):
    rows = [r for r in quick if r.cell_codes[0] == [command]]
    found = [(package, r.place()) for r in rows for cell in r.cell_codes[1:] for package in cell]
    compare(f"the users' documents: {command}'s packages", found, code.get(key, []),
            rows[0].place() if rows else "the documents: no row of a table headed `command` for it")
disk = []
for r in quick:
    for heading, cell in zip(r.header, r.cells):
        release = re.search(r"\(([a-z]+)\)$", heading)
        if release:
            figure = re.fullmatch(r"about ([0-9.]+) GiB", cell)
            disk.append((f"{release.group(1)} {figure.group(1) if figure else repr(cell)} {r.cell_codes[0][0]}",
                         r.place()))
compare("the users' documents: the Quick start's disk figures", disk, code["disk"], "the Quick start's table")

# The Debian releases, by number: each "Debian N" is one of them, beside
# its codename in parentheses the codename's, and "Debian N's Node.js (V)"
# or "Debian N's (V)" the version of Node.js the suite runs there.
releases = {number: (codename, node) for codename, number, node in (r.split() for r in code["debian"])}
report("the documents: the Debian releases' numbers", [
    f"{place}: Debian {number}, which is none of {', '.join(sorted(releases))} (script/debian-releases.txt)"
    for number, place in words(every, r"\bDebian (\d+)\b") if number not in releases] + [
    f"{place}: Debian {m[0]} ({m[1]}), not ({releases[m[0]][0]})" for m, place in
    [((m.group(1), m.group(2)), b.place()) for b in every for m in re.finditer(r"\bDebian (\d+) \(([a-z]+)\)", b.text)]
    if m[0] in releases and m[1] != releases[m[0]][0]])
report("the documents: the Node.js of each Debian release", [
    f"{b.place()}: Debian {m.group(1)}'s Node.js {m.group(2)}, not {releases[m.group(1)][1]} (script/debian-releases.txt)"
    for b in every for m in re.finditer(r"\bDebian (\d+)'s (?:Node\.js )?\(([0-9.]+)\)", b.text)
    if m.group(1) in releases and m.group(2) != releases[m.group(1)][1]])

# CMake's minimum, cmake_minimum_required's: each "CMake N.N".
report("the documents: CMake's minimum version", [
    f"{place}: CMake {v}, not {code['cmake'][0]} (CMakeLists.txt)"
    for v, place in words(every, r"\bCMake (\d+\.\d+)\b") if v != code["cmake"][0]])

# The signatures of a signed release, named in code (a name ending .asc
# that is no key's), are those of the files it signs (signed_files).
compare("the users' documents: the signatures' names", spans(user, r"(?!\S*key)\S+\.asc"), code["signature"])

# Podman's name for the image, docker.io/library/<name>.
compare("the users' documents: Podman's name of the image", spans(user, r"docker\.io/\S+"), code["podman"])

# The program's path in the ZIP, with either slash.
compare("the users' documents: the program's path in the ZIP",
        [(path.replace("\\", "/"), place) for path, place in in_code(user, r"(?:\.[/\\])?([^ `.][^ `]*-win32[/\\][^ `]+\.exe)", 1)],
        code["zip-program"])

# The schemas' versions: "CycloneDX N.N" and "winget's N.N schemas".
report("the documents: CycloneDX's version", [
    f"{place}: CycloneDX {v}, not {code['cyclonedx'][0]} (release/sbom/sbom.py)"
    for v, place in words(every, r"\bCycloneDX (\d+\.\d+)") if v != code["cyclonedx"][0]])
report("the documents: winget's schemas' version", [
    f"{place}: {v}, not {code['winget-schema'][0]} (release/manifests/manifests.py)"
    for v, place in words(every, r"\bwinget's (\d+\.\d+) schemas") if v != code["winget-schema"][0]])

# HACKING.md's Layout, the table headed `path`, names each maker's folder
# of release/artifacts.txt in code.
layout = [r for r in hacking if r.kind == "row" and r.header[0] == "path"]
named = {code_span for r in layout for code_span in r.codes}
report("HACKING.md: the folders of release/", [
    f"{layout[0].place() if layout else 'HACKING.md'}, the table headed `path`: no `{folder}`,"
    " a maker's folder in release/artifacts.txt" for folder in code["release-folder"] if folder not in named])

# HACKING.md's fenced ctest lines of the native tree name, as ^prefix\.,
# each prefix of its tests.
if "test-prefix" in code:
    named = [(m.group(1), place) for line, place in docs.fenced(hacking)
             if line.startswith("ctest --preset native") for m in re.finditer(r"\^([a-z]+)\\\.", line)]
    compare("HACKING.md: the native tests' prefixes", named, code["test-prefix"], "HACKING.md's ctest line")

sys.exit(min(failures, 100))
