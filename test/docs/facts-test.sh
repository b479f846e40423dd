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
        'an option docs/building.md names that the lists lack|docs/building.md: hardening options|/^set(hardening_arm64_compile /d'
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

# The DLLs the Windows program may import: docs/packages.md's Windows ZIP and
# NOTICES name the ones the check of the program allows.
allowed=$(test/builds/windows-program-test.sh --dlls | sort)
differ "docs/packages.md: the Windows DLLs" "$(section docs/packages.md 'Windows ZIP' | grep -oE '`[A-Za-z0-9]+\.dll`' | tr -d '`' | sort -u)" "$allowed"
differ "NOTICES: the Windows DLLs" "$(grep -oE '[A-Za-z0-9]+\.dll' NOTICES | sort -u)" "$allowed"

# The build's hardening options, one `branch option` a line, as
# cmake/print-hardening.cmake prints them. docs/building.md names only options of the
# lists, and the toolchain without them (refusing-compiler.sh) refuses every
# one a GNU toolchain for ELF may be given: all but Windows' and
# WebAssembly's own, and the definitions, which every compiler takes.
options=$("$cmake" -DHARDENING="$hardening" -P "$source/cmake/print-hardening.cmake") ||
    fail "cmake/print-hardening.cmake: no list of hardening options in $hardening"
[ -n "$options" ] || fail "cmake/print-hardening.cmake prints no hardening option of $hardening"
named=$(grep -oE '`-[a-zA-Z][-a-zA-Z0-9_=,]*`' docs/building.md | tr -d '`' | sort -u)
differ "docs/building.md: hardening options of cmake/hardening.cmake" \
    "$(comm -23 <(echo "$named") <(awk '{ print $2 }' <<<"$options" | sort -u))" ""
added=$(awk '$1 !~ /^(windows|wasi)_|_defines$/ { print $2 }' <<<"$options" | sort -u)
taken=$(while read -r option; do
    if test/builds/refusing-compiler.sh "$option" -E -x c++ /dev/null >/dev/null 2>&1; then echo "$option"; fi
done <<<"$added")
differ "test/builds/refusing-compiler.sh refuses every ELF hardening option" "$taken" ""

# The options of README.md's node command for the module (its Installing) are those the
# suite and the benchmark give a Node.js whose node:wasi loads as it is
# (node_wasi_options), as Debian 12's and 13's do, and this machine's
# Node.js, where it has one; a flag README or docs/packages.md names for a Node.js that keeps
# WASI behind one is the one node_wasi_options gives it. Two stand-ins
# for Node.js answer node_wasi_options' question: one loads node:wasi
# always, the other only with the flag.
printf '#!/bin/sh\nexit 0\n' >"$work/node-wasi"
printf '#!/bin/sh\ncase " $* " in *" --experimental-wasi-unstable-preview1 "*) exit 0 ;; esac\nexit 1\n' >"$work/node-flagged"
chmod +x "$work/node-wasi" "$work/node-flagged"
readme_node=$(section README.md Installing | sed -n 's/^node \(.*\) program-of-the-year-<version>-wasm32-wasi\/bin\/program-of-the-year\.mjs$/\1/p' | tr ' ' '\n')
differ "README.md: the node command's options" "$readme_node" "$(node_wasi_options "$work/node-wasi")"
if command -v node >/dev/null; then
    differ "README.md: the node command's options, for $(node --version) here" "$readme_node" "$(node_wasi_options node)"
fi
flag=$(comm -13 <(node_wasi_options "$work/node-wasi" | sort) <(node_wasi_options "$work/node-flagged" | sort))
differ "node_wasi_options: the flag of a Node.js that keeps WASI behind it" "$flag" --experimental-wasi-unstable-preview1
mentioned=$({ section README.md Installing; section docs/packages.md 'WebAssembly module'; } | { grep -oE '`--experimental[^`]*`' || true; } | tr -d '`' | sort -u)
[ -z "$mentioned" ] || differ "README.md and docs/packages.md: the flag of a Node.js that keeps WASI behind it" "$mentioned" "$flag"

# README.md's Docker paragraph removes the image of each architecture of
# the release (release_architectures), by the name docker load gives it,
# <version>-<arch> (release/image/oci.py's docker_tag).
differ "README.md: the images that docker rmi removes" \
    "$(grep -E '^docker rmi ' README.md | grep -oE 'program-of-the-year:<version>-[a-z0-9]+' | sed 's/.*-//' | sort)" \
    "$(release_architectures | cut -d: -f1 | sort)"

# The pages of docs/ that README.md links to go with every copy, as README
# does (cmake/documents.cmake's every), so that its links hold there.
differ "cmake/documents.cmake: the pages README.md links to, in every copy" \
    "$(grep -oE '\]\(docs/[^)#]+' README.md | cut -c 3- | sort -u)" \
    "$("$cmake" -DDOCUMENTS=every -P cmake/documents.cmake | grep '^docs/' | sort -u)"

# NEWS.md's top entry names the architectures the release ships, by their
# Debian names: this machine's, which the release builds natively, and those
# the list of Linux builds ships.
news=$(awk '/^## / { entry++ } entry == 1' NEWS.md | tr '\n' ' ' | grep -oE 'Shipped as[^;]*' || true)
differ "NEWS.md: the architectures shipped" "$(grep -oE '\([a-z0-9]+\)' <<<"$news" | tr -d '()' | sort)" \
    "$( (dpkg --print-architecture; shipped_architectures) | sort)"

# docs/contents.md's table of the release's files names them as the release
# makes them (artifacts_of), those of a release made with an address
# (--download-url) too.
differ "docs/contents.md: the release's files" \
    "$(section docs/contents.md "The release's files" | sed -n 's/^| `\(program-of-the-year[^`]*\)` |.*/\1/p' | LC_ALL=C sort)" \
    "$(download_url='<address>' artifacts_of '<version>' '<arch>:<cpu>')"

# README.md, docs/ and NEWS.md install the package that the manifests name: winget's
# by its identifier (winget_package), Scoop's by its manifest's name.
differ "README.md, docs/ and NEWS.md: the package winget installs" \
    "$(grep -ohE 'winget (un)?install [^ `]+' README.md docs/*.md NEWS.md | awk '{ print $3 }' | sort -u)" "$winget_package"
differ "README.md, docs/ and NEWS.md: the app Scoop installs" \
    "$(grep -ohE 'scoop (un)?install [^ `]+' README.md docs/*.md NEWS.md | awk '{ print $3 }' | sort -u)" \
    "$(basename "$(artifact_name scoop '<version>')" .json)"

# docs/web-page.md names the page's notices as the build names
# them (artifact_name web-notices), and no other notices file.
differ "docs/web-page.md: the web page's notices" \
    "$(grep -oE '`NOTICES[^`]*`' docs/web-page.md | tr -d '`' | sort -u)" \
    "$(artifact_name web-notices '<version>')"

# The documents name no Debian package to install: script/bootstrap does it.
differ "the documents tell no one to apt-get install" "$(grep -nE 'apt(-get)? install($| +[a-z])' README.md docs/*.md HACKING.md NEWS.md || true)" ""

# Each folder of npm packages that the build, the tests and the scripts
# name (<folder>/node_modules) is one whose lockfile script/packages.txt
# lists, which script/bootstrap installs.
named_npm=$(grep -ohE '[A-Za-z0-9_./${}-]+/node_modules' cmake/*.cmake test/CMakeLists.txt test/*.cmake script/* bench/bench |
    sed 's|^${PROJECT_SOURCE_DIR}/||; s|^${CMAKE_CURRENT_FUNCTION_LIST_DIR}/|test/|; s|/node_modules$||' | grep -v '^\$' | sort -u)
differ "the npm folders the build and the scripts name, each a row of script/packages.txt" \
    "$(comm -23 <(echo "$named_npm") <(read_packages; awk '$1 ~ /package-lock.json$/ { sub("/package-lock.json$", "", $1); print $1 }' <<<"$package_list" | sort))" ""

# The tests' patience, the time a test waits for the program before it
# gives up: the C++ harness's and the page's test's, as HACKING.md says it.
patience_cpp=$(sed -n 's/^inline constexpr std::chrono::seconds patience = \([0-9]*\)s;$/\1/p' test/dialogue/program_runner.hpp)
differ "test/page/web_test.py: the tests' patience" "$(sed -n 's/^PATIENCE = \([0-9]*\)$/\1/p' test/page/web_test.py)" "$patience_cpp"
differ "HACKING.md: the tests' patience" "$(grep -oE 'only after [0-9]+ s' HACKING.md | grep -oE '[0-9]+')" "$patience_cpp"

# The browser engines the page is tested in: web_test.py's, those the
# suite registers (other-builds.cmake), the web.<engine> prefixes of
# script/packages.txt, and docs/web-page.md's, by the start of their names.
engines=$(sed -n '/^ENGINES = {$/,/^}$/s/^    "\([a-z]*\)": .*/\1/p' test/page/web_test.py | sort)
differ "test/other-builds.cmake: the browser engines" \
    "$(sed -n 's/^ *foreach(engine IN ITEMS \(.*\))$/\1/p' test/other-builds.cmake | tr ' ' '\n' | sort)" "$engines"
differ "script/packages.txt: the browser engines" \
    "$(read_packages; awk '{ for (i = 3; i <= NF; i++) if ($i ~ /^web\.[a-z]+$/) print substr($i, 5) }' <<<"$package_list" | sort -u)" "$engines"
readme_engines=$(tr '\n' ' ' <docs/web-page.md |
    grep -oE 'The page is tested in ([A-Za-z ]+, )*[A-Za-z ]+ and [A-Za-z]+' | sed 's/^The page is tested in //' |
    sed 's/, / and /g' | awk -F ' and ' '{ for (i = 1; i <= NF; i++) { split($i, words, " "); print tolower(words[1]) } }')
differ "docs/web-page.md: the browser engines" \
    "$(while read -r engine; do grep -m 1 "^$engine" <<<"$readme_engines" >/dev/null && echo "$engine"; done <<<"$engines"; \
       [ "$(wc -l <<<"$readme_engines")" = "$(wc -l <<<"$engines")" ] || echo "and others: $readme_engines")" "$engines"

# The program's description: CMakeLists.txt's, which the Windows resource
# and the container image's label take, is debian/control's synopsis, which
# the Debian package and the RPMs take, but for its first letter.
cmake_description=$(sed -n 's/^ *DESCRIPTION "\(.*\)"$/\1/p' CMakeLists.txt)
synopsis=$(sed -n 's/^Description: //p' debian/control)
differ "debian/control: the program's description" "${synopsis^}" "$cmake_description"

# NEWS.md's oldest entry, the first release, has no predecessor: it says
# what the release has, not what changed on the way to it.
differ "NEWS.md: the first release tells no change" \
    "$(awk '/^## / { last = NR } { lines[NR] = $0 } END { for (i = last; i <= NR; i++) print lines[i] }' NEWS.md |
        grep -niE 'no longer|is fixed|was fixed|anymore' || true)" ""

# README.md's Quick start table names the Debian packages that script/run
# and script/test native install (packages_for), the latter's beyond the former's.
quick_start_row() { section README.md 'Quick start' | grep -F "| \`$1\` |" | cut -d '|' -f 3 | grep -oE '`[^`]+`' | tr -d '`' | sort; }
differ "README.md: script/run's packages" "$(quick_start_row script/run)" "$(packages_for run | sort -u)"
differ "README.md: script/test native's packages" "$(quick_start_row 'script/test native')" \
    "$(comm -13 <(packages_for run | sort -u) <(packages_for native | sort -u))"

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
