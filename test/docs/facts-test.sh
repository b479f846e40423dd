#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Where a document restates a fact that the code holds, so that a user has
# it in front of them, the copy is what the code says, one check a fact.
# Other facts the documents point to, and name no Debian package: those
# are script/packages.txt's, installed by script/bootstrap.
#   facts-test.sh SOURCE CMAKE [HARDENING]   the facts; HARDENING, a file read
#                                            in place of cmake/hardening.cmake
#   facts-test.sh SOURCE CMAKE --planted     each fault of the table below,
#                                            planted in a copy of
#                                            cmake/hardening.cmake, fails them
# shellcheck disable=SC2016 # the backquotes and $ in patterns are Markdown's and sed's
set -euo pipefail
source=$1 cmake=$2 hardening=${3:-$1/cmake/hardening.cmake}
self=$(realpath "${BASH_SOURCE[0]}")
# shellcheck source=release/artifacts.sh
source "$source/release/artifacts.sh"
# shellcheck source=.ci/quick-start-disk.sh
source "$source/.ci/quick-start-disk.sh"
cd "$source"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The faults the checks of the hardening options must find, wherever an
# option is written in the lists: one row a fault, what it is | the fact
# that fails | the sed script that plants it. The options planted harden
# nothing, so that a real hardening option, refused by the refusing
# compiler once it is added, never stops a row from planting a fault.
if [ "$hardening" = --planted ]; then
    faults=(
        'an option on a continuation line that the refusing compiler takes|test/builds/refusing-compiler.sh refuses|s/^\( *\)LINKER:-z,now$/&\n\1LINKER:--as-needed/'
        "a second option on a list's line|test/builds/refusing-compiler.sh refuses|s/^set(hardening_elf_compile -fstack-clash-protection/& -fdiagnostics-color=never/"
        "a processor's list of its own|test/builds/refusing-compiler.sh refuses|\$a set(hardening_riscv64_compile -fmessage-length=0)"
        'an option README.md names that the lists lack|README.md: hardening options|/^set(hardening_arm64_compile /d'
    )
    failures=0
    for row in "${faults[@]}"; do
        IFS='|' read -r fault fact plant <<<"$row"
        sed "$plant" cmake/hardening.cmake >"$work/hardening.cmake"
        if cmp -s cmake/hardening.cmake "$work/hardening.cmake"; then
            echo "FAIL $fault: the row plants nothing in cmake/hardening.cmake"
            failures=$((failures + 1))
        elif output=$("$self" "$source" "$cmake" "$work/hardening.cmake" 2>&1); then
            echo "FAIL $fault: the facts pass"
            failures=$((failures + 1))
        elif ! grep -q "^FAIL $fact" <<<"$output"; then
            echo "FAIL $fault: the facts fail, but not '$fact':"$'\n'"$output"
            failures=$((failures + 1))
        else
            echo "ok $fault: $(grep -m 1 "^FAIL $fact" <<<"$output")"
        fi
    done
    [ "$failures" -eq 0 ] || fail "$failures of the planted faults pass the facts"
    echo "each planted fault fails the facts"
    exit 0
fi

failures=0
differ() { # fact, what the document says, what the code says
    if [ "$2" = "$3" ]; then
        echo "ok $1"
    else
        echo "FAIL $1: the document says"$'\n'"$2"$'\n'"the code says"$'\n'"$3"
        failures=$((failures + 1))
    fi
}
# A section of a Markdown document, from its heading to the next.
section() { sed -n "/^## $2\$/,/^## /p" "$1"; }

# The DLLs the Windows program may import: README.md's Windows section and
# NOTICES name the ones the check of the program allows.
allowed=$(test/builds/windows-program-test.sh --dlls | sort)
differ "README.md: the Windows DLLs" "$(section README.md Windows | grep -oE '`[A-Za-z0-9]+\.dll`' | tr -d '`' | sort -u)" "$allowed"
differ "NOTICES: the Windows DLLs" "$(grep -oE '[A-Za-z0-9]+\.dll' NOTICES | sort -u)" "$allowed"

# The build's hardening options, one `branch option` a line, as
# cmake/hardening.cmake prints them. README.md names only options of the
# lists, and the toolchain without them (refusing-compiler.sh) refuses every
# one a GNU toolchain for ELF may be given: all but Windows' and
# WebAssembly's own, and the definitions, which every compiler takes.
options=$("$cmake" -P "$hardening") || fail "cmake -P $hardening: no list of hardening options"
[ -n "$options" ] || fail "cmake -P $hardening prints no hardening option"
named=$(section README.md Installing | grep -oE '`-[a-zA-Z][-a-zA-Z0-9_=,]*`' | tr -d '`' | sort -u)
differ "README.md: hardening options of cmake/hardening.cmake" \
    "$(comm -23 <(echo "$named") <(awk '{ print $2 }' <<<"$options" | sort -u))" ""
added=$(awk '$1 !~ /^(windows|wasi)_|_defines$/ { print $2 }' <<<"$options" | sort -u)
taken=$(while read -r option; do
    if test/builds/refusing-compiler.sh "$option" -E -x c++ /dev/null >/dev/null 2>&1; then echo "$option"; fi
done <<<"$added")
differ "test/builds/refusing-compiler.sh refuses every ELF hardening option" "$taken" ""

# The option Node.js 18 needs for WASI, as README.md says, is the one the
# suite and the benchmark give it (node_wasi_options).
printf '#!/bin/sh\necho %s\n' v18.19.0 >"$work/node18" && printf '#!/bin/sh\necho %s\n' v20.19.2 >"$work/node20"
chmod +x "$work/node18" "$work/node20"
extra=$(comm -13 <(node_wasi_options "$work/node20" | sort) <(node_wasi_options "$work/node18" | sort))
differ "README.md: Node.js 18's option" "$(section README.md 'Any other system: WebAssembly' | grep -oE '`--experimental[^`]*`' | tr -d '`')" "$extra"

# NEWS.md's top entry names the architectures the release ships, by their
# Debian names: this machine's, which the release builds natively, and those
# the list of Linux builds ships.
news=$(awk '/^## / { entry++ } entry == 1' NEWS.md | tr '\n' ' ' | grep -oE 'Shipped as[^;]*' || true)
differ "NEWS.md: the architectures shipped" "$(grep -oE '\([a-z0-9]+\)' <<<"$news" | tr -d '()' | sort)" \
    "$( (dpkg --print-architecture; shipped_architectures) | sort)"

# README.md's Installing table names the release's files as the release
# makes them (artifacts_of), those of a release made with an address
# (--download-url) too.
differ "README.md: the release's files" \
    "$(section README.md Installing | sed -n 's/^| `\(program-of-the-year[^`]*\)` |.*/\1/p' | LC_ALL=C sort)" \
    "$(download_url='<address>' artifacts_of '<version>' '<arch>:<cpu>')"

# README.md and NEWS.md install the package that the manifests name: winget's
# by its identifier (winget_package), Scoop's by its manifest's name.
differ "README.md and NEWS.md: the package winget installs" \
    "$(grep -ohE 'winget (un)?install [^ `]+' README.md NEWS.md | awk '{ print $3 }' | sort -u)" "$winget_package"
differ "README.md and NEWS.md: the app Scoop installs" \
    "$(grep -ohE 'scoop (un)?install [^ `]+' README.md NEWS.md | awk '{ print $3 }' | sort -u)" \
    "$(basename "$(artifact_name scoop '<version>')" .json)"

# README.md's page section names the page's notices as the build names
# them (artifact_name web-notices), and no other notices file.
differ "README.md: the web page's notices" \
    "$(section README.md 'Try it in a browser' | grep -oE '`NOTICES[^`]*`' | tr -d '`' | sort -u)" \
    "$(artifact_name web-notices '<version>')"

# The documents name no Debian package to install: script/bootstrap does it.
differ "the documents tell no one to apt-get install" "$(grep -nE 'apt(-get)? install($| +[a-z])' README.md HACKING.md NEWS.md || true)" ""

# README.md's Quick start table gives the disk each command takes on each
# release as .ci/quick-start-disk.txt does (quick_start_disk): in the
# column headed with the release's name in parentheses, "about N GiB".
readme_disk=$(section README.md 'Quick start' | awk -F' *[|] *' '
    /^[|] command [|]/ {
        for (i = 2; i < NF; i++) if (match($i, /[(][a-z]+[)]$/)) release[i] = substr($i, RSTART + 1, RLENGTH - 2)
        next
    }
    /^[|] `/ {
        command = $2
        gsub(/`/, "", command)
        for (i in release) {
            figure = $i
            if (sub(/^about /, "", figure) && sub(/ GiB$/, "", figure)) print release[i], figure, command
            else print release[i], "(not \"about N GiB\": " $i ")", command
        }
    }')
differ "README.md: the Quick start's disk figures" "$(LC_ALL=C sort <<<"$readme_disk")" "$(quick_start_disk | LC_ALL=C sort)"

[ "$failures" -eq 0 ] || fail "$failures of the documents' facts differ from the code"
echo "the facts the documents restate are the code's"
