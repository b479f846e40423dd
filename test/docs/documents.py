# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""The project's Markdown documents read by their structure, for the
documents' checks: each document a list of blocks (headings, paragraphs,
list items, table rows, fenced blocks), each with its line and the heading
of its section, its text with line breaks made blanks, its code spans and
its links. Works with Debian's python3-markdown-it, 2.1 (Debian 12) and 3.0
(Debian 13), by the API the two share.

Run as a program, it checks every link between the documents:
    documents.py links SOURCE
each relative link's file is there and, where it names an anchor, the
Markdown file it names has a heading of that anchor (as GitHub makes one);
or it wraps every paragraph and list item of a document again, in place, at
another width, as a writer might, for the test that rewording fails no check:
    documents.py rewrap FILE WIDTH
"""

import glob
import os
import re
import sys

from markdown_it import MarkdownIt

# The documents, by their role: what users read, and all of them.
USER_DOCUMENTS = ["README.md", "docs/*.md"]
ALL_DOCUMENTS = USER_DOCUMENTS + ["HACKING.md", "release/README.md", "NEWS.md"]


class Block:
    """One block of a document: kind is heading, paragraph, item (a list
    item's paragraph), row (a table's row; header is its table's header
    row, and is_header says it is that row), fence (its lines in `lines`)
    or html."""

    def __init__(self, document, kind, line, section, text="", codes=(), links=()):
        self.document, self.kind, self.line, self.section = document, kind, line, section
        self.text, self.codes, self.links = text, list(codes), list(links)
        self.cells, self.cell_codes, self.header, self.lines, self.info = [], [], [], [], ""
        self.table, self.is_header = None, False  # a row's table: the line of its header

    def place(self, line=None):
        """Where the block stands, or a line of a fenced block's (from 0)."""
        where = f"{self.document}:{self.line + 1 + line if line is not None else self.line}"
        return f"{where} ({self.section})" if self.section else where


def _inline(token):
    """The text, code spans and links of an inline token."""
    text, codes, links = [], [], []
    for child in token.children or []:
        if child.type in ("text", "code_inline"):
            text.append(child.content)
            if child.type == "code_inline":
                codes.append(child.content)
        elif child.type in ("softbreak", "hardbreak"):
            text.append(" ")
        elif child.type == "link_open":
            links.append(child.attrGet("href"))
        elif child.type == "image":
            links.append(child.attrGet("src"))
    return "".join(text), codes, links


def parse(source, document):
    """The blocks of one document, a path under SOURCE, in order."""
    with open(os.path.join(source, document), encoding="utf-8") as file:
        tokens = MarkdownIt("commonmark").enable("table").parse(file.read())
    blocks, section, items, row, table = [], "", 0, None, None
    for number, token in enumerate(tokens):
        line = token.map[0] + 1 if token.map else None
        if token.type == "list_item_open":
            items += 1
        elif token.type == "list_item_close":
            items -= 1
        elif token.type == "heading_open":
            text, codes, links = _inline(tokens[number + 1])
            section = token.markup + " " + text
            blocks.append(Block(document, "heading", line, section, text, codes, links))
        elif token.type == "paragraph_open":
            text, codes, links = _inline(tokens[number + 1])
            blocks.append(Block(document, "item" if items else "paragraph", line, section, text, codes, links))
        elif token.type in ("fence", "code_block"):
            block = Block(document, "fence", line, section, token.content)
            block.lines, block.info = token.content.splitlines(), token.info.strip()
            blocks.append(block)
        elif token.type == "html_block":
            blocks.append(Block(document, "html", line, section, token.content))
        elif token.type == "table_open":
            table = line
        elif token.type == "tr_open":
            row = Block(document, "row", line, section)
            row.table = table
        elif token.type == "inline" and row is not None:
            text, codes, links = _inline(token)
            row.cells.append(text.strip())
            row.cell_codes.append(codes)
            row.codes += codes
            row.links += links
        elif token.type == "tr_close":
            row.text = " | ".join(row.cells)
            header = [b for b in blocks if b.kind == "row" and b.table == table]
            row.header, row.is_header = (header[0].cells, False) if header else (row.cells, True)
            blocks.append(row)
            row = None
    return blocks


def documents(source, patterns=ALL_DOCUMENTS):
    """The documents of the patterns that are there, as paths under SOURCE."""
    found = []
    for pattern in patterns:
        found += sorted(os.path.relpath(path, source) for path in glob.glob(os.path.join(source, pattern)))
    return found


def blocks_of(source, patterns=ALL_DOCUMENTS):
    return [block for document in documents(source, patterns) for block in parse(source, document)]


def sections(blocks, level="##"):
    """The blocks grouped by their section of a level: (heading block, blocks)."""
    groups = []
    for block in blocks:
        if block.kind == "heading" and block.section.split(" ", 1)[0] == level:
            groups.append((block, []))
        elif groups and block.document == groups[-1][0].document:
            groups[-1][1].append(block)
    return groups


def fenced(blocks):
    """(line, place) of each line of the fenced blocks."""
    return [(line, b.place(n)) for b in blocks if b.kind == "fence" for n, line in enumerate(b.lines)]


def anchor(heading, taken):
    """A heading's anchor as GitHub makes it, the n-th of a name with -n."""
    slug = re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-")
    count = taken.get(slug, 0)
    taken[slug] = count + 1
    return f"{slug}-{count}" if count else slug


def anchors(source, document):
    taken = {}
    return {anchor(block.text, taken) for block in parse(source, document) if block.kind == "heading"}


def rewrap(path, width):
    """Every paragraph of a Markdown file wrapped again at a width, a word
    that Markdown would read as a new block never starting a line."""
    with open(path, encoding="utf-8") as file:
        text = file.read()
    lines = text.splitlines()
    tokens = MarkdownIt("commonmark").enable("table").parse(text)
    for token in reversed([t for t in tokens if t.type == "paragraph_open" and t.map]):
        start, end = token.map
        first = lines[start]
        lead = re.match(r"^\s*(?:[-*+] |\d+[.)] )?", first).group(0)
        indent = " " * len(lead) if lead.strip() else lead
        words = " ".join(line.strip() for line in lines[start:end]).split(" ")
        words = [w for w in words if w]
        if lead.strip() and words[0] == lead.strip():
            words = words[1:]
        wrapped, line = [], lead
        for word in words:
            starts_block = re.match(r"^([-*+>#|=`~]|\d+[.)]|<)", word)
            if line.strip() and len(line) + 1 + len(word) > width and not starts_block:
                wrapped.append(line)
                line = indent + word
            else:
                line = line + (" " if line.strip() else "") + word
        wrapped.append(line)
        lines[start:end] = wrapped
    with open(path, "w", encoding="utf-8") as file:
        file.write("\n".join(lines) + "\n")


def links_fault(source, block, link):
    """Why a relative link of a block does not resolve, or None."""
    if re.match(r"^[a-z][a-z0-9+.-]*:", link) or link.startswith("//"):
        return None
    path, _, fragment = link.partition("#")
    target = os.path.normpath(os.path.join(os.path.dirname(block.document), path)) if path else block.document
    if not os.path.exists(os.path.join(source, target)):
        return f"{target} is not there"
    if fragment and target.endswith(".md") and fragment not in anchors(source, target):
        return f"{target} has no heading of the anchor #{fragment}"
    return None


def check_links(source):
    faults, count = [], 0
    markdown = set(documents(source))
    for folder, folders, files in os.walk(source):
        folders[:] = [f for f in folders if f not in ("build", "node_modules", ".git", "dist")]
        markdown |= {os.path.relpath(os.path.join(folder, f), source) for f in files if f.endswith(".md")}
    markdown = sorted(markdown)
    for block in blocks_of(source, markdown):
        for link in block.links:
            count += 1
            fault = links_fault(source, block, link)
            if fault:
                faults.append(f"{block.place()}: the link {link}: {fault}")
    for fault in faults:
        print(f"FAIL {fault}")
    if faults:
        print(f"FAIL: {len(faults)} of the {count} links between the documents do not resolve", file=sys.stderr)
        return 1
    print(f"the {count} links of {len(markdown)} documents resolve, anchors too")
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "links":
        sys.exit(check_links(sys.argv[2]))
    if len(sys.argv) == 4 and sys.argv[1] == "rewrap":
        sys.exit(rewrap(sys.argv[2], int(sys.argv[3])))
    sys.exit("usage: documents.py links SOURCE | documents.py rewrap FILE WIDTH")
