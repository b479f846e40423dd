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
# shellcheck disable=SC2016 # the $ in patterns are sed's and awk's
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
        'an option the documents name that the lists lack|the users. documents: hardening options|/^set(hardening_arm64_compile /d'
    )
    failures=0
    for row in "${faults[@]}"; do
        IFS='|' read -r fault fact plant <<<"$row"
        sed "$plant" cmake/hardening.cmake >"$work/hardening.cmake"
        planted_fault "$fault" cmake/hardening.cmake "$work/hardening.cmake" "^FAIL $fact" "" \
            "$self" "$source" "$cmake" "$work/hardening.cmake" || failures=$((failures + 1))
    done

    # The documents' faults: one row a wrong fact planted in a copy of the
    # documents, the sed script (run on each document, wherever the fact
    # stands) ~ the fact that fails, which names a document and a line of
    # it; and rewordings that fail nothing: every paragraph of README.md,
    # HACKING.md and release/README.md wrapped again at another width, and
    # sentences said otherwise.
    DOCS_FACTS_OUT=$work/facts "$self" "$source" "$cmake" >/dev/null ||
        fail "the facts fail on the documents as they are"
    faults=(
        's/-win32\.zip` | the program/-win64.zip` | the program/~the users. documents: the release.s files'
        's/`jq`, `clang-format`/`jqq`, `clang-format`/~the users. documents: script/test native.s packages'
        's/ (arm64)/ (armhf)/~NEWS.md: the architectures shipped'
        's/\(^docker rmi .*<version>-\)arm64/\1armhf/~the users. documents: the images that docker rmi removes'
        's/Debian 13 (trixie)/Debian 14 (trixie)/~the documents: the Debian releases. numbers'
        's/Debian 13 (trixie)/Debian 13 (bookworm)/~the documents: the Debian releases. numbers'
        's/Node.js (18.20)/Node.js (16.20)/~the documents: the Node.js of each Debian release'
        's/CMake 3.25 or later/CMake 3.21 or later/~the documents: CMake.s minimum version'
        's/`SHA256SUMS.asc` and/`SHA256SUM.asc` and/~the users. documents: the signatures. names'
        's|`docker.io/library/program|`docker.io/program|~the users. documents: Podman.s name of the image'
        's/-win32\\program-of-the-year.exe/-win32\\bin\\program-of-the-year.exe/~the users. documents: the program.s path in the ZIP'
        's/CycloneDX 1.6 JSON/CycloneDX 1.5 JSON/~the documents: CycloneDX.s version'
        "s/winget's 1.6 schemas/winget's 1.5 schemas/~the documents: winget.s schemas. version"
        's| `release/zip/`,||~HACKING.md: the folders of release/'
        's/`msvcrt.dll`/`msvcr.dll`/~the users. documents: the Windows DLLs'
        's/| about 10.7 GiB |/| about 1.7 GiB |/~the users. documents: the Quick start.s disk figures'
        's/only after 60 s/only after 30 s/~HACKING.md: the tests. patience'
        's/Firefox ESR and WebKitGTK, Debian/Firefox ESR and Safari, Debian/~the users. documents: the browser engines'
        's/^winget install program-of-the-year.program-of-the-year  /winget install program-of-the-year  /~README.md and NEWS.md: the package winget installs'
        's/^script\/run$/sudo apt-get install cmake/~the documents tell no one to apt-get install'
        's/in `NOTICES.txt`: a server/in `NOTICES.html`: a server/~the users. documents: the web page.s notices'
        's/^node --no-warnings /node --no-warnings --stack-size=100 /~the users. documents: the node command.s options'
        's|(docs/web-page.md)|(docs/serving.md)|~cmake/documents.cmake: the pages README.md links to'
        's/Check what you downloaded before you install it, in the folder/Before you install what you downloaded, check it in the folder/~'
        's/^Then make one change, say a test case/Then change one thing, a test case say/~'
        's/^Everything that makes or checks what ships stands here/What makes and checks the release is here/~'
    )
    if grep -q '^test-prefix ' "$work/facts"; then
        faults+=('s/ ^spdx\\\. / ^spdxx\\. /~HACKING.md: the native tests. prefixes')
    fi
    # The faults are planted in copies whose paragraphs are each one line,
    # so that no row depends on where a line breaks.
    copy_documents() { # into a folder, [the width to wrap them at, or as-is]
        local document
        rm -rf "$1" && mkdir -p "$1/release" && cp README.md HACKING.md NEWS.md "$1/" && cp release/README.md "$1/release/"
        if [ -d docs ]; then cp -r docs "$1/"; fi
        for document in "$1"/*.md "$1"/release/README.md "$1"/docs/*.md; do
            if [ -f "$document" ] && [ "${2:-}" != as-is ]; then /usr/bin/python3 test/docs/documents.py rewrap "$document" "${2:-100000}"; fi
        done
    }
    # Wrapped at 96 columns, or at 71 where they are wrapped at 96 already.
    width=96
    copy_documents "$work/as-is" as-is
    copy_documents "$work/rewrapped" "$width"
    if cmp -s README.md "$work/rewrapped/README.md"; then width=71 && copy_documents "$work/rewrapped" "$width"; fi
    copy_documents "$work/flat"
    for row in "rewrapped at $width columns" "${faults[@]}"; do
        IFS='~' read -r plant fact <<<"$row"
        if [ "$plant" = "rewrapped at $width columns" ]; then
            fault=$plant original=$work/as-is copy=$work/rewrapped
        else
            fault=$plant original=$work/flat copy=$work/planted
            rm -rf "$copy" && cp -r "$work/flat" "$copy"
            find "$copy" -name '*.md' -exec sed -i "$plant" {} +
        fi
        if [ -n "$fact" ]; then
            planted_fault "$fault" "$original" "$copy" "^FAIL $fact" "[A-Za-z0-9_./-]+\.md:[0-9]+ " \
                /usr/bin/python3 test/docs/facts.py "$copy" "$work/facts" || failures=$((failures + 1))
        elif diff -rq "$original" "$copy" >/dev/null; then
            echo "FAIL $fault: the row rewords nothing in the documents"
            failures=$((failures + 1))
        elif output=$(/usr/bin/python3 test/docs/facts.py "$copy" "$work/facts" 2>&1); then
            echo "ok $fault: the facts pass"
        else
            echo "FAIL $fault: the facts fail on a rewording:"$'\n'"$(grep -v '^ok ' <<<"$output")"
            failures=$((failures + 1))
        fi
    done

    # A link to a file that is not there, or to a heading a document does
    # not have, fails the check of the links (documents.py links), naming
    # the line, in a copy of the source; the copy as it is passes.
    tar -C "$source" --exclude=./build --exclude=./dist --exclude=./.git --exclude=node_modules \
        --exclude-tag-all=CMakeCache.txt -cf - . | (mkdir "$work/tree" && tar -C "$work/tree" -xf -)
    links=(
        'README.md~s|^\[HACKING.md\](HACKING.md)|&, [here](HACKING.md#no-such-heading)|'
        'HACKING.md~s|\[README.md\](README.md)|[README.md](READ-ME.md)|'
    )
    if ! output=$(/usr/bin/python3 test/docs/documents.py links "$work/tree" 2>&1); then
        echo "FAIL the links of the copy as it is:"$'\n'"$output"
        failures=$((failures + 1))
    fi
    # A document with a dead link in a build tree (one with a CMakeCache.txt,
    # as the Debian package's obj-<triplet>/) is a copy, which the check
    # passes over; in any other folder it fails.
    mkdir "$work/tree/obj-planted" && echo '[gone](gone.md)' >"$work/tree/obj-planted/copy.md"
    planted_fault "a dead link in a folder that is no build tree" /dev/null "$work/tree/obj-planted/copy.md" \
        "^FAIL obj-planted/copy\.md:1: the link gone\.md" "" /usr/bin/python3 test/docs/documents.py links "$work/tree" || failures=$((failures + 1))
    touch "$work/tree/obj-planted/CMakeCache.txt"
    if ! output=$(/usr/bin/python3 test/docs/documents.py links "$work/tree" 2>&1); then
        echo "FAIL the links of a copy with a build tree in it:"$'\n'"$output"
        failures=$((failures + 1))
    fi
    rm -r "$work/tree/obj-planted"
    for row in "${links[@]}"; do
        IFS='~' read -r document plant <<<"$row"
        cp "$work/tree/$document" "$work/$(basename "$document").kept"
        sed -i "$plant" "$work/tree/$document"
        planted_fault "$document: $plant" "$document" "$work/tree/$document" "^FAIL ${document//./\\.}:[0-9]+ " "" \
            /usr/bin/python3 test/docs/documents.py links "$work/tree" || failures=$((failures + 1))
        cp "$work/$(basename "$document").kept" "$work/tree/$document"
    done

    # A generated block changed by hand, or left behind by its data, fails
    # its check, naming the block's line and the command that writes it.
    generated=(
        'docs/packages.md~/^<!-- papers: made by/,/^<!-- end papers -->/s/`LICENSE`, `NOTICES` |$/`LICENSE` |/'
        'cmake/documents.cmake~s/^set(documents_licences LICENSE NOTICES)$/set(documents_licences LICENSE)/'
    )
    for row in "${generated[@]}"; do
        IFS='~' read -r file plant <<<"$row"
        cp "$work/tree/$file" "$work/$(basename "$file").kept"
        sed -i "$plant" "$work/tree/$file"
        planted_fault "$file: $plant" "$file" "$work/tree/$file" "run script/update-docs" "^docs/packages\.md:[0-9]+: the block papers" \
            test/docs/generated.sh check "$work/tree" "$cmake" || failures=$((failures + 1))
        cp "$work/$(basename "$file").kept" "$work/tree/$file"
    done
    [ "$failures" -eq 0 ] || fail "$failures of the planted faults pass the facts"
    echo "each planted fault fails the facts, the links or the generated blocks' check, naming the place, and no rewording does"
    exit 0
fi

failures=0
differ() { # fact, what one file says, what the code says
    if [ "$2" = "$3" ]; then
        echo "ok $1"
    else
        echo "FAIL $1: it says"$'\n'"$2"$'\n'"the code says"$'\n'"$3"
        failures=$((failures + 1))
    fi
}

# What the code says of the facts the documents restate, one `key value` a
# line, for test/docs/facts.py, which finds each in the documents by their
# structure and compares.
facts=$work/facts
read_artifacts
read_packages
artifact_table=$artifact_list package_table=$package_list
fact() { # key, values one a line on standard input
    local value
    while read -r value; do echo "$1 $value"; done >>"$facts"
}
: >"$facts"

# The DLLs the Windows program may import: the documents and NOTICES name
# the ones the check of the program allows.
allowed=$(test/builds/windows-program-test.sh --dlls | sort)
fact dll <<<"$allowed"
differ "NOTICES: the Windows DLLs" "$(grep -oE '[A-Za-z0-9]+\.dll' NOTICES | sort -u)" "$allowed"

# The build's hardening options, one `branch option` a line, as
# cmake/print-hardening.cmake prints them. The documents name only options of the
# lists, and the toolchain without them (refusing-compiler.sh) refuses every
# one a GNU toolchain for ELF may be given: all but Windows' and
# WebAssembly's own, and the definitions, which every compiler takes.
options=$("$cmake" -DHARDENING="$hardening" -P "$source/cmake/print-hardening.cmake") ||
    fail "cmake/print-hardening.cmake: no list of hardening options in $hardening"
[ -n "$options" ] || fail "cmake/print-hardening.cmake prints no hardening option of $hardening"
awk '{ print $2 }' <<<"$options" | sort -u | fact hardening
added=$(awk '$1 !~ /^(windows|wasi)_|_defines$/ { print $2 }' <<<"$options" | sort -u)
taken=$(while read -r option; do
    if test/builds/refusing-compiler.sh "$option" -E -x c++ /dev/null >/dev/null 2>&1; then echo "$option"; fi
done <<<"$added")
differ "test/builds/refusing-compiler.sh refuses every ELF hardening option" "$taken" ""

# The options of the documents' node command for the module are those the
# suite and the benchmark give a Node.js whose node:wasi loads as it is
# (node_wasi_options), as each Debian release's does, and this machine's
# Node.js, where it has one; a flag they name for a Node.js that keeps
# WASI behind one is the one node_wasi_options gives it. Two stand-ins
# for Node.js answer node_wasi_options' question: one loads node:wasi
# always, the other only with the flag.
printf '#!/bin/sh\nexit 0\n' >"$work/node-wasi"
printf '#!/bin/sh\ncase " $* " in *" --experimental-wasi-unstable-preview1 "*) exit 0 ;; esac\nexit 1\n' >"$work/node-flagged"
chmod +x "$work/node-wasi" "$work/node-flagged"
node_wasi_options "$work/node-wasi" | paste -sd ' ' | fact node
if command -v node >/dev/null; then node_wasi_options node | paste -sd ' ' | fact node-here; fi
flag=$(comm -13 <(node_wasi_options "$work/node-wasi" | sort) <(node_wasi_options "$work/node-flagged" | sort))
differ "node_wasi_options: the flag of a Node.js that keeps WASI behind it" "$flag" --experimental-wasi-unstable-preview1
fact wasi-flag <<<"$flag"

# Docker's images, one an architecture of the release (release_architectures),
# by the name docker load gives it, <version>-<arch> (release/image/oci.py's
# docker_tag); the architectures NEWS.md says are shipped, by their Debian
# names: this machine's, which the release builds natively, and those the
# list of Linux builds ships.
release_architectures | cut -d: -f1 | fact architecture
(dpkg --print-architecture; shipped_architectures) | fact shipped

# The release's files as the release makes them (artifacts_of), those of a
# release made with an address (--download-url) too; winget's package
# (winget_package) and Scoop's app (its manifest's name); the page's
# notices (artifact_name web-notices); the signatures of a signed release
# (signed_files); the program's path in the ZIP, the ZIP's folder and the
# program's name; the image's name, as release/image/make.sh gives it, and
# as Podman has it (release/image/names.sh).
# The pages of docs/ that go with every copy, as README does
# (cmake/documents.cmake's every), which README links to.
"$cmake" -DDOCUMENTS=every -P cmake/documents.cmake | grep '^docs/' | fact docs-page
download_url='<address>' artifacts_of '<version>' '<arch>:<cpu>' | fact artifact
fact winget <<<"$winget_package"
basename "$(artifact_name scoop '<version>')" .json | fact scoop
artifact_name web-notices '<version>' | fact web-notices
(
    # shellcheck source=release/signing/signing.sh
    source release/signing/signing.sh
    for file in $(signed_files '<version>'); do artifact_name signature-of "$file"; done
) | fact signature
echo "$(basename "$(artifact_name win32-zip '<version>')" .zip)/program-of-the-year.exe" | fact zip-program
image=$(sed -n 's/.* --name \([^ ]*\) --version .*/\1/p' release/image/make.sh)
registry=$(grep -oE '"docker\.io/library/"' release/image/names.sh | head -n 1 | tr -d '"')
if [ -z "$image" ] || [ -z "$registry" ]; then
    fail "no image name in release/image/make.sh, or no registry in release/image/names.sh"
fi
fact podman <<<"$registry$image:<version>"

# The tests' patience, the time a test waits for the program before it
# gives up: the C++ harness's, the page's test's, and the documents'.
patience_cpp=$(sed -n 's/^inline constexpr std::chrono::seconds patience = \([0-9]*\)s;$/\1/p' test/dialogue/program_runner.hpp)
differ "test/page/web_test.py: the tests' patience" "$(sed -n 's/^PATIENCE = \([0-9]*\)$/\1/p' test/page/web_test.py)" "$patience_cpp"
fact patience <<<"$patience_cpp"

# The Debian packages that script/run and script/test native install
# (packages_for), the latter's beyond the former's; the disk each command
# takes on each release (quick_start_disk); the Debian releases, with
# their numbers and Node.js's versions (debian_release_table).
packages_for run | sort -u | fact run-package
comm -13 <(packages_for run | sort -u) <(packages_for native | sort -u) | fact native-package
quick_start_disk | fact disk
debian_release_table | fact debian
# The launcher's header names Debian's Node.js versions too, as "Debian N's V".
differ "source/wasi/program-of-the-year.mjs: the Node.js of each Debian release it names" \
    "$(comm -23 <(grep -oE "Debian [0-9]+'s [0-9.]+[0-9]" source/wasi/program-of-the-year.mjs | sort -u) \
        <(debian_release_table | awk '{ printf "Debian %s'"'"'s %s\n", $2, $3 }' | sort))" ""

# CMake's minimum version; the CycloneDX version of the SBOMs; the version
# of winget's schemas the manifests are held to, but its patch.
minimum=$(sed -n 's/^cmake_minimum_required(VERSION \([0-9]*\.[0-9]*\).*/\1/p' CMakeLists.txt)
fact cmake <<<"$minimum"
differ "CMakePresets.json: CMake's minimum version" \
    "$(jq -r '.cmakeMinimumRequired | "\(.major).\(.minor)"' CMakePresets.json)" "$minimum"
# The code's own copies agree: sbom.py's schema and header, manifests.py's
# header and its schemas' paths.
cyclonedx=$(sed -n 's/^ *"specVersion": "\([0-9.]*\)",$/\1/p' release/sbom/sbom.py)
fact cyclonedx <<<"$cyclonedx"
differ "release/sbom/sbom.py: the CycloneDX version of its schema and header" \
    "$(grep -oE 'bom-[0-9.]+\.schema|CycloneDX [0-9.]+ ' release/sbom/sbom.py | grep -oE '[0-9]+\.[0-9]+' | sort -u)" "$cyclonedx"
winget_schema=$(sed -n 's/^MANIFEST_VERSION = "\([0-9]*\.[0-9]*\.[0-9]*\)"$/\1/p' release/manifests/manifests.py)
fact winget-schema <<<"${winget_schema%.*}"
differ "release/manifests/manifests.py: the version of winget's schemas in its header and their paths" \
    "$(grep -oE "winget's [0-9.]+ schemas|/v[0-9.]+/" release/manifests/manifests.py | grep -oE '[0-9]+\.[0-9]+' | sort -u)" \
    "${winget_schema%.*}"

# The folders of the makers of release/artifacts.txt; the native tests'
# prefixes, where the test is given the native tree (DOCS_NATIVE_TREE).
awk 'NF { split($4, path, "/"); print "release/" path[1] "/" }' <<<"$artifact_table" | sort -u | fact release-folder
if [ -n "${DOCS_NATIVE_TREE:-}" ]; then
    ctest --test-dir "$DOCS_NATIVE_TREE" -N | sed -n 's/^ *Test *#[0-9]*: \([a-z]*\)\..*/\1/p' | sort -u | fact test-prefix
fi

# The browser engines the page is tested in: web_test.py's, those the
# suite registers (other-builds.cmake), the web.<engine> prefixes of
# script/packages.txt, and the documents', by the start of their names.
engines=$(sed -n '/^ENGINES = {$/,/^}$/s/^    "\([a-z]*\)": .*/\1/p' test/page/web_test.py | sort)
differ "test/other-builds.cmake: the browser engines" \
    "$(sed -n 's/^ *foreach(engine IN ITEMS \(.*\))$/\1/p' test/other-builds.cmake | tr ' ' '\n' | sort)" "$engines"
differ "script/packages.txt: the browser engines" \
    "$(awk '{ for (i = 3; i <= NF; i++) if ($i ~ /^web\.[a-z]+$/) print substr($i, 5) }' <<<"$package_table" | sort -u)" "$engines"
fact engine <<<"$engines"

# Each folder of npm packages that the build, the tests and the scripts
# name (<folder>/node_modules) is one whose lockfile script/packages.txt
# lists, which script/bootstrap installs.
named_npm=$(grep -ohE '[A-Za-z0-9_./${}-]+/node_modules' cmake/*.cmake test/CMakeLists.txt test/*.cmake script/* bench/bench |
    sed 's|^${PROJECT_SOURCE_DIR}/||; s|^${CMAKE_CURRENT_FUNCTION_LIST_DIR}/|test/|; s|/node_modules$||' | grep -v '^\$' | sort -u)
differ "the npm folders the build and the scripts name, each a row of script/packages.txt" \
    "$(comm -23 <(echo "$named_npm") <(awk '$1 ~ /package-lock.json$/ { sub("/package-lock.json$", "", $1); print $1 }' <<<"$package_table" | sort))" ""

# The program's description: CMakeLists.txt's, which the Windows resource
# and the container image's label take, is debian/control's synopsis, which
# the Debian package and the RPMs take, but for its first letter.
cmake_description=$(sed -n 's/^ *DESCRIPTION "\(.*\)"$/\1/p' CMakeLists.txt)
synopsis=$(sed -n 's/^Description: //p' debian/control)
differ "debian/control: the program's description" "${synopsis^}" "$cmake_description"

# The documents, read by their structure, against those facts.
documents_failed=0
/usr/bin/python3 "$source/test/docs/facts.py" "$source" "$facts" || documents_failed=$?
failures=$((failures + documents_failed))

if [ -n "${DOCS_FACTS_OUT:-}" ]; then cp "$facts" "$DOCS_FACTS_OUT"; fi
[ "$failures" -eq 0 ] || fail "$failures of the documents' facts differ from the code"
echo "the facts the documents restate are the code's"
