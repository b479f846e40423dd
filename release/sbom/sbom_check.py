#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""Checks the SBOM of an artifact against the artifact itself and this
machine, which built it (release/sbom/validator/validate.mjs checks it against the
schema):

  sbom_check.py ARTIFACT VERSION [--sbom FILE] [--timestamp EPOCH] [--lockfile LOCK]

- the metadata: the project (debian/control's Maintainer) as its supplier,
  manufacturer and author, and as the program's supplier; the build as its
  lifecycle;
- the program: its name, VERSION, purl and licence, the SHA-256 and SHA-512
  of its file in the artifact, and the artifact's own, with the serial number
  made from it; BSI's properties of the artifact (its file name; an archive,
  structured, not executable);
- in the container image (ARTIFACT ends in -oci.tar), a component for each
  platform's program instead of the program's file: its file in the
  platform's layer, with its SHA-256 and SHA-512, its purl the program's
  with the platform's arch (and variant), the project its supplier, and its
  own Debian packages those the NOTICES beside it names, as below;
- the components: exactly the Debian packages that the artifact's NOTICES
  head names, each in that version, which must be the one installed here,
  with the libraries it stands for; a purl that names the package, its
  version, its architecture, this Debian release and its source package as
  dpkg has them; the licence of release/sbom/runtime-licences.txt; the supplier and
  the CPE (of the source's upstream version) of runtime-identities.txt; as
  its pedigree's ancestors, the sources of its Built-Using that have a CPE,
  each with its licence, supplier and CPE. A Debian package's components are
  the packages of its Depends, installed here, each without a version, its
  clause a property;
- in a web page's ZIP, every file that is not the program's own (the
  module, its notices, or a file of web/ as it is there) is claimed by an npm
  package of the SBOM, pinned so in LOCK;
- the dependency graph: the program depends on every component, and each
  component's entry has an empty dependsOn; compositions: the program's
  components and dependencies complete, the components' own unknown (in the
  image, the program depends on each platform's, which depends on its
  Debian packages; the platforms' programs are complete too);
- the time stamp is EPOCH, when given.
FILE defaults to ARTIFACT.cdx.json. Fails with the first fault found.
"""
import argparse
import base64
import datetime
import hashlib
import io
import json
import os
import re
import subprocess
import sys
import tarfile
import uuid
import zipfile
from urllib.parse import unquote

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# The web page's NOTICES, under the name release/artifacts.sh gives it there.
WEB_NOTICES = subprocess.run(["bash", os.path.join(ROOT, "release", "artifacts.sh"), "artifact_name", "web-notices", "-"],
                             check=True, capture_output=True, text=True).stdout.strip()


def fail(message):
    sys.exit(f"FAIL: {message}")


# Reading an archive, the licences' table and this Debian release are the
# generator's own: what is checked is what it wrote, against the same
# sources. Nothing is written into the source tree for it (no __pycache__).
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "release", "image"))
from sbom import (built_using as sources_built_using, cpe_of, distro as this_distro, licence_for,  # noqa: E402
                  maintainer, members as files_of, supplier_of)
from oci import PREFIX as IMAGE_PREFIX  # noqa: E402


def installed(package, arch):
    """(version, architecture, source, source version, Built-Using) of a package as dpkg has it, or None."""
    query = subprocess.run(["dpkg-query", "-W", "-f",
                            "${Version}\t${Architecture}\t${source:Package}\t${source:Version}\t${Built-Using}",
                            f"{package}:{arch}"], capture_output=True, text=True)
    return tuple(query.stdout.split("\t")) if query.returncode == 0 else None


def parse_purl(purl):
    """(type, namespace/name, version or None, {qualifier: value}), decoded."""
    match = re.fullmatch(r"pkg:([a-z]+)/([^@?#]+)(?:@([^?#]+))?(?:\?([^#]*))?", purl)
    if not match:
        fail(f"not a purl: {purl}")
    kind, name, version, qualifiers = match.groups()
    pairs = [pair.split("=", 1) for pair in (qualifiers or "").split("&") if pair]
    keys = [key for key, _ in pairs]
    if keys != sorted(keys):
        fail(f"{purl}: qualifiers not in order")
    return kind, unquote(name), version and unquote(version), {key: unquote(value) for key, value in pairs}


def properties(component, name):
    return [p["value"] for p in component.get("properties", []) if p["name"] == name]


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def check_identity(component, package, version):
    """The supplier and the CPE of a component, of deb:SOURCE or npm:PACKAGE
    in that version, as runtime-identities.txt has them."""
    label = f"{component['name']} {component.get('version', '')}".strip()
    supplier = supplier_of(package)
    if component.get("supplier") != supplier or supplier is None:
        fail(f"{label}: its supplier is {component.get('supplier')}, "
             f"runtime-identities.txt has {supplier} for {package}")
    expected = cpe_of(package, version) if version else None
    if component.get("cpe") != expected:
        fail(f"{label}: its cpe is {component.get('cpe')}, "
             f"runtime-identities.txt makes {expected} of {package} {version}")
    # The CPE's version is the upstream part of the component's own.
    cpe_version = expected.split(":")[5].replace("\\", "") if expected else None
    if expected and not re.fullmatch(r"(\d+:)?" + re.escape(cpe_version) + r"(-[^-]+)?", component["version"]):
        fail(f"{label}: its cpe's version {cpe_version} is not the upstream version of {component['version']}")


def check_ancestors(component, built_using):
    """A component's pedigree's ancestors: the sources of its package's Built-Using that have a CPE."""
    expected = sources_built_using(built_using)
    ancestors = component.get("pedigree", {}).get("ancestors", [])
    if [(a.get("name"), a.get("version")) for a in ancestors] != expected:
        fail(f"{component['name']}: its ancestors are {[(a.get('name'), a.get('version')) for a in ancestors]}, "
             f"its Built-Using's sources with a CPE {expected}")
    for (source, version), found in zip(expected, ancestors):
        purl = f"pkg:deb/debian/{source}@{version}?arch=source&distro={this_distro()}"
        kind, name, purl_version, qualifiers = parse_purl(found.get("purl", ""))
        if (kind, name, purl_version, qualifiers) != ("deb", f"debian/{source}", version,
                                                      {"arch": "source", "distro": this_distro()}):
            fail(f"{component['name']}: its ancestor's purl {found.get('purl')} is not {purl}")
        if found.get("licenses") != [{"expression": licence_for(source)}]:
            fail(f"{component['name']}: its ancestor {source}'s licence is not runtime-licences.txt's")
        check_identity(found, f"deb:{source}", version)


def check_deb_component(component, arch_of, shipped=True):
    """A Debian package's component, against dpkg; returns (name, version).
    One not SHIPPED (depended on) has no version."""
    name, version = component["name"], component.get("version")
    kind, purl_name, purl_version, qualifiers = parse_purl(component["purl"])
    if kind != "deb" or purl_name != f"debian/{name}" or purl_version != version:
        fail(f"{name} {version}: its purl {component['purl']} names another package")
    arch = qualifiers.get("arch")
    if arch_of and arch not in arch_of(name):
        fail(f"{name}: its purl's arch is {arch}, not {arch_of(name)}")
    dpkg = installed(name, arch)
    if dpkg is None:
        fail(f"{name}:{arch} is not installed here, where the release was built")
    if not shipped and version is not None:
        fail(f"{name} {version}: a version the Debian package does not ship; its Depends says "
             f"{[p['value'] for p in component.get('properties', [])]}")
    if shipped and dpkg[0] != version:
        fail(f"{name} {version}: the version built with is {dpkg[0]}")
    if dpkg[1] != arch:
        fail(f"{name}: dpkg has it for {dpkg[1]}, not {arch}")
    upstream = dpkg[2] if dpkg[3] == version or not shipped else f"{dpkg[2]}@{dpkg[3]}"
    if qualifiers.get("upstream") != upstream:
        fail(f"{name}: its purl's upstream is {qualifiers.get('upstream')}, dpkg's source is {upstream}")
    if qualifiers.get("distro") != this_distro():
        fail(f"{name}: its purl's distro is {qualifiers.get('distro')}, this machine's is {this_distro()}")
    licence = [entry.get("expression") for entry in component.get("licenses", [])]
    if licence != [licence_for(dpkg[2])]:
        fail(f"{name}: licence {licence}, runtime-licences.txt has {licence_for(dpkg[2])} for {dpkg[2]}")
    check_identity(component, f"deb:{dpkg[2]}", dpkg[3] if shipped else None)
    check_ancestors(component, dpkg[4] if shipped else "")
    return name, version


def notices_head(notices):
    """{(package, version): [library...]} of a static program's NOTICES head."""
    head = {}
    for line in notices.decode().split("\n\n", 2)[1].splitlines():
        match = re.fullmatch(r"    (\S+)\s+(\S+) (\S+)", line)
        if not match:
            fail(f"NOTICES head line not of a library, a package and its version: {line!r}")
        head.setdefault(match.group(2, 3), []).append(match.group(1))
    return head


def check_runtimes(debs, files, name, under):
    """The Debian packages of a program: exactly those that the NOTICES of
    the files UNDER a folder (all of them for "") names, with the libraries."""
    notices_name = WEB_NOTICES if "index.html" in files else "NOTICES"
    notices = [path for path in files if path.startswith(under) and os.path.basename(path) == notices_name]
    if len(notices) != 1:
        fail(f"no one NOTICES under '{under}': {notices}")
    head = notices_head(files[notices[0]])
    # A cross compiler's libraries are all; this machine's, its own architecture.
    native = subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True,
                            text=True).stdout.strip()
    found = {}
    for component in debs:
        key = check_deb_component(component, lambda package: [native, "all"])
        found[key] = properties(component, f"{name}:linked")
    for key, libraries in head.items():
        if key not in found:
            fail(f"no component for {key[0]} {key[1]}, which {notices[0]} names for {', '.join(libraries)}")
        if found[key] != libraries:
            fail(f"{key[0]} stands for {found[key]} in the SBOM, for {libraries} in {notices[0]}")
    if len(found) != len(head):
        fail(f"components that {notices[0]} does not name: {sorted(set(found) - set(head))}")


def check_platform_programs(program, platform_programs, files, name, version, project):
    """The image's programs: no file of the program's own, and a component
    for each platform of the image, its program in that platform's layer."""
    if "hashes" in program:
        fail("the image's program has hashes of its own, not its platforms' programs'")
    platforms = sorted({path.split(f"/{IMAGE_PREFIX}/")[0] for path in files})
    found = []
    for component in platform_programs:
        path = properties(component, f"{name}:file")[0]
        platform = path.split(f"/{IMAGE_PREFIX}/")[0]
        os_name, architecture, *variant = platform.split("/")
        purl = f"pkg:generic/{name}@{version}?arch={architecture}" + "".join(f"&variant={v}" for v in variant)
        expected = {"type": "application", "supplier": project, "name": name, "version": version,
                    "licenses": [{"license": {"id": "MIT"}}], "purl": purl, "bom-ref": purl}
        for key, value in expected.items():
            if component.get(key) != value:
                fail(f"{platform}'s program's {key} is {component.get(key)!r}, not {value!r}")
        if path != f"{platform}/{IMAGE_PREFIX}/bin/{name}":
            fail(f"{platform}'s program's file is {path}, not the layer's bin/{name}")
        found.append(platform)
    if sorted(found) != platforms:
        fail(f"the programs of the platforms {sorted(found)}, not of the image's, {platforms}")


def main():
    parser = argparse.ArgumentParser(prog="sbom_check.py")
    parser.add_argument("artifact")
    parser.add_argument("version")
    parser.add_argument("--sbom")
    parser.add_argument("--timestamp", type=int)
    parser.add_argument("--lockfile", default=os.path.join(ROOT, "web", "package-lock.json"))
    arguments = parser.parse_args()
    artifact = arguments.artifact
    with open(arguments.sbom or f"{artifact}.cdx.json", encoding="utf-8") as file:
        bom = json.load(file)
    with open(artifact, "rb") as file:
        content = file.read()
    artifact_hash = sha256(content)
    files = files_of(artifact)
    is_deb = artifact.endswith(".deb")
    # The program's name, as the artifact's file name begins with it.
    basename = os.path.basename(artifact)
    name = basename.split("_")[0] if is_deb else basename.split(f"-{arguments.version}")[0]

    # Who made the SBOM and the program, and when in its life.
    metadata = bom["metadata"]
    contact_name, contact_email = maintainer()
    project = {"name": contact_name, "contact": [{"name": contact_name, "email": contact_email}]}
    for key, expected in (("supplier", project), ("manufacturer", project), ("authors", project["contact"])):
        if metadata.get(key) != expected:
            fail(f"the metadata's {key} is {metadata.get(key)!r}, not {expected!r} (debian/control's Maintainer)")
    if metadata.get("lifecycles") != [{"phase": "build"}]:
        fail(f"the metadata's lifecycles are {metadata.get('lifecycles')!r}, not the build's")

    # The program, and the artifact that holds it.
    program = metadata["component"]
    if program.get("supplier") != project:
        fail(f"the program's supplier is {program.get('supplier')!r}, not the project, {project!r}")
    purl = f"pkg:generic/{name}@{arguments.version}"
    for key, expected in (("type", "application"), ("name", name), ("version", arguments.version),
                          ("purl", purl), ("licenses", [{"license": {"id": "MIT"}}])):
        if program.get(key) != expected:
            fail(f"the program's {key} is {program.get(key)!r}, not {expected!r}")
    distributions = [r for r in program.get("externalReferences", []) if r["type"] == "distribution"]
    if [r["url"] for r in distributions] != [os.path.basename(artifact)]:
        fail(f"the SBOM's distribution is {[r['url'] for r in distributions]}, not {os.path.basename(artifact)}")
    both = lambda data: [{"alg": "SHA-256", "content": sha256(data)},
                         {"alg": "SHA-512", "content": hashlib.sha512(data).hexdigest()}]
    if distributions[0].get("hashes") != both(content):
        fail(f"the SBOM's hash of {os.path.basename(artifact)} is not its SHA-256 and SHA-512, {both(content)}")
    # BSI's properties (TR-03183-2) of the file delivered: every artifact
    # with an SBOM is an archive whose files files_of has read.
    bsi = [p for p in program.get("properties", []) if p["name"].startswith("bsi:")]
    expected_bsi = [{"name": "bsi:component:filename", "value": os.path.basename(artifact)},
                    {"name": "bsi:component:executable", "value": "non-executable"},
                    {"name": "bsi:component:archive", "value": "archive"},
                    {"name": "bsi:component:structured", "value": "structured"}]
    if bsi != expected_bsi:
        fail(f"BSI's properties of {os.path.basename(artifact)} are {bsi}, not {expected_bsi}")
    if bom.get("serialNumber") != f"urn:uuid:{uuid.uuid5(uuid.NAMESPACE_URL, f'sha256:{artifact_hash}')}":
        fail(f"the serial number {bom.get('serialNumber')} is not the one of the artifact's hash")
    is_image = basename.endswith("-oci.tar")
    components = bom.get("components", [])
    # In the image, each platform's program is a component of its own.
    platform_programs = [c for c in components if c.get("purl", "").startswith("pkg:generic/")] if is_image else []
    for component in [program] if not is_image else platform_programs:
        label = "the program" if component is program else component.get("purl")
        program_files = properties(component, f"{name}:file")
        if [p["name"] for p in component.get("properties", []) if not p["name"].startswith("bsi:")] != [f"{name}:file"]:
            fail(f"{label}'s properties are {component.get('properties')}")
        if (len(program_files) != 1 or os.path.basename(program_files[0]) not in (name, f"{name}.exe", f"{name}.wasm")
                or program_files[0] not in files):
            fail(f"the SBOM names {program_files} as {label}'s file, which {artifact} does not hold")
        if component.get("hashes") != both(files[program_files[0]]):
            fail(f"{label}'s hash is not the SHA-256 and SHA-512 of {program_files[0]} in {artifact}")
    if is_image:
        check_platform_programs(program, platform_programs, files, name, arguments.version, project)
    if arguments.timestamp is not None:
        stamp = datetime.datetime.fromtimestamp(arguments.timestamp, datetime.timezone.utc)
        if bom["metadata"]["timestamp"] != stamp.strftime("%Y-%m-%dT%H:%M:%SZ"):
            fail(f"the time stamp {bom['metadata']['timestamp']} is not {stamp}")

    # The components: the Debian packages, against the artifact.
    debs = [c for c in components if c.get("purl", "").startswith("pkg:deb/")]
    npms = [c for c in components if c.get("purl", "").startswith("pkg:npm/")]
    if len(debs) + len(npms) + len(platform_programs) != len(components):
        fail(f"components neither Debian's nor npm's: {[c.get('purl') for c in components]}")
    graph = {d["ref"]: d.get("dependsOn", []) for d in bom.get("dependencies", [])}
    if is_deb:
        fields = subprocess.run(["dpkg-deb", "-f", artifact, "Architecture", "Depends"], check=True,
                                capture_output=True, text=True).stdout.splitlines()
        arch = fields[0].split(": ", 1)[1]
        depends = [clause.strip() for clause in fields[1].split(": ", 1)[1].split(",")]
        found = {}
        for component in debs:
            package, _ = check_deb_component(component, lambda package: [arch], shipped=False)
            found[package] = properties(component, f"{name}:depends")
        for clause in depends:
            alternatives = [a.split("(")[0].strip() for a in clause.split("|")]
            if not any(found.get(a) == [clause] for a in alternatives):
                fail(f"no component for the package's Depends on {clause}")
        if len(found) != len(depends):
            fail(f"components {sorted(found)} for Depends {depends}")
    elif is_image:
        # Each platform's program's own Debian packages, against the NOTICES beside it.
        by_ref = {c["bom-ref"]: c for c in debs}
        for component in platform_programs:
            refs = graph.get(component["bom-ref"], [])
            if any(ref not in by_ref for ref in refs):
                fail(f"{component['purl']} depends on what is no Debian package: {refs}")
            platform = properties(component, f"{name}:file")[0].split(f"/{IMAGE_PREFIX}/")[0]
            check_runtimes([by_ref[ref] for ref in refs], files, name, f"{platform}/")
        claimed = {ref for c in platform_programs for ref in graph.get(c["bom-ref"], [])}
        if claimed != set(by_ref):
            fail(f"Debian packages no platform's program depends on: {sorted(set(by_ref) - claimed)}")
    else:
        check_runtimes(debs, files, name, "")

    # The page's files: its own, or an npm package's.
    with open(arguments.lockfile, encoding="utf-8") as file:
        lock = json.load(file)["packages"]
    claimed = set()
    for component in npms:
        kind, package, version, _ = parse_purl(component["purl"])
        full_name = "/".join(filter(None, (component.get("group"), component["name"])))
        entry = lock.get(f"node_modules/{package}")
        if kind != "npm" or package != full_name or entry is None or version != component["version"]:
            fail(f"{component['purl']} is not an npm package of {arguments.lockfile}")
        if entry["version"] != version:
            fail(f"{package} {version}: the lockfile pins {entry['version']}")
        digest = base64.b64decode(entry["integrity"].split("-", 1)[1]).hex()
        if component.get("hashes") != [{"alg": "SHA-512", "content": digest}]:
            fail(f"{package}'s hash is not the lockfile's integrity")
        if component.get("licenses") != [{"expression": entry["license"]}]:
            fail(f"{package}'s licence is not the lockfile's, {entry['license']}")
        check_identity(component, f"npm:{package}", version)
        for page_file in properties(component, f"{name}:file"):
            if page_file not in files:
                fail(f"{package}'s file {page_file} is not in {artifact}")
            claimed.add(page_file)
    if "index.html" in files:
        def own(path):
            # The page's files but index.html and its notices are in a folder
            # named by their hash; index.html is web/'s, with that folder's
            # name, the notices' and web/style.css in it.
            source = os.path.join(ROOT, "web", path.split("/", 1)[-1])
            if path in (program_files[0], WEB_NOTICES):
                return True
            if not os.path.isfile(source):
                return False
            with open(source, "rb") as file:
                content = file.read()
            if path == "index.html":
                with open(os.path.join(ROOT, "web", "style.css"), "rb") as file:
                    style = file.read()
                content = (content.replace(b"@FILES@", program_files[0].split("/")[0].encode())
                           .replace(b"@NOTICES@", WEB_NOTICES.encode()).replace(b"@STYLE@", style))
            return content == files[path]
        unclaimed = sorted(path for path in files if not own(path) and path not in claimed)
        if unclaimed:
            fail(f"files of the page that no component of the SBOM holds: {unclaimed}")
    elif npms:
        fail(f"npm packages in the SBOM of {artifact}, which is no web page")

    # The dependency graph: in the image, the program depends on each
    # platform's, which depends on its own; each other component on none.
    refs = [c["bom-ref"] for c in components]
    programs = [c["bom-ref"] for c in platform_programs]
    tops = programs if is_image else refs
    if sorted(graph.get(program["bom-ref"], [])) != sorted(tops) or set(graph) != {program["bom-ref"], *refs}:
        fail("the dependency graph is not the program depending on each component")
    for dependency in bom["dependencies"]:
        depends = dependency["ref"] in (program["bom-ref"], *programs)
        if not isinstance(dependency.get("dependsOn"), list) or (not depends and dependency["dependsOn"]):
            fail(f"the dependency entry of {dependency['ref']} has not its dependsOn, {dependency.get('dependsOn')}")

    # What is complete: the program's components and its dependencies (and
    # the platforms' programs'); its components' own dependencies are not followed.
    whole = [program["bom-ref"], *programs]
    compositions = [{"aggregate": "complete", "assemblies": whole, "dependencies": whole}]
    if len(refs) > len(programs):
        compositions.append({"aggregate": "unknown", "dependencies": [ref for ref in refs if ref not in programs]})
    if bom.get("compositions") != compositions:
        fail(f"the compositions are {bom.get('compositions')}, not {compositions}")
    print(f"{os.path.basename(artifact)}.cdx.json: {len(components)} components, hashes and versions as built")


if __name__ == "__main__":
    main()
