#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""Copies of the release's archives with one fault planted, for
release/prove-checks.sh, with Python's standard library and the image's
own writer (oci.py of the source tree given):

  plant.py tarball SOURCE OUTPUT PATH FILE
      OUTPUT is the tarball SOURCE with the file at PATH under its top
      folder replaced by FILE's bytes (its entry's owner, mode and time kept)
  plant.py text PROGRAM OUTPUT TEXTS
      OUTPUT is PROGRAM with one byte of the first text of TEXTS (the
      tests' copy of the program's texts, test/dialogue-texts.txt) changed:
      its first letter's case, the program otherwise the same
  plant.py image SOURCE OUTPUT TREE FAULT
      OUTPUT is the image archive SOURCE with FAULT planted, its blobs,
      manifests, index and manifest.json written again as TREE's oci.py
      writes them, so that only FAULT is wrong: owners (every layer entry
      1000:1000), time (every layer entry a second after
      SOURCE_DATE_EPOCH), stray (a file more in each layer), licence (each
      layer's LICENSE unlike the tarball's), layer (a second layer adding
      /usr/bin/sh), manifests (a manifest more in the index than there are
      architectures), order (the index's manifests in another order,
      manifest.json's with them, each still tagged by its place), labels (a version label of another
      version), entrypoint (/bin/sh), history (another maker named),
      architecture (the first config's of the last platform), names
      (index.json naming it :latest), tags (manifest.json's tags swapped),
      no-docker (no manifest.json), user (a user the image has not),
      variant (the configs name no variant)
"""
import copy
import gzip
import io
import json
import os
import sys
import tarfile


def replace_in_tarball(source, output, path, replacement):
    with open(replacement, "rb") as file:
        data = file.read()
    with tarfile.open(source) as tar, tarfile.open(output, "w:gz", format=tarfile.PAX_FORMAT) as out:
        found = False
        for member in tar:
            content = tar.extractfile(member).read() if member.isfile() else None
            if member.isfile() and member.name.split("/", 1)[-1] == path:
                content, member.size, found = data, len(data), True
            out.addfile(member, io.BytesIO(content) if content is not None else None)
    if not found:
        sys.exit(f"plant.py: {source} holds no {path}")


def change_text(program, output, texts):
    with open(texts, encoding="utf-8") as file:
        text = next(line.split(" ", 1)[1].rstrip("\n") for line in file
                    if line.strip() and not line.startswith("#") and " " in line.strip())
    with open(program, "rb") as file:
        data = file.read()
    found = text.encode()
    if data.count(found) != 1:
        sys.exit(f"plant.py: {program} holds \"{text}\" {data.count(found)} times, not once")
    changed = data.replace(found, found[:1].swapcase() + found[1:])
    with open(output, "wb") as file:
        file.write(changed)
    os.chmod(output, os.stat(program).st_mode & 0o777)


def layer_entries(layer):
    """[(TarInfo, data or None)] of a layer's tar."""
    with tarfile.open(fileobj=io.BytesIO(layer)) as tar:
        return [(member, tar.extractfile(member).read() if member.isfile() else None) for member in tar]


def tar_of_entries(entries):
    output = io.BytesIO()
    with tarfile.open(fileobj=output, mode="w", format=tarfile.USTAR_FORMAT) as tar:
        for member, data in entries:
            tar.addfile(member, io.BytesIO(data) if data is not None else None)
    return output.getvalue()


def edit_layers(images, edit):
    for image in images:
        image["layers"][0] = tar_of_entries(edit(layer_entries(image["layers"][0])))


def plant(fault, images, top, oci, epoch):
    """Plants fault in images (one a platform: its entry in the index, its
    manifest, config, layers as tars and Docker's tags) and top (index.json)."""
    def owners(entries):
        for member, _ in entries:
            member.uid = member.gid = 1000
        return entries

    def later(entries):
        for member, _ in entries:
            member.mtime = epoch + 1
        return entries

    def stray(entries):
        member = copy.copy(next(member for member, data in entries if data is not None))
        member.name, member.size = f"{oci.PREFIX}/share/doc/program-of-the-year/STRAY", 6
        return entries + [(member, b"stray\n")]

    def licence(entries):
        edited = []
        for member, data in entries:
            if member.name.endswith("/LICENSE"):
                data = data + b"\nand another clause\n"
                member.size = len(data)
            edited.append((member, data))
        return edited

    if fault in ("owners", "time", "stray", "licence"):
        edit_layers(images, {"owners": owners, "time": later, "stray": stray, "licence": licence}[fault])
    elif fault == "layer":
        for image in images:
            program = next(data for member, data in layer_entries(image["layers"][0])
                           if member.name.endswith("/program-of-the-year"))
            image["layers"].append(oci.tar_of({f"{oci.PREFIX}/bin/sh": (program, 0o755)}, epoch))
    elif fault == "manifests":
        images.append(copy.deepcopy(images[0]))
        images[-1]["tags"] = [images[0]["tags"][0] + "-again"]
    elif fault == "order":
        tags = [image["tags"] for image in images]
        images.reverse()
        for image, tag in zip(images, tags):
            image["tags"] = tag
    elif fault == "labels":
        for image in images:
            image["config"]["config"]["Labels"]["org.opencontainers.image.version"] += ".1"
    elif fault == "entrypoint":
        for image in images:
            image["config"]["config"]["Entrypoint"] = ["/bin/sh"]
    elif fault == "history":
        for image in images:
            for step in image["config"]["history"]:
                step["created_by"] = step["created_by"].replace(oci.MAKER, "release/image/other.py")
    elif fault == "architecture":
        images[0]["config"]["architecture"] = images[-1]["config"]["architecture"]
    elif fault == "names":
        top["annotations"]["org.opencontainers.image.ref.name"] = "program-of-the-year:latest"
    elif fault == "tags":
        tags = [image["tags"] for image in images]
        for image, tag in zip(images, tags[1:] + tags[:1]):
            image["tags"] = tag
    elif fault == "user":
        for image in images:
            image["config"]["config"]["User"] = "nobody"
    elif fault == "variant":
        for image in images:
            image["config"].pop("variant", None)
    elif fault != "no-docker":
        sys.exit(f"plant.py: no fault {fault}")


def plant_in_image(source, output, tree, fault):
    sys.path.insert(0, os.path.join(tree, "release", "image"))
    sys.dont_write_bytecode = True
    import oci  # noqa: E402  (the source tree's, as the release wrote it)
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    with tarfile.open(source) as tar:
        files = {member.name: tar.extractfile(member).read() for member in tar if member.isfile()}
    blob = lambda found: files["blobs/sha256/" + found["digest"].split(":", 1)[1]]
    top = json.loads(files["index.json"])["manifests"][0]
    docker = json.loads(files["manifest.json"])
    images = []
    for number, entry in enumerate(json.loads(blob(top))["manifests"]):
        manifest = json.loads(blob(entry))
        images.append({"platform": entry["platform"], "manifest": manifest,
                       "config": json.loads(blob(manifest["config"])),
                       "layers": [gzip.decompress(blob(layer)) for layer in manifest["layers"]],
                       "tags": docker[number]["RepoTags"]})
    plant(fault, images, top, oci, epoch)
    blobs, manifests, docker_manifests = {}, [], []

    def put(media_type, data, **more):
        blobs[f"blobs/sha256/{oci.digest(data).split(':', 1)[1]}"] = (data, 0o644)
        return oci.descriptor(media_type, data, **more)

    for image in images:
        layers = [put(oci.LAYER, gzip.compress(layer, compresslevel=9, mtime=0)) for layer in image["layers"]]
        image["config"]["rootfs"]["diff_ids"] = [oci.digest(layer) for layer in image["layers"]]
        config = put(oci.CONFIG, oci.dump(image["config"]))
        manifest = dict(image["manifest"], config=config, layers=layers)
        manifests.append(put(oci.MANIFEST, oci.dump(manifest), platform=image["platform"]))
        docker_manifests.append({"Config": oci.blob_path(config), "Layers": [oci.blob_path(layer) for layer in layers],
                                 "RepoTags": image["tags"]})
    index = put(oci.INDEX, oci.dump({"schemaVersion": 2, "mediaType": oci.INDEX, "manifests": manifests}),
                annotations=top["annotations"])
    layout = {"oci-layout": (files["oci-layout"], 0o644),
              "index.json": (oci.dump({"schemaVersion": 2, "mediaType": oci.INDEX, "manifests": [index]}), 0o644)}
    if fault != "no-docker":
        layout["manifest.json"] = (oci.dump(docker_manifests), 0o644)
    layout.update(blobs)
    with open(output, "wb") as file:
        file.write(oci.tar_of(layout, epoch))


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "tarball":
        replace_in_tarball(*sys.argv[2:])
    elif len(sys.argv) == 5 and sys.argv[1] == "text":
        change_text(*sys.argv[2:])
    elif len(sys.argv) == 6 and sys.argv[1] == "image":
        plant_in_image(*sys.argv[2:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
