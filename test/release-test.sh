#!/usr/bin/env bash
# Checks a release as users receive it, in the folder script/release made:
# the files and their checksums, the Debian package under lintian, the
# hardening of each program, and the dialogue of the program in each
# artifact (the Windows one under Wine).
#   release-test.sh DIST VERSION DIALOGUE_TEST WINE_RUN MINGW_OBJDUMP
set -euo pipefail
dist=$(cd "$1" && pwd) version=$2 dialogue_test=$3 wine_run=$4 mingw_objdump=$5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=test/package-checks.sh
source "$here/package-checks.sh"

work=$(mktemp -d)
trap '"$wine_run" --stop-server; rm -rf "$work"' EXIT

arch=$(dpkg --print-architecture)
name=program-of-the-year-$version
deb=program-of-the-year_${version}_$arch.deb
dbgsym=program-of-the-year-dbgsym_${version}_$arch.deb
tarball=$name-linux-x86_64.tar.gz
zip=$name-win32.zip
source_archive=$name.tar.gz

echo "== the files and their checksums"
artifacts=$(printf '%s\n' "$deb" "$dbgsym" "$tarball" "$zip" "$source_archive" | sort)
[ "$(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | sort)" = "$artifacts" ] ||
    fail "dist/ holds:"$'\n'"$(ls "$dist")"$'\n'"expected SHA256SUMS and:"$'\n'"$artifacts"
[ "$(awk '{ print $2 }' "$dist/SHA256SUMS" | sort)" = "$artifacts" ] ||
    fail "SHA256SUMS does not name every artifact"
(cd "$dist" && sha256sum --strict -c SHA256SUMS)

echo "== the Debian package"
lintian --pedantic --fail-on error,warning "$dist/$deb" "$dist/$dbgsym"
[ "$(dpkg-deb -f "$dist/$deb" Package)" = program-of-the-year ] || fail "Package field"
[ "$(dpkg-deb -f "$dist/$deb" Version)" = "$version" ] || fail "Version field"
[ "$(dpkg-deb -f "$dist/$deb" Architecture)" = "$arch" ] || fail "Architecture field"
[[ "$(dpkg-deb -f "$dist/$deb" Depends)" == *libc6* ]] || fail "Depends names no shared libraries"
expect_files "$(dpkg-deb -c "$dist/$deb" | awk '{ print $NF }')" \
    ./usr/bin/program-of-the-year ./usr/share/man/man1/program-of-the-year.1.gz \
    ./usr/share/doc/program-of-the-year/copyright ./usr/share/doc/program-of-the-year/changelog.gz
dpkg-deb -x "$dist/$deb" "$work/deb"
"$here/elf-test.sh" pie "$work/deb/usr/bin/program-of-the-year"
run_dialogue "$dialogue_test" "$work/deb/usr/bin/program-of-the-year"

echo "== the Linux tarball"
top=$name-linux-x86_64
mapfile -t expected < <(linux_tree "$top" "${papers[@]}" "${static_papers[@]}")
expect_files "$(tar -tzf "$dist/$tarball")" "${expected[@]}"
tar -xzf "$dist/$tarball" -C "$work"
program=$work/$top/bin/program-of-the-year
"$here/elf-test.sh" static-pie "$program"
security=$(checksec --file="$program" --output=csv)
for property in "Full RELRO" "NX enabled" "PIE enabled"; do
    [[ $security == *"$property"* ]] || fail "checksec: not $property: $security"
done
echo "checksec: $security"
run_dialogue "$dialogue_test" "$program"

echo "== the Windows ZIP"
top=$name-win32
mapfile -t expected < <(windows_tree "$top" "${papers[@]}" "${static_papers[@]}")
expect_files "$(cd "$work" && cmake -E tar tf "$dist/$zip")" "${expected[@]}"
(cd "$work" && cmake -E tar xf "$dist/$zip")
"$here/windows-program-test.sh" "$mingw_objdump" "$work/$top/program-of-the-year.exe" "$version"
"$wine_run" --start-server
run_dialogue "$dialogue_test" "$work/$top/program-of-the-year.exe" --launcher="$wine_run" --windows

echo "== the source archive"
expect_files "$(tar -tzf "$dist/$source_archive")" \
    "$name/CMakeLists.txt" "$name/LICENSE" "$name/NOTICES" "$name/debian/control" "$name/source/main.cpp"

echo "the release in $dist passes its checks"
