#!/bin/sh
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Names the runtime libraries that COMPILER, with its options, links into a
# static program of this project (or a WebAssembly module), one a line, each
# with the Debian package that holds it and that package's version, as dpkg
# reports them:
#   runtime-versions.sh COMPILER [OPTION...]
# The options that matter are the target (--target=wasm32-wasi) and the
# standard library (-stdlib=libc++). Debian's libc++.a holds libc++abi's
# code too. Without dpkg, a line names the library's file instead.
set -eu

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
    else
        printf '    %-14s %s (no Debian package holds it)\n' "$library" "$path"
    fi
done
