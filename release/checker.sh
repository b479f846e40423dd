# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# What the release's checks (the check column of release/artifacts.txt)
# share, sourced by each: the release's facts, which release/check-release.sh
# hands them in its environment, as short names, and a work folder of the
# check's own, removed when it ends.
#   CHECK_DIST        the release's folder
#   CHECK_VERSION     its version
#   CHECK_TEST_BUILD  the test folder of the dev build (build/dev/test): its
#                     dialogue-test, the launchers of its Windows and emulated
#                     builds, the form of static program each build made
#   CHECK_SOURCE      the release's source archive, unpacked
#   CHECK_KEY         the signer's public key, armoured, or empty
#   CHECK_WINDOWS_CERT  the certificate the Windows program's signature must
#                     verify by (PEM), or empty
#   CHECK_DOWNLOAD_URL  the address the release is published at, as its
#                     provenance records it, or empty: the url rows of the
#                     table are its files only with it
# shellcheck shell=bash
set -euo pipefail
download_url=${CHECK_DOWNLOAD_URL:-}
# shellcheck source=release/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
dist=${CHECK_DIST:?the folder of the release}
version=${CHECK_VERSION:?the version of the release}
test_build=${CHECK_TEST_BUILD:?the test folder of the dev build}
source_tree=${CHECK_SOURCE:?the unpacked source archive}
key=${CHECK_KEY:-}
read_linux_builds
read_artifacts
native=$(dpkg --print-architecture)
dialogue_test=$test_build/dialogue-test
source_archive=$(artifact_name source "$version")
# The time every file of the release is stamped with, SOURCE_DATE_EPOCH:
# the source archive's, whose files git stamps with the commit's time.
epoch=$(source_archive_epoch "$dist/$source_archive")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
read_documents

# The one rule for missing tools (release/README.md#missing-tools): where a
# check's tools, or those of a part of it, are missing, it is skipped,
# naming them and their Debian packages, until script/bootstrap check-release
# has installed them; once its stamp is there
# (build/bootstrapped/check-release, as script/check-release makes sure), a
# missing tool is a fault of the set-up and fails the check, naming it.
# tools_there says so and returns 1 where a part is skipped; need_tools
# skips the whole check, with the status check_skipped.
#   tools_there WHAT TOOL:PACKAGE...   TOOL a command, python3/MODULE (a
#                                      module of Debian's Python) or a path
#                                      (an npm folder's package, say)
tools_there() {
    local what=$1 tool name missing=()
    shift
    for tool in "$@"; do
        name=${tool%%:*}
        if [[ $name == python3/* ]]; then
            /usr/bin/python3 -c "import ${name#python3/}" 2>/dev/null
        elif [[ $name == */* ]]; then
            [ -e "$name" ]
        else
            command -v "$name" >/dev/null
        fi || missing+=("$name (${tool#*:})")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    if [ -e "$project_root/build/bootstrapped/check-release" ]; then
        fail "$what: not found, though script/bootstrap check-release has installed its tools: ${missing[*]}"
    fi
    echo "skipped: $what: not found: ${missing[*]}; script/bootstrap check-release installs them"
    return 1
}
need_tools() { # what is checked, TOOL:PACKAGE...
    tools_there "$@" || exit "$check_skipped"
}

# How the program for a Debian architecture is run here: directly, or under
# the emulator of its test build; sets `launcher` to the dialogue suite's options.
choose_launcher() { # Debian architecture
    launcher=()
    if [ "$1" != "$native" ] && [ "$(linux_build_column "$1" 5)" != - ]; then
        [ -x "$test_build/$1-run" ] || fail "no emulator for $1 in $test_build (its tests were skipped)"
        launcher=(--launcher="$test_build/$1-run")
    fi
}

# The compiler that made the static program for a Debian architecture.
compiler_of() { # Debian architecture
    if [ "$1" = "$native" ]; then
        echo g++
    else
        echo "$(triplet_of "$1")-g++"
    fi
}

# The Debian package of that compiler.
compiler_package_of() { # Debian architecture
    if [ "$1" = "$native" ]; then
        echo g++
    else
        echo "g++-$(triplet_of "$1")"
    fi
}

# The test build of the same toolchain as the static program for a Debian
# architecture: the dev build for this machine's, its linux-ARCH for another.
built_by() { # Debian architecture
    local build=$test_build/..
    [ "$1" = "$native" ] || build=$build/linux-$1
    [ -f "$build/CMakeCache.txt" ] || fail "no build for $1 beside $test_build (its tests were skipped)"
    echo "$build"
}

# The form of that static program, as that test build made it, and its
# hardening check proved.
built_form_of() { # Debian architecture
    cache_value "$(built_by "$1")" PROGRAM_OF_THE_YEAR_FORM
}

# The machine that test build's program is for, as readelf names it.
built_machine_of() { # Debian architecture
    readelf -hW "$(built_by "$1")/program-of-the-year" | sed -n 's/^ *Machine: *//p'
}

# checksec's view of a program of the form named: a static program at a
# fixed address has no dynamic section, so neither PIE nor the binding that
# full RELRO needs (elf-test.sh checks its RELRO segment).
checksec_says() { # program, form
    local security property properties=("NX enabled")
    [ "$2" = static ] || properties+=("Full RELRO" "PIE enabled")
    security=$(checksec --file="$1" --output=csv)
    for property in "${properties[@]}"; do
        [[ $security == *"$property"* ]] || fail "checksec: not $property: $security"
    done
    echo "checksec: $security"
}

# The Linux tarball for a Debian architecture, unpacked in the check's
# folder; prints its top folder there.
unpack_tarball() { # Debian architecture
    local cpu
    cpu=$(cpu_of "$1")
    tar -xzf "$dist/$(artifact_name linux-tarball "$version" "$cpu")" -C "$work"
    echo "$work/$(artifact_name linux-tarball-folder "$version" "$cpu")"
}

# Removes what a container engine made outside its own folder, a path a
# line (a cgroup, empty, and those in it go by rmdir alone, the deepest
# first), and undoes the mounts under its folder, the deepest first: the
# clean-up of podman's (image/podman.sh) and Docker's (image/docker.sh).
remove_traces() { # the paths it made, its folder
    local path
    while read -r path; do
        [ -n "$path" ] || continue
        if [[ $path == /sys/fs/cgroup/* ]]; then
            find "$path" -depth -type d -exec rmdir {} \; 2>/dev/null || true
        else
            rm -rf "$path"
        fi
    done <<<"$1"
    findmnt -rn -o TARGET | grep -F "$2" | sort -r | xargs -r umount 2>/dev/null || true
}

# The licences of the source's LICENSES/, one a line, in name order.
source_licences() {
    find "$source_tree/LICENSES" -name '*.txt' -printf '%f\n' | sed 's/\.txt$//' | LC_ALL=C sort
}

# The tests of builds and of the page, which the suite runs too.
tests=$project_root/test
