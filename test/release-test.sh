#!/usr/bin/env bash
# Checks a release as users receive it, in the folder script/release made:
# the files and their checksums, the Debian packages under lintian, the
# hardening of each program, and the dialogue suite against the program in
# each artifact (the Windows one under Wine, those for other processors
# under qemu-user).
#   release-test.sh DIST VERSION TEST_BUILD
# TEST_BUILD is the test folder of the dev build (build/dev/test): its
# dialogue-test, and the launchers its Windows and emulated legs made.
set -euo pipefail
dist=$(cd "$1" && pwd) version=$2 test_build=$(cd "$3" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=test/package-checks.sh
source "$here/package-checks.sh"

dialogue_test=$test_build/dialogue-test
wine_run=$test_build/windows-wine-run
work=$(mktemp -d)
trap '"$wine_run" --stop-server; rm -rf "$work"' EXIT

native=$(dpkg --print-architecture)
architectures=("$native" "${cross_architectures[@]}")
name=program-of-the-year-$version
zip=$name-win32.zip
source_archive=$name.tar.gz

# How the program for a Debian architecture is run here: directly, or under
# the emulator of its leg; sets `launcher` to the dialogue suite's options.
choose_launcher() { # Debian architecture
    launcher=()
    if [ "$1" != "$native" ]; then
        [ -x "$test_build/$1-run" ] || fail "no emulator for $1 in $test_build (its tests were skipped)"
        launcher=(--launcher="$test_build/$1-run")
    fi
}

echo "== the files and their checksums"
artifacts=$(
    for arch in "${architectures[@]}"; do
        echo "program-of-the-year_${version}_$arch.deb"
        echo "program-of-the-year-dbgsym_${version}_$arch.deb"
        echo "$name-linux-$(cpu_of "$arch").tar.gz"
    done
    echo "$zip"
    echo "$source_archive"
)
artifacts=$(sort <<<"$artifacts")
[ "$(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | sort)" = "$artifacts" ] ||
    fail "dist/ holds:"$'\n'"$(ls "$dist")"$'\n'"expected SHA256SUMS and:"$'\n'"$artifacts"
[ "$(awk '{ print $2 }' "$dist/SHA256SUMS" | sort)" = "$artifacts" ] ||
    fail "SHA256SUMS does not name every artifact"
(cd "$dist" && sha256sum --strict -c SHA256SUMS)

for arch in "${architectures[@]}"; do
    choose_launcher "$arch"
    echo "== the Debian package for $arch"
    deb=program-of-the-year_${version}_$arch.deb
    dbgsym=program-of-the-year-dbgsym_${version}_$arch.deb
    lintian --pedantic --fail-on error,warning "$dist/$deb" "$dist/$dbgsym"
    [ "$(dpkg-deb -f "$dist/$deb" Package)" = program-of-the-year ] || fail "$deb: Package field"
    [ "$(dpkg-deb -f "$dist/$deb" Version)" = "$version" ] || fail "$deb: Version field"
    [ "$(dpkg-deb -f "$dist/$deb" Architecture)" = "$arch" ] || fail "$deb: Architecture field"
    [[ "$(dpkg-deb -f "$dist/$deb" Depends)" == *libc6* ]] || fail "$deb: Depends names no shared libraries"
    expect_files "$(dpkg-deb -c "$dist/$deb" | awk '{ print $NF }')" \
        ./usr/bin/program-of-the-year ./usr/share/man/man1/program-of-the-year.1.gz \
        ./usr/share/doc/program-of-the-year/copyright ./usr/share/doc/program-of-the-year/changelog.gz
    dpkg-deb -x "$dist/$deb" "$work/deb-$arch"
    program=$work/deb-$arch/usr/bin/program-of-the-year
    "$here/elf-test.sh" pie "$program"
    run_dialogue "$dialogue_test" "$program" "${launcher[@]}"

    echo "== the Linux tarball for $arch"
    top=$name-linux-$(cpu_of "$arch")
    mapfile -t expected < <(linux_tree "$top" "${papers[@]}" "${static_papers[@]}")
    expect_files "$(tar -tzf "$dist/$top.tar.gz")" "${expected[@]}"
    tar -xzf "$dist/$top.tar.gz" -C "$work"
    program=$work/$top/bin/program-of-the-year
    "$here/elf-test.sh" static-pie "$program"
    security=$(checksec --file="$program" --output=csv)
    for property in "Full RELRO" "NX enabled" "PIE enabled"; do
        [[ $security == *"$property"* ]] || fail "checksec: not $property: $security"
    done
    echo "checksec: $security"
    run_dialogue "$dialogue_test" "$program" "${launcher[@]}"
done

echo "== the Windows ZIP"
top=$name-win32
mapfile -t expected < <(windows_tree "$top" "${papers[@]}" "${static_papers[@]}")
expect_files "$(cd "$work" && cmake -E tar tf "$dist/$zip")" "${expected[@]}"
(cd "$work" && cmake -E tar xf "$dist/$zip")
"$here/windows-program-test.sh" i686-w64-mingw32-objdump "$work/$top/program-of-the-year.exe" "$version"
"$wine_run" --start-server
run_dialogue "$dialogue_test" "$work/$top/program-of-the-year.exe" --launcher="$wine_run" --windows

echo "== the source archive"
expect_files "$(tar -tzf "$dist/$source_archive")" \
    "$name/CMakeLists.txt" "$name/LICENSE" "$name/NOTICES" "$name/debian/control" "$name/source/main.cpp"

echo "the release in $dist passes its checks"
