#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""The release's provenance, an in-toto Statement v1 with the SLSA
provenance v1 predicate, with Python's standard library alone: its one
writer and its one reader.

  provenance.py write OUTPUT --dist DIR --source ARCHIVE --commit C --epoch E
                      [--download-url URL]
                      --distro D --packages PACKAGE... --subjects FILE...
      writes OUTPUT: each FILE of DIR (every file of the release but the
      checksums, the signatures and OUTPUT itself) by name and sha256 as a
      subject; the commit and the source archive (a file of DIR) with its
      sha256 as the external parameters, and with --download-url the
      address the release is published at (script/release --download-url),
      as downloadUrl; without it, no address; the source archive by digest and
      the Debian packages of the toolchain as the resolved dependencies:
      each PACKAGE (those `script/bootstrap release` installs) and, as dpkg
      resolves them, the packages they depend on, in the versions dpkg
      reports, as purls of Debian release D (this_distro); no time but E,
      SOURCE_DATE_EPOCH. A PACKAGE that dpkg does not have installed (npm,
      where NodeSource's nodejs brings it) is named as not from Debian.
      The same inputs make the same bytes.
  provenance.py check OUTPUT (the same options)
      writes the provenance those inputs make and compares it with OUTPUT
      byte for byte, but that the toolchain may be OUTPUT's own where each
      of its packages is installed here in its version and it holds each
      PACKAGE (recorded_toolchain); where they differ, names each subject,
      package or field that does, and exits with status 1.
  provenance.py toolchain OUTPUT
      compares the Debian packages OUTPUT names with this machine's, and
      names each that differs, or is missing here, with both versions:
      exits with status 1 if any does.
  provenance.py download-url OUTPUT
      prints the address OUTPUT records the release was made for, on a
      line, or nothing where it records none (script/check-release's and
      script/verify-release's).
"""

import argparse
import functools
import json
import os
import re
import subprocess
import sys
from urllib.parse import unquote

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, os.pardir))
import project  # noqa: E402
from project import sha256  # noqa: E402
STATEMENT = "https://in-toto.io/Statement/v1"
PREDICATE = "https://slsa.dev/provenance/v1"


@functools.cache
def installed_packages():
    """Every installed package as dpkg reports it: {(name, arch): (version, depends, provides)}."""
    output = subprocess.run(
        ["dpkg-query", "-W", "-f",
         "${db:Status-Status}\t${Package}\t${Architecture}\t${Version}\t${Pre-Depends}, ${Depends}\t${Provides}\n"],
        check=True, capture_output=True, text=True).stdout
    packages = {}
    for line in output.splitlines():
        status, name, arch, version, depends, provides = line.split("\t")
        if status == "installed":
            packages[(name, arch)] = (version, depends, provides)
    return packages


@functools.cache
def native_arch():
    return subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True, text=True).stdout.strip()


def resolve(roots, packages, roots_only=False):
    """The installed packages of roots (NAME or NAME:ARCH) and, as dpkg
    resolves them, those they depend on: of each alternative the first
    installed, by name or as a package that provides it; of the
    dependent's architecture, then this machine's, then `all`, then any.
    With roots_only, the packages of roots alone."""
    native = native_arch()
    providers = {}
    for (name, arch), (_, _, provides) in packages.items():
        for entry in filter(None, (part.strip() for part in provides.split(","))):
            providers.setdefault(entry.split()[0], []).append((name, arch))

    def find(spec, arch):
        name, _, qualifier = spec.partition(":")
        if qualifier and qualifier not in ("any", "native"):
            order = [qualifier]
        else:
            order = [arch, native, "all"]
        for candidate in order:
            if (name, candidate) in packages:
                return (name, candidate)
        for key in sorted(packages):
            if key[0] == name:
                return key
        for key in sorted(providers.get(name, [])):
            return key
        return None

    found, queue, elsewhere = set(), [], []
    for root in roots:
        key = find(root, native)
        if key is None:
            elsewhere.append(root)
        else:
            queue.append(key)
    if roots_only:
        return sorted(set(queue)), sorted(elsewhere)
    while queue:
        key = queue.pop()
        if key in found:
            continue
        found.add(key)
        for dependency in filter(None, (part.strip() for part in packages[key][1].split(","))):
            for alternative in dependency.split("|"):
                spec = alternative.strip().split()[0]
                target = find(spec, key[1])
                if target is not None:
                    queue.append(target)
                    break
    return sorted(found), sorted(elsewhere)


def parse_purl(purl):
    """(name, version, arch) of a purl project.deb_purl wrote."""
    found = re.fullmatch(r"pkg:deb/debian/([^@]+)@([^?]+)\?arch=([^&]+)&distro=.*", purl)
    return found and tuple(unquote(part) for part in found.groups())


def statement(options):
    packages = installed_packages()
    base = project.url()
    source = os.path.basename(options.source)
    source_sha256 = sha256(os.path.join(options.dist, source))
    subjects = [{"name": name, "digest": {"sha256": sha256(os.path.join(options.dist, name))}}
                for name in sorted(options.subjects)]
    resolved, elsewhere = resolve(options.packages, packages)
    parameters = {"source": {"gitCommit": options.commit,
                             "archive": {"name": source, "digest": {"sha256": source_sha256}}}}
    if options.download_url:
        parameters["downloadUrl"] = options.download_url
    toolchain = [{"uri": project.deb_purl(name, packages[(name, arch)][0], arch, options.distro),
                  "name": name if arch == "all" else f"{name}:{arch}"}
                 for name, arch in resolved]
    return {
        "_type": STATEMENT,
        "subject": subjects,
        "predicateType": PREDICATE,
        "predicate": {
            "buildDefinition": {
                "buildType": f"{base}/script/release/v1",
                "externalParameters": parameters,
                "internalParameters": {"SOURCE_DATE_EPOCH": options.epoch, "distro": options.distro,
                                       "notFromDebian": elsewhere},
                "resolvedDependencies": [{"name": source, "digest": {"sha256": source_sha256}}] + toolchain,
            },
            "runDetails": {"builder": {"id": f"{base}/script/release"}},
        },
    }


def serialize(document):
    return json.dumps(document, indent=2, sort_keys=True) + "\n"


def differences(expected, actual):
    """What differs between two statements, a line each."""
    lines = []

    def by_name(entries):
        return {entry.get("name"): entry for entry in entries or []}

    want, have = by_name(expected["subject"]), by_name(actual.get("subject"))
    for name in sorted(set(want) | set(have), key=str):
        if name not in have:
            lines.append(f"subject {name}: missing")
        elif name not in want:
            lines.append(f"subject {name}: not a file of the release")
        elif want[name] != have[name]:
            lines.append(f"subject {name}: sha256 {have[name].get('digest', {}).get('sha256')},"
                         f" the file's {want[name]['digest']['sha256']}")
    definition = actual.get("predicate", {}).get("buildDefinition", {})
    want = by_name(expected["predicate"]["buildDefinition"]["resolvedDependencies"])
    have = by_name(definition.get("resolvedDependencies"))
    for name in sorted(set(want) | set(have), key=str):
        if want.get(name) != have.get(name):
            lines.append(f"resolved dependency {name}: {json.dumps(have.get(name))}, not {json.dumps(want.get(name))}")
    for key in sorted(set(expected) | set(actual)):
        if key != "subject" and key != "predicate" and expected.get(key) != actual.get(key):
            lines.append(f"{key}: {json.dumps(actual.get(key))}, not {json.dumps(expected.get(key))}")
    for part, value in expected["predicate"]["buildDefinition"].items():
        if part != "resolvedDependencies" and definition.get(part) != value:
            lines.append(f"buildDefinition.{part}: {json.dumps(definition.get(part))}, not {json.dumps(value)}")
    if actual.get("predicate", {}).get("runDetails") != expected["predicate"]["runDetails"]:
        lines.append(f"runDetails: {json.dumps(actual.get('predicate', {}).get('runDetails'))}")
    return lines


def toolchain_differences(dependencies, packages):
    """Each Debian package of resolved dependencies that this machine has in another version, or not at all."""
    differ = []
    for dependency in dependencies:
        parsed = parse_purl(dependency.get("uri", ""))
        if not parsed:
            continue
        name, version, arch = parsed
        here = packages.get((name, arch), ("none",))[0]
        if here != version:
            differ.append(f"{name}:{arch}: the release was made with {version}, this machine has {here}")
    return differ


def toolchain(path):
    with open(path, encoding="utf-8") as file:
        dependencies = json.load(file)["predicate"]["buildDefinition"]["resolvedDependencies"]
    differ = toolchain_differences(dependencies, installed_packages())
    for line in differ:
        print(f"provenance.py: {line}", file=sys.stderr)
    if differ:
        sys.exit(1)
    print(f"this machine has the {len(dependencies) - 1} Debian packages of the toolchain {os.path.basename(path)} names,"
          " in the same versions")


def recorded_toolchain(expected, actual, roots):
    """The provenance those inputs make, with the toolchain the actual one
    records where that toolchain is installed here in its versions and
    holds every package of roots: packages installed since the release
    (a check's own tools) can change which alternative of a dependency
    is resolved, not what built the release. Or lines saying what differs."""
    try:
        definition = actual["predicate"]["buildDefinition"]
        recorded = [entry for entry in definition["resolvedDependencies"] if "uri" in entry]
        elsewhere = definition["internalParameters"]["notFromDebian"]
    except (KeyError, TypeError):
        return None, []
    packages = installed_packages()
    lines = toolchain_differences(recorded, packages)
    names = {entry.get("name") for entry in recorded} | set(elsewhere)
    found, _ = resolve(roots, packages, roots_only=True)
    for name, arch in found:
        if (name if arch == "all" else f"{name}:{arch}") not in names:
            lines.append(f"resolved dependency {name}: missing")
    if lines:
        return None, lines
    merged = json.loads(json.dumps(expected))
    merged_definition = merged["predicate"]["buildDefinition"]
    merged_definition["resolvedDependencies"] = merged_definition["resolvedDependencies"][:1] + recorded
    merged_definition["internalParameters"]["notFromDebian"] = elsewhere
    return merged, []


def download_url(path):
    with open(path, encoding="utf-8") as file:
        try:
            parameters = json.load(file)["predicate"]["buildDefinition"]["externalParameters"]
        except (json.JSONDecodeError, KeyError, TypeError) as error:
            sys.exit(f"provenance.py: {path}: not a provenance statement: {error}")
    if "downloadUrl" in parameters:
        print(parameters["downloadUrl"])


def main():
    parser = argparse.ArgumentParser(prog="provenance.py")
    parser.add_argument("command", choices=["write", "check", "toolchain", "download-url"])
    parser.add_argument("output")
    for option in ("--dist", "--source", "--commit", "--distro", "--download-url"):
        parser.add_argument(option)
    parser.add_argument("--epoch", type=int)
    parser.add_argument("--packages", nargs="+", default=[])
    parser.add_argument("--subjects", nargs="+", default=[])
    options = parser.parse_args()
    if options.command == "toolchain":
        toolchain(options.output)
        return
    if options.command == "download-url":
        download_url(options.output)
        return
    for option in ("dist", "source", "commit", "distro", "epoch"):
        if getattr(options, option) is None:
            parser.error(f"{options.command} needs --{option}")
    expected = statement(options)
    if options.command == "write":
        with open(options.output, "w", encoding="utf-8") as file:
            file.write(serialize(expected))
        return
    with open(options.output, encoding="utf-8") as file:
        text = file.read()
    try:
        merged, lines = recorded_toolchain(expected, json.loads(text), options.packages)
    except json.JSONDecodeError:
        merged, lines = None, []
    if lines:
        for line in lines:
            print(f"provenance.py: {options.output}: {line}", file=sys.stderr)
        sys.exit(1)
    expected = merged or expected
    if text == serialize(expected):
        print(f"{options.output}: the provenance of the release, its {len(expected['subject'])} subjects"
              " and its toolchain those of the files and the packages here")
        return
    try:
        lines = differences(expected, json.loads(text)) or ["not written as provenance.py writes it"]
    except (json.JSONDecodeError, AttributeError) as error:
        lines = [f"not a provenance statement: {error}"]
    for line in lines:
        print(f"provenance.py: {options.output}: {line}", file=sys.stderr)
    sys.exit(1)


if __name__ == "__main__":
    main()
