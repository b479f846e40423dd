# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Shared by the project's scripts; sourced, not run.
# shellcheck shell=bash

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a command quietly, its output in a log named after it under
# $step_logs, and shows the end of that log when it fails.
step() { # name, command...
    local log=${step_logs:?the folder for the logs}/${1//[^A-Za-z0-9._-]/-}.log
    echo "== $1"
    if ! "${@:2}" >"$log" 2>&1; then
        tail -n 100 "$log" >&2
        fail "$1 (log: $log)"
    fi
}

# Ends a check of the repository's own files, as skipped, where the tree is
# not a git work tree: an unpacked archive or a package build holds build
# products among them. ctest takes "skipped:" for a skipped test.
skip_unless_git_work_tree() {
    if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        echo "skipped: not a git work tree"
        exit 0
    fi
}

# The codename of this Debian release (bookworm, trixie), or nothing.
this_release() {
    (. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
}

# The rows of the list of Linux builds, cmake/linux-builds.txt (its head
# names the columns): arch triplet processor machine emulator shipped
# missing-on. Without the rows whose compiler this release's archive lacks.
linux_builds() {
    local release arch triplet processor machine emulator shipped missing_on
    release=$(this_release)
    while read -r arch triplet processor machine emulator shipped missing_on; do
        case $arch in '#'* | '') continue ;; esac
        [[ -n $release && ,$missing_on, == *,"$release",* ]] && continue
        echo "$arch $triplet $processor $machine $emulator $shipped $missing_on"
    done <"$project_root/cmake/linux-builds.txt"
}

# One column of the row for a Debian architecture.
linux_build_column() { # architecture, column number (1 for arch)
    linux_builds | awk -v arch="$1" -v column="$2" '$1 == arch { print $column; found = 1 } END { exit !found }' ||
        fail "no row for $1 in cmake/linux-builds.txt"
}

# The Debian architectures the release cross-builds for, besides this
# machine's own: a package each, and a static tarball.
shipped_architectures() { linux_builds | awk '$6 == "yes" { print $1 }'; }

# The processor of a Debian architecture as `uname -m` names it, as the
# tarballs are named: this machine's own, or the list's processor column.
cpu_of() { # Debian architecture
    if [ "$1" = "$(dpkg --print-architecture)" ]; then
        uname -m
    else
        linux_build_column "$1" 3
    fi
}

# The GNU triplet of a Debian architecture of the list.
triplet_of() { linux_build_column "$1" 2; } # Debian architecture

# The Debian packages a command needs (script/packages.txt), one a line,
# with those of the Linux builds it makes or runs: for the suite, each row's
# cross compiler and qemu-user; for the release, a shipped row's cross
# compiler, crossbuild-essential and the libraries its package is linked
# against; for the release's checks, a shipped row's compiler and emulator;
# for script/cross-build, the compiler of the architecture named.
packages_for() { # command [architecture, for cross-build]
    local package commands
    while read -r package commands _; do
        case $package in '#'* | '') continue ;; esac
        if [[ ,$commands, == *,"$1",* ]]; then echo "$package"; fi
    done <"$project_root/script/packages.txt"
    local arch triplet processor machine emulator shipped missing_on
    while read -r arch triplet processor machine emulator shipped missing_on; do
        case $1 in
        test)
            echo "g++-$triplet"
            [ "$emulator" = - ] || echo qemu-user
            ;;
        release)
            [ "$shipped" = yes ] || continue
            printf '%s\n' "g++-$triplet" "crossbuild-essential-$arch" \
                "libc6:$arch" "libstdc++6:$arch" "libgcc-s1:$arch"
            ;;
        check-release)
            [ "$shipped" = yes ] || continue
            echo "g++-$triplet"
            [ "$emulator" = - ] || echo qemu-user
            ;;
        cross-build)
            if [ "$arch" = "$2" ]; then echo "g++-$triplet"; fi
            ;;
        esac
    done < <(linux_builds)
}
