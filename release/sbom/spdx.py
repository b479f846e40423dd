#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""Writes the SPDX 2.3 document of a source archive, in tag-value, with
Python's standard library and REUSE:

  spdx.py ARCHIVE VERSION OUTPUT

ARCHIVE is a gzipped tarball whose files sit in one top folder (the
release's source archive), VERSION the program's version. The document
describes one Package, the archive, which contains each of its files, every
one (LICENSE, LICENSES/ and .reuse/dep5 too), with its SHA1 and SHA256 and
the licences and copyright notices REUSE finds in it (`reuse spdx`, run in
the unpacked archive; the files REUSE leaves out, the licence texts and its
dep5, get NOASSERTION). The Package's supplier, and the organisation among
the creators, is debian/control's Maintainer; its verification code is
computed as SPDX 2.3 clause 7.9 says; its checksums are the archive's.
Nothing depends on the clock or the machine but the version of reuse: the
namespace is made from the top folder's name and the archive's SHA-256,
Created is SOURCE_DATE_EPOCH's, and the order is the archive's files',
sorted. release/sbom/spdx_check.py checks such a document against its archive.
"""

import hashlib
import io
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import project  # noqa: E402

# The files the REUSE specification leaves out of its report: the licence
# texts and REUSE's own dep5.
LEFT_OUT = re.compile(r"LICENSE|LICENSES/.*|\.reuse/dep5")


def fail(message):
    sys.exit(f"spdx.py: {message}")


def read_archive(path, data):
    """The archive's top folder and its files: {path in the folder: bytes}, from its bytes."""
    files, tops = {}, set()
    with tarfile.open(fileobj=io.BytesIO(data), mode="r:gz") as archive:
        for member in archive.getmembers():
            top, _, rest = member.name.partition("/")
            tops.add(top)
            if member.isfile():
                files[rest] = archive.extractfile(member).read()
            elif not member.isdir():
                fail(f"{path}: {member.name} is neither a file nor a folder")
    if len(tops) != 1:
        fail(f"{path} has not one top folder but {sorted(tops)}")
    return tops.pop(), files


def tag_values(text):
    """The (tag, value) pairs of a tag-value document; <text> values whole."""
    pairs = []
    lines = iter(text.splitlines())
    for line in lines:
        if not line.strip() or line.startswith("#"):
            continue
        tag, _, value = line.partition(": ")
        if value.startswith("<text>"):
            while "</text>" not in value:
                value += "\n" + next(lines)
        pairs.append((tag, value))
    return pairs


def reuse_files(tree):
    """What `reuse spdx` finds in each file of the tree: {path: (licences, copyright text)}."""
    document = subprocess.run(["reuse", "spdx"], cwd=tree, check=True, capture_output=True, text=True).stdout
    found, name = {}, None
    for tag, value in tag_values(document):
        if tag == "FileName":
            name = value.removeprefix("./")
            found[name] = ([], "NONE")
        elif name and tag == "LicenseInfoInFile":
            found[name][0].append(value)
        elif name and tag == "FileCopyrightText":
            found[name] = (found[name][0], value)
    return found


def reuse_version():
    output = subprocess.run(["reuse", "--version"], check=True, capture_output=True, text=True).stdout
    return output.split()[-1]


def supplier_of(tree):
    """The tree's debian/control's Maintainer as SPDX writes an organisation: `NAME (EMAIL)`."""
    name, email = project.maintainer(tree)
    return f"{name} ({email})"


def spdx_id(kind, path):
    return f"SPDXRef-{kind}-" + re.sub(r"[^A-Za-z0-9.-]", "-", path)


def verification_code(sha1s):
    """SPDX 2.3 clause 7.9: the SHA1 of the files' SHA1s, sorted, in lower-case hex, concatenated."""
    return hashlib.sha1("".join(sorted(sha1s)).encode()).hexdigest()


def text(value):
    return f"<text>{value}</text>"


def document(archive_path, version):
    # The archive is read once: its bytes, for its checksums and its files,
    # which are unpacked from them for REUSE.
    with open(archive_path, "rb") as stream:
        archive = stream.read()
    top, files = read_archive(archive_path, archive)
    with tempfile.TemporaryDirectory() as work:
        tree = os.path.join(work, top)
        for name, content in files.items():
            path = os.path.join(tree, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as unpacked:
                unpacked.write(content)
        found = reuse_files(tree)
        with open(os.path.join(tree, "debian/control"), encoding="utf-8") as stream:
            control = stream.read()
        supplier = supplier_of(tree)
    unknown = sorted(set(found) - set(files))
    if unknown:
        fail(f"reuse spdx names files the archive lacks: {unknown}")
    missed = sorted(name for name in files if name not in found and not LEFT_OUT.fullmatch(name))
    if missed:
        fail(f"reuse spdx leaves out files of the archive: {missed}")
    package = re.search(r"^Source: *(\S+)$", control, re.MULTILINE)[1]
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    licences = sorted({licence for licence_list, _ in found.values() for licence in licence_list})
    notice = next((line for line in files.get("LICENSE", b"").decode().splitlines()
                   if line.startswith("Copyright ")), None)
    package_id = spdx_id("Package", top)
    names = sorted(files)
    ids = [spdx_id("File", name) for name in names]
    if len(set(ids)) != len(ids):
        fail("two files' names make the same SPDXID")

    lines = [
        "SPDXVersion: SPDX-2.3",
        "DataLicense: CC0-1.0",
        "SPDXID: SPDXRef-DOCUMENT",
        f"DocumentName: {top}",
        f"DocumentNamespace: http://spdx.org/spdxdocs/{top}-sha256-{hashlib.sha256(archive).hexdigest()}",
        f"Creator: Organization: {supplier}",
        f"Creator: Tool: reuse-{reuse_version()}",
        f"Creator: Tool: {package}-spdx.py-{version}",
        f"Created: {time.strftime('%Y-%m-%dT%H:%M:%SZ', time.gmtime(epoch))}",
        f"Relationship: SPDXRef-DOCUMENT DESCRIBES {package_id}",
        "",
        f"PackageName: {package}",
        f"SPDXID: {package_id}",
        f"PackageVersion: {version}",
        f"PackageFileName: {os.path.basename(archive_path)}",
        f"PackageSupplier: Organization: {supplier}",
        "PackageDownloadLocation: NOASSERTION",
        "FilesAnalyzed: true",
        f"PackageVerificationCode: {verification_code(hashlib.sha1(files[name]).hexdigest() for name in names)}",
        f"PackageChecksum: SHA1: {hashlib.sha1(archive).hexdigest()}",
        f"PackageChecksum: SHA256: {hashlib.sha256(archive).hexdigest()}",
        f"PackageLicenseConcluded: {' AND '.join(licences) or 'NOASSERTION'}",
        *(f"PackageLicenseInfoFromFiles: {licence}" for licence in licences),
        f"PackageLicenseDeclared: {' AND '.join(licences) or 'NOASSERTION'}",
        f"PackageCopyrightText: {text(notice) if notice else 'NOASSERTION'}",
        "PrimaryPackagePurpose: SOURCE",
    ]
    for name, file_id in zip(names, ids):
        licence_list, copyright_text = found.get(name, (["NOASSERTION"], "NOASSERTION"))
        lines += [
            "",
            f"FileName: ./{name}",
            f"SPDXID: {file_id}",
            f"FileChecksum: SHA1: {hashlib.sha1(files[name]).hexdigest()}",
            f"FileChecksum: SHA256: {hashlib.sha256(files[name]).hexdigest()}",
            "LicenseConcluded: NOASSERTION",
            *(f"LicenseInfoInFile: {licence}" for licence in licence_list or ["NONE"]),
            f"FileCopyrightText: {copyright_text}",
        ]
    lines.append("")
    lines += [f"Relationship: {package_id} CONTAINS {file_id}" for file_id in ids]
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: spdx.py ARCHIVE VERSION OUTPUT")
    archive, version, output = sys.argv[1:]
    written = document(archive, version)
    with open(output, "w", encoding="utf-8") as stream:
        stream.write(written)


if __name__ == "__main__":
    main()
