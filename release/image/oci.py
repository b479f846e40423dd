#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""The container image of the release, an OCI image layout archive, with
Python's standard library: its one writer, and the reader of what it holds
for release/sbom/sbom.py and the checks.

  oci.py write ARCHIVE --name N --version V --revision COMMIT --source TREE
               --program PATH --document PATH... ARCH=TARBALL...
      the image of the static programs of the Linux tarballs, ARCH a Debian
      architecture: PATH, the program, and each document's PATH are files
      under a tarball's top folder (bin/..., share/doc/...), copied
      unchanged into the image's /usr; the labels' description is TREE's
      CMakeLists.txt's project DESCRIPTION and their licences those of
      TREE's LICENSES/, joined by AND
  oci.py platform ARCH
      the OCI platform of a Debian architecture, linux/<architecture>[/<variant>]
  oci.py members ARCHIVE
      each file of each platform's layer, <platform>/<path>, a line

The archive is a tar of the layout: oci-layout, index.json and the blobs
under blobs/sha256/, and beside them Docker's manifest.json. index.json
names one image index, annotated with org.opencontainers.image.ref.name
N:V (the name `podman load` gives it) and io.containerd.image.name
docker.io/library/N:V (the one that Docker's containerd image store gives
it, and reads only there), and that index a manifest for each
architecture, in the order given, with its platform (a flat index.json of
several manifests is refused by podman 4.3 and skopeo 1.9, and one name
cannot carry two architectures in Docker's own store). manifest.json,
which Docker's own image store reads (and its containerd store does not,
beside an oci-layout), names the same blobs: for each architecture, in
the same order, its config and its layer under the tag N:V-ARCH (ARCH,
the Debian architecture), each tag that architecture's image alone.
Each manifest is of an image FROM scratch: one layer,
a tar, gzipped with no name and time, whose every entry is owned by 0:0 and stamped with
SOURCE_DATE_EPOCH, and a config whose entrypoint is the program and whose
labels are org.opencontainers.image.{created,description,licenses,
revision,title,version} (created: SOURCE_DATE_EPOCH in RFC 3339), and
whose history names this file, as the source tree does, and the tarball. Every
JSON has sorted keys and no blanks, and the outer tar is in name order,
its entries 0:0 with SOURCE_DATE_EPOCH's time, so that the same programs
give the same bytes, wherever they are written.
"""
import argparse
import gzip
import hashlib
import io
import json
import os
import re
import subprocess
import sys
import tarfile
import time

# The project's root, whose script/helpers.sh names each architecture's
# OCI platform (oci_platform_of, from cmake/linux-builds.txt).
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "release"))
import project  # noqa: E402
# This file, as the source tree names it: the maker each image's history
# names.
MAKER = os.path.relpath(os.path.abspath(__file__), ROOT)
INDEX = "application/vnd.oci.image.index.v1+json"
MANIFEST = "application/vnd.oci.image.manifest.v1+json"
CONFIG = "application/vnd.oci.image.config.v1+json"
LAYER = "application/vnd.oci.image.layer.v1.tar+gzip"
# Where the image keeps what a tarball holds under its top folder.
PREFIX = "usr"


def platform(arch):
    """The OCI platform of a Debian architecture, {"architecture", "os"[, "variant"]}."""
    found = subprocess.run(["bash", os.path.join(ROOT, "script", "helpers.sh"), "oci_platform_of", arch],
                           capture_output=True, text=True)
    if found.returncode != 0:
        sys.exit(f"oci.py: no OCI platform for the Debian architecture {arch}: {found.stderr.strip()}")
    os_name, architecture, *variant = found.stdout.strip().split("/")
    named = {"architecture": architecture, "os": os_name}
    if variant:
        named["variant"] = variant[0]
    return named


def platform_name(found):
    return "/".join(filter(None, (found["os"], found["architecture"], found.get("variant"))))


def dump(value):
    return json.dumps(value, sort_keys=True, separators=(",", ":")).encode()


def digest(data):
    return f"sha256:{hashlib.sha256(data).hexdigest()}"


def descriptor(media_type, data, **more):
    return {"mediaType": media_type, "digest": digest(data), "size": len(data), **more}


def add(tar, name, epoch, data=None, mode=0o644):
    """One entry of a tar, owned by 0:0 with no names, at the epoch: a folder where data is None."""
    entry = tarfile.TarInfo(name)
    entry.mtime, entry.uid, entry.gid, entry.uname, entry.gname = epoch, 0, 0, "", ""
    if data is None:
        entry.type, entry.mode = tarfile.DIRTYPE, 0o755
        tar.addfile(entry)
    else:
        entry.size, entry.mode = len(data), mode
        tar.addfile(entry, io.BytesIO(data))


def tar_of(files, epoch):
    """A tar of {path: (data, mode)}, each path's folders before it, all in name order."""
    folders = {"/".join(path.split("/")[:depth]) for path in files for depth in range(1, path.count("/") + 1)}
    output = io.BytesIO()
    with tarfile.open(fileobj=output, mode="w", format=tarfile.USTAR_FORMAT) as tar:
        for name in sorted(folders | set(files)):
            if name in files:
                add(tar, name, epoch, *files[name])
            else:
                add(tar, name + "/", epoch)
    return output.getvalue()


def read_tarball(tarball, paths):
    """{path: (data, mode)} of the files under a tarball's top folder."""
    with tarfile.open(tarball) as tar:
        found = {}
        for member in tar:
            path = member.name.split("/", 1)[-1]
            if member.isfile() and path in paths:
                found[path] = (tar.extractfile(member).read(), member.mode & 0o777)
    missing = sorted(set(paths) - set(found))
    if missing:
        sys.exit(f"oci.py: {tarball} holds no {', '.join(missing)}")
    return found


def labels(source, name, version, revision, epoch):
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as file:
        match = re.search(r'^project\([^)]*?\bDESCRIPTION "([^"]+)"', file.read(), re.MULTILINE)
    if not match:
        sys.exit(f"oci.py: {source}/CMakeLists.txt's project() has no DESCRIPTION")
    prefix = "org.opencontainers.image."
    return {prefix + "created": rfc3339(epoch), prefix + "description": match.group(1),
            prefix + "licenses": project.licence_expression(source), prefix + "revision": revision,
            prefix + "title": name, prefix + "version": version}


def rfc3339(epoch):
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(epoch))


def blob_path(found):
    """Where a descriptor's blob is in the layout, as manifest.json names it."""
    return "blobs/sha256/" + found["digest"].split(":", 1)[1]


def docker_tag(name, version, arch):
    """The tag of one architecture's image in Docker's own image store."""
    return f"{name}:{version}-{arch}"


def index_annotations(name, version):
    """The names of the image index: podman's (and the OCI layout's), and
    that of Docker's containerd image store, a full reference."""
    return {"io.containerd.image.name": f"docker.io/library/{name}:{version}",
            "org.opencontainers.image.ref.name": f"{name}:{version}"}


def write(archive, name, version, revision, source, program, documents, tarballs):
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    blobs = {}

    def blob(media_type, data, **more):
        blobs[digest(data)] = data
        return descriptor(media_type, data, **more)

    manifests, docker_manifests = [], []
    for arch, tarball in tarballs:
        files = {f"{PREFIX}/{path}": content for path, content in read_tarball(tarball, [program, *documents]).items()}
        layer = tar_of(files, epoch)
        found = platform(arch)
        config = dict(found)
        config.update({
            "created": rfc3339(epoch),
            "config": {"Entrypoint": [f"/{PREFIX}/{program}"],
                       "Labels": labels(source, name, version, revision, epoch)},
            "rootfs": {"type": "layers", "diff_ids": [digest(layer)]},
            "history": [{"created": rfc3339(epoch), "created_by": f"{MAKER}: {os.path.basename(tarball)}"}],
        })
        manifest = {"schemaVersion": 2, "mediaType": MANIFEST, "config": blob(CONFIG, dump(config)),
                    "layers": [blob(LAYER, gzip.compress(layer, compresslevel=9, mtime=0))]}
        manifests.append(blob(MANIFEST, dump(manifest), platform=found))
        docker_manifests.append({"Config": blob_path(manifest["config"]),
                                 "Layers": [blob_path(found_layer) for found_layer in manifest["layers"]],
                                 "RepoTags": [docker_tag(name, version, arch)]})
    image = blob(INDEX, dump({"schemaVersion": 2, "mediaType": INDEX, "manifests": manifests}),
                 annotations=index_annotations(name, version))
    layout = {"oci-layout": (dump({"imageLayoutVersion": "1.0.0"}), 0o644),
              "index.json": (dump({"schemaVersion": 2, "mediaType": INDEX, "manifests": [image]}), 0o644),
              "manifest.json": (dump(docker_manifests), 0o644)}
    layout.update({f"blobs/sha256/{key.split(':', 1)[1]}": (data, 0o644) for key, data in blobs.items()})
    with open(archive, "wb") as file:
        file.write(tar_of(layout, epoch))


def members(archive):
    """{<platform>/<path>: content} of each file of each platform's layer, the path without /."""
    with tarfile.open(archive) as tar:
        read = lambda name: tar.extractfile(name).read()
        by_digest = lambda found: read(f"blobs/sha256/{found['digest'].split(':', 1)[1]}")
        top = json.loads(read("index.json"))["manifests"]
        if len(top) != 1 or top[0]["mediaType"] != INDEX:
            sys.exit(f"oci.py: {archive}'s index.json names not one image index")
        files = {}
        for entry in json.loads(by_digest(top[0]))["manifests"]:
            manifest = json.loads(by_digest(entry))
            for layer in manifest["layers"]:
                with tarfile.open(fileobj=io.BytesIO(by_digest(layer))) as layer_tar:
                    for member in layer_tar:
                        if member.isfile():
                            files[f"{platform_name(entry['platform'])}/{member.name}"] = \
                                layer_tar.extractfile(member).read()
        return files


def main():
    parser = argparse.ArgumentParser(prog="oci.py")
    commands = parser.add_subparsers(dest="command", required=True)
    writing = commands.add_parser("write")
    writing.add_argument("archive")
    for option in ("--name", "--version", "--revision", "--source", "--program"):
        writing.add_argument(option, required=True)
    writing.add_argument("--document", action="append", default=[])
    writing.add_argument("tarballs", nargs="+", metavar="ARCH=TARBALL")
    commands.add_parser("platform").add_argument("arch")
    commands.add_parser("members").add_argument("archive")
    arguments = parser.parse_args()
    if arguments.command == "write":
        tarballs = [pair.split("=", 1) for pair in arguments.tarballs]
        if any(len(pair) != 2 for pair in tarballs):
            sys.exit("oci.py: each tarball is given as ARCH=TARBALL")
        write(arguments.archive, arguments.name, arguments.version, arguments.revision, arguments.source,
              arguments.program, arguments.document, tarballs)
    elif arguments.command == "platform":
        print(platform_name(platform(arguments.arch)))
    else:
        for path in sorted(members(arguments.archive)):
            print(path)


if __name__ == "__main__":
    main()
