#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the container image: index.json names one image index, as
# program-of-the-year:<version> (org.opencontainers.image.ref.name) and
# docker.io/library/program-of-the-year:<version> (io.containerd.image.name);
# that index a manifest for each release architecture, on its OCI platform
# (oci_platform_of), in order; Docker's manifest.json the same configs and
# layers, each architecture's tagged program-of-the-year:<version>-<arch>;
# each platform's config has the labels, the program as its entrypoint and
# a history that names the image maker's script, as the source has it, and
# its tarball, and one layer, FROM scratch, of the program and the licence
# documents (cmake/documents.cmake's licences part), each its tarball's,
# every entry 0:0 at SOURCE_DATE_EPOCH (the layer skopeo names, as tar
# lists it); under podman (podman.sh) and under Docker (docker.sh), the
# dialogue suite's rows through its
# standard input, each skipped with its engine's reason where it cannot run
# a container. Its tools: skopeo, jq, podman and runc, and for the Docker part
# docker.io (release/README.md#missing-tools).
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
# shellcheck source=release/image/podman.sh
source "$(dirname "${BASH_SOURCE[0]}")/podman.sh"
# shellcheck source=release/image/docker.sh
source "$(dirname "${BASH_SOURCE[0]}")/docker.sh"
# shellcheck source=release/image/names.sh
source "$(dirname "${BASH_SOURCE[0]}")/names.sh"
trap 'podman_cleanup; docker_cleanup; rm -rf "$work"' EXIT
image=$dist/$(artifact_name oci "$version")
image_name=program-of-the-year:$version
mapfile -t architectures < <(release_architectures | cut -d: -f1)
# What a platform's layer holds, under /usr: its tarball's program and the
# documents of cmake/documents.cmake's licences part (read_documents).
image_files=(usr/bin/program-of-the-year "${licence_documents[@]/#/usr/share/doc/program-of-the-year/}")
need_tools "the container image's checks" skopeo:skopeo jq:jq podman:podman runc:runc
mkdir "$work/oci"
tar -xf "$image" -C "$work/oci"
# index.json names one image index, which podman load names
# program-of-the-year:<version>, and Docker's containerd image store
# docker.io/library/program-of-the-year:<version>; Docker's manifest.json
# names its manifests' configs and layers, each tagged with its
# architecture (names.sh).
check_image_names "$work/oci" "$image_name" "${architectures[@]}" | sed "s|^|$image: |"
# That index: a manifest for each architecture, with its OCI platform.
platforms=$(skopeo inspect --raw "oci-archive:$image" |
    jq -r '.manifests[] | [.platform.os, .platform.architecture, .platform.variant // empty] | join("/")')
declare -A platform_of
for arch in "${architectures[@]}"; do platform_of[$arch]=$(oci_platform_of "$arch"); done
expected_platforms=$(for arch in "${architectures[@]}"; do echo "${platform_of[$arch]}"; done)
[ "$platforms" = "$expected_platforms" ] ||
    fail "$image: the platforms"$'\n'"$platforms"$'\n'"not"$'\n'"$expected_platforms"
echo "$image: one index, of $(paste -sd ' ' <<<"$platforms")"
# The script that writes the image, which each config's history names: a
# file of the source, in the folder of the image's maker.
image_room=release/$(dirname "$(artifact_rows | awk '$1 == "oci" { print $4 }')")
labels=$(jq -n -S --arg created "$(date -u -d "@$epoch" +%Y-%m-%dT%H:%M:%SZ)" \
    --arg description "$(sed -n 's/^ *DESCRIPTION "\(.*\)"$/\1/p' "$source_tree/CMakeLists.txt")" \
    --arg licenses "$(source_licences | paste -sd ' ' | sed 's/ / AND /g')" \
    --arg revision "$(source_archive_commit "$dist/$source_archive")" --arg version "$version" \
    '{created: $created, description: $description, licenses: $licenses, revision: $revision,
      title: "program-of-the-year", version: $version} | with_entries(.key |= "org.opencontainers.image." + .)')
stamp=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
for arch in "${architectures[@]}"; do
    IFS=/ read -r _ oci_arch variant <<<"${platform_of[$arch]}"
    override=(--override-os linux --override-arch "$oci_arch" ${variant:+--override-variant "$variant"})
    config=$(skopeo inspect "${override[@]}" --config "oci-archive:$image")
    [ "$(jq -S .config.Labels <<<"$config")" = "$labels" ] ||
        fail "$image for $arch: the labels"$'\n'"$(jq -S .config.Labels <<<"$config")"$'\n'"not"$'\n'"$labels"
    [ "$(jq -c '[.architecture, .config.Entrypoint]' <<<"$config")" = "[\"$oci_arch\",[\"/usr/bin/program-of-the-year\"]]" ] ||
        fail "$image for $arch: not its architecture, or the program not its entrypoint: $config"
    history=$(jq -r '.history[].created_by' <<<"$config")
    if [[ $history != "$image_room"/*": $(artifact_name linux-tarball "$version" "$(cpu_of "$arch")")" ]] ||
        [ ! -f "$source_tree/${history%%: *}" ]; then
        fail "$image for $arch: its history, $(jq -c .history <<<"$config"), names no script of $image_room/ and its tarball"
    fi
    # One layer, FROM scratch: its files, each entry 0:0 at SOURCE_DATE_EPOCH.
    mapfile -t layers < <(skopeo inspect "${override[@]}" "oci-archive:$image" | jq -r '.Layers[]')
    [ ${#layers[@]} = 1 ] || fail "$image for $arch: ${#layers[@]} layers, not 1"
    layer=$work/oci/blobs/sha256/${layers[0]#sha256:}
    listing=$(TZ=UTC tar -tvzf "$layer" --numeric-owner --full-time)
    strays=$(awk -v stamp="$stamp" '$2 != "0/0" || $4 " " $5 != stamp' <<<"$listing")
    [ -z "$strays" ] || fail "$image for $arch: entries not 0:0 at $stamp:"$'\n'"$strays"
    [ "$(tar -tzf "$layer" | grep -v '/$' | sort)" = "$(printf '%s\n' "${image_files[@]}" | sort)" ] ||
        fail "$image for $arch: its layer holds"$'\n'"$(tar -tzf "$layer")"$'\n'"not"$'\n'"${image_files[*]}"
    # Each file the very one of the tarball for the architecture.
    top=$(unpack_tarball "$arch")
    mkdir "$work/oci/layer-$arch"
    tar -xzf "$layer" -C "$work/oci/layer-$arch"
    for file in "${image_files[@]}"; do
        cmp "$work/oci/layer-$arch/$file" "$top/${file#usr/}" || fail "$image for $arch: /$file is not its tarball's"
    done
    echo "$image for $arch: its labels, its entrypoint, its history ($history), one layer of ${image_files[*]}, each its tarball's, 0:0 at $stamp"
done
run_image "$image" "$image_name"
run_docker_image "$image" "$image_name"
