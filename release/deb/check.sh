#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the Debian package for a Debian architecture and its -dbgsym:
# lintian --pedantic says no error or warning; its Package, Version and
# Architecture fields, its Depends naming libc6, and the -dbgsym's Version
# and its Depends on the package of that version; exactly the program, its manual
# page, Debian's copyright and changelog, lintian's overrides and every
# document of cmake/documents.cmake but those it leaves out of the Debian
# package (the list docs/packages.md's table is written from), compressed
# where dh_compress compresses one: larger than 4 KiB, or news; its program
# a hardened PIE, by elf-test.sh and checksec; and the dialogue suite
# against it. Its tools: lintian and checksec
# (release/README.md#missing-tools).
#   deb/check.sh ARCH
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
arch=${1:?a Debian architecture}
need_tools "the Debian package's checks" lintian:lintian checksec:checksec
choose_launcher "$arch"
deb_documents=()
for document in "${documents[@]}"; do
    [[ " ${not_in_deb[*]} " != *" $document "* ]] || continue
    if [ "$(stat -c %s "$source_tree/$document")" -gt 4096 ] || [[ $document == NEWS* ]]; then
        document+=.gz
    fi
    deb_documents+=("$document")
done
deb=$(artifact_name deb "$version" "$arch")
dbgsym=$(artifact_name dbgsym "$version" "$arch")
lintian --pedantic --fail-on error,warning "$dist/$deb" "$dist/$dbgsym"
[ "$(dpkg-deb -f "$dist/$deb" Package)" = program-of-the-year ] || fail "$deb: Package field"
[ "$(dpkg-deb -f "$dist/$deb" Version)" = "$version" ] || fail "$deb: Version field"
[ "$(dpkg-deb -f "$dist/$deb" Architecture)" = "$arch" ] || fail "$deb: Architecture field"
[[ "$(dpkg-deb -f "$dist/$deb" Depends)" == *libc6* ]] || fail "$deb: Depends names no shared libraries"
[ "$(dpkg-deb -f "$dist/$dbgsym" Version)" = "$version" ] || fail "$dbgsym: Version field"
[ "$(dpkg-deb -f "$dist/$dbgsym" Depends)" = "program-of-the-year (= $version)" ] ||
    fail "$dbgsym: Depends is not program-of-the-year (= $version)"
files=$(dpkg-deb -c "$dist/$deb" | awk '$1 !~ /^d/ { print $NF }' | sort)
expected=$(printf '%s\n' ./usr/bin/program-of-the-year ./usr/share/man/man1/program-of-the-year.1.gz \
    ./usr/share/doc/program-of-the-year/{copyright,changelog.gz} \
    "${deb_documents[@]/#/./usr/share/doc/program-of-the-year/}" \
    ./usr/share/lintian/overrides/program-of-the-year | sort)
[ "$files" = "$expected" ] || fail "$deb holds:"$'\n'"$files"$'\n'"not:"$'\n'"$expected"
dpkg-deb -x "$dist/$deb" "$work/deb"
program=$work/deb/usr/bin/program-of-the-year
"$tests/builds/elf-test.sh" pie "$program"
checksec_says "$program" pie
run_dialogue "$dialogue_test" "$program" "${launcher[@]}"
