#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the static tarball for a Debian architecture: its files (the
# program, the manual page, every copy's documents and a static program's);
# its program of the form, and for the machine, that the test build of the
# same toolchain made, by elf-test.sh and checksec; its NOTICES naming the
# runtime libraries that toolchain links; and the dialogue suite against it.
#   tarball/check.sh ARCH
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
arch=${1:?a Debian architecture}
need_tools "the tarball's checks" checksec:checksec "$(compiler_of "$arch"):$(compiler_package_of "$arch")"
choose_launcher "$arch"
cpu=$(cpu_of "$arch")
top=$(artifact_name linux-tarball-folder "$version" "$cpu")
tarball=$(artifact_name linux-tarball "$version" "$cpu")
mapfile -t expected < <(linux_tree "$top" "${documents[@]}" "${static_documents[@]}")
expect_files "$(tar -tzf "$dist/$tarball")" "${expected[@]}"
top=$(unpack_tarball "$arch")
program=$top/bin/program-of-the-year
form=$(built_form_of "$arch")
"$tests/builds/elf-test.sh" "$form" "$program" --machine="$(built_machine_of "$arch")"
"$tests/builds/notices-test.sh" "$top/share/doc/program-of-the-year/NOTICES" "$(compiler_of "$arch")"
checksec_says "$program" "$form"
run_dialogue "$dialogue_test" "$program" "${launcher[@]}"
