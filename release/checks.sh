# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Shared by the checks of what users receive; sourced, not run.
# shellcheck shell=bash

# shellcheck source=release/artifacts.sh
source "$(dirname "${BASH_SOURCE[0]}")/artifacts.sh"

# The whole dialogue suite against the program; its report only when it
# fails. A run passes only where it ran every test that the same flags
# list (--gtest_list_tests), at least one, and each passed or was skipped:
# a filter that matches nothing, or a shard of the suite, fails, saying how
# many tests were listed and how many ran, passed and were skipped.
run_dialogue() { # dialogue test binary, program [launcher options]
    local report listed ran passed skipped
    report=$("$1" --program="$2" "${@:3}" 2>&1) || { echo "$report"; fail "the dialogue of $2"; }
    listed=$("$1" --program="$2" "${@:3}" --gtest_list_tests | grep -c '^  ' || true)
    ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' <<<"$report")
    passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\.$/\1/p' <<<"$report")
    skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\{0,1\}, listed below:$/\1/p' <<<"$report")
    if [ "$listed" -eq 0 ] || [ "${ran:-0}" -ne "$listed" ] || [ $((${passed:-0} + ${skipped:-0})) -ne "$listed" ]; then
        echo "$report"
        fail "the dialogue of $2: $listed tests listed, but ${ran:-no} ran, ${passed:-none} passed and ${skipped:-none} were skipped"
    fi
    echo "the dialogue of $2: $listed tests, ${passed} passed${skipped:+, $skipped skipped}"
}

# The SBOM of an artifact: valid CycloneDX 1.6 by the schema
# (sbom/validate.mjs), and true to the artifact and to the Debian packages
# here, which built it (sbom_check.py, which says what it checks).
check_sbom() { # SBOM, artifact, version, [sbom_check.py options...]
    local sbom
    sbom=$(dirname "${BASH_SOURCE[0]}")/sbom
    node "$sbom/validator/validate.mjs" "$1" || fail "$1 is not valid CycloneDX 1.6"
    python3 "$sbom/sbom_check.py" --sbom "$1" "${@:2}"
}

# A value of the CMake cache of a build.
cache_value() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; } # build, name

expect_files() { # listing, then the paths it must name
    local listing=$1 path
    shift
    for path in "$@"; do
        grep -qxF "$path" <<<"$listing" || fail "missing $path in:"$'\n'"$listing"
    done
}

# The list of the documents that go with the program (cmake/documents.cmake),
# in four arrays: `documents`, every copy's; `static_documents`, a static
# program's only, the notices of the runtime libraries linked in;
# `not_in_deb`, those of every copy that the Debian package leaves out; and
# `licence_documents`, those of the first two that the RPMs mark as %license.
read_documents() {
    local parts every static left_out licences
    parts=$(cmake -DDOCUMENTS=all -P "$project_root/cmake/documents.cmake") || fail "cmake/documents.cmake prints no parts"
    every=$(awk '$1 == "every" { print $2 }' <<<"$parts")
    static=$(awk '$1 == "static" { print $2 }' <<<"$parts")
    left_out=$(awk '$1 == "not_in_deb" { print $2 }' <<<"$parts")
    licences=$(awk '$1 == "licences" { print $2 }' <<<"$parts")
    # shellcheck disable=SC2034 # used by the scripts that source this one
    mapfile -t documents <<<"$every"
    # shellcheck disable=SC2034 # used by the scripts that source this one
    mapfile -t static_documents <<<"$static"
    # shellcheck disable=SC2034 # used by the scripts that source this one
    mapfile -t not_in_deb <<<"$left_out"
    # shellcheck disable=SC2034 # used by the scripts that source this one
    mapfile -t licence_documents <<<"$licences"
}

# The files that the installed Linux tree under `root` must hold, one a line,
# with the documents in its documentation folder.
linux_tree() { # root, documents...
    local root=$1
    shift
    printf '%s\n' "$root/bin/program-of-the-year" "$root/share/man/man1/program-of-the-year.1" \
        "${@/#/$root/share/doc/program-of-the-year/}"
}

# The same for the WebAssembly tarball, whose program is a module and the
# launcher that runs it under Node.js.
wasi_tree() { # root, documents...
    linux_tree "$@" | sed 's|^\(.*/bin/program-of-the-year\)$|\1.wasm\n\1.mjs|'
}

# The files that the Windows folder `top` must hold, with the documents.
windows_tree() { # top, documents...
    local top=$1
    shift
    printf '%s\n' "$top/program-of-the-year.exe" "${@/#/$top/}"
}
