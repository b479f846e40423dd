# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The names the container image archive gives each engine's store, checked
# in the archive unpacked, sourced by image/check.sh and the suite's
# sbom.image: index.json's one entry, the multi-architecture index, named
# NAME for podman (org.opencontainers.image.ref.name) and
# docker.io/library/NAME for Docker's containerd image store
# (io.containerd.image.name); and Docker's manifest.json, which its own
# image store reads, of the same blobs: for each architecture, in the
# index's order, its manifest's config and layers, tagged NAME-ARCH, that
# tag its alone. Names what is wrong.
# shellcheck shell=bash

check_image_names() { # unpacked archive, name, Debian architectures in the index's order...
    local folder=$1 name=$2 index_blob docker_manifest number
    local -a architectures=("${@:3}")
    blob_of() { echo "$folder/blobs/sha256/${1#sha256:}"; } # digest
    [ "$(jq -cS '[.manifests[] | [.mediaType, .annotations]]' "$folder/index.json")" = \
        "$(jq -cnS --arg name "$name" '[["application/vnd.oci.image.index.v1+json",
            {"org.opencontainers.image.ref.name": $name, "io.containerd.image.name": ("docker.io/library/" + $name)}]]')" ] ||
        fail "index.json does not name one image index as $name and docker.io/library/$name: $(cat "$folder/index.json")"
    echo "index.json: one image index, named $name and docker.io/library/$name"
    index_blob=$(blob_of "$(jq -r '.manifests[0].digest' "$folder/index.json")")
    [ "$(jq '.manifests | length' "$index_blob")" = ${#architectures[@]} ] ||
        fail "the image index holds $(jq '.manifests | length' "$index_blob") manifests, not one for each of ${architectures[*]}"
    docker_manifest='[]'
    for number in "${!architectures[@]}"; do
        docker_manifest=$(jq -c --arg tag "$name-${architectures[number]}" \
            --slurpfile manifest "$(blob_of "$(jq -r ".manifests[$number].digest" "$index_blob")")" \
            '($manifest[0] | [.config.digest, .layers[].digest] | map("blobs/sha256/" + sub("^sha256:"; ""))) as $paths |
             . + [{Config: $paths[0], Layers: $paths[1:], RepoTags: [$tag]}]' <<<"$docker_manifest")
    done
    [ -f "$folder/manifest.json" ] || fail "no manifest.json, which Docker's own image store reads"
    [ "$(jq -cS . "$folder/manifest.json")" = "$(jq -cS . <<<"$docker_manifest")" ] ||
        fail "manifest.json"$'\n'"$(jq -S . "$folder/manifest.json")"$'\n'"not the index's blobs and tags"$'\n'"$(jq -S . <<<"$docker_manifest")"
    echo "manifest.json: the index's configs and layers, as $(jq -r '[.[].RepoTags[]] | join(" ")' <<<"$docker_manifest")"
}
