#!/bin/sh
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Names the runtime libraries that COMPILER, with its options, links into a
# static program of this project (or a WebAssembly module), one a line, each
# with the Debian package that holds it and that package's version, as dpkg
# reports them: the head of a static program's NOTICES.
#   runtime-versions.sh [--records FILE] COMPILER [OPTION...]
# The options that matter are the target (--target=wasm32-wasi) and the
# standard library (-stdlib=libc++). Debian's libc++.a holds libc++abi's
# code too. Without dpkg, a line names the library's file instead.
#
# --records FILE also writes the same libraries to FILE for the SBOMs
# (release/sbom/sbom.py), one record a line, its fields separated by tabs:
#   library  package  version  architecture  source-package  source-version  built-using
# with the package's architecture as dpkg has it (`all` for a cross
# compiler's libraries) and its Built-Using field (the sources, such as
# glibc's, that a cross compiler's package was built from; empty for most);
# a library no Debian package holds has no record.
# The records of installed packages, such as those a Debian package depends
# on, with - for the library:
#   runtime-versions.sh --installed PACKAGE[:ARCH]...
set -eu

# The record of an installed package, after its library.
record() { # library, package as dpkg-query -S names it
    dpkg-query -W -f "$1\t\${Package}\t\${Version}\t\${Architecture}\t\${source:Package}\t\${source:Version}\t\${Built-Using}\n" "$2"
}

if [ "${1:-}" = --installed ]; then
    shift
    for package in "$@"; do
        record - "$package"
    done
    exit 0
fi

records=/dev/null
if [ "${1:-}" = --records ]; then
    records=$2
    shift 2
fi
: >"$records"

stdlib=libstdc++.a
for option in "$@"; do
    [ "$option" != -stdlib=libc++ ] || stdlib=libc++.a
done
case $("$@" -dumpmachine) in
*-mingw32) libraries="libstdc++.a libgcc.a libgcc_eh.a libssp.a libmingw32.a libmingwex.a" ;;
wasm32-*) libraries="libc.a libc++.a libclang_rt.builtins-wasm32.a" ;;
*) libraries="libc.a $stdlib libgcc.a libgcc_eh.a" ;;
esac

for library in $libraries; do
    path=$("$@" -print-file-name="$library")
    case $path in
    /*) ;;
    *)
        printf '    %-14s not found by %s\n' "$library" "$*"
        continue
        ;;
    esac
    # The file's own path, with the shell alone: the build may have no
    # more than a compiler, CMake and Ninja on PATH.
    path=$(cd "${path%/*}" && pwd -P)/${path##*/}
    # dpkg knows a file by the path it was unpacked to; on a merged /usr
    # that may be the one without /usr.
    package=$(dpkg-query -S "$path" 2>/dev/null || dpkg-query -S "${path#/usr}" 2>/dev/null || true)
    package=${package%%: *}
    if [ -n "$package" ]; then
        printf '    %-14s %s %s\n' "$library" "${package%%:*}" "$(dpkg-query -W -f '${Version}' "$package")"
        record "$library" "$package" >>"$records"
    else
        printf '    %-14s %s (no Debian package holds it)\n' "$library" "$path"
    fi
done
