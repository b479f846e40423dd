# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Docker for the container image's check (image/check.sh), sourced: a daemon
# of its own, the image loaded and run through the dialogue suite under each
# architecture's name, and the clean-up of everything the daemon made.
# shellcheck shell=bash

# Debian's Docker, by its paths: another client earlier on PATH (a newer
# one, a Docker Desktop's) would talk to another daemon, or none. The daemon
# is the check's own: its configuration, data, run folder (and the
# containerd it starts there), process id file and socket in a folder of
# its own, no network of its own (no iptables rules, no bridge: the
# containers run with --network none), the vfs storage driver (a chroot's
# file system may take no overlay), and its containers' cgroups under a
# parent of the check's. What it writes elsewhere all the same, Docker
# 20.10's /etc/docker/key.json, /run/docker's plugin folder, containerd's
# shim sockets under /run/containerd and the cgroups, docker_cleanup
# removes, with every container and image it made: what was not there
# before. The client's configuration folder is the check's too.
docker_client=/usr/bin/docker docker_daemon=/usr/sbin/dockerd
docker_state=(/etc/docker /run/docker /run/containerd /var/lib/docker /var/lib/containerd /run/docker.sock)
docker_folder='' docker_pid='' docker_cgroup_parent=program-of-the-year-check-docker-$$
docker_traces() {
    {
        find "${docker_state[@]}" 2>/dev/null || true
        find /sys/fs/cgroup -maxdepth 3 -type d -name "$docker_cgroup_parent" 2>/dev/null || true
    } | LC_ALL=C sort
}
# The processes whose command line names the daemon's folder (the daemon,
# the containerd it starts, their shims), a line each: its id and command.
docker_processes() {
    local entry line
    for entry in /proc/[0-9]*; do
        line=$({ tr '\0' ' ' <"$entry/cmdline"; } 2>/dev/null) || continue
        [[ $line != *"$docker_folder"* ]] || echo "${entry#/proc/} $line"
    done
}
in_docker() { # docker's arguments...
    DOCKER_CONFIG=$docker_folder/client "$docker_client" --host "unix://$docker_folder/docker.sock" "$@"
}
docker_run_options=(--rm -i --network none --pull never)

# Starts the daemon and waits until it answers, 60 s at most; false, with
# the end of its log in $work/docker-err, where it cannot start here.
docker_start() {
    docker_before=$(docker_traces)
    docker_folder=$(mktemp -d)
    mkdir "$docker_folder/client"
    echo '{}' >"$docker_folder/daemon.json"
    "$docker_daemon" --config-file "$docker_folder/daemon.json" --data-root "$docker_folder/data" \
        --exec-root "$docker_folder/run" --pidfile "$docker_folder/docker.pid" \
        --host "unix://$docker_folder/docker.sock" --iptables=false --ip-masq=false --bridge=none \
        --storage-driver vfs --cgroup-parent "/$docker_cgroup_parent" \
        </dev/null >"$docker_folder/daemon.log" 2>&1 &
    docker_pid=$!
    local waited=0
    until in_docker version >/dev/null 2>&1; do
        if ! kill -0 "$docker_pid" 2>/dev/null || [ "$waited" -ge 600 ]; then
            grep -v '^$' "$docker_folder/daemon.log" | tail -n 1 >"$work/docker-err"
            kill -0 "$docker_pid" 2>/dev/null || docker_pid=''
            return 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
}

docker_cleanup() {
    [ -n "$docker_folder" ] || return 0
    local made waited=0 left
    if [ -n "$docker_pid" ]; then
        echo "Docker left: $(in_docker ps -aq 2>/dev/null | wc -l) containers, $(in_docker images -q 2>/dev/null | wc -l) images," \
            "$(in_docker network ls -q --filter type=custom 2>/dev/null | wc -l) networks of its own," \
            "$(du -sh "$docker_folder" | cut -f 1) in its folder, and beside it:"
        comm -13 <(echo "$docker_before") <(docker_traces) | sed 's/^/    /'
        mapfile -t left < <(in_docker ps -aq 2>/dev/null)
        [ ${#left[@]} = 0 ] || in_docker rm -f "${left[@]}" >/dev/null 2>&1 || true
        mapfile -t left < <(in_docker images -aq 2>/dev/null)
        [ ${#left[@]} = 0 ] || in_docker rmi -f "${left[@]}" >/dev/null 2>&1 || true
        # The daemon by its process id, which its own file gives too; it
        # stops the containerd it started.
        [ ! -f "$docker_folder/docker.pid" ] || [ "$(cat "$docker_folder/docker.pid")" = "$docker_pid" ] ||
            echo "dockerd's process id file says $(cat "$docker_folder/docker.pid"), not $docker_pid"
        kill -TERM "$docker_pid" 2>/dev/null || true
        while kill -0 "$docker_pid" 2>/dev/null; do
            if [ "$waited" -ge 600 ]; then
                echo "dockerd ($docker_pid) has not stopped within 60 s: killed"
                kill -KILL "$docker_pid" 2>/dev/null || true
            fi
            sleep 0.1
            waited=$((waited + 1))
        done
        wait "$docker_pid" 2>/dev/null || true
        docker_pid=''
    fi
    # What it made elsewhere; a cgroup, empty, and those in it go by rmdir
    # alone, the deepest first.
    remove_traces "$(comm -13 <(echo "$docker_before") <(docker_traces))" "$docker_folder"
    made=$(docker_processes)
    [ -z "$made" ] || fail "Docker's processes are still there:"$'\n'"$made"
    ! findmnt -rn -o TARGET | grep -qF "$docker_folder" || fail "Docker's mounts are still there"
    rm -rf "$docker_folder"
    docker_folder=''
    made=$(comm -13 <(echo "$docker_before") <(docker_traces))
    [ -z "$made" ] || fail "Docker's traces are still there:"$'\n'"$made"
    echo "Docker's daemon, containers, images, networks, folder and cgroups removed: nothing of them is left"
}

# The image under Docker, with this machine's name for it (README's): where
# Docker's daemon cannot start or run a container here (a chroot), skipped
# with its reason; a container of an image imported from a folder of this
# machine's tarball's program alone (docker import, not the archive) tries
# it, so that a fault of the archive fails. `docker load` must name each
# architecture's image <name>-<arch>, that architecture's, and nothing
# else; then the suite's rows through standard input, each in a container
# of its own, under this machine's name. Everything Docker made is removed.
run_docker_image() { # image, name
    local docker_launcher=$work/docker-run rootfs arch loaded expected platform names
    names=$(printf '%s\n' "${architectures[@]}" | sed "s|^|$2-|")
    tools_there "the container image under Docker" "$docker_client:docker.io" "$docker_daemon:docker.io" || return 0
    if ! docker_start; then
        echo "skipped: the container image under Docker: its daemon cannot start here: $(cat "$work/docker-err")"
        docker_cleanup
        return 0
    fi
    rootfs=$docker_folder/rootfs
    mkdir -p "$rootfs/bin"
    cp "$work/$(artifact_name linux-tarball-folder "$version" "$(cpu_of "$native")")/bin/program-of-the-year" "$rootfs/bin/"
    if ! tar -c -C "$rootfs" . | in_docker import - program-of-the-year-check-rootfs >/dev/null 2>"$work/docker-err" ||
        ! in_docker run "${docker_run_options[@]}" program-of-the-year-check-rootfs /bin/program-of-the-year \
            </dev/null >/dev/null 2>"$work/docker-err"; then
        echo "skipped: the container image under Docker: Docker cannot run a container here: $(grep -v '^$' "$work/docker-err" | tail -n 1)"
        docker_cleanup
        return 0
    fi
    in_docker rmi program-of-the-year-check-rootfs >/dev/null
    loaded=$(in_docker load -i "$1") || fail "docker load -i $(basename "$1") fails"
    expected=$(for arch in "${architectures[@]}"; do echo "Loaded image: $2-$arch"; done)
    [ "$loaded" = "$expected" ] || fail "docker load says"$'\n'"$loaded"$'\n'"not"$'\n'"$expected"
    [ "$(in_docker images --format '{{.Repository}}:{{.Tag}}' | LC_ALL=C sort)" = "$(LC_ALL=C sort <<<"$names")" ] ||
        fail "Docker holds the images"$'\n'"$(in_docker images --format '{{.Repository}}:{{.Tag}}')"$'\n'"not"$'\n'"$names"
    for arch in "${architectures[@]}"; do
        platform=$(in_docker image inspect --format '{{.Os}}/{{.Architecture}}{{with .Variant}}/{{.}}{{end}}' "$2-$arch")
        [ "$platform" = "$(oci_platform_of "$arch")" ] || fail "Docker's $2-$arch is of $platform, not $(oci_platform_of "$arch")"
    done
    echo "docker load -i $(basename "$1"): $(paste -sd ' ' <<<"$names"), each of its architecture's platform, and no other name"
    {
        echo '#!/bin/sh'
        printf 'DOCKER_CONFIG=%q exec' "$docker_folder/client"
        printf ' %q' "$docker_client" --host "unix://$docker_folder/docker.sock" run "${docker_run_options[@]}"
        echo " \"\$1\""
    } >"$docker_launcher"
    chmod +x "$docker_launcher"
    run_dialogue "$dialogue_test" "$2-$native" --launcher="$docker_launcher" --gtest_filter='*ClosedInput.*'
    echo "docker run ${docker_run_options[*]} $2-$native: the dialogue passes the suite's rows through standard input"
    mapfile -t loaded <<<"$names"
    in_docker rmi "${loaded[@]}" >/dev/null
    [ -z "$(in_docker images -aq)" ] || fail "docker rmi leaves images: $(in_docker images -a)"
    echo "docker rmi $(paste -sd ' ' <<<"$names"): no image is left"
    docker_cleanup
}
