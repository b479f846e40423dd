#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Makes the release in dist/ from the committed HEAD (script/release runs
# it), byte for byte the same wherever and whenever it runs with the same
# toolchain: one step a maker of the table of what ships,
# release/artifacts.txt, in its order (release_plan), each writing the files
# of its rows, and nothing else (a step that writes another file stops it).
#   script/release [--source ARCHIVE] [--sign KEY] [--sign-windows FILE]
#                  [--windows-signature SIGNATURE] [--download-url URL] [--plan]
# What the release is, as what it holds, is HEAD's (or the given source
# archive's), whatever the work tree holds: its version, its
# architectures, its table and its makers are HEAD's, run from HEAD's tree;
# every file is built from the source archive of HEAD. The packages it
# installs first (script/bootstrap release) are the work tree's list's.
# SOURCE_DATE_EPOCH, the time stamp given to every file, defaults to the
# last commit's time. The steps' logs go to build/release-logs.
# With --source, the release is built from a source archive it made before
# (script/verify-release), where there need be no git repository: the
# archive is copied, not made again, its commit is the one git recorded in
# it (git get-tar-commit-id) and SOURCE_DATE_EPOCH is its files' time.
# With --sign KEY (a key id or fingerprint of GnuPG's keyring), the last
# step signs SHA256SUMS and the source archive; without it, the release
# says that it is unsigned. A key that cannot sign stops it before
# anything is built.
# With --sign-windows FILE (PEM: the code-signing certificate, its chain and
# its unencrypted key, which the project never holds), the Windows program
# is signed with Authenticode once CPack has stripped it, before the ZIP is
# made (release/zip/make.sh, release/signing/authenticode.sh), so that the
# ZIP, its SBOM, SHA256SUMS and the provenance name the signed program;
# without it, the release says that the Windows program is unsigned. A
# certificate that has expired, lacks the codeSigning usage or does not
# match the key stops it before anything is built. osslsigncode is
# installed (script/bootstrap sign-windows) only then, and the provenance
# names it in the toolchain only then.
# With --windows-signature SIGNATURE, a signature osslsigncode
# extract-signature took from a released Windows program, the program is
# not signed but given that signature (script/verify-release): the same
# unsigned program under it is the released program, byte for byte.
# With --download-url URL, the address the release's files are to be
# published at (http or https; each file at URL/NAME), the release also has
# the files that name them there, the url rows of the table: the manifests
# for winget and Scoop (release/manifests/). The provenance records the
# address, from which script/check-release and script/verify-release take
# it, and it and SHA256SUMS name the manifests. Without it, no such file is
# made and no address is made up. An address that a manifest cannot hold
# (release/artifacts.sh's check_download_url) stops it before anything is
# built.
# The release is made in build/release-dist and put in place as dist/ by
# its last step: a release that fails, or is stopped (Ctrl-C, SIGTERM),
# leaves dist/ as it was, the previous release or none, and says which.
# --plan prints the work tree's steps, a line each, `MAKER [ARCH]: FILE...`,
# and builds nothing (the suite's release.plan).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
usage="usage: script/release [--source ARCHIVE] [--sign KEY] [--sign-windows FILE] [--windows-signature SIGNATURE] [--download-url URL] [--plan]"
given_source='' key='' windows_signer='' windows_signature='' plan=false download_url=''
while [ $# -gt 0 ]; do
    case $1 in
    --source) given_source=$(realpath "${2:?--source takes a source archive}"); shift ;;
    --sign) key=${2:?--sign takes a key}; shift ;;
    --sign-windows) windows_signer=$(realpath "${2:?--sign-windows takes a PEM file}"); shift ;;
    --windows-signature) windows_signature=$(realpath "${2:?--windows-signature takes a signature}"); shift ;;
    --download-url) download_url=${2:?--download-url takes the address the release is published at}; shift ;;
    --plan) plan=true ;;
    *) echo "$usage" >&2; exit 2 ;;
    esac
    shift
done

# shellcheck source=release/artifacts.sh
source release/artifacts.sh
[ -z "$download_url" ] || check_download_url "$download_url"

if $plan; then
    version=$(dpkg-parsechangelog -l debian/changelog -S Version)
    mapfile -t arch_cpus < <(release_architectures)
    release_plan "$version" "${arch_cpus[@]%%:*}" | while read -r maker arch; do
        cpu=''
        [ -z "$arch" ] || cpu=$(printf '%s\n' "${arch_cpus[@]}" | sed -n "s/^$arch://p")
        echo "$maker${arch:+ $arch}: $(step_outputs "$version" "$maker" "${arch:+$arch:$cpu}" | paste -sd ' ')"
    done
    exit 0
fi

if [ -z "$given_source" ] && ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    fail "not a git work tree: give the source archive to build from, --source ARCHIVE"
fi

if [ -n "$windows_signer" ] && [ -n "$windows_signature" ]; then
    fail "--sign-windows signs the Windows program, --windows-signature gives it a signature: not both"
fi
if [ -n "$windows_signer$windows_signature" ]; then
    script/bootstrap --quiet sign-windows
    # shellcheck source=release/signing/authenticode.sh
    source release/signing/authenticode.sh
    if [ -n "$windows_signer" ]; then
        windows_subject=$(check_signer "$windows_signer")
    else
        [ -s "$windows_signature" ] || fail "$windows_signature: no signature"
    fi
fi
script/bootstrap --quiet release
if [ -n "$key" ]; then
    gpg --batch --quiet --list-secret-keys "$key" >/dev/null 2>&1 || fail "GnuPG has no secret key $key to sign with"
fi

repo=$PWD
partial=$repo/build/release-dist
logs=$repo/build/release-logs
work=$(mktemp -d)
whole=false
# On every exit but the last step's: the partial release removed, and
# dist/ as it was.
finish() {
    rm -rf "$work"
    $whole && return 0
    rm -rf "$partial"
    if [ -d "$repo/dist" ]; then
        echo "script/release: stopped before the release was whole; dist/ holds the previous release, unchanged" >&2
    else
        echo "script/release: stopped before the release was whole; there is no dist/" >&2
    fi
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

head=$work/head
mkdir "$head"
if [ -n "$given_source" ]; then
    tar -xzf "$given_source" -C "$head" --strip-components=1
    commit=$(bash "$head/release/artifacts.sh" source_archive_commit "$given_source")
    export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(bash "$head/release/artifacts.sh" source_archive_epoch "$given_source")}
else
    git archive --format=tar HEAD | tar -x -C "$head"
    commit=$(git rev-parse HEAD)
    export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
fi
export TZ=UTC LC_ALL=C.UTF-8
umask 022
# HEAD's table, list of builds and helpers from here on.
# shellcheck source=release/signing/signing.sh
source "$head/release/signing/signing.sh"
version=$(dpkg-parsechangelog -l "$head/debian/changelog" -S Version)
mapfile -t arch_cpus < <(release_architectures)
rm -rf "$partial" "$logs"
mkdir -p "$partial" "$logs"
step_logs=$logs

RELEASE_SOURCE=$work/$(artifact_name source-folder "$version")
export RELEASE_DIST=$partial RELEASE_WORK=$work RELEASE_SOURCE
export RELEASE_VERSION=$version RELEASE_COMMIT=$commit RELEASE_ARCHITECTURES="${arch_cpus[*]}"
export RELEASE_REPO=$repo RELEASE_GIVEN_SOURCE=$given_source RELEASE_KEY=$key RELEASE_DOWNLOAD_URL=$download_url
export RELEASE_WINDOWS_SIGNER=$windows_signer RELEASE_WINDOWS_SIGNATURE=$windows_signature

listing() { (cd "$partial" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort); }
# The files made so far, each with its checksum.
fingerprints() { (cd "$partial" && find . -maxdepth 1 -type f -printf '%P\0' | xargs -0r sha256sum -- | LC_ALL=C sort); }
# Each step must write exactly its rows' files (step_outputs), and change
# none that a step before it made; the last, the checksums', writes their
# signatures too when it signs.
while read -r maker arch; do
    cpu=''
    [ -z "$arch" ] || cpu=$(printf '%s\n' "${arch_cpus[@]}" | sed -n "s/^$arch://p")
    before=$(listing)
    made_before=$(fingerprints)
    step "${maker%.sh}${arch:+ $arch}" "$head/release/$maker" ${arch:+"$arch"}
    expected=$(step_outputs "$version" "$maker" "${arch:+$arch:$cpu}")
    if [ -n "$key" ] && [ "$(checksums_maker)" = "$maker" ]; then
        expected+=$'\n'$(for file in $(signed_files "$version"); do artifact_name signature-of "$file"; done)
    fi
    made=$(comm -13 <(echo "$before") <(listing))
    [ "$made" = "$(LC_ALL=C sort <<<"$expected")" ] ||
        fail "release/$maker${arch:+ $arch} wrote:"$'\n'"$made"$'\n'"not what the rows of release/artifacts.txt name:"$'\n'"$expected"
    changed=$(LC_ALL=C comm -23 <(echo "$made_before") <(fingerprints) | sed 's/^[0-9a-f]*  //')
    [ -z "$changed" ] || fail "release/$maker${arch:+ $arch} changed what a step before it made:"$'\n'"$changed"
done < <(release_plan "$version" "${arch_cpus[@]%%:*}")

# The whole release in place, as the last step.
rm -rf "$repo/build/release-old"
[ ! -d "$repo/dist" ] || mv "$repo/dist" "$repo/build/release-old"
mv "$partial" "$repo/dist"
whole=true
rm -rf "$repo/build/release-old"
if [ -n "$key" ]; then
    echo "script/release: signed by $key: $(signed_files "$version" | paste -sd ' ')"
else
    echo "script/release: the release is not signed (script/release --sign KEY signs it)"
fi
windows_program="program-of-the-year.exe in $(artifact_name win32-zip "$version")"
if [ -n "$windows_signer" ]; then
    echo "script/release: the Windows program, $windows_program, is signed with Authenticode ($windows_subject)"
elif [ -n "$windows_signature" ]; then
    echo "script/release: the Windows program, $windows_program, carries the signature of $windows_signature"
else
    echo "script/release: the Windows program, $windows_program, is not signed (script/release --sign-windows FILE signs it)"
fi
if [ -n "$download_url" ]; then
    echo "script/release: its manifests for winget and Scoop name its files at $download_url"
fi
echo "script/release: dist/ holds the release of $version, $(find dist -maxdepth 1 -type f | wc -l) files"
