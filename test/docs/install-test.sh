#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# README.md's install commands whose names depend on the machine name, on
# each architecture the release ships, that architecture's file or image:
# each such line of its Installing section, with the machine's `uname` and
# `dpkg` played by stand-ins that answer as that architecture's do, expands
# to the name the release gives it (artifact_name; Docker's tag, as
# release/image/names.sh has it). Docker's line also on a host whose
# `uname -m` says arm64 for aarch64 (macOS on Apple silicon).
#   install-test.sh SOURCE [README]   the commands; README, a file read in
#                                     place of README.md
#   install-test.sh SOURCE --planted  each fault of the table below, planted
#                                     in a copy of README.md, fails them
set -euo pipefail
source=$1 readme=${2:-$1/README.md}
self=$(realpath "${BASH_SOURCE[0]}")
# shellcheck source=release/artifacts.sh
source "$source/release/artifacts.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=1.2.3

# The faults the commands' check must find: one row a fault | the line
# whose check fails | the sed script that plants it in README.md.
if [ "$readme" = --planted ]; then
    faults=(
        "Docker's image named for amd64 alone|Docker's image|s/^docker run .*/docker run --rm -it program-of-the-year:<version>-amd64/"
        "Docker's case without aarch64|Docker's image|/^docker run /s/aarch64 | //"
        "Docker's tag by uname's name|Docker's image|/^docker run /s/-\$(case .*esac)\"/-\$(uname -m)\"/"
        "the Debian package for amd64 alone|the Debian package|/^sudo apt install /s/\$(dpkg --print-architecture)/amd64/"
        "the Debian package by uname's name|the Debian package|/^sudo apt install /s/dpkg --print-architecture/uname -m/"
        "the RPM for x86_64 alone|the RPM|/^sudo dnf install /s/\$(uname -m)/x86_64/"
        "the tarball's program for x86_64 alone|the tarball's program|/^\"program-of-the-year-<version>-linux-/s/\$(uname -m)/x86_64/"
        "the tarball's line gone|the tarball|/^tar -xzf \"program-of-the-year-<version>-linux-/d"
    )
    failures=0
    for row in "${faults[@]}"; do
        IFS='|' read -r fault line plant <<<"$row"
        sed "$plant" "$source/README.md" >"$work/README.md"
        planted_fault "$fault" "$source/README.md" "$work/README.md" "^FAIL $line" "" "$self" "$source" "$work/README.md" || failures=$((failures + 1))
    done
    [ "$failures" -eq 0 ] || fail "$failures of the planted faults pass the commands"
    echo "each planted fault fails the commands"
    exit 0
fi

# The lines of the fenced blocks of README.md's Installing section.
commands=$(sed -n '/^## Installing$/,/^## /p' "$readme" | awk '/^```/ { inside = !inside; next } inside')

# The words a line expands to where `uname -m` says CPU and `dpkg
# --print-architecture` ARCH, a word a line; the stand-ins answer nothing
# else, so that a line that asks them something else fails.
mkdir "$work/bin"
cat >"$work/bin/uname" <<'EOF'
#!/bin/sh
[ "$*" = -m ] && exec echo "$STAND_IN_CPU"
echo "uname $*: not the stand-in's question" >&2
exit 1
EOF
cat >"$work/bin/dpkg" <<'EOF'
#!/bin/sh
[ "$*" = --print-architecture ] && exec echo "$STAND_IN_ARCH"
echo "dpkg $*: not the stand-in's question" >&2
exit 1
EOF
chmod +x "$work/bin/uname" "$work/bin/dpkg"
expand_words() { # line, arch, cpu
    STAND_IN_ARCH=$2 STAND_IN_CPU=$3 PATH="$work/bin:$PATH" bash -c 'eval "printf \"%s\\n\" $1"' _ "${1//<version>/$version}"
}

# One row a line: its name | how it starts | the word it must give, with
# ARCH and CPU the architecture's Debian and processor names.
rows=(
    "the Debian package|sudo apt install |./\$(artifact_name deb $version ARCH)"
    "the RPM|sudo dnf install |./\$(artifact_name rpm $version CPU)"
    "the tarball|tar -xzf \"program-of-the-year-<version>-linux-|\$(artifact_name linux-tarball $version CPU)"
    "the tarball's program|\"program-of-the-year-<version>-linux-|\$(artifact_name linux-tarball-folder $version CPU)/bin/program-of-the-year"
    "Docker's image|docker run |program-of-the-year:$version-ARCH"
)
# The architectures, ARCH:CPU, and the processors' other names for Docker's.
mapfile -t architectures < <(release_architectures)
failures=0
for row in "${rows[@]}"; do
    IFS='|' read -r name start expected <<<"$row"
    line=$(awk -v start="$start" 'index($0, start) == 1' <<<"$commands")
    if [ -z "$line" ] || [ "$(wc -l <<<"$line")" != 1 ]; then
        echo "FAIL $name: $(grep -c . <<<"$line") lines of README's Installing start with '$start', not one"
        failures=$((failures + 1))
        continue
    fi
    hosts=("${architectures[@]}")
    [ "$name" != "Docker's image" ] || hosts+=(arm64:arm64)
    for host in "${hosts[@]}"; do
        arch=${host%%:*} cpu=${host#*:}
        want=${expected//ARCH/$arch}
        want=$(eval "echo \"${want//CPU/$cpu}\"")
        if ! words=$(expand_words "$line" "$arch" "$cpu" 2>&1); then
            echo "FAIL $name: on $arch ($cpu), the line does not expand:"$'\n'"$line"$'\n'"$words"
            failures=$((failures + 1))
        elif grep -qxF -- "$want" <<<"$words"; then
            echo "ok $name: on $arch (uname -m: $cpu), $want"
        else
            echo "FAIL $name: on $arch (uname -m: $cpu), the line names"$'\n'"$words"$'\n'"not $want"
            failures=$((failures + 1))
        fi
    done
done
[ "$failures" -eq 0 ] || fail "$failures of README's install commands name another file than the release's on some architecture"
echo "README's install commands name each architecture's file and image"
