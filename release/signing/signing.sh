# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The release's OpenPGP signatures and its checksums' check: which files
# are signed, signing them, and checking a release's folder as a user
# receives it. Sourced by the release's scripts and the suite's; run, it
# calls one function:
#   bash release/signing/signing.sh FUNCTION [ARGUMENT...]
# shellcheck shell=bash

# shellcheck source=release/artifacts.sh
source "$(dirname "${BASH_SOURCE[0]}")/../artifacts.sh"

# The files of a release that `script/release --sign` signs, SHA256SUMS
# (which covers every other file) and the source archive (which uscan
# checks), each with its signature beside it (`artifact_name signature-of`).
signed_files() { # version
    artifact_name checksums "$1"
    artifact_name source "$1"
}

# Signs the files signed_files names in a release's folder, each with an
# armoured detached signature beside it, by a key of GnuPG's keyring
# (GNUPGHOME as usual): the last step of `script/release --sign`.
sign_release() { # folder, version, key id or fingerprint
    local file
    for file in $(signed_files "$2"); do
        gpg --batch --yes --quiet --local-user "$3" --armor --detach-sign \
            --output "$1/$(artifact_name signature-of "$file")" "$1/$file"
    done
}

# Checks a release's folder: that its checksums file names exactly the
# files of the release (given, one a line) and each file's checksum is
# right; that it holds either no signatures or every one; and, with a
# public key file (armoured, as `gpg --export --armor` writes it), that
# every signature is good, made by that key (gpgv). Names what is wrong.
# Other files of the folder are not its business (a download's folder).
check_release_files() { # folder, version, files of the release, [public key file]
    local dist=$1 version=$2 files=$3 key=${4:-} checksums file keyring signed=0 unsigned=0
    checksums=$(artifact_name checksums "$version")
    [ -f "$dist/$checksums" ] || fail "$dist holds no $checksums"
    [ "$(awk '{ print $2 }' "$dist/$checksums" | LC_ALL=C sort)" = "$files" ] ||
        fail "$dist/$checksums names:"$'\n'"$(awk '{ print $2 }' "$dist/$checksums")"$'\n'"not the release's files:"$'\n'"$files"
    (cd "$dist" && sha256sum --strict --quiet -c "$checksums") || fail "$dist: a checksum of $checksums does not match"
    for file in $(signed_files "$version"); do
        if [ -e "$dist/$(artifact_name signature-of "$file")" ]; then
            signed=$((signed + 1))
        else
            unsigned=$((unsigned + 1))
        fi
    done
    if [ "$signed" = 0 ]; then
        [ -z "$key" ] || fail "$dist is not signed, and a key to check its signatures was given"
        echo "$dist: every checksum is right; the release is not signed"
        return 0
    fi
    [ "$unsigned" = 0 ] ||
        fail "$dist holds either none or all of the signatures of:"$'\n'"$(signed_files "$version")"$'\n'"but not some"
    if [ -z "$key" ]; then
        echo "$dist: every checksum is right; its signatures are not checked (no key given)"
        return 0
    fi
    keyring=$(mktemp -d)
    # A keyring of the one key, for gpgv; gpg --dearmor reads no keyring.
    GNUPGHOME=$keyring gpg --batch --quiet --dearmor <"$key" >"$keyring/key.gpg" ||
        { rm -rf "$keyring"; fail "$key: not an armoured public key"; }
    for file in $(signed_files "$version"); do
        if ! gpgv --quiet --keyring "$keyring/key.gpg" "$dist/$(artifact_name signature-of "$file")" "$dist/$file"; then
            rm -rf "$keyring"
            fail "$dist/$file: its signature is not good by the key of $key"
        fi
    done
    rm -rf "$keyring"
    echo "$dist: every checksum is right, and every signature is good by the key of $key"
}

# Run as a program: call the function named.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    "$@"
fi
