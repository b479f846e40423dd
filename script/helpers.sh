# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# What the project's scripts share, sourced by them; CMake runs it to call
# one function, so that the build and the scripts read the same facts:
#   bash script/helpers.sh FUNCTION [ARGUMENT...]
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

# One row of a table of planted faults: the check, a command, must fail,
# and its output name what it found; says what it named.
fails_naming() { # what is checked ("an SBOM with ..."), the text to name, command...
    local output
    if output=$("${@:3}" 2>&1); then
        fail "$1 passes the checks"
    fi
    grep -qF -- "$2" <<<"$output" || fail "$1 fails, but not for naming '$2':"$'\n'"$output"
    echo "$1 fails: $(grep -m 1 -F -- "$2" <<<"$output")"
}

# One row of a table of faults planted in a copy of a file or a folder, for
# a test that reports every row before it fails: the copy must differ from
# the original, and the check, a command, must fail with a line matching
# one pattern (an extended regular expression) and, on it or the next, one
# matching another ("" for any). Says what it found, or why the row does
# not hold, and then returns 1.
planted_fault() { # fault, the original, the copy planted, the line's pattern, the place's, the check...
    local fault=$1 original=$2 copy=$3 line=$4 place=$5 output
    shift 5
    if diff -rq "$original" "$copy" >/dev/null; then
        echo "FAIL $fault: the row plants nothing in $original"
    elif output=$("$@" 2>&1); then
        echo "FAIL $fault: the check passes"
    elif ! grep -A1 -E "$line" <<<"$output" | grep -qE "$place"; then
        echo "FAIL $fault: the check fails, but not with '$line' naming '$place':"$'\n'"$(grep -v '^ok ' <<<"$output")"
    else
        echo "ok $fault: $(grep -A1 -m 1 -E "$line" <<<"$output" | grep -m 1 -E "$place")"
        return 0
    fi
    return 1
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

# The codename of this Debian release (bookworm, trixie), or nothing; with
# `distro`, its ID and version (debian-12): the one reader of
# /etc/os-release.
this_release() { # [distro]
    (
        [ -r /etc/os-release ] || exit 0
        . /etc/os-release
        if [ "${1:-}" = distro ]; then
            echo "${ID:?in /etc/os-release}-${VERSION_ID:?in /etc/os-release}"
        else
            echo "${VERSION_CODENAME:-}"
        fi
    )
}

# This Debian release as the SBOMs' purls name it, distro=debian-12, for
# release/sbom/sbom.py and release/sbom/sbom_check.py.
this_distro() { this_release distro; }

# The Debian releases the project is made and tested on, oldest first, by
# their codenames, from script/debian-releases.txt (with their numbers and
# their Node.js's versions: debian_release_table gives its rows).
debian_release_table() { grep -v '^#' "$project_root/script/debian-releases.txt" | awk 'NF { print $1, $2, $3 }'; }
debian_releases() { debian_release_table | awk '{ print $1 }' | paste -sd ' '; }

# Reads the list of Linux builds, cmake/linux-builds.txt (its head names the
# columns), once a run: its rows, with their blanks made one, stay in
# linux_build_list for the functions below, which each call it first. A row
# of another number of columns stops it, naming the line. A script whose
# lookups run in subshells, $(triplet_of ARCH) say, calls it first itself,
# so that the subshells take the rows it read.
read_linux_builds() {
    [ -z "${linux_build_list+set}" ] || return 0
    linux_build_list=$(table_rows "${LINUX_BUILDS_LIST:-$project_root/cmake/linux-builds.txt}" \
        cmake/linux-builds.txt 8 linux_build_row_fault)$'\n' || exit 1
}
linux_build_row_fault() { # the row's fields
    [[ $6 != yes || $8 =~ ^linux/[a-z0-9]+(/v[0-9]+)?$ ]] ||
        echo "shipped, with no OCI platform (linux/ARCHITECTURE[/VARIANT])"
}

# The rows of a table of the project's, but comments and blank lines, each
# with its blanks made one: for the readers of the list of Linux builds and
# of the table of what ships. A row of another number of columns, or one the
# table's own check finds a fault in (it prints the fault), stops it,
# naming the table and the line.
table_rows() { # file, its name in messages, columns, the check of a row's fields
    local number=0 line fault
    local -a fields
    while IFS= read -r line || [ -n "$line" ]; do
        number=$((number + 1))
        case $line in '#'* | '') continue ;; esac
        read -ra fields <<<"$line"
        [ ${#fields[@]} -eq "$3" ] || fail "$2, line $number: ${#fields[@]} columns, not $3: $line"
        fault=$("$4" "${fields[@]}")
        [ -z "$fault" ] || fail "$2, line $number: $fault: $line"
        echo "${fields[*]}"
    done <"$1"
}

# Every row of the list of Linux builds: arch triplet processor machine
# emulator shipped missing-on platform. With --packages, for CMake's reader
# (cmake/linux-builds.cmake), each row also has the packages that build and
# run it here (linux_build_packages), separated by commas.
linux_build_rows() { # [--packages]
    read_linux_builds
    local arch triplet processor machine emulator shipped missing_on platform
    while read -r arch triplet processor machine emulator shipped missing_on platform; do
        [ -n "$arch" ] || continue
        if [ "${1:-}" = --packages ]; then
            echo "$arch $triplet $processor $machine $emulator $shipped $missing_on $platform" \
                "$(linux_build_packages "$triplet" "$emulator" | paste -sd ,)"
        else
            echo "$arch $triplet $processor $machine $emulator $shipped $missing_on $platform"
        fi
    done <<<"$linux_build_list"
}

# The Debian packages that build a row's program here, Debian's cross
# compiler for its triplet, and run it, qemu-user where the row has an
# emulator: for the suite, the release and its checks, and script/cross-build
# (which runs nothing: no emulator, -).
linux_build_packages() { # triplet, emulator or -
    echo "g++-$1"
    [ "$2" = - ] || echo qemu-user
}

# The rows of the list of Linux builds, without those whose compiler this
# release's archive lacks (their last column).
linux_builds() {
    read_linux_builds
    local release arch triplet processor machine emulator shipped missing_on platform
    release=$(this_release)
    while read -r arch triplet processor machine emulator shipped missing_on platform; do
        [ -n "$arch" ] || continue
        [[ -n $release && ,$missing_on, == *,"$release",* ]] && continue
        echo "$arch $triplet $processor $machine $emulator $shipped $missing_on $platform"
    done <<<"$linux_build_list"
}

# One column of the row for a Debian architecture.
linux_build_column() { # architecture, column number (1 for arch)
    read_linux_builds
    local rows
    rows=$(linux_builds) || exit 1
    awk -v arch="$1" -v column="$2" '$1 == arch { print $column; found = 1 } END { exit !found }' <<<"$rows" ||
        fail "no row for $1 in cmake/linux-builds.txt"
}

# The Debian architectures the release cross-builds for, besides this
# machine's own: a package each, and a static tarball.
shipped_architectures() {
    read_linux_builds
    linux_builds | awk '$6 == "yes" { print $1 }'
}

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

# The OCI platform of a Debian architecture, linux/ARCHITECTURE[/VARIANT],
# for the container image: the list's platform column, or, for amd64, the
# native build that the list leaves out, linux/amd64.
oci_platform_of() { # Debian architecture
    local platform
    if [ "$1" = amd64 ]; then
        echo linux/amd64
        return 0
    fi
    platform=$(linux_build_column "$1" 8) || exit 1
    [ "$platform" != - ] || fail "cmake/linux-builds.txt: no OCI platform for $1"
    echo "$platform"
}

# The commands script/packages.txt names, which script/bootstrap takes (but
# clone: what a new machine needs to make a clone, for check-quick-start).
package_commands="run native test cross-build release sign-windows check-release verify-release check-debian-package check-quick-start bench update-docs clone"

# Reads script/packages.txt once a run, as read_linux_builds reads its list:
# its rows, but comments, stay in package_list, each as its first column (a
# Debian package, or the package-lock.json of a folder's npm packages), its
# commands and its tests' prefixes, separated by blanks. A package written
# PACKAGE!RELEASE,... is not in those Debian releases (their codenames):
# its row is left out there, and elsewhere it is PACKAGE. A command that is
# none of package_commands stops it, naming the line (PACKAGES_LIST, a file
# read in place of script/packages.txt, for the test of that).
read_packages() {
    [ -z "${package_list+set}" ] || return 0
    local package commands tests release rows='' number=0 command
    release=$(this_release)
    while read -r package commands tests; do
        number=$((number + 1))
        case $package in '#'* | '') continue ;; esac
        for command in ${commands//,/ }; do
            [[ " $package_commands " == *" $command "* ]] ||
                fail "script/packages.txt, line $number: $command is none of the commands: $package_commands"
        done
        if [[ $package == *!* ]]; then
            [[ -n $release && ,${package#*!}, == *,"$release",* ]] && continue
            package=${package%%!*}
        fi
        rows+="$package $commands $tests"$'\n'
    done <"${PACKAGES_LIST:-$project_root/script/packages.txt}"
    package_list=$rows
}

# The Debian packages a command needs (script/packages.txt), one a line,
# with those of the Linux builds it makes or runs (linux_build_packages):
# for the suite, each row's; for the release, a shipped row's cross
# compiler, crossbuild-essential and the libraries its package is linked
# against; for the release's checks, a shipped row's; for
# script/cross-build, the compiler of the architecture named.
packages_for() { # command [architecture, for cross-build]
    read_packages
    local package commands
    while read -r package commands _; do
        [[ -n $package && $package != */package-lock.json ]] || continue
        if [[ ,$commands, == *,"$1",* ]]; then echo "$package"; fi
    done <<<"$package_list"
    case $1 in test | release | check-release | cross-build) ;; *) return 0 ;; esac
    read_linux_builds
    local arch triplet processor machine emulator shipped missing_on platform
    while read -r arch triplet processor machine emulator shipped missing_on platform; do
        case $1 in
        test)
            linux_build_packages "$triplet" "$emulator"
            ;;
        release)
            [ "$shipped" = yes ] || continue
            linux_build_packages "$triplet" -
            printf '%s\n' "crossbuild-essential-$arch" "libc6:$arch" "libstdc++6:$arch" "libgcc-s1:$arch"
            ;;
        check-release)
            [ "$shipped" = yes ] || continue
            linux_build_packages "$triplet" "$emulator"
            ;;
        cross-build)
            if [ "$arch" = "$2" ]; then linux_build_packages "$triplet" -; fi
            ;;
        esac
    done < <(linux_builds)
}

# The folders whose npm packages a command needs, one a line: those whose
# package-lock.json script/packages.txt names with the command.
npm_folders_for() { # command
    read_packages
    local package commands
    while read -r package commands _; do
        [[ $package == */package-lock.json ]] || continue
        if [[ ,$commands, == *,"$1",* ]]; then echo "${package%/package-lock.json}"; fi
    done <<<"$package_list"
}

# The Debian packages of script/packages.txt that tests need, for the
# suite's skip_tests (test/program-tests.cmake): a line for each prefix of
# the tests' column, the prefix and its packages, in the order of the list;
# then, for each command named, a line `COMMAND: PACKAGE...`, its
# packages_for.
packages_of_tests() { # [command...]
    read_packages
    local package commands tests prefix command
    local -a prefixes=()
    local -A packages=()
    while read -r package commands tests; do
        for prefix in $tests; do
            [ -n "${packages[$prefix]+set}" ] || prefixes+=("$prefix")
            packages[$prefix]+=" $package"
        done
    done <<<"$package_list"
    for prefix in "${prefixes[@]}"; do
        echo "$prefix${packages[$prefix]}"
    done
    for command in "$@"; do
        echo "$command: $(packages_for "$command" | paste -sd ' ')"
    done
}

# The options a Node.js needs to run a WASI module, as it answers itself:
# --no-warnings, which keeps WASI's ExperimentalWarning off standard error;
# and where its node:wasi cannot be loaded without it (a Node.js that keeps
# WASI behind a flag, as those before 18.17 do) but can with it,
# --experimental-wasi-unstable-preview1. The Node.js of each of
# debian_releases (script/debian-releases.txt) loads it as it is.
node_wasi_options() { # node
    local load='require("node:wasi")'
    echo --no-warnings
    if ! "$1" --no-warnings -e "$load" >/dev/null 2>&1 &&
        "$1" --no-warnings --experimental-wasi-unstable-preview1 -e "$load" >/dev/null 2>&1; then
        echo --experimental-wasi-unstable-preview1
    fi
}

# Run as a program: call the function named.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    "$@"
fi
