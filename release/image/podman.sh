# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Podman for the container image's check (image/check.sh), sourced: its own
# folders, this machine's flags, the image run through the dialogue suite,
# and the clean-up of everything it made.
# shellcheck shell=bash

# Podman, rootful, with its storage, its run and temporary folders and
# runc's state in a folder of its own (TMPDIR too: podman unpacks an
# oci-archive: there, whatever its options say), and this machine's flags:
# the vfs driver, cgroupfs and runc (crun fails on hybrid cgroups), no
# network, ulimits podman can set here (its defaults fail). What it writes
# elsewhere all the same, its blob cache under /var/lib/containers, runc's
# and netavark's folders under /run and the cgroups under its cgroup parent,
# podman_cleanup removes, with every container and image it made: what was
# not there before.
podman_state=(/var/lib/containers /run/containers /run/libpod /run/runc)
podman_folder='' cgroup_parent=program-of-the-year-check-$$
podman_traces() {
    {
        find "${podman_state[@]}" 2>/dev/null || true
        find /sys/fs/cgroup -maxdepth 3 -type d -name "$cgroup_parent" 2>/dev/null || true
    } | LC_ALL=C sort
}
in_podman() { # podman's arguments...
    TMPDIR=$podman_folder/tmp podman --root "$podman_folder/storage" --runroot "$podman_folder/run" \
        --tmpdir "$podman_folder/libpod" --network-config-dir "$podman_folder/networks" \
        --events-backend none --runtime-flag "root=$podman_folder/runc" \
        --storage-driver vfs --cgroup-manager cgroupfs --runtime runc "$@"
}
podman_run_options=(--rm -i --quiet --network none --ulimit nofile=1024:1024 --ulimit nproc=1024:1024
    --cgroup-parent "/$cgroup_parent")
podman_start() {
    podman_before=$(podman_traces)
    var_tmp_before=$(ls -A /var/tmp)
    podman_folder=$(mktemp -d)
    mkdir "$podman_folder/tmp"
}
podman_cleanup() {
    [ -n "$podman_folder" ] || return 0
    local made
    echo "podman left: $(in_podman ps -aq 2>/dev/null | wc -l) containers, $(in_podman images -q 2>/dev/null | wc -l) images," \
        "$(du -sh "$podman_folder" | cut -f 1) in its folder, and beside it:"
    comm -13 <(echo "$podman_before") <(podman_traces) | sed 's/^/    /'
    in_podman rm -af >/dev/null 2>&1 || true
    in_podman rmi "$image_name" >/dev/null 2>&1 || true
    in_podman rmi -af >/dev/null 2>&1 || true
    # What it made elsewhere; a cgroup, empty, and those in it (conmon's,
    # each container's) go by rmdir alone, the deepest first.
    remove_traces "$(comm -13 <(echo "$podman_before") <(podman_traces))" "$podman_folder"
    rm -rf "$podman_folder"
    podman_folder=''
    made=$(comm -13 <(echo "$podman_before") <(podman_traces))
    [ -z "$made" ] || fail "podman's traces are still there:"$'\n'"$made"
    [ -z "$(comm -13 <(echo "$var_tmp_before") <(ls -A /var/tmp))" ] ||
        echo "new in /var/tmp while podman ran (not removed): $(comm -13 <(echo "$var_tmp_before") <(ls -A /var/tmp))"
    echo "podman's containers, images, folder, cache and cgroups removed: nothing of them is left"
}

# A launcher for the dialogue suite: runs the image it is given as its
# program, in a container of its own, with podman_run_options and those
# given.
podman_launcher() { # launcher, more run options...
    {
        echo '#!/bin/sh'
        printf 'TMPDIR=%q exec' "$podman_folder/tmp"
        printf ' %q' podman --root "$podman_folder/storage" --runroot "$podman_folder/run" \
            --tmpdir "$podman_folder/libpod" --network-config-dir "$podman_folder/networks" \
            --events-backend none --runtime-flag "root=$podman_folder/runc" \
            --storage-driver vfs --cgroup-manager cgroupfs --runtime runc run "${podman_run_options[@]}" "${@:2}"
        echo " \"\$1\""
    } >"$1"
    chmod +x "$1"
}

# The image for this machine under podman: where podman cannot start a
# container here (a chroot), skipped with its reason; a container whose
# root is a folder of this machine's tarball's program alone (--rootfs,
# no image) tries it, so that a fault of the image fails. The dialogue suite's
# row of 1 2 7 on standard input from the archive itself (oci-archive:, as
# docs/packages.md says), the success dialogue byte for byte, which leaves the image
# named as podman load names it, and with --rmi, which leaves none; then,
# loaded and named, this machine's
# architecture's, all its rows through standard input, each in a container
# of its own: a launcher runs the image that the suite names as its
# program; and each other architecture's image taken from the archive by
# its platform (pull --arch). Everything podman made is removed.
run_image() { # image, name
    local arch oci_arch variant platform
    podman_start
    mkdir -p "$podman_folder/rootfs/bin"
    cp "$work/$(artifact_name linux-tarball-folder "$version" "$(cpu_of "$native")")/bin/program-of-the-year" "$podman_folder/rootfs/bin/"
    if ! in_podman run "${podman_run_options[@]}" --rootfs "$podman_folder/rootfs" /bin/program-of-the-year \
        </dev/null >/dev/null 2>"$work/oci-err"; then
        echo "skipped: the container image under podman: podman cannot run a container here: $(tail -n 1 "$work/oci-err")"
        podman_cleanup
        return 0
    fi
    podman_launcher "$work/podman-run"
    podman_launcher "$work/podman-run-archive" --rmi
    run_dialogue "$dialogue_test" "oci-archive:$1" --launcher="$work/podman-run" \
        --gtest_filter='Dialogue/ClosedInput.WritesTheWholeDialogueAndExitsZero/pair_on_two_lines'
    [ "$(in_podman images --format '{{.Repository}}:{{.Tag}}')" = "docker.io/library/$2" ] ||
        fail "podman run oci-archive:$(basename "$1") leaves $(in_podman images --format '{{.Repository}}:{{.Tag}}'), not docker.io/library/$2"
    in_podman rmi "$2" >/dev/null
    echo "podman run oci-archive:$(basename "$1"), with 1 2 7: the success dialogue, byte for byte, and docker.io/library/$2 left"
    run_dialogue "$dialogue_test" "oci-archive:$1" --launcher="$work/podman-run-archive" \
        --gtest_filter='Dialogue/ClosedInput.WritesTheWholeDialogueAndExitsZero/pair_on_two_lines'
    [ -z "$(in_podman images -aq)" ] ||
        fail "podman run --rmi oci-archive:$(basename "$1") leaves $(in_podman images -a --format '{{.Repository}}:{{.Tag}}')"
    echo "podman run --rmi oci-archive:$(basename "$1"), with 1 2 7: the success dialogue, byte for byte, and no image left"
    in_podman load --quiet -i "$1" >/dev/null
    [ "$(in_podman images --format '{{.Repository}}:{{.Tag}}')" = "docker.io/library/$2" ] ||
        fail "podman load names it $(in_podman images --format '{{.Repository}}:{{.Tag}}'), not docker.io/library/$2"
    platform=$(in_podman image inspect --format '{{.Os}}/{{.Architecture}}' "$2")
    [ "$platform" = "$(oci_platform_of "$native" | cut -d/ -f1,2)" ] ||
        fail "podman load takes the image of $platform, not this machine's, $(oci_platform_of "$native")"
    run_dialogue "$dialogue_test" "$2" --launcher="$work/podman-run" --gtest_filter='*ClosedInput.*'
    echo "podman load -i $(basename "$1"): $2, of $platform, whose dialogue passes the suite's rows through standard input"
    in_podman rmi "$2" >/dev/null
    for arch in "${architectures[@]}"; do
        [ "$arch" != "$native" ] || continue
        IFS=/ read -r _ oci_arch variant <<<"$(oci_platform_of "$arch")"
        in_podman pull --quiet --arch "$oci_arch" ${variant:+--variant "$variant"} "oci-archive:$1" >/dev/null
        platform=$(in_podman image inspect --format '{{.Os}}/{{.Architecture}}' "$2")
        [ "$platform" = "linux/$oci_arch" ] || fail "podman pull --arch $oci_arch oci-archive:$(basename "$1") takes the image of $platform"
        in_podman rmi "$2" >/dev/null
        echo "podman pull --arch $oci_arch${variant:+ --variant $variant} oci-archive:$(basename "$1"): $2, of $platform"
    done
    podman_cleanup
}
