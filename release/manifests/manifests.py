#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""The manifests that winget and Scoop install the Windows ZIP from, for a
release published at an address: their one writer, with Python's standard
library, and their one checker, with PyYAML and jsonschema (Debian's
python3-yaml and python3-jsonschema).

  manifests.py write DIST --version V --download-url URL --epoch E --zip ZIP
                     [--program PATH] --winget VERSION INSTALLER LOCALE --scoop SCOOP
      writes into DIST winget's multi-file manifest of the ZIP (a file of
      DIST), VERSION, INSTALLER and LOCALE, winget's own names for the files
      of a package (<PackageIdentifier>.yaml, <PackageIdentifier>.installer.yaml,
      <PackageIdentifier>.locale.<locale>.yaml: the identifier and the
      locale are taken from them), and Scoop's manifest, SCOOP. Each names
      the ZIP at URL/ZIP with its SHA-256, the program's path in it (PATH,
      by default the one .exe in the ZIP's top folder) and its command
      alias (the program's name), the version V, the licence (LICENSES/,
      as the RPMs' and the container image's), the summary and description
      (debian/control's, as the RPMs'), the publisher (debian/control's
      Maintainer, as the SBOMs') and the home page (the contact's domain,
      as the RPMs' URL); winget's also the release date, E's, and the
      processor, the program's own (its PE header's machine). Every value
      of the YAML files is quoted (a version such as 1.10 would otherwise
      read as a number, a date as a date). The same inputs make the same
      bytes.
  manifests.py check DIST (the same options)
      checks the four files: each by the rules of winget's 1.6 schemas
      (version, installer, defaultLocale) and Scoop's schema.json for the
      fields the files use, as written out below from the schemas' text
      (required fields, types, patterns, lengths, values); then that they
      agree with each other and with the release: the files' names are
      winget's for the identifier and locale inside, the version is V, the
      address URL/ZIP, the hash the ZIP's, the path the program's in the ZIP
      (PATH) and the processor its; then that each is as write writes it.
      Names each fault, and exits with status 1 on any.
"""

import argparse
import datetime
import json
import os
import re
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(SOURCE, "release"))
from project import control_description, licence_expression, maintainer, sha256, url  # noqa: E402

MANIFEST_VERSION = "1.6.0"
# The processors of a PE header's machine field, as winget names them.
MACHINES = {0x014C: "x86", 0x8664: "x64", 0x01C4: "arm", 0xAA64: "arm64"}

# The rules of the published schemas for the fields these files use,
# written out from their text: winget-cli's
# schemas/JSON/manifests/v1.6.0/manifest.{version,installer,defaultLocale}.1.6.0.json
# and ScoopInstaller/Scoop's schema.json. Where the files use a field that
# a schema leaves optional, or a form of it among several, the rule takes
# what these files must hold: the installer's type, its nested portable
# program and alias; Scoop's url, hash and bin, which it needs to install.
IDENTIFIER = {"type": "string", "maxLength": 128,
              "pattern": r'^[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}(\.[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}){1,7}$'}
VERSION = {"type": "string", "maxLength": 128, "pattern": r'^[^\\/:\*\?"<>\|\x01-\x1f]+$'}
LOCALE = {"type": "string", "maxLength": 20,
          "pattern": r"^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$"}
NUMBER = r"(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])"
MANIFEST = {"type": "string", "pattern": rf"^{NUMBER}(\.{NUMBER}){{2}}$", "const": MANIFEST_VERSION}
URL = {"type": "string", "maxLength": 2048, "pattern": r"^([Hh][Tt][Tt][Pp][Ss]?)://.+$"}
SHA256 = {"type": "string", "pattern": r"^[A-Fa-f0-9]{64}$"}


def text(least, most):
    return {"type": "string", "minLength": least, "maxLength": most}


def manifest(kind, required, properties):
    return {"type": "object", "required": required + ["ManifestType", "ManifestVersion"],
            "properties": {**properties, "ManifestType": {"type": "string", "const": kind},
                           "ManifestVersion": MANIFEST}}


WINGET_VERSION = manifest("version", ["PackageIdentifier", "PackageVersion", "DefaultLocale"], {
    "PackageIdentifier": IDENTIFIER, "PackageVersion": VERSION, "DefaultLocale": LOCALE})
INSTALLER = {
    "type": "object",
    "required": ["Architecture", "InstallerType", "InstallerUrl", "InstallerSha256", "ReleaseDate"],
    "properties": {
        "Architecture": {"type": "string", "enum": ["x86", "x64", "arm", "arm64", "neutral"]},
        "InstallerType": {"type": "string", "enum": ["msix", "msi", "appx", "exe", "zip", "inno", "nullsoft",
                                                     "wix", "burn", "pwa", "portable"]},
        "NestedInstallerType": {"type": "string", "enum": ["msix", "msi", "appx", "exe", "inno", "nullsoft",
                                                           "wix", "burn", "portable"]},
        "NestedInstallerFiles": {"type": "array", "minItems": 1, "maxItems": 1024, "items": {
            "type": "object", "required": ["RelativeFilePath", "PortableCommandAlias"],
            "properties": {"RelativeFilePath": text(1, 512), "PortableCommandAlias": text(1, 40)}}},
        "InstallerUrl": URL,
        "InstallerSha256": SHA256,
        # format: date, RFC 3339's full-date.
        "ReleaseDate": {"type": "string", "pattern": r"^[0-9]{4}-[0-9]{2}-[0-9]{2}$"},
    },
    # A ZIP holds the installer winget runs: its type, and the files.
    "if": {"properties": {"InstallerType": {"const": "zip"}}},
    "then": {"required": ["NestedInstallerType", "NestedInstallerFiles"]},
}
WINGET_INSTALLER = manifest("installer", ["PackageIdentifier", "PackageVersion", "Installers"], {
    "PackageIdentifier": IDENTIFIER, "PackageVersion": VERSION,
    "Installers": {"type": "array", "minItems": 1, "maxItems": 1024, "items": INSTALLER}})
WINGET_LOCALE = manifest("defaultLocale", ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher",
                                           "PackageName", "License", "ShortDescription"], {
    "PackageIdentifier": IDENTIFIER, "PackageVersion": VERSION, "PackageLocale": LOCALE,
    "Publisher": text(2, 256), "PublisherUrl": URL, "PackageName": text(2, 256), "PackageUrl": URL,
    "License": text(3, 512), "ShortDescription": text(3, 256), "Description": text(3, 10000)})
# format: uri, approximated: a scheme and no blank; Scoop refuses a `$` in a
# url, which it would take for a variable.
URI = {"type": "string", "pattern": r"^[A-Za-z][A-Za-z0-9+.-]*:\S+$"}
SCOOP = {
    "type": "object",
    "additionalProperties": False,
    "required": ["version", "homepage", "license", "url", "hash", "bin"],
    "properties": {
        "version": {"type": "string", "pattern": r"^[\w\.\-+_]+$"},
        "description": {"type": "string"},
        "homepage": URI,
        "license": {"type": "string"},
        "url": {**URI, "not": {"pattern": r"(\$)"}},
        "hash": {"type": "string", "pattern": r"^([a-fA-F0-9]{64}|(sha1|sha256|sha512|md5):([a-fA-F0-9]{32}|"
                                              r"[a-fA-F0-9]{40}|[a-fA-F0-9]{64}|[a-fA-F0-9]{128}))$"},
        # [[the program's path, its alias]]
        "bin": {"type": "array", "minItems": 1, "items": {
            "type": "array", "minItems": 2, "maxItems": 2, "items": {"type": "string", "minLength": 1}}},
    },
}


def fail(message):
    sys.exit(f"manifests.py: {message}")


def machine(program):
    """The processor of a PE program, as winget names it, or None."""
    if program[:2] != b"MZ" or len(program) < 0x40:
        return None
    header = int.from_bytes(program[0x3C:0x40], "little")
    if program[header:header + 4] != b"PE\0\0":
        return None
    return MACHINES.get(int.from_bytes(program[header + 4:header + 6], "little"))


def winget_names(options):
    """(identifier, locale) of winget's names for the files, or a fault."""
    version, installer, locale = options.winget
    identifier = version[:-len(".yaml")] if version.endswith(".yaml") else None
    found = identifier and re.fullmatch(rf"{re.escape(identifier)}\.locale\.([^.]+)\.yaml", locale)
    if not found or installer != f"{identifier}.installer.yaml":
        return None, None
    return identifier, found.group(1)


class Release:
    """What the manifests say of a release: every value, from the one place
    that holds it."""

    def __init__(self, options, program=None):
        self.version = options.version
        self.zip = options.zip
        self.sha256 = sha256(os.path.join(options.dist, options.zip))
        self.url = options.download_url + ("" if options.download_url.endswith("/") else "/") + options.zip
        self.date = datetime.datetime.fromtimestamp(options.epoch, datetime.timezone.utc).strftime("%Y-%m-%d")
        with zipfile.ZipFile(os.path.join(options.dist, options.zip)) as archive:
            names = archive.namelist()
            if program is None:
                programs = [name for name in names if re.fullmatch(r"[^/]+/[^/]+\.exe", name)]
                if len(programs) != 1:
                    fail(f"{options.zip} holds not one program in its top folder: {programs}")
                program = programs[0]
            self.architecture = machine(archive.read(program)) if program in names else None
        self.program = program
        self.path = program.replace("/", "\\")
        self.alias = os.path.basename(program)[:-len(".exe")] if program.endswith(".exe") else program
        self.identifier, self.locale = winget_names(options)
        self.scoop = options.scoop
        self.publisher = maintainer()[0]
        self.homepage = url()
        self.licence = licence_expression(SOURCE)
        self.summary, lines = control_description(self.alias)
        # The paragraphs of the description, each its lines joined, as the
        # folded block that writes it reads.
        self.paragraphs = [[]]
        for line in lines:
            if line:
                self.paragraphs[-1].append(line)
            else:
                self.paragraphs.append([])
        self.description = "\n".join(" ".join(paragraph) for paragraph in self.paragraphs)


def scalar(value):
    """A YAML scalar, single-quoted: any printable text as it is."""
    if any(ord(character) < 0x20 or ord(character) == 0x7F for character in value):
        fail(f"{value!r}: a text of a manifest holds a control character")
    return "'" + value.replace("'", "''") + "'"


class Folded:
    """A YAML folded block (>-): lines of a paragraph joined by a blank,
    paragraphs by a line break."""

    def __init__(self, paragraphs):
        for line in (line for paragraph in paragraphs for line in paragraph):
            if line != line.strip() or any(ord(character) < 0x20 for character in line):
                fail(f"{line!r}: a line of the description starts or ends with a blank")
        self.paragraphs = paragraphs


def yaml_lines(mapping, indent=""):
    lines = []
    for key, value in mapping.items():
        if isinstance(value, str):
            lines.append(f"{indent}{key}: {scalar(value)}")
        elif isinstance(value, Folded):
            lines.append(f"{indent}{key}: >-")
            for number, paragraph in enumerate(value.paragraphs):
                lines.extend([""] * (number > 0) + [f"{indent}  {line}" for line in paragraph])
        else:
            lines.append(f"{indent}{key}:")
            for item in value:
                entry = yaml_lines(item, indent + "    ")
                lines.append(f"{indent}  - {entry[0].lstrip()}")
                lines.extend(entry[1:])
    return lines


def yaml_document(kind, mapping):
    schema = f"https://aka.ms/winget-manifest.{kind}.{MANIFEST_VERSION}.schema.json"
    return "\n".join([f"# yaml-language-server: $schema={schema}", ""] + yaml_lines(mapping)) + "\n"


def documents(release):
    """{file name: text} of the four manifests."""
    package = {"PackageIdentifier": release.identifier, "PackageVersion": release.version}
    installer = {
        "Architecture": release.architecture,
        "InstallerType": "zip",
        "NestedInstallerType": "portable",
        "NestedInstallerFiles": [{"RelativeFilePath": release.path, "PortableCommandAlias": release.alias}],
        "InstallerUrl": release.url,
        "InstallerSha256": release.sha256.upper(),
        "ReleaseDate": release.date,
    }
    locale = {
        **package,
        "PackageLocale": release.locale,
        "Publisher": release.publisher,
        "PublisherUrl": release.homepage,
        "PackageName": release.alias,
        "PackageUrl": release.homepage,
        "License": release.licence,
        "ShortDescription": release.summary,
        "Description": Folded(release.paragraphs),
        "ManifestType": "defaultLocale",
        "ManifestVersion": MANIFEST_VERSION,
    }
    scoop = {
        "version": release.version,
        "description": release.summary,
        "homepage": release.homepage,
        "license": release.licence,
        "url": release.url,
        "hash": release.sha256,
        "bin": [[release.path, release.alias]],
    }
    return {
        f"{release.identifier}.yaml": yaml_document("version", {
            **package, "DefaultLocale": release.locale, "ManifestType": "version",
            "ManifestVersion": MANIFEST_VERSION}),
        f"{release.identifier}.installer.yaml": yaml_document("installer", {
            **package, "Installers": [installer], "ManifestType": "installer",
            "ManifestVersion": MANIFEST_VERSION}),
        f"{release.identifier}.locale.{release.locale}.yaml": yaml_document("defaultLocale", locale),
        release.scoop: json.dumps(scoop, indent=4, ensure_ascii=False) + "\n",
    }


def write(options):
    release = Release(options, options.program)
    if release.identifier is None:
        fail(f"{' '.join(options.winget)}: not winget's names of a package's version, installer and locale files")
    if release.architecture is None:
        fail(f"{options.zip}: {release.program} is no program for a processor that winget names")
    for name, content in documents(release).items():
        with open(os.path.join(options.dist, name), "w", encoding="utf-8") as file:
            file.write(content)


def where(path):
    return "".join(f"[{part}]" if isinstance(part, int) else f".{part}" for part in path).lstrip(".") or "the file"


def check(options):
    import jsonschema
    import yaml

    release = Release(options, options.program)
    faults = []
    version_file, installer_file, locale_file = options.winget
    rules = {version_file: WINGET_VERSION, installer_file: WINGET_INSTALLER, locale_file: WINGET_LOCALE,
             options.scoop: SCOOP}
    loaded, texts = {}, {}
    for name, rule in rules.items():
        try:
            with open(os.path.join(options.dist, name), encoding="utf-8") as file:
                texts[name] = file.read()
            loaded[name] = json.loads(texts[name]) if name == options.scoop else yaml.safe_load(texts[name])
        except (OSError, ValueError, yaml.YAMLError) as error:
            faults.append(f"{name}: cannot be read: {error}")
            continue
        for error in sorted(jsonschema.Draft7Validator(rule).iter_errors(loaded[name]), key=lambda e: list(e.path)):
            faults.append(f"{name}: {where(error.path)}: {error.message}")
    # A version or a date that a YAML reader takes for a number or a date
    # unless it is quoted.
    for name in (version_file, installer_file, locale_file):
        for key, value in re.findall(r"^[ -]*(PackageVersion|ReleaseDate): *(.*)$", texts.get(name, ""), re.MULTILINE):
            if not value.startswith(("'", '"')):
                faults.append(f"{name}: {key}: {value} is not quoted, and a YAML reader may take it for a number or a date")
    if faults:
        return faults

    version, installer, locale, scoop = (loaded[name] for name in (version_file, installer_file, locale_file,
                                                                   options.scoop))
    entry = installer["Installers"][0]
    nested = (entry.get("NestedInstallerFiles") or [{}])[0]

    def show(value):
        return f"'{value}'" if isinstance(value, str) else repr(value)

    def agree(name, key, value, expected, what):
        if value != expected:
            faults.append(f"{name}: {key}: {show(value)}, not {what}, {show(expected)}")

    identifier = version["PackageIdentifier"]
    for name, document in ((installer_file, installer), (locale_file, locale)):
        agree(name, "PackageIdentifier", document["PackageIdentifier"], identifier, f"{version_file}'s")
    for name, document in ((version_file, version), (installer_file, installer), (locale_file, locale)):
        agree(name, "PackageVersion", document["PackageVersion"], release.version, "the release's version")
    agree(options.scoop, "version", scoop["version"], release.version, "the release's version")
    agree(locale_file, "PackageLocale", locale["PackageLocale"], version["DefaultLocale"], f"{version_file}'s DefaultLocale")
    names = [f"{identifier}.yaml", f"{identifier}.installer.yaml", f"{identifier}.locale.{locale['PackageLocale']}.yaml"]
    if list(options.winget) != names:
        faults.append(f"the winget files are named {' '.join(options.winget)}, not winget's names of their"
                      f" identifier and locale, {' '.join(names)}")
    agree(installer_file, "Installers[0].InstallerUrl", entry["InstallerUrl"], release.url, "the ZIP's address")
    agree(options.scoop, "url", scoop["url"], release.url, "the ZIP's address")
    agree(installer_file, "Installers[0].InstallerSha256", entry["InstallerSha256"].lower(), release.sha256,
          f"the sha256 of {release.zip}")
    agree(options.scoop, "hash", scoop["hash"].lower(), release.sha256, f"the sha256 of {release.zip}")
    agree(installer_file, "Installers[0].InstallerType", entry["InstallerType"], "zip", "a ZIP's type")
    agree(installer_file, "Installers[0].NestedInstallerType", entry.get("NestedInstallerType"), "portable",
          "a program that runs where it is unpacked")
    for name, key, path, alias in (
            (installer_file, "Installers[0].NestedInstallerFiles[0]", nested.get("RelativeFilePath"),
             nested.get("PortableCommandAlias")),
            (options.scoop, "bin[0]", scoop["bin"][0][0], scoop["bin"][0][1])):
        agree(name, f"{key} path", path, release.path, f"the program's path in {release.zip}")
        agree(name, f"{key} alias", alias, release.alias, "the program's name")
    if release.architecture is None:
        faults.append(f"{release.zip}: {release.program} is no program for a processor that winget names, or missing")
    agree(installer_file, "Installers[0].Architecture", entry["Architecture"], release.architecture,
          f"the processor of {release.program}")
    agree(installer_file, "Installers[0].ReleaseDate", entry["ReleaseDate"], release.date, "SOURCE_DATE_EPOCH's date")
    for key, expected, what in (("Publisher", release.publisher, "debian/control's Maintainer"),
                                ("PublisherUrl", release.homepage, "the project's home page"),
                                ("PackageUrl", release.homepage, "the project's home page"),
                                ("PackageName", release.alias, "the program's name"),
                                ("License", release.licence, "the licences of LICENSES/"),
                                ("ShortDescription", release.summary, "debian/control's summary"),
                                ("Description", release.description, "debian/control's description")):
        agree(locale_file, key, locale.get(key), expected, what)
    for key, expected, what in (("homepage", release.homepage, "the project's home page"),
                                ("license", release.licence, "the licences of LICENSES/"),
                                ("description", release.summary, "debian/control's summary")):
        agree(options.scoop, key, scoop.get(key), expected, what)
    if not faults:
        for name, content in documents(release).items():
            if texts[name] != content:
                faults.append(f"{name}: not written as manifests.py writes it")
    return faults


def main():
    parser = argparse.ArgumentParser(prog="manifests.py")
    parser.add_argument("command", choices=["write", "check"])
    parser.add_argument("dist")
    for option in ("--version", "--download-url", "--zip", "--scoop"):
        parser.add_argument(option, required=True)
    parser.add_argument("--epoch", type=int, required=True)
    parser.add_argument("--program")
    parser.add_argument("--winget", nargs=3, required=True, metavar=("VERSION", "INSTALLER", "LOCALE"))
    options = parser.parse_args()
    if options.command == "write":
        write(options)
        return
    faults = check(options)
    for fault in faults:
        print(f"manifests.py: {fault}", file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f"{' '.join(options.winget)} and {options.scoop}: winget's and Scoop's manifests of"
          f" {options.zip} at {Release(options, options.program).url}, by the rules of their schemas")


if __name__ == "__main__":
    main()
