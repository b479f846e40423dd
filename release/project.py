#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""The project's facts as the release's Python reads them, each from the one
place that holds it: its contact, debian/control's Maintainer; its licences,
the names of LICENSES/; and the purl of a Debian package, for the SBOMs
(sbom/sbom.py) and the provenance (provenance/provenance.py). The shell's
checks ask it too:

  project.py maintainer [TREE]   debian/control's Maintainer, NAME <EMAIL>
  project.py url [TREE]          the project's address, https:// and the contact's domain
"""

import glob
import hashlib
import os
import re
import sys
from urllib.parse import quote

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def maintainer(tree=ROOT):
    """(name, e-mail address) of TREE's debian/control's Maintainer, the project's contact."""
    with open(os.path.join(tree, "debian", "control"), encoding="utf-8") as file:
        for line in file:
            if not line.strip():
                break
            match = re.fullmatch(r"Maintainer: *(.+?) *<([^>]+)>", line.rstrip("\n"))
            if match:
                return match.groups()
    sys.exit(f"project.py: {tree}/debian/control names no Maintainer as NAME <EMAIL>")


def url(tree=ROOT):
    """The project's address: https:// and the domain of its contact's
    e-mail address, the RPMs' URL and the Windows program's signature's."""
    _, email = maintainer(tree)
    if "@" not in email:
        sys.exit(f"project.py: {tree}/debian/control's Maintainer has no address")
    return f"https://{email.split('@', 1)[1]}"


def control_description(package, tree=ROOT):
    """(summary, description) of a binary package's Description in
    debian/control: the summary capitalised, as RPM's Summary is, and the
    long description's lines, "" for each line that is a lone dot (a
    paragraph's end); the RPMs' and the manifests'."""
    with open(os.path.join(tree, "debian", "control"), encoding="utf-8") as file:
        paragraphs = file.read().split("\n\n")
    for paragraph in paragraphs:
        if re.search(rf"^Package: {re.escape(package)}$", paragraph, re.MULTILINE):
            match = re.search(r"^Description: (.*)\n((?: .*\n?)*)", paragraph, re.MULTILINE)
            if match:
                summary = match.group(1).strip()
                lines = [line[1:] for line in match.group(2).splitlines()]
                return summary[0].upper() + summary[1:], ["" if line == "." else line for line in lines]
    sys.exit(f"project.py: debian/control has no Description of the package {package}")


def licences(source=ROOT):
    """The licences of SOURCE's LICENSES/, by their SPDX identifiers, in name order."""
    found = sorted(os.path.basename(path)[:-len(".txt")]
                   for path in glob.glob(os.path.join(source, "LICENSES", "*.txt")))
    if not found:
        sys.exit(f"project.py: {source}/LICENSES holds no licence")
    return found


def licence_expression(source=ROOT):
    """The licences of SOURCE's LICENSES/, joined by AND: the image's label,
    the RPMs' License and the SBOMs' licence of the program."""
    return " AND ".join(licences(source))


def sha256(path):
    """The SHA-256 of a file, in hex, read a MiB at a time."""
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def deb_purl(package, version, arch, distro, upstream=None):
    """The purl of a Debian package of a Debian release (distro=debian-12);
    without a version (None) for one that is depended on, not shipped; with
    its source package as upstream where given."""
    at = "" if version is None else f"@{quote(version, safe=':')}"
    purl = f"pkg:deb/debian/{quote(package, safe='')}{at}?arch={quote(arch, safe='')}&distro={quote(distro, safe='')}"
    if upstream is not None:
        purl += f"&upstream={quote(upstream, safe='')}"
    return purl


if __name__ == "__main__":
    if len(sys.argv) in (2, 3) and sys.argv[1] == "maintainer":
        name, email = maintainer(*sys.argv[2:])
        print(f"{name} <{email}>")
    elif len(sys.argv) in (2, 3) and sys.argv[1] == "url":
        print(url(*sys.argv[2:]))
    else:
        sys.exit("usage: project.py maintainer [TREE] | url [TREE]")
