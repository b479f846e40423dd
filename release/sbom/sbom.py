#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""Writes the CycloneDX 1.6 SBOM of an artifact that holds the program,
ARTIFACT.cdx.json beside it, with Python's standard library and, for this
Debian release's name, this_distro of script/helpers.sh:

  sbom.py archive ARTIFACT --name N --version V --program PATH --runtimes RECORDS
                  [--tool NAME=VERSION] [--output FILE]
      a tarball or ZIP of a static program N (CPack's, cmake/sbom-cpack.cmake),
      or the RPM package of a tarball's program (release/rpm/make-rpm.py), which is
      read with rpm2cpio:
      PATH is the program's file under the archive's top folder, RECORDS the
      runtime libraries its build linked (runtime-versions.sh --records, the
      derivation the program's NOTICES comes from); FILE in place of
      ARTIFACT.cdx.json
  sbom.py deb DEB
      a Debian package of the program, usr/bin/<its Package>: the packages
      its Depends names, in the versions installed here, which it was built
      against
  sbom.py web-zip WEB_BUILD DIR
      zips the web page of the build in WEB_BUILD (as its web-package.json
      describes it, with the names of the ZIP and of its folder) into DIR,
      and writes the ZIP's SBOM: the module's runtime libraries and the npm
      packages copied into the page, in the versions and with the hashes of
      the page's package-lock.json
  sbom.py oci IMAGE ARCH=TARBALL...
      the container image (release/image/oci.py) of the Linux tarballs, ARCH a
      Debian architecture: for each, the program, as its platform's
      component, and the runtime libraries of its tarball's SBOM, which it
      depends on; the image's program must be its tarball's, byte for byte

metadata.component is the program: its purl, its licence, the SHA-256 and
SHA-512 of its file in the artifact, and a `distribution` reference, the
artifact's file name, with the artifact's SHA-256 and SHA-512 (in the
image, which holds a program for each platform, the file's hashes are its
programs' components' own, each with the platform's arch in its purl); BSI's
properties of the file delivered (TR-03183-2: bsi:component:filename, the
artifact's name, and what it is: non-executable, an archive, structured).
The metadata's supplier, manufacturer and author are the project, with the
contact of debian/control's Maintainer (maintainer()); its lifecycle is
the build. Each Debian package is a component whose purl names the binary
package as installed (a cross compiler's libraries are `all`), the Debian
release (distro=debian-<VERSION_ID>, as this_distro of script/helpers.sh
names it) and its source package (upstream=, with @version where the
source's version is not the binary's), its licence from
runtime-licences.txt, its supplier and CPE from runtime-identities.txt;
the sources its Built-Using names that have a CPE (glibc, gcc-12, not
binutils or linux) are its pedigree's ancestors, each a source package
(arch=source) with its licence, supplier and CPE. A Debian package of the
program depends on packages it does not ship: each is a component without
a version, its Depends clause a property. compositions says the program's
components and its dependencies are complete, and their own dependencies
unknown; each dependency entry has its dependsOn, empty for a component.
The time stamp is SOURCE_DATE_EPOCH's (the clock's without it) and the
serial number a name-based UUID of the artifact's hash, so that the same
artifact gets the same SBOM.
"""
import argparse
import base64
import datetime
import fnmatch
import functools
import hashlib
import io
import json
import os
import platform
import re
import subprocess
import sys
import tarfile
import time
import uuid
import zipfile
from urllib.parse import quote

HERE = os.path.dirname(os.path.abspath(__file__))
# The container image's reader, release/image/oci.py, beside this file, read
# without writing its bytecode into the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, os.pardir, "image"))
import oci  # noqa: E402
# The properties of a component, in the program's name's namespace: the
# files of the runtime linked in, or of an npm package copied into the page,
# and what a Debian package's Depends asks.
LINKED, FILE, DEPENDS = "linked", "file", "depends"


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def hashes(data):
    """The hashes of a file in an SBOM: SHA-256 and, as BSI's TR-03183-2 asks, SHA-512."""
    return [{"alg": "SHA-256", "content": sha256(data)},
            {"alg": "SHA-512", "content": hashlib.sha512(data).hexdigest()}]


def bsi_properties(artifact):
    """BSI's properties (TR-03183-2) of the file delivered, an archive: a tarball, a ZIP, a Debian or an RPM package."""
    return [{"name": "bsi:component:filename", "value": os.path.basename(artifact)},
            {"name": "bsi:component:executable", "value": "non-executable"},
            {"name": "bsi:component:archive", "value": "archive"},
            {"name": "bsi:component:structured", "value": "structured"}]


@functools.cache
def maintainer():
    """(name, e-mail address) of debian/control's Maintainer, the project's contact."""
    with open(os.path.join(HERE, os.pardir, os.pardir, "debian", "control"), encoding="utf-8") as file:
        for line in file:
            if not line.strip():
                break
            match = re.fullmatch(r"Maintainer: (.+?) <([^>]+)>", line.rstrip("\n"))
            if match:
                return match.groups()
    sys.exit("sbom.py: debian/control names no Maintainer with an address")


def homepage():
    """The project's home page: the domain of its contact's address, over
    https (the RPMs' URL, the manifests' for winget and Scoop)."""
    return f"https://{maintainer()[1].rpartition('@')[2]}"


def control_description(package):
    """(summary, description) of a binary package's Description in
    debian/control: the summary capitalised, as RPM's Summary is, and the
    long description's lines, "" for each line that is a lone dot (a
    paragraph's end); the RPMs' and the manifests'."""
    with open(os.path.join(HERE, os.pardir, os.pardir, "debian", "control"), encoding="utf-8") as file:
        paragraphs = file.read().split("\n\n")
    for paragraph in paragraphs:
        if re.search(rf"^Package: {re.escape(package)}$", paragraph, re.MULTILINE):
            match = re.search(r"^Description: (.*)\n((?: .*\n?)*)", paragraph, re.MULTILINE)
            if match:
                summary = match.group(1).strip()
                lines = [line[1:] for line in match.group(2).splitlines()]
                return summary[0].upper() + summary[1:], ["" if line == "." else line for line in lines]
    sys.exit(f"sbom.py: debian/control has no Description of the package {package}")


def project_entity():
    """The project as the metadata's supplier and manufacturer: its name, and its contact."""
    name, email = maintainer()
    return {"name": name, "contact": [{"name": name, "email": email}]}


@functools.cache
def identities():
    """The table of runtime-identities.txt, its one reader: (kind, package pattern, value)."""
    table = []
    with open(os.path.join(HERE, "runtime-identities.txt"), encoding="utf-8") as file:
        for line in file:
            if line.strip() and not line.startswith("#"):
                kind, pattern, value = line.split(None, 2)
                table.append((kind, pattern, value.strip()))
    return table


def identity(kind, package):
    for row_kind, pattern, value in identities():
        if row_kind == kind and fnmatch.fnmatchcase(package, pattern):
            return value
    return None


def supplier_of(package):
    """The supplier of deb:SOURCE or npm:PACKAGE as runtime-identities.txt has it, or None."""
    value = identity("supplier", package)
    if value is None:
        return None
    url, name = value.split(None, 1)
    return {"name": name, "url": [url]}


def upstream_version(version):
    """The upstream part of a Debian version (no epoch, no Debian revision); an npm version as it is."""
    return version.split(":", 1)[-1].rsplit("-", 1)[0]


def cpe_of(package, version):
    """The CPE 2.3 name of deb:SOURCE or npm:PACKAGE in that version, or None."""
    value = identity("cpe", package)
    if value is None:
        return None
    vendor, product = value.split(":")
    escaped = re.sub(r"([^A-Za-z0-9._-])", r"\\\1", upstream_version(version))
    return f"cpe:2.3:a:{vendor}:{product}:{escaped}:*:*:*:*:*:*:*"


def with_identity(component, package, version):
    """The component with its supplier and, for the version of its source
    (None for a package depended on, not shipped), its CPE (runtime-identities.txt)."""
    supplier = supplier_of(package)
    if supplier is None:
        sys.exit(f"sbom.py: runtime-identities.txt has no supplier for {package}")
    ordered = {"supplier": supplier}
    ordered.update(component)
    cpe = cpe_of(package, version) if version else None
    if cpe:
        ordered["cpe"] = cpe
    return ordered


def built_using(field):
    """The (source, version) pairs of a Built-Using field that have a CPE: a runtime's own sources."""
    pairs = []
    for entry in filter(None, (entry.strip() for entry in field.split(","))):
        match = re.fullmatch(r"(\S+) \(= (\S+)\)", entry)
        if not match:
            sys.exit(f"sbom.py: a Built-Using entry not of a source and its version: {entry}")
        if cpe_of(f"deb:{match.group(1)}", match.group(2)):
            pairs.append(match.groups())
    return pairs


def ancestor(source, version):
    """The Debian source package a runtime was built from, as a pedigree's ancestor."""
    purl = (f"pkg:deb/debian/{quote(source, safe='')}@{quote(version, safe=':')}"
            f"?arch=source&distro={quote(distro(), safe='')}")
    return with_identity({"type": "library", "name": source, "version": version,
                          "licenses": [{"expression": licence_of(source)}], "purl": purl}, f"deb:{source}", version)


def serial_number(artifact_hash):
    """The serial number of the SBOM of the artifact with that SHA-256."""
    return f"urn:uuid:{uuid.uuid5(uuid.NAMESPACE_URL, f'sha256:{artifact_hash}')}"


def program_purl(name, version):
    return f"pkg:generic/{quote(name, safe='')}@{quote(version, safe='')}"


def licences():
    """The table of runtime-licences.txt, its one reader: (source package pattern, SPDX expression)."""
    table = []
    with open(os.path.join(HERE, "runtime-licences.txt"), encoding="utf-8") as file:
        for line in file:
            if line.strip() and not line.startswith("#"):
                pattern, expression = line.split(None, 1)
                table.append((pattern, expression.strip()))
    return table


def licence_for(source):
    """The licence of the first row of runtime-licences.txt that matches the source package, or None."""
    for pattern, expression in licences():
        if fnmatch.fnmatchcase(source, pattern):
            return expression
    return None


def licence_of(source):
    expression = licence_for(source)
    if expression is None:
        sys.exit(f"sbom.py: runtime-licences.txt has no licence for the source package {source}")
    return expression


@functools.cache
def distro():
    """This Debian release as a purl's distro names it (debian-12): this_distro of script/helpers.sh."""
    helpers = os.path.join(HERE, os.pardir, os.pardir, "script", "helpers.sh")
    found = subprocess.run(["bash", helpers, "this_distro"], check=True, capture_output=True, text=True).stdout.strip()
    if not found:
        sys.exit("sbom.py: this machine's /etc/os-release names no Debian release")
    return found


def read_records(path):
    """runtime-versions.sh's records: (library, package, version, arch, source, source version, built-using)."""
    with open(path, encoding="utf-8") as file:
        return [tuple(line.rstrip("\n").split("\t")) for line in file if line.strip()]


def deb_purl(package, version, arch, source, source_version):
    """The purl of a Debian package; without a version (None) for one that is depended on, not shipped."""
    upstream = source if source_version in (version, None) else f"{source}@{source_version}"
    at = "" if version is None else f"@{quote(version, safe=':')}"
    return (f"pkg:deb/debian/{quote(package, safe='')}{at}"
            f"?arch={quote(arch, safe='')}&distro={quote(distro(), safe='')}&upstream={quote(upstream, safe='')}")


def deb_components(name, records, property_name):
    """A component for each Debian package of the records, in their order,
    with the libraries it stands for as properties; for DEPENDS, a package
    depended on, without a version, its Depends clause a property."""
    components = {}
    for library, package, version, arch, source, source_version, using in records:
        key = (package, arch)
        if key not in components:
            shipped = property_name != DEPENDS
            purl = deb_purl(package, version if shipped else None, arch, source, source_version if shipped else None)
            component = {"type": "library", "bom-ref": purl, "name": package}
            if shipped:
                component["version"] = version
            component.update({"licenses": [{"expression": licence_of(source)}], "purl": purl, "properties": []})
            component = with_identity(component, f"deb:{source}", source_version if shipped else None)
            if shipped and built_using(using):
                component["pedigree"] = {"ancestors": [ancestor(*pair) for pair in built_using(using)]}
            components[key] = component
        components[key]["properties"].append({"name": f"{name}:{property_name}", "value": library})
    return list(components.values())


def npm_component(name, lockfile, package, files):
    """The npm package, as the lockfile pins it, and the page's files copied from it."""
    with open(lockfile, encoding="utf-8") as file:
        entry = json.load(file)["packages"][f"node_modules/{package}"]
    algorithm, _, digest = entry["integrity"].partition("-")
    if algorithm != "sha512":
        sys.exit(f"sbom.py: {lockfile}: {package}'s integrity is not sha512")
    scope, _, package_name = package.rpartition("/")
    purl = f"pkg:npm/{quote(package, safe='/')}@{quote(entry['version'], safe='')}"
    component = {"type": "library", "bom-ref": purl}
    if scope:
        component["group"] = scope
    component.update({
        "name": package_name,
        "version": entry["version"],
        "hashes": [{"alg": "SHA-512", "content": base64.b64decode(digest).hex()}],
        "licenses": [{"expression": entry["license"]}],
        "purl": purl,
        "properties": [{"name": f"{name}:{FILE}", "value": file} for file in files],
    })
    return with_identity(component, f"npm:{package}", entry["version"])


def cpio_files(data):
    """The regular files of a cpio archive of the new ASCII format (as
    rpm2cpio writes an RPM's payload), {path: content}."""
    files, offset = {}, 0
    while True:
        header = data[offset:offset + 110]
        if header[:6] not in (b"070701", b"070702"):
            sys.exit(f"sbom.py: not a cpio header at {offset}: {header[:6]!r}")
        fields = [int(header[6 + 8 * i:14 + 8 * i], 16) for i in range(13)]
        mode, size, name_size = fields[1], fields[6], fields[11]
        name_start = offset + 110
        name = data[name_start:name_start + name_size - 1].decode()
        content_start = (name_start + name_size + 3) & ~3
        if name == "TRAILER!!!":
            return files
        if mode & 0o170000 == 0o100000:
            files[name.removeprefix("./")] = data[content_start:content_start + size]
        offset = (content_start + size + 3) & ~3


def members(artifact):
    """The files of an artifact, {path: content}, paths without the top
    folder of a tarball or ZIP, or the leading ./ of a Debian or RPM package; in the
    container image, each layer's, under its platform (oci.members)."""
    if artifact.endswith("-oci.tar"):
        return oci.members(artifact)
    if artifact.endswith(".rpm"):
        return cpio_files(subprocess.run(["rpm2cpio", artifact], check=True, capture_output=True).stdout)
    if artifact.endswith(".deb"):
        data = subprocess.run(["dpkg-deb", "--fsys-tarfile", artifact], check=True, capture_output=True).stdout
        with tarfile.open(fileobj=io.BytesIO(data)) as tar:
            return {m.name.removeprefix("./"): tar.extractfile(m).read() for m in tar if m.isfile()}
    if artifact.endswith(".zip"):
        with zipfile.ZipFile(artifact) as zip_file:
            return {n.split("/", 1)[1]: zip_file.read(n) for n in zip_file.namelist() if not n.endswith("/")}
    with tarfile.open(artifact) as tar:
        return {m.name.split("/", 1)[1]: tar.extractfile(m).read() for m in tar if m.isfile()}


def write_sbom(artifact, name, version, program, components, tools, output=None, programs=None):
    """The SBOM of an artifact of the program, its file PROGRAM; or, with
    PROGRAMS ({bom-ref: [bom-ref...]}, PROGRAM None), of an artifact of
    several programs, each a component that depends on those named."""
    with open(artifact, "rb") as file:
        content = file.read()
    artifact_hash = sha256(content)
    files = members(artifact)
    if programs is None and program not in files:
        sys.exit(f"sbom.py: {artifact} holds no {program}")
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", time.time()))
    timestamp = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    root = program_purl(name, version)
    tool_components = [{"type": "application", "group": name, "name": "sbom.py", "version": version,
                        "description": "writes the SBOM of each artifact of the release"}]
    for tool in tools:
        tool_name, _, tool_version = tool.partition("=")
        tool_components.append({"type": "application", "name": tool_name, "version": tool_version})
    bom = {
        "$schema": "http://cyclonedx.org/schema/bom-1.6.schema.json",
        "bomFormat": "CycloneDX",
        "specVersion": "1.6",
        "serialNumber": serial_number(artifact_hash),
        "version": 1,
        "metadata": {
            "timestamp": timestamp,
            "lifecycles": [{"phase": "build"}],
            "tools": {"components": tool_components},
            "authors": project_entity()["contact"],
            "component": {
                "type": "application",
                "supplier": project_entity(),
                "bom-ref": root,
                "name": name,
                "version": version,
                "hashes": hashes(files[program]) if programs is None else None,
                "licenses": [{"license": {"id": "MIT"}}],
                "purl": root,
                "externalReferences": [{
                    "url": os.path.basename(artifact),
                    "type": "distribution",
                    "hashes": hashes(content),
                }],
                "properties": ([{"name": f"{name}:{FILE}", "value": program}] if programs is None else []) +
                              bsi_properties(artifact),
            },
            "manufacturer": project_entity(),
            "supplier": project_entity(),
        },
        "components": components,
        "dependencies": [{"ref": root, "dependsOn": [c["bom-ref"] for c in components]}] +
                        [{"ref": c["bom-ref"], "dependsOn": []} for c in components],
        "compositions": [{"aggregate": "complete", "assemblies": [root], "dependencies": [root]}] +
                        ([{"aggregate": "unknown", "dependencies": [c["bom-ref"] for c in components]}]
                         if components else []),
    }
    if programs is not None:
        # The programs' own components and dependencies are complete too.
        del bom["metadata"]["component"]["hashes"]
        runtimes = [c["bom-ref"] for c in components if c["bom-ref"] not in programs]
        bom["dependencies"] = ([{"ref": root, "dependsOn": list(programs)}] +
                               [{"ref": ref, "dependsOn": parts} for ref, parts in programs.items()] +
                               [{"ref": ref, "dependsOn": []} for ref in runtimes])
        bom["compositions"] = ([{"aggregate": "complete", "assemblies": [root, *programs],
                                 "dependencies": [root, *programs]}] +
                               ([{"aggregate": "unknown", "dependencies": runtimes}] if runtimes else []))
    with open(output or f"{artifact}.cdx.json", "w", encoding="utf-8") as file:
        json.dump(bom, file, indent=2)
        file.write("\n")


def run(command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def deb(package_file):
    fields = {line.split(": ", 1)[0]: line.split(": ", 1)[1] for line in
              run(["dpkg-deb", "-f", package_file, "Package", "Version", "Architecture", "Depends"]).splitlines()}
    arch = fields["Architecture"]
    records = []
    for clause in fields["Depends"].split(","):
        # Of alternatives, those installed here; the first of them counts.
        for alternative in clause.split("|"):
            package = alternative.split("(")[0].strip()
            installed = subprocess.run(["sh", os.path.join(HERE, "runtime-versions.sh"), "--installed",
                                        f"{package}:{arch}"], capture_output=True, text=True)
            if installed.returncode == 0:
                record = installed.stdout.rstrip("\n").split("\t")
                record[0] = clause.strip()
                records.append(tuple(record))
                break
        else:
            sys.exit(f"sbom.py: {package_file} depends on {clause.strip()}, which is not installed here for {arch}")
    dpkg = run(["dpkg-query", "-W", "-f", "${Version}", "dpkg"])
    name = fields["Package"]
    write_sbom(package_file, name, fields["Version"], f"usr/bin/{name}",
               deb_components(name, records, DEPENDS), [f"dpkg-deb={dpkg}"])


def web_zip(build, folder):
    with open(os.path.join(build, "web-package.json"), encoding="utf-8") as file:
        page = json.load(file)
    archive = os.path.join(folder, page["archive"])
    # Every file in path order, each stamped with SOURCE_DATE_EPOCH and
    # nothing else of the file system's (a libarchive ZIP records each file's
    # access and change times too).
    stamp = time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", time.time())))[:6]
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as zip_file:
        names = sorted(os.path.relpath(os.path.join(directory, name), page["page"])
                       for directory, _, files in os.walk(page["page"]) for name in files)
        for name in names:
            entry = zipfile.ZipInfo(f"{page['folder']}/{name}", stamp)
            entry.external_attr = 0o100644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(page["page"], name), "rb") as file:
                zip_file.writestr(entry, file.read())
    # The page's files but index.html and its notices are in one folder, named
    # by a hash of them (cmake/web.cmake).
    folders = [entry for entry in sorted(os.listdir(page["page"]))
               if os.path.isdir(os.path.join(page["page"], entry))]
    if len(folders) != 1:
        sys.exit(f"sbom.py: {page['page']} holds {len(folders)} folders, not the one of its files")
    in_folder = lambda file: f"{folders[0]}/{file}"
    name = page["project"]
    components = deb_components(name, read_records(page["runtimes"]), LINKED)
    components += [npm_component(name, page["lockfile"], npm["package"], [in_folder(file) for file in npm["files"]])
                   for npm in page["npm"]]
    write_sbom(archive, name, page["version"], in_folder(page["program"]), components,
               [f"python-zipfile={platform.python_version()}"])


def oci_image(image, tarballs):
    """The image's SBOM: a component for each platform's program, with the
    runtime libraries of its tarball's SBOM, which it depends on."""
    files = members(image)
    components, programs = [], {}
    name = version = None
    for arch, tarball in tarballs:
        with open(f"{tarball}.cdx.json", encoding="utf-8") as file:
            tarball_bom = json.load(file)
        program = tarball_bom["metadata"]["component"]
        name, version = program["name"], program["version"]
        found = oci.platform(arch)
        path = f"{oci.platform_name(found)}/{oci.PREFIX}/{properties_of(program, f'{name}:{FILE}')[0]}"
        if path not in files or hashes(files[path]) != program["hashes"]:
            sys.exit(f"sbom.py: {image} holds no {path}, or not the program of {tarball}")
        purl = program_purl(name, version) + f"?arch={quote(found['architecture'], safe='')}"
        if "variant" in found:
            purl += f"&variant={quote(found['variant'], safe='')}"
        components.append({"type": "application", "supplier": project_entity(), "bom-ref": purl, "name": name,
                           "version": version, "hashes": program["hashes"],
                           "licenses": [{"license": {"id": "MIT"}}], "purl": purl,
                           "properties": [{"name": f"{name}:{FILE}", "value": path}]})
        known = {c["bom-ref"] for c in components}
        components += [c for c in tarball_bom["components"] if c["bom-ref"] not in known]
        programs[purl] = [c["bom-ref"] for c in tarball_bom["components"]]
    write_sbom(image, name, version, None, components, [f"python-tarfile={platform.python_version()}"],
               programs=programs)


def properties_of(component, name):
    return [p["value"] for p in component.get("properties", []) if p["name"] == name]


def main():
    parser = argparse.ArgumentParser(prog="sbom.py")
    kinds = parser.add_subparsers(dest="kind", required=True)
    archive = kinds.add_parser("archive")
    archive.add_argument("artifact")
    archive.add_argument("--name", required=True)
    archive.add_argument("--version", required=True)
    archive.add_argument("--program", required=True)
    archive.add_argument("--runtimes", required=True)
    archive.add_argument("--tool", action="append", default=[])
    archive.add_argument("--output")
    kinds.add_parser("deb").add_argument("artifact")
    web = kinds.add_parser("web-zip")
    web.add_argument("build")
    web.add_argument("folder")
    image = kinds.add_parser("oci")
    image.add_argument("artifact")
    image.add_argument("tarballs", nargs="+", metavar="ARCH=TARBALL")
    arguments = parser.parse_args()
    if arguments.kind == "archive":
        components = deb_components(arguments.name, read_records(arguments.runtimes), LINKED)
        write_sbom(arguments.artifact, arguments.name, arguments.version, arguments.program, components, arguments.tool,
                   arguments.output)
    elif arguments.kind == "deb":
        deb(arguments.artifact)
    elif arguments.kind == "oci":
        oci_image(arguments.artifact, [pair.split("=", 1) for pair in arguments.tarballs])
    else:
        web_zip(arguments.build, arguments.folder)


if __name__ == "__main__":
    main()
