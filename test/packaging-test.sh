#!/usr/bin/env bash
# Checks the program as a user receives it: installed, or from a package.
# Each check puts the files where they belong and runs the program found
# there through the dialogue tests.
#
#   packaging-test.sh install BUILD WORK DIALOGUE_TEST
#   packaging-test.sh tgz     BUILD WORK DIALOGUE_TEST
#   packaging-test.sh zip     BUILD WORK DIALOGUE_TEST LAUNCHER
#   packaging-test.sh manpage PAGE
#   packaging-test.sh version BUILD SOURCE
set -euo pipefail

check=$1
cache_value() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; } # build, name

if [ "$check" = manpage ]; then
    # groff's warnings go to standard error; a clean page prints nothing.
    warnings=$(groff -man -ww -z "$2" 2>&1)
    [ -z "$warnings" ] || { printf 'manual page warnings:\n%s\n' "$warnings" >&2; exit 1; }
    echo "manual page renders without warnings"
    exit 0
fi

if [ "$check" = version ]; then
    # The Debian package takes its version from its changelog, the rest from
    # project(): they must not drift apart.
    project=$(cache_value "$2" CMAKE_PROJECT_VERSION)
    debian=$(dpkg-parsechangelog -l "$3/debian/changelog" -S Version)
    [ "$project" = "$debian" ] || { echo "FAIL: project version $project, debian/changelog $debian" >&2; exit 1; }
    echo "version $project in project() and debian/changelog"
    exit 0
fi

build=$2 work=$3 dialogue_test=$4
rm -rf "$work"
mkdir -p "$work"

source "$(dirname "${BASH_SOURCE[0]}")/package-checks.sh"

package() { # generator, file ending; prints the package's path
    cpack -G "$1" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack -G $1"; }
    find "$work" -maxdepth 1 -type f -name "*.$2"
}

version=$(cache_value "$build" CMAKE_PROJECT_VERSION)
# The licence goes with every copy; a static program also carries the
# notices of the runtime libraries linked into it.
papers=(README.md LICENSE)
if [ "$(cache_value "$build" PROGRAM_OF_THE_YEAR_STATIC)" = ON ]; then papers+=(NOTICES); fi

case $check in
install)
    cmake --install "$build" --prefix "$work/prefix" >/dev/null
    mapfile -t expected < <(linux_tree . "${papers[@]}")
    expect_files "$(cd "$work/prefix" && find . -type f | sort)" "${expected[@]}"
    run_dialogue "$work/prefix/bin/program-of-the-year"
    ;;
tgz)
    tarball=$(package TGZ tar.gz)
    top=program-of-the-year-$version-linux-$(uname -m)
    [ "$(basename "$tarball")" = "$top.tar.gz" ] || fail "the tarball is $tarball, not $top.tar.gz"
    mapfile -t expected < <(linux_tree "$top" "${papers[@]}")
    expect_files "$(tar -tzf "$tarball")" "${expected[@]}"
    tar -xzf "$tarball" -C "$work"
    run_dialogue "$work/$top/bin/program-of-the-year"
    ;;
zip)
    launcher=$5
    zip=$(package ZIP zip)
    top=program-of-the-year-$version-win32
    [ "$(basename "$zip")" = "$top.zip" ] || fail "the ZIP is $zip, not $top.zip"
    mapfile -t expected < <(windows_tree "$top" "${papers[@]}")
    expect_files "$(cd "$work" && cmake -E tar tf "$zip")" "${expected[@]}"
    (cd "$work" && cmake -E tar xf "$zip")
    run_dialogue "$work/$top/program-of-the-year.exe" --launcher="$launcher" --windows
    ;;
*)
    fail "unknown check $check"
    ;;
esac
