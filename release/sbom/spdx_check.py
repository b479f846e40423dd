#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""Checks the SPDX document of a source archive (release/sbom/spdx.py's) against
the rules of SPDX 2.3 it needs, and against the archive:

  spdx_check.py DOCUMENT ARCHIVE VERSION

The tag-value form: tags the specification names, one a line, a <text>
value ending in </text>; the document creation information first, from
SPDXVersion SPDX-2.3, with each of its required fields; each Package from
its PackageName and each File from its FileName, SPDXID the next tag, each
ID well formed and unique. The Package: its required fields, a supplier and
a version (VERSION), its checksums and verification code recomputed (SPDX
2.3 clause 7.9) from the archive. Each File: a name starting with ./, a SHA1
and a SHA256, both the archive file's. Relationships: types in upper case,
as SPDX lists them, between elements the document defines; the document
DESCRIBES the one Package, which CONTAINS every file of the archive, and
no other. Each licence expression well formed; each line of a copyright
text a notice: a year and a holder, after REUSE's tag, the word or its
sign, or none (as a dep5 file writes it). The namespace is made from the archive's top folder and
SHA-256, Created is the archive's time. Each fault found is printed; the
exit status is 1 when there is one.
"""

import hashlib
import re
import sys
import tarfile
import time

CREATION = ["SPDXVersion", "DataLicense", "SPDXID", "DocumentName", "DocumentNamespace",
            "ExternalDocumentRef", "LicenseListVersion", "Creator", "Created", "CreatorComment",
            "DocumentComment"]
CREATION_REQUIRED = ["SPDXVersion", "DataLicense", "SPDXID", "DocumentName", "DocumentNamespace",
                     "Creator", "Created"]
PACKAGE = ["PackageName", "SPDXID", "PackageVersion", "PackageFileName", "PackageSupplier",
           "PackageOriginator", "PackageDownloadLocation", "FilesAnalyzed", "PackageVerificationCode",
           "PackageChecksum", "PackageHomePage", "PackageSourceInfo", "PackageLicenseConcluded",
           "PackageLicenseInfoFromFiles", "PackageLicenseDeclared", "PackageLicenseComments",
           "PackageCopyrightText", "PackageSummary", "PackageDescription", "PackageComment",
           "ExternalRef", "ExternalRefComment", "PackageAttributionText", "PrimaryPackagePurpose",
           "ReleaseDate", "BuiltDate", "ValidUntilDate"]
PACKAGE_REQUIRED = ["PackageName", "SPDXID", "PackageDownloadLocation", "PackageVerificationCode",
                    "PackageVersion", "PackageSupplier", "PackageFileName", "PackageLicenseConcluded",
                    "PackageLicenseDeclared", "PackageCopyrightText"]
FILE = ["FileName", "SPDXID", "FileType", "FileChecksum", "LicenseConcluded", "LicenseInfoInFile",
        "LicenseComments", "FileCopyrightText", "FileComment", "FileNotice", "FileContributor",
        "FileAttributionText"]
FILE_REQUIRED = ["FileName", "SPDXID", "FileChecksum"]
ANYWHERE = ["Relationship", "RelationshipComment"]
# SPDX 2.3 clause 11.1's relationship types.
RELATIONSHIPS = """DESCRIBES DESCRIBED_BY CONTAINS CONTAINED_BY DEPENDS_ON DEPENDENCY_OF
DEPENDENCY_MANIFEST_OF BUILD_DEPENDENCY_OF DEV_DEPENDENCY_OF OPTIONAL_DEPENDENCY_OF
PROVIDED_DEPENDENCY_OF TEST_DEPENDENCY_OF RUNTIME_DEPENDENCY_OF EXAMPLE_OF GENERATES GENERATED_FROM
ANCESTOR_OF DESCENDANT_OF VARIANT_OF DISTRIBUTION_ARTIFACT PATCH_FOR PATCH_APPLIED COPY_OF FILE_ADDED
FILE_DELETED FILE_MODIFIED EXPANDED_FROM_ARCHIVE DYNAMIC_LINK STATIC_LINK DATA_FILE_OF TEST_CASE_OF
BUILD_TOOL_OF DEV_TOOL_OF TEST_OF TEST_TOOL_OF DOCUMENTATION_OF OPTIONAL_COMPONENT_OF METAFILE_OF
PACKAGE_OF AMENDS PREREQUISITE_FOR HAS_PREREQUISITE REQUIREMENT_DESCRIPTION_FOR SPECIFICATION_FOR
OTHER""".split()
HEX_LENGTHS = {"SHA1": 40, "SHA224": 56, "SHA256": 64, "SHA384": 96, "SHA512": 128, "MD5": 32}
SPDX_ID = re.compile(r"SPDXRef-[A-Za-z0-9.-]+")
LICENCE_TOKEN = re.compile(r"\(|\)|AND|OR|WITH|(?:LicenseRef-)?[A-Za-z0-9.-]+\+?")
# REUSE would take this for a notice.
# REUSE-IgnoreStart
NOTICE = re.compile(r"(?:SPDX-FileCopyrightText: |Copyright (?:\([cC]\) )?|© )?"
                    r"[0-9]{4}(?:[-, ]+[0-9]{4})* \S.*")
# REUSE-IgnoreEnd
ACTOR = re.compile(r"(?:Person|Organization): [^()]+ \([^()]*\)|Tool: \S+")
faults = []


def fault(message):
    faults.append(message)


def parse(text):
    """The document's (line number, tag, value) triples."""
    triples = []
    lines = iter(enumerate(text.splitlines(), 1))
    for number, line in lines:
        if not line.strip() or line.startswith("#"):
            continue
        tag, colon, value = line.partition(": ")
        if not colon or not re.fullmatch(r"[A-Za-z]+", tag):
            fault(f"line {number}: not TAG: VALUE: {line}")
            continue
        if value.startswith("<text>"):
            while "</text>" not in value:
                try:
                    value += "\n" + next(lines)[1]
                except StopIteration:
                    fault(f"line {number}: a <text> value that never ends")
                    break
            if not value.endswith("</text>"):
                fault(f"line {number}: text after </text>")
        triples.append((number, tag, value))
    return triples


def sections(triples):
    """The creation information and each element, as (kind, [(number, tag, value)])."""
    found = [("creation", [])]
    for triple in triples:
        _, tag, _ = triple
        if tag in ("PackageName", "FileName"):
            found.append(("package" if tag == "PackageName" else "file", []))
        found[-1][1].append(triple)
    return found


def licence_expression(where, value):
    if value in ("NONE", "NOASSERTION"):
        return
    tokens = LICENCE_TOKEN.findall(value)
    if "".join(tokens) != value.replace(" ", "") or not tokens:
        fault(f"{where}: not a licence expression: {value}")
    elif any(t.startswith("LicenseRef-") for t in tokens):
        fault(f"{where}: {value} names a LicenseRef the document does not define")


def copyright_text(where, value):
    if value in ("NONE", "NOASSERTION"):
        return
    if not (value.startswith("<text>") and value.endswith("</text>")):
        fault(f"{where}: a copyright text not in <text>: {value}")
        return
    for line in value[len("<text>"):-len("</text>")].splitlines():
        if not NOTICE.fullmatch(line):
            fault(f"{where}: not a copyright notice: {line}")


def check_checksums(where, values, data, required):
    seen = {}
    for value in values:
        algorithm, _, digest = value.partition(": ")
        if algorithm not in HEX_LENGTHS or not re.fullmatch(f"[0-9a-f]{{{HEX_LENGTHS[algorithm]}}}", digest):
            fault(f"{where}: not a checksum: {value}")
        elif digest != hashlib.new(algorithm.lower(), data).hexdigest():
            fault(f"{where}: its {algorithm} is not the file's: {digest}")
        seen[algorithm] = digest
    for algorithm in required:
        if algorithm not in seen:
            fault(f"{where}: no {algorithm} checksum")


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: spdx_check.py DOCUMENT ARCHIVE VERSION")
    document, archive_path, version = sys.argv[1:]
    with open(document, encoding="utf-8") as stream:
        triples = parse(stream.read())
    with open(archive_path, "rb") as stream:
        archive = stream.read()
    files, tops, mtimes = {}, set(), set()
    with tarfile.open(archive_path, "r:gz") as unpacked:
        for member in unpacked.getmembers():
            top, _, rest = member.name.partition("/")
            tops.add(top)
            mtimes.add(member.mtime)
            if member.isfile():
                files[rest] = unpacked.extractfile(member).read()
    top = sorted(tops)[0]

    if not triples or triples[0][1:] != ("SPDXVersion", "SPDX-2.3"):
        fault("the first tag is not SPDXVersion: SPDX-2.3")
    ids, relationships = {}, []
    packages, file_ids = [], {}
    for kind, triples_of in sections(triples):
        allowed, required = {"creation": (CREATION, CREATION_REQUIRED), "package": (PACKAGE, PACKAGE_REQUIRED),
                             "file": (FILE, FILE_REQUIRED)}[kind]
        tags = {}
        for number, tag, value in triples_of:
            if tag in ANYWHERE:
                if tag == "Relationship":
                    relationships.append((number, value))
                continue
            if tag not in allowed:
                fault(f"line {number}: {tag} is no tag of the {kind} information")
            tags.setdefault(tag, []).append(value)
        head = [tag for _, tag, _ in triples_of if tag not in ANYWHERE][:2]
        name = (tags.get("PackageName") or tags.get("FileName") or ["the document"])[0]
        where = f"{kind} {name}" if kind != "creation" else "the document"
        for tag in required:
            if tag not in tags:
                fault(f"{where}: no {tag}")
        for tag, values in tags.items():
            if len(values) > 1 and tag not in ("Creator", "FileChecksum", "PackageChecksum", "LicenseInfoInFile",
                                               "PackageLicenseInfoFromFiles", "ExternalRef",
                                               "FileContributor", "ExternalDocumentRef"):
                fault(f"{where}: {tag} more than once")
        spdx_id = tags.get("SPDXID", [""])[0]
        if kind == "creation":
            if spdx_id != "SPDXRef-DOCUMENT":
                fault("the document's SPDXID is not SPDXRef-DOCUMENT")
            if tags.get("DataLicense") != ["CC0-1.0"]:
                fault("the DataLicense is not CC0-1.0")
            expected = f"http://spdx.org/spdxdocs/{top}-sha256-{hashlib.sha256(archive).hexdigest()}"
            if tags.get("DocumentNamespace") != [expected]:
                fault(f"the DocumentNamespace is not {expected}")
            created = [time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(mtime)) for mtime in mtimes]
            if len(created) != 1 or tags.get("Created") != created:
                fault(f"Created is not the archive's time, {created}")
            creators = tags.get("Creator", [])
            for creator in creators:
                if not ACTOR.fullmatch(creator):
                    fault(f"not a creator: {creator}")
            if not any(c.startswith("Organization: ") for c in creators) or \
                    not any(c.startswith("Tool: ") for c in creators):
                fault("the creators name no Organization and Tool")
            ids["SPDXRef-DOCUMENT"] = kind
            continue
        if head[1:] != ["SPDXID"]:
            fault(f"{where}: SPDXID is not the tag after its name")
        if not SPDX_ID.fullmatch(spdx_id):
            fault(f"{where}: not an SPDXID: {spdx_id}")
        if spdx_id in ids:
            fault(f"{where}: SPDXID {spdx_id} is taken")
        ids[spdx_id] = kind
        for tag in ("PackageLicenseConcluded", "PackageLicenseInfoFromFiles", "PackageLicenseDeclared",
                    "LicenseConcluded", "LicenseInfoInFile"):
            for value in tags.get(tag, []):
                licence_expression(f"{where}, {tag}", value)
        for tag in ("PackageCopyrightText", "FileCopyrightText"):
            for value in tags.get(tag, []):
                copyright_text(f"{where}, {tag}", value)
        if kind == "package":
            packages.append((spdx_id, tags))
            if tags.get("PackageVersion") != [version]:
                fault(f"{where}: its PackageVersion is not {version}")
            for tag in ("PackageSupplier", "PackageOriginator"):
                for value in tags.get(tag, []):
                    if value != "NOASSERTION" and not ACTOR.fullmatch(value):
                        fault(f"{where}: not a {tag}: {value}")
            location = tags.get("PackageDownloadLocation", ["NONE"])[0]
            if location not in ("NONE", "NOASSERTION") and not re.fullmatch(r"[a-z+]+://\S+", location):
                fault(f"{where}: not a download location: {location}")
            if tags.get("FilesAnalyzed", ["true"]) != ["true"]:
                fault(f"{where}: FilesAnalyzed is not true")
            check_checksums(where, tags.get("PackageChecksum", []), archive, ["SHA1", "SHA256"])
        else:
            if not name.startswith("./"):
                fault(f"{where}: its FileName does not start with ./")
            path = name[2:]
            if path in file_ids.values():
                fault(f"{where}: named twice")
            file_ids[spdx_id] = path
            if path not in files:
                fault(f"{where}: no file of the archive")
            else:
                check_checksums(where, tags.get("FileChecksum", []), files[path], ["SHA1", "SHA256"])

    described, contained = [], {}
    for number, value in relationships:
        parts = value.split()
        if len(parts) != 3:
            fault(f"line {number}: not a relationship: {value}")
            continue
        source, kind, target = parts
        if kind not in RELATIONSHIPS:
            fault(f"line {number}: {kind} is no SPDX 2.3 relationship type")
        for end in (source, target):
            if end not in ids and end not in ("NONE", "NOASSERTION"):
                fault(f"line {number}: {end} is no element of the document")
        if (source, kind) == ("SPDXRef-DOCUMENT", "DESCRIBES"):
            described.append(target)
        if kind == "CONTAINS":
            contained.setdefault(source, []).append(target)
    if len(packages) != 1:
        fault(f"not one Package but {len(packages)}")
    else:
        package_id, tags = packages[0]
        if described != [package_id]:
            fault(f"the document DESCRIBES not its Package alone but {described}")
        members = contained.get(package_id, [])
        if len(set(members)) != len(members) or set(members) != set(file_ids):
            fault(f"{package_id} does not CONTAIN each File once")
        missing = sorted(set(files) - {file_ids[m] for m in members if m in file_ids})
        if missing:
            fault(f"{package_id} does not CONTAIN these files of the archive: {missing}")
        code = tags.get("PackageVerificationCode", [""])[0]
        expected = hashlib.sha1("".join(sorted(hashlib.sha1(data).hexdigest()
                                               for data in files.values())).encode()).hexdigest()
        if code != expected:
            fault(f"{package_id}: its PackageVerificationCode is not {expected}, recomputed from the archive")
    for message in faults:
        print(f"{document}: {message}", file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f"{document}: SPDX 2.3, its Package and its {len(file_ids)} files those of {archive_path}")


if __name__ == "__main__":
    main()
