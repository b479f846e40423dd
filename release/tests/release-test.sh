#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The release's signatures, its provenance and script/verify-release, on a
# small fake release (a few bytes for each file that release_artifacts
# names, with its provenance and SHA256SUMS as script/release writes them),
# never a whole release, with a throwaway GnuPG key in a GNUPGHOME of its
# own whose agent it ends:
#   release-test.sh signing SOURCE WORK      sign_release's signatures verify with gpgv by
#                                            the signer's public key, and every other file
#                                            is unchanged; a tampered file or another key fails
#   release-test.sh provenance SOURCE WORK   the provenance's statement, subjects and
#                                            toolchain, and the address of a release made
#                                            with one; a wrong digest, a tampered artifact,
#                                            another package version or another address
#                                            fails, naming it
#   release-test.sh verify SOURCE WORK       script/verify-release against a rebuild given
#                                            (--rebuilt): a line for each file, the url
#                                            rows' too where the provenance records an
#                                            address; a file that differs, another
#                                            toolchain or another key fails
set -euo pipefail
check=$1 source=$(cd "$2" && pwd) work=$3
# shellcheck source=release/signing/signing.sh
source "$source/release/signing/signing.sh"
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
# GnuPG's home in a short folder of its own: its agent's sockets in a
# deep build tree's would be longer than a socket's path may be.
GNUPGHOME=$(mktemp -d)
export GNUPGHOME LC_ALL=C.UTF-8
trap 'gpgconf --kill all; rm -rf "$GNUPGHOME"' EXIT

version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
files=$(release_artifacts "$version")
release_artifacts_without_address() { download_url='' release_artifacts "$version"; }
checksums=$(artifact_name checksums "$version")
source_archive=$(artifact_name source "$version")
provenance=$(artifact_name provenance "$version")

# A throwaway key of its own, made here and never kept; prints its fingerprint.
new_key() { # user id
    gpg --batch --quiet --passphrase '' --quick-gen-key "$1" ed25519 sign never 2>/dev/null
    gpg --batch --with-colons --list-secret-keys "$1" | awk -F: '$1 == "fpr" { print $10; exit }'
}

# A fake release in a folder: each file a line naming it, the provenance
# by release/provenance/provenance.py over them (its toolchain bash, and what it
# depends on; the address, where download_url holds one), and SHA256SUMS.
fake_release() { # folder
    local file subjects=()
    mkdir -p "$1"
    while read -r file; do
        [ "$file" = "$provenance" ] && continue
        echo "the fake $file" >"$1/$file"
        subjects+=("$file")
    done <<<"$files"
    python3 "$source/release/provenance/provenance.py" write "$1/$provenance" --dist "$1" --source "$source_archive" \
        --commit 0123456789abcdef0123456789abcdef01234567 --epoch 1700000000 --distro "$(this_distro)" \
        ${download_url:+--download-url "$download_url"} --packages bash --subjects "${subjects[@]}"
    write_checksums "$1"
}
write_checksums() { # folder
    mapfile -t listed <<<"$files"
    (cd "$1" && sha256sum -- "${listed[@]}" >"$checksums")
}

# The provenance's checks with the inputs fake_release gave it.
check_provenance() { # folder
    local subjects
    mapfile -t subjects < <(grep -vxF "$provenance" <<<"$files")
    python3 "$source/release/provenance/provenance.py" check "$1/$provenance" --dist "$1" --source "$source_archive" \
        --commit 0123456789abcdef0123456789abcdef01234567 --epoch 1700000000 --distro "$(this_distro)" \
        ${download_url:+--download-url "$download_url"} --packages bash --subjects "${subjects[@]}"
}

# Rewrites the provenance of a folder by a jq filter.
edit_provenance() { # folder, jq filter
    jq "$2" "$1/$provenance" >"$work/edited.json"
    mv "$work/edited.json" "$1/$provenance"
}

case $check in
signing)
    key=$(new_key "Release signer <signer@example.invalid>")
    other=$(new_key "Someone else <else@example.invalid>")
    gpg --batch --armor --export "$key" >"$work/signer.asc"
    fake_release "$work/unsigned"
    cp -a "$work/unsigned" "$work/signed"
    sign_release "$work/signed" "$version" "$key"
    # Exactly the signatures are added, armoured; nothing else changes.
    for file in $(signed_files "$version"); do
        signature=$work/signed/$(artifact_name signature-of "$file")
        [ "$(head -n 1 "$signature")" = "-----BEGIN PGP SIGNATURE-----" ] || fail "$signature is not armoured"
        rm "$signature"
    done
    diff -r "$work/unsigned" "$work/signed" || fail "signing changed a file of the release"
    sign_release "$work/signed" "$version" "$key"
    # As docs/verifying.md says, in a download's folder: gpgv, with the
    # signer's public key; check_release_files takes the folder with the key in it.
    cp -a "$work/signed" "$work/download"
    cp "$work/signer.asc" "$work/download/signing-key.asc"
    (
        cd "$work/download"
        gpg --dearmor <signing-key.asc >signing-key.gpg
        gpgv --keyring ./signing-key.gpg SHA256SUMS.asc SHA256SUMS
        gpgv --keyring ./signing-key.gpg "$source_archive.asc" "$source_archive"
    )
    check_release_files "$work/download" "$version" "$files" "$work/download/signing-key.asc"
    gpg --dearmor <"$work/signer.asc" >"$work/signer.gpg"
    check_release_files "$work/signed" "$version" "$files" "$work/signer.asc"
    check_release_files "$work/unsigned" "$version" "$files" | grep -q "not signed" ||
        fail "an unsigned release is not said to be unsigned"
    # The planted faults: each on a copy of the signed release.
    plant() { # what the fault is, what the failure names, shell that plants it in the copy
        rm -rf "$work/copy"
        cp -a "$work/signed" "$work/copy"
        (cd "$work/copy" && bash -c "$3")
        fails_naming "$1" "$2" check_release_files "$work/copy" "$version" "$files" "$work/signer.asc"
    }
    plant "SHA256SUMS tampered, its lines reordered" "SHA256SUMS: its signature is not good" \
        "sort -r SHA256SUMS -o SHA256SUMS"
    plant "an artifact and its checksum tampered" "SHA256SUMS: its signature is not good" \
        "echo tampered >'$provenance' && sha256sum -- \$(awk '{ print \$2 }' SHA256SUMS) >SHA256SUMS"
    plant "an artifact tampered" "a checksum of SHA256SUMS does not match" "echo tampered >>'$source_archive'"
    plant "the source archive's signature another file's" "$source_archive: its signature is not good" \
        "cp SHA256SUMS.asc '$source_archive.asc'"
    plant "signed by another key" "SHA256SUMS: its signature is not good" \
        "GNUPGHOME='$GNUPGHOME' bash '$source/release/signing/signing.sh' sign_release . '$version' '$other'"
    plant "one signature missing" "either none or all of the signatures" "rm '$source_archive.asc'"
    fails_naming "gpgv with a tampered SHA256SUMS" "BAD signature" \
        bash -c "cd '$work/copy' && echo >>SHA256SUMS && gpgv --keyring '$work/signer.gpg' SHA256SUMS.asc SHA256SUMS"
    fails_naming "an unsigned release checked with a key" "is not signed" \
        check_release_files "$work/unsigned" "$version" "$files" "$work/signer.asc"
    echo "the signatures verify by the signer's key, and a tampered file or another key fails"
    ;;
provenance)
    fake_release "$work/dist"
    document=$work/dist/$provenance
    check_provenance "$work/dist"
    # The same inputs make the same bytes.
    cp "$document" "$work/first.json"
    fake_release "$work/dist"
    cmp "$work/first.json" "$document" || fail "two provenances of the same files differ"
    # What it must say, a row each: a jq filter that must print true.
    subject_names=$(grep -vxF "$provenance" <<<"$files" | jq -R . | jq -sc .)
    source_sha256=$(sha256sum "$work/dist/$source_archive" | cut -d ' ' -f 1)
    # The purl's version is percent-encoded but for an epoch's colon.
    bash_version=$(jq -rn --arg version "$(dpkg-query -W -f '${Version}' bash)" '$version | @uri | gsub("%3A"; ":")')
    bash_purl="pkg:deb/debian/bash@$bash_version?arch=$(dpkg-query -W -f '${Architecture}' bash)&distro=$(this_distro)"
    while IFS='|' read -r what filter; do
        [ -n "$what" ] || continue
        what=${what%"${what##*[! ]}"}
        [ "$(jq --argjson subjects "$subject_names" --arg source "$source_archive" --arg sha "$source_sha256" \
            --arg bash "$bash_purl" "$filter" "$document")" = true ] || fail "$document: not $what: $filter"
        echo "provenance: $what"
    done <<'ROWS'
an in-toto Statement v1                      |._type == "https://in-toto.io/Statement/v1"
of SLSA provenance v1                        |.predicateType == "https://slsa.dev/provenance/v1"
every other file a subject, in name order    |[.subject[].name] == $subjects
each subject's sha256 of 64 hex digits       |all(.subject[]; .digest.sha256 | test("^[0-9a-f]{64}$"))
with a buildType                             |.predicate.buildDefinition.buildType | startswith("https://")
the commit as an external parameter          |.predicate.buildDefinition.externalParameters.source.gitCommit == "0123456789abcdef0123456789abcdef01234567"
the source archive by name and sha256        |.predicate.buildDefinition.externalParameters.source.archive == {name: $source, digest: {sha256: $sha}}
resolving first the source archive           |.predicate.buildDefinition.resolvedDependencies[0] == {name: $source, digest: {sha256: $sha}}
then the toolchain's packages as purls       |.predicate.buildDefinition.resolvedDependencies[1:] | all(.[]; .uri | startswith("pkg:deb/debian/"))
bash among them as dpkg reports it           |any(.predicate.buildDefinition.resolvedDependencies[]; .uri == $bash)
with what bash depends on, not the machine's |.predicate.buildDefinition.resolvedDependencies | length > 2 and length < 40
with a builder                               |.predicate.runDetails.builder.id | startswith("https://")
no time but SOURCE_DATE_EPOCH's              |[.. | strings | select(test("[0-9]{4}-[0-9]{2}-[0-9]{2}"))] == [] and .predicate.buildDefinition.internalParameters.SOURCE_DATE_EPOCH == 1700000000
no address, where none was given             |.predicate.buildDefinition.externalParameters | keys == ["source"]
ROWS
    python3 "$source/release/provenance/provenance.py" toolchain "$document"
    # The planted faults, each on a copy.
    plant() { # what the fault is, what the failure names, command that plants it in the copy
        rm -rf "$work/copy"
        cp -a "$work/dist" "$work/copy"
        "${@:3}"
        fails_naming "$1" "$2" check_provenance "$work/copy"
    }
    first=$(sed -n 1p <<<"$files")
    plant "a wrong subject digest" "subject $first: sha256 $(printf '0%.0s' {1..64})" \
        edit_provenance "$work/copy" ".subject[0].digest.sha256 = \"$(printf '0%.0s' {1..64})\""
    plant "a tampered artifact" "subject $first: sha256" sh -c "echo tampered >>'$work/copy/$first'"
    plant "a subject left out" "subject $first: missing" edit_provenance "$work/copy" "del(.subject[0])"
    plant "another commit" "buildDefinition.externalParameters" \
        edit_provenance "$work/copy" '.predicate.buildDefinition.externalParameters.source.gitCommit = "0"'
    plant "a tampered source archive" "resolved dependency $source_archive" \
        sh -c "echo tampered >>'$work/copy/$source_archive'"
    plant "the toolchain without bash" "resolved dependency bash: missing" edit_provenance "$work/copy" \
        'del(.predicate.buildDefinition.resolvedDependencies[] | select(.name | test("^bash(:|$)")))'
    plant "another version of bash" "bash:$(dpkg-query -W -f '${Architecture}' bash): the release was made with 0.1-1" \
        edit_provenance "$work/copy" \
        '(.predicate.buildDefinition.resolvedDependencies[] | select(.name | test("^bash(:|$)")) | .uri) |= sub("@[^?]+"; "@0.1-1")'
    edit_provenance "$work/copy" \
        '(.predicate.buildDefinition.resolvedDependencies[] | select(.name | test("^bash(:|$)")) | .uri) |= sub("@[^?]+"; "@0.1-1")'
    fails_naming "another version of bash, as the toolchain" "bash:$(dpkg-query -W -f '${Architecture}' bash): the release was made with 0.1-1, this machine has $(dpkg-query -W -f '${Version}' bash)" \
        python3 "$source/release/provenance/provenance.py" toolchain "$work/copy/$provenance"
    fails_naming "a package missing here" "no-such-package:all: the release was made with 1.0, this machine has none" \
        python3 "$source/release/provenance/provenance.py" toolchain <(jq '.predicate.buildDefinition.resolvedDependencies += [{name: "no-such-package", uri: "pkg:deb/debian/no-such-package@1.0?arch=all&distro=debian-12"}]' "$document")
    # A release made with an address: the provenance records it, and names
    # the url rows' files among its subjects.
    [ -z "$(python3 "$source/release/provenance/provenance.py" download-url "$document")" ] ||
        fail "provenance.py download-url: an address where none was given"
    download_url=https://example.invalid/releases/$version/
    files=$(release_artifacts "$version")
    fake_release "$work/addressed"
    check_provenance "$work/addressed"
    [ "$(python3 "$source/release/provenance/provenance.py" download-url "$work/addressed/$provenance")" = "$download_url" ] ||
        fail "provenance.py download-url: not the address given, $download_url"
    jq -e --arg url "$download_url" --argjson subjects "$(grep -vxF "$provenance" <<<"$files" | jq -R . | jq -sc .)" \
        '.predicate.buildDefinition.externalParameters.downloadUrl == $url and [.subject[].name] == $subjects' \
        "$work/addressed/$provenance" >/dev/null || fail "$work/addressed/$provenance: not the address and the url rows' files"
    [ "$(comm -13 <(release_artifacts_without_address) <(echo "$files") | wc -l)" = 4 ] ||
        fail "a release made with an address has not the manifests for winget and Scoop more"
    echo "provenance: the address as an external parameter, and the url rows' files as subjects"
    for fault in 'the address left out|del(.predicate.buildDefinition.externalParameters.downloadUrl)' \
        'another address|.predicate.buildDefinition.externalParameters.downloadUrl = "https://example.invalid/elsewhere/"'; do
        rm -rf "$work/copy"
        cp -a "$work/addressed" "$work/copy"
        edit_provenance "$work/copy" "${fault#*|}"
        fails_naming "${fault%%|*}" "buildDefinition.externalParameters" check_provenance "$work/copy"
    done
    echo "the provenance names every file, the toolchain and the address, and a wrong digest, a tampered file, another toolchain or another address fails"
    ;;
verify)
    key=$(new_key "Release signer <signer@example.invalid>")
    other=$(new_key "Someone else <else@example.invalid>")
    gpg --batch --armor --export "$key" >"$work/signer.asc"
    fake_release "$work/dist"
    sign_release "$work/dist" "$version" "$key"
    fake_release "$work/rebuilt"
    verify() { "$source/script/verify-release" "$@"; }
    # As docs/verifying.md runs it: in the download's folder, with the key there.
    cp -a "$work/dist" "$work/download"
    cp "$work/signer.asc" "$work/download/signing-key.asc"
    output=$(cd "$work/download" && "$source/script/verify-release" . --key signing-key.asc --rebuilt "$work/rebuilt")
    echo "$output"
    # A line for each file but the source, the rebuild's input.
    expected=$(printf '%s\n' "$files" "$checksums" | grep -vxF "$source_archive" | sed 's/^/reproduced: /')
    [ "$(grep '^reproduced: ' <<<"$output")" = "$expected" ] || fail "verify-release: not a line for each file"
    [[ $output == *"every file of $work/download is reproduced"* ]] || fail "verify-release: no verdict"
    verify "$work/dist" --rebuilt "$work/rebuilt" >/dev/null
    # The planted faults: each on copies of the release and its rebuild.
    plant() { # what the fault is, what the failure names, shell that plants it in dist/ and rebuilt/
        rm -rf "$work/copy"
        mkdir "$work/copy"
        cp -a "$work/dist" "$work/rebuilt" "$work/copy/"
        (cd "$work/copy" && bash -c "$3")
        fails_naming "$1" "$2" verify "$work/copy/dist" --key "$work/signer.asc" --rebuilt "$work/copy/rebuilt"
    }
    deb=$(artifact_name deb "$version" "$(dpkg --print-architecture)")
    plant "one artifact differs in the rebuild" "differs: $deb" "echo other >rebuilt/$deb"
    plant "one artifact is not rebuilt" "not rebuilt: $deb" "rm rebuilt/$deb"
    plant "a tampered artifact" "a checksum of SHA256SUMS does not match" "echo tampered >>dist/$deb"
    plant "signed by another key" "its signature is not good" \
        "GNUPGHOME='$GNUPGHOME' bash '$source/release/signing/signing.sh' sign_release dist '$version' '$other'"
    bash_version=$(dpkg-query -W -f '${Version}' bash)
    rm -rf "$work/copy"
    cp -a "$work/dist" "$work/copy"
    edit_provenance "$work/copy" \
        '(.predicate.buildDefinition.resolvedDependencies[] | select(.name | test("^bash(:|$)")) | .uri) |= sub("@[^?]+"; "@0.1-1")'
    write_checksums "$work/copy"
    rm "$work/copy/"*.asc
    if output=$(verify "$work/copy" --rebuilt "$work/rebuilt" 2>&1); then fail "another toolchain: passed"; fi
    [[ $output == *"bash:$(dpkg-query -W -f '${Architecture}' bash): the release was made with 0.1-1, this machine has $bash_version"* ]] ||
        fail "another toolchain: does not name the package and both versions:"$'\n'"$output"
    [[ $output != *"reproduced:"* ]] || fail "another toolchain: compared files before it stopped"
    echo "fails, as it must: another toolchain, before anything is compared"
    # A release made with an address: verify-release takes it from the
    # provenance, and compares the url rows' files too.
    download_url=https://example.invalid/releases/$version/
    files=$(release_artifacts "$version")
    fake_release "$work/addressed"
    fake_release "$work/addressed-rebuilt"
    download_url=''
    output=$(verify "$work/addressed" --rebuilt "$work/addressed-rebuilt")
    expected=$(printf '%s\n' "$files" "$checksums" | grep -vxF "$source_archive" | sed 's/^/reproduced: /')
    [ "$(grep '^reproduced: ' <<<"$output")" = "$expected" ] ||
        fail "verify-release of a release made with an address: not a line for each file, the manifests' too:"$'\n'"$output"
    scoop=$(artifact_name scoop "$version")
    rm "$work/addressed-rebuilt/$scoop"
    fails_naming "a manifest not rebuilt" "not rebuilt: $scoop" verify "$work/addressed" --rebuilt "$work/addressed-rebuilt"
    echo "verify-release reproduces each file, and names a file that differs, another toolchain or another key"
    ;;
*)
    fail "release-test.sh: no check $check"
    ;;
esac
