#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The manifests for winget and Scoop, made by release/manifests/make.sh as
# script/release --download-url makes them, of a small fake release (a ZIP
# laid out as the Windows ZIP, whose program is no more than the PE header of
# an x86 program, and a source archive for the release's time), and checked
# by release/manifests/check.sh as script/check-release checks them: the
# maker writes the files the table's url rows name and no other, the same
# bytes in another folder, each holding the lines of the table below; then
# each fault of the second table, planted in a copy, fails the check, naming
# what it found.
#   manifests-test.sh SOURCE WORK
set -euo pipefail
source=$(cd "$1" && pwd) work=$2
# shellcheck source=release/checks.sh
source "$source/release/checks.sh"
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
export LC_ALL=C.UTF-8

version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
epoch=1700000000
address=https://example.invalid/releases/$version/
zip=$(artifact_name win32-zip "$version")
top=$(artifact_name win32-zip-folder "$version")
program=$(windows_tree "$top" | head -n 1)
download_url=$address
mapfile -t manifests < <(step_outputs "$version" manifests/make.sh)
download_url=''
[ "${#manifests[@]}" = 4 ] || fail "the table's url rows name ${#manifests[@]} files, not winget's three and Scoop's"

# The fake release's files in a folder: the ZIP, its program's PE header
# with x86's machine (0x14c), and a source archive of one file, stamped
# with the release's time.
fake_release() { # folder
    mkdir -p "$1/tree"
    /usr/bin/python3 - "$1/$zip" "$program" "$top/README.md" <<'EOF_PYTHON'
import struct, sys, zipfile
header = bytearray(0x80)
header[0:2] = b"MZ"
header[0x3C:0x40] = struct.pack("<I", 0x40)
header[0x40:0x46] = b"PE\0\0" + struct.pack("<H", 0x014C)
with zipfile.ZipFile(sys.argv[1], "w") as archive:
    for name, data in ((sys.argv[2], bytes(header)), (sys.argv[3], b"the README\n")):
        archive.writestr(zipfile.ZipInfo(name, (2023, 11, 14, 22, 13, 20)), data)
EOF_PYTHON
    echo "the source" >"$1/tree/README.md"
    tar -czf "$1/$(artifact_name source "$version")" --mtime="@$epoch" -C "$1/tree" README.md
    rm -r "$1/tree"
}

make_manifests() { # folder
    RELEASE_DIST=$1 RELEASE_SOURCE=$source RELEASE_WORK=$work RELEASE_VERSION=$version \
        SOURCE_DATE_EPOCH=$epoch RELEASE_DOWNLOAD_URL=$address "$source/release/manifests/make.sh"
}
check_manifests() { # folder
    CHECK_DIST=$1 CHECK_VERSION=$version CHECK_TEST_BUILD=$work CHECK_SOURCE=$source \
        CHECK_DOWNLOAD_URL=$address "$source/release/manifests/check.sh"
}
listing() { (cd "$1" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort); }

fake_release "$work/dist"
before=$(listing "$work/dist")
make_manifests "$work/dist"
made=$(comm -13 <(echo "$before") <(listing "$work/dist"))
[ "$made" = "$(printf '%s\n' "${manifests[@]}" | LC_ALL=C sort)" ] ||
    fail "release/manifests/make.sh wrote:"$'\n'"$made"$'\n'"not the files of the table's url rows:"$'\n'"${manifests[*]}"
echo "the maker writes the files of the table's url rows: ${manifests[*]}"
# The same inputs in another folder make the same bytes.
fake_release "$work/elsewhere/dist"
make_manifests "$work/elsewhere/dist"
for file in "${manifests[@]}"; do
    cmp "$work/dist/$file" "$work/elsewhere/dist/$file" || fail "$file differs when made in another folder"
done
echo "made in another folder, they are the same bytes"

# What each file holds, a line each: the file's kind in the table, and the
# line, with {version}, {address}, {zip} (the ZIP's address), {sha256} and
# {SHA256} (its digest), {path} (the program's in the ZIP, as Windows
# writes it; {json-path} as JSON does), {date} (the release's), {licence} (LICENSES/'), {publisher}
# and {homepage} (from debian/control's Maintainer) in place.
sha=$(sha256sum "$work/dist/$zip" | cut -d ' ' -f 1)
maintainer=$(sed -n 's/^Maintainer: //p' "$source/debian/control")
declare -A values=(
    [version]=$version [address]=$address [zip]=$address$zip [sha256]=$sha [SHA256]=${sha^^}
    [path]=${program//\//\\} [json-path]=${program//\//\\\\} [date]=$(date -u -d "@$epoch" +%F)
    [licence]=$(find "$source/LICENSES" -name '*.txt' -printf '%f\n' | sed 's/\.txt$//' | LC_ALL=C sort | paste -sd ' ' | sed 's/ / AND /g')
    [publisher]=${maintainer% <*} [homepage]=https://${maintainer##*@}
)
values[homepage]=${values[homepage]%>}
while IFS='|' read -r kind line; do
    [ -n "$kind" ] || continue
    for key in "${!values[@]}"; do line=${line//"{$key}"/"${values[$key]}"}; done
    file=$(artifact_name "$kind" "$version")
    grep -qxF -- "$line" "$work/dist/$file" || fail "$file holds no line: $line"$'\n'"$(cat "$work/dist/$file")"
    echo "$file: $line"
done <<'ROWS'
winget-version|PackageIdentifier: 'program-of-the-year.program-of-the-year'
winget-version|PackageVersion: '{version}'
winget-version|DefaultLocale: 'en-US'
winget-version|ManifestType: 'version'
winget-version|ManifestVersion: '1.6.0'
winget-install|PackageVersion: '{version}'
winget-install|  - Architecture: 'x86'
winget-install|    InstallerType: 'zip'
winget-install|    NestedInstallerType: 'portable'
winget-install|      - RelativeFilePath: '{path}'
winget-install|        PortableCommandAlias: 'program-of-the-year'
winget-install|    InstallerUrl: '{zip}'
winget-install|    InstallerSha256: '{SHA256}'
winget-install|    ReleaseDate: '{date}'
winget-install|ManifestType: 'installer'
winget-locale|PackageLocale: 'en-US'
winget-locale|Publisher: '{publisher}'
winget-locale|PublisherUrl: '{homepage}'
winget-locale|PackageUrl: '{homepage}'
winget-locale|License: '{licence}'
winget-locale|ManifestType: 'defaultLocale'
scoop|    "version": "{version}",
scoop|    "homepage": "{homepage}",
scoop|    "license": "{licence}",
scoop|    "url": "{zip}",
scoop|    "hash": "{sha256}",
scoop|            "{json-path}",
scoop|            "program-of-the-year"
ROWS
check_manifests "$work/dist"

# The planted faults: what the fault is | what the failure names | the
# shell that plants it in a copy of the folder, where $version, $installer,
# $locale and $scoop name the files, $zeros is 64 zeros and edit FILE
# PYTHON rewrites Scoop's JSON (`m` the manifest); {zip} is the ZIP's name
# in both, {top} its top folder's in the failure.
export version_file=${manifests[0]} installer=${manifests[1]} locale=${manifests[2]} scoop=${manifests[3]}
edit() { /usr/bin/python3 -c 'import json, sys; m = json.load(open(sys.argv[1])); exec(sys.argv[2]); json.dump(m, open(sys.argv[1], "w"), indent=4)' "$@"; }
export -f edit
zeros=$(printf '0%.0s' {1..64})
while IFS='|' read -r fault named plant; do
    [ -n "$fault" ] || continue
    named=${named//'{zip}'/$zip} plant=${plant//'{zip}'/$zip}
    named=${named//'{top}'/$top}
    rm -rf "$work/copy"
    cp -a "$work/dist" "$work/copy"
    (cd "$work/copy" && zeros=$zeros version=$version_file bash -c "$plant")
    fails_naming "manifests with $fault" "$named" check_manifests "$work/copy"
done <<'ROWS'
a wrong hash in winget's installer|Installers[0].InstallerSha256: '0000000000000000000000000000000000000000000000000000000000000000', not the sha256 of {zip}|sed -i "s/InstallerSha256: .*/InstallerSha256: '$zeros'/" "$installer"
a wrong hash in Scoop's|hash: '0000000000000000000000000000000000000000000000000000000000000000', not the sha256 of {zip}|edit "$scoop" 'm["hash"] = "0" * 64'
a hash of 63 digits|Installers[0].InstallerSha256: '000000000000000000000000000000000000000000000000000000000000000' does not match '^[A-Fa-f0-9]{64}$'|sed -i "s/InstallerSha256: .*/InstallerSha256: '${zeros:1}'/" "$installer"
winget's installer without its URL|Installers[0]: 'InstallerUrl' is a required property|sed -i '/InstallerUrl:/d' "$installer"
winget's locale without the licence|the file: 'License' is a required property|sed -i '/^License:/d' "$locale"
Scoop's without the home page|the file: 'homepage' is a required property|edit "$scoop" 'del m["homepage"]'
an unquoted version that reads as a number|PackageVersion: 1.1 is not of type 'string'|sed -i 's/^PackageVersion: .*/PackageVersion: 1.10/' "$version"
an unquoted version, even one read as text|PackageVersion: 1.0.0 is not quoted|sed -i 's/^PackageVersion: .*/PackageVersion: 1.0.0/' "$version"
an unquoted release date|Installers[0].ReleaseDate: datetime.date(2023, 11, 14) is not of type 'string'|sed -i "s/ReleaseDate: '\(.*\)'/ReleaseDate: \1/" "$installer"
Scoop's version a number|version: 1.1 is not of type 'string'|edit "$scoop" 'm["version"] = 1.1'
an address that is not http|Installers[0].InstallerUrl: 'ftp://example.invalid/{zip}' does not match '^([Hh][Tt][Tt][Pp][Ss]?)://.+$'|sed -i "s|InstallerUrl: .*|InstallerUrl: 'ftp://example.invalid/{zip}'|" "$installer"
another address|Installers[0].InstallerUrl: 'https://example.invalid/elsewhere/{zip}', not the ZIP's address|sed -i "s|InstallerUrl: .*|InstallerUrl: 'https://example.invalid/elsewhere/{zip}'|" "$installer"
Scoop's address with a variable|url: 'https://example.invalid/$version/{zip}' should not be valid under|edit "$scoop" 'm["url"] = "https://example.invalid/$version/{zip}"'
an identifier without its publisher|PackageIdentifier: 'program-of-the-year' does not match|sed -i "s/^PackageIdentifier: .*/PackageIdentifier: 'program-of-the-year'/" "$version" "$installer" "$locale"
another identifier than the files' names|not winget's names of their identifier and locale|sed -i "s/^PackageIdentifier: .*/PackageIdentifier: 'someone.program-of-the-year'/" "$version" "$installer" "$locale"
another locale than the file's name|not winget's names of their identifier and locale|sed -i "s/^DefaultLocale: .*/DefaultLocale: 'de-DE'/" "$version" && sed -i "s/^PackageLocale: .*/PackageLocale: 'de-DE'/" "$locale"
the path of another file of the ZIP|Installers[0].NestedInstallerFiles[0] path: '{top}\README.md', not the program's path in {zip}|sed -i 's/program-of-the-year\.exe/README.md/' "$installer"
Scoop's command under another name|bin[0] alias: 'poty', not the program's name|edit "$scoop" 'm["bin"][0][1] = "poty"'
another processor than the program's|Installers[0].Architecture: 'x64', not the processor of|sed -i "s/Architecture: .*/Architecture: 'x64'/" "$installer"
a processor winget does not know|Installers[0].Architecture: 'i386' is not one of|sed -i "s/Architecture: .*/Architecture: 'i386'/" "$installer"
the ZIP's nested installer left out|Installers[0]: 'NestedInstallerType' is a required property|sed -i '/NestedInstallerType:/d' "$installer"
the nested program's alias left out|Installers[0].NestedInstallerFiles[0]: 'PortableCommandAlias' is a required property|sed -i '/PortableCommandAlias:/d' "$installer"
another licence|License: 'GPL-3.0-only', not the licences of LICENSES/|sed -i "s/^License: .*/License: 'GPL-3.0-only'/" "$locale"
another publisher|Publisher: 'someone', not debian/control's Maintainer|sed -i "s/^Publisher: .*/Publisher: 'someone'/" "$locale"
another home page in Scoop's|homepage: 'https://example.invalid', not the project's home page|edit "$scoop" 'm["homepage"] = "https://example.invalid"'
a field Scoop does not know|Additional properties are not allowed ('programme' was unexpected)|edit "$scoop" 'm["programme"] = "x"'
a line the writer does not write|not written as manifests.py writes it|sed -i '1a # another line' "$locale"
a ZIP changed since|not the sha256 of {zip}|echo >>'{zip}'
ROWS
echo "the manifests are made as the table names them, by their schemas' rules, and each planted fault fails"
