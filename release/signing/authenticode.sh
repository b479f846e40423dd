# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The Windows program's Authenticode signature, by osslsigncode: the
# signer's certificate checked, the program signed, a signature carried over
# from one program to another, a signature checked as a user checks it, and
# a throwaway certificate for the suite and CI. Sourced by the release's
# scripts and the suite's; run, it calls one function (cmake/authenticode-cpack.cmake
# runs sign_program or attach_signature so, on the program CPack has stripped):
#   bash release/signing/authenticode.sh FUNCTION [ARGUMENT...]
# The signature holds no RFC 3161 timestamp: none can be had offline, and
# it would make the program differ at each signing. Its signing time is
# SOURCE_DATE_EPOCH, so the same program, certificate and key (and
# osslsigncode's version, which the provenance records) make the same bytes.
# shellcheck shell=bash

# shellcheck source=release/artifacts.sh
source "$(dirname "${BASH_SOURCE[0]}")/../artifacts.sh"

# The file offset and size of a PE32 program's certificate table, as its
# security directory gives them ("0 0" for an unsigned program): the fifth
# data directory of the optional header, 24 bytes after the PE header,
# whose offset stands at 0x3c.
certificate_table() { # program
    local header
    header=$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')
    [ "$(od -An -c -j "$header" -N 4 "$1" | tr -d ' ')" = 'PE\0\0' ] || fail "$1 is no PE program"
    od -An -t u4 -j $((header + 24 + 128)) -N 8 "$1" | awk '{ print $1, $2 }'
}

# Whether a PE program carries a signature (a certificate table).
is_signed() { # program
    [ "$(certificate_table "$1")" != "0 0" ]
}

# The Windows program of a release's ZIP, copied out of it (by Python's
# zipfile, which script/verify-release has before it installs the release's
# tools) to a file.
zip_program() { # release's folder, version, file to write
    local zip member
    zip=$1/$(artifact_name win32-zip "$2")
    member=$(artifact_name win32-zip-folder "$2")/program-of-the-year.exe
    python3 -c 'import shutil, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive, archive.open(sys.argv[2]) as member, open(sys.argv[3], "wb") as out:
    shutil.copyfileobj(member, out)' "$zip" "$member" "$3" || fail "$zip holds no $member"
}

# The signer's file, as `script/release --sign-windows FILE` takes it: PEM,
# the signer's certificate first, then the chain, and the private key,
# unencrypted. It stops, naming what is wrong, when the file holds no
# certificate or no key, when the certificate has expired or is not valid
# yet, lacks the codeSigning extended key usage, or is not the key's; else
# it prints the certificate's subject and end.
check_signer() { # PEM file
    local pem=$1 subject start end usage
    [ -f "$pem" ] || fail "$pem: no such file"
    subject=$(openssl x509 -in "$pem" -noout -subject -nameopt RFC2253 2>/dev/null) ||
        fail "$pem holds no certificate (PEM)"
    subject=${subject#subject=}
    openssl pkey -in "$pem" -passin pass: -noout 2>/dev/null ||
        fail "$pem holds no private key, or an encrypted one: the signer's key must be unencrypted"
    start=$(openssl x509 -in "$pem" -noout -startdate | sed 's/^notBefore=//')
    end=$(openssl x509 -in "$pem" -noout -enddate | sed 's/^notAfter=//')
    openssl x509 -in "$pem" -noout -checkend 0 >/dev/null || fail "$pem: the certificate of $subject expired on $end"
    [ "$(date -u -d "$start" +%s)" -le "$(date -u +%s)" ] || fail "$pem: the certificate of $subject is not valid before $start"
    usage=$(openssl x509 -in "$pem" -noout -ext extendedKeyUsage 2>/dev/null | sed "1d; s/^ *//" | paste -sd " ")
    grep -qw 'Code Signing' <<<"$usage" ||
        fail "$pem: the certificate of $subject lacks the codeSigning extended key usage (it has: ${usage:-none})"
    cmp -s <(openssl x509 -in "$pem" -noout -pubkey) <(openssl pkey -in "$pem" -passin pass: -pubout) ||
        fail "$pem: the certificate of $subject does not match the key"
    echo "$pem: signs as $subject, until $end"
}

# Signs a PE program in place with Authenticode, SHA-256, by the signer's
# file (check_signer's), at a signing time of SOURCE_DATE_EPOCH: its
# description the project's name, its URL the project's (release/project.py
# url, the RPM's URL). A program whose size is a multiple of 8 (CMakeLists.txt
# links the Windows program so) keeps every byte but its checksum and its
# security directory, and gains the certificate table at its end; its mode
# stays as it is.
sign_program() { # program, signer's PEM file, project's name, SOURCE_DATE_EPOCH
    local log
    log=$(osslsigncode sign -h sha256 -n "$3" -i "$(python3 "$release_room/project.py" url)" -time "$4" \
        -certs "$2" -key "$2" -in "$1" -out "$1.signed" 2>&1) || { rm -f "$1.signed"; fail "osslsigncode sign $1: $log"; }
    cat "$1.signed" >"$1"
    rm "$1.signed"
}

# The signature of a signed program, as osslsigncode extract-signature
# writes it, for attach_signature.
program_signature() { # program, signature file to write
    local log
    is_signed "$1" || fail "$1 is not signed"
    log=$(osslsigncode extract-signature -in "$1" -out "$2" 2>&1) || fail "osslsigncode extract-signature $1: $log"
}

# Attaches a signature program_signature took from a program to another in
# place: a program whose bytes but its certificate table are the signed
# one's becomes the signed program byte for byte (osslsigncode 2.5 and 2.9
# alike). attach-signature then checks the signature against the system's
# trust store, and exits with status 1 where it does not hold the signer's
# root, though it attached it: what it made is judged by its bytes (by
# script/verify-release, against the released program).
attach_signature() { # program, signature file
    local log
    log=$(osslsigncode attach-signature -sigin "$2" -in "$1" -out "$1.signed" 2>&1) || true
    if [ ! -s "$1.signed" ] || ! is_signed "$1.signed"; then
        rm -f "$1.signed"
        fail "osslsigncode attach-signature $1: no signed program made: $log"
    fi
    cat "$1.signed" >"$1"
    rm "$1.signed"
}

# Checks a signed program as anyone can here: osslsigncode verify -CAfile
# CERTIFICATE passes; the signature's digest is SHA-256, its signing time
# SOURCE_DATE_EPOCH, its description the project's name (the program's,
# less .exe) and its URL the project's; and the program with one byte of
# its code changed fails. Prints osslsigncode's verdict and the signer.
check_signature() { # program, certificate (PEM), SOURCE_DATE_EPOCH
    local program=$1 certificate=$2 report url when line header section size raw offset changed
    report=$(osslsigncode verify -CAfile "$certificate" -in "$program" 2>&1) ||
        { echo "$report" >&2; fail "$program: its signature does not verify by $certificate"; }
    url=$(python3 "$release_room/project.py" url)
    when=$(date -u -d "@$3" '+%b %e %H:%M:%S %Y GMT')
    for line in "Signing time: $when" "Text description: $(basename "$program" .exe)" "URL description: $url" \
        "Signature verification: ok"; do
        grep -qF -- "$line" <<<"$report" || { echo "$report" >&2; fail "$program: its signature has not '$line'"; }
    done
    grep -qE '^[[:space:]]*Message digest algorithm *: *SHA256' <<<"$report" ||
        { echo "$report" >&2; fail "$program: its signature's digest is not SHA-256"; }
    # One byte of the code changed, amid the first section's (.text's)
    # bytes in the file: its section header follows the optional header,
    # whose size the COFF header gives.
    header=$(od -An -t u4 -j 60 -N 4 "$program" | tr -d ' ')
    section=$((header + 24 + $(od -An -t u2 -j $((header + 20)) -N 2 "$program")))
    read -r size raw < <(od -An -t u4 -j $((section + 16)) -N 8 "$program")
    offset=$((raw + size / 2))
    changed=$(mktemp)
    cp "$program" "$changed"
    printf '%b' "\\x$(printf '%02x' $(($(od -An -t u1 -j "$offset" -N 1 "$program") ^ 255)))" |
        dd of="$changed" bs=1 seek="$offset" conv=notrunc status=none
    if osslsigncode verify -CAfile "$certificate" -in "$changed" >/dev/null 2>&1; then
        rm "$changed"
        fail "$program: its signature still verifies with a byte of its code changed"
    fi
    rm "$changed"
    grep -E '^(Signature verification|[[:space:]]+Subject|Number of verified signatures):' <<<"$report" | sort -u
    echo "$program: signed; its signature verifies by $certificate, and fails with a byte of its code changed"
}

# A throwaway self-signed certificate, made here and never kept, for the
# suite and CI: FOLDER/NAME.pem the signer's file (the certificate and its
# unencrypted key, for --sign-windows), FOLDER/NAME.crt the certificate alone
# (for check-release's --windows-cert). Its extensions are code_signing
# (the codeSigning usage) unless another section is named; other options are
# openssl ca's (-startdate, -enddate), 30 days from now by default.
throwaway_certificate() { # folder, name, common name, [extensions: code_signing or client_auth, [openssl ca options...]]
    local folder=$1 name=$2 common_name=$3 extensions=${4:-code_signing} ca
    shift $(($# < 4 ? $# : 4))
    ca=$(mktemp -d)
    cat >"$ca/ca.cnf" <<EOF
[ca]
default_ca = throwaway
[throwaway]
database = $ca/index.txt
new_certs_dir = $ca
serial = $ca/serial
default_md = sha256
default_days = 30
policy = anything
unique_subject = no
[anything]
commonName = supplied
[code_signing]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
[client_auth]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = clientAuth
subjectKeyIdentifier = hash
EOF
    : >"$ca/index.txt"
    openssl rand -hex 16 >"$ca/serial"
    if ! openssl req -new -newkey rsa:3072 -nodes -keyout "$ca/key.pem" -subj "/CN=$common_name" -out "$ca/request.pem" 2>"$ca/log" ||
        ! openssl ca -batch -config "$ca/ca.cnf" -selfsign -keyfile "$ca/key.pem" -in "$ca/request.pem" \
            -extensions "$extensions" -notext -out "$folder/$name.crt" "$@" 2>>"$ca/log"; then
        cat "$ca/log" >&2
        rm -rf "$ca"
        fail "openssl: no throwaway certificate $folder/$name.crt"
    fi
    cat "$folder/$name.crt" "$ca/key.pem" >"$folder/$name.pem"
    rm -rf "$ca"
}

# Run as a program: call the function named.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    "$@"
fi
