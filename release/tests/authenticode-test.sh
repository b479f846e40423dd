#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The Windows program's Authenticode signature (release/signing/authenticode.sh)
# on the Windows build's program as CPack strips it and packs it in the ZIP,
# signed by cmake/authenticode-cpack.cmake as the release signs it, with
# throwaway certificates made here and never kept; never a whole release:
#   authenticode-test.sh BUILD WORK OBJDUMP DIALOGUE_TEST LAUNCHER
# The signer's file is refused, naming why, when its certificate has
# expired, lacks the codeSigning usage or is not its key's, or its key is
# encrypted. The stripped program's size is a multiple of 8, and signing it
# changes only its checksum and security directory and appends the
# certificate table; the signature verifies by osslsigncode verify -CAfile,
# at SOURCE_DATE_EPOCH's signing time, and fails with a byte of the code
# changed, or once its certificate has expired (no timestamp keeps it);
# osslsigncode remove-signature gives the unsigned program back byte for
# byte; the signature carried over (extract-signature, attach-signature) onto
# the unsigned program, alone and through CPack, makes the signed program and
# its ZIP byte for byte, as script/verify-release does. Both programs pass
# windows-program-test.sh (pefile), faults planted in the PE file fail it,
# naming them, and the signed program passes the dialogue suite under Wine
# (LAUNCHER).
set -euo pipefail
build=$1 work=$2 objdump=$3 dialogue_test=$4 launcher=$5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=release/signing/authenticode.sh
source "$here/../signing/authenticode.sh"
# shellcheck source=release/checks.sh
source "$here/../checks.sh"
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
export SOURCE_DATE_EPOCH=1700000000 LC_ALL=C.UTF-8
version=$(cache_value "$build" CMAKE_PROJECT_VERSION)
name=$(cache_value "$build" CMAKE_PROJECT_NAME)
program_test=$project_root/test/builds/windows-program-test.sh

# The signer's file, and the faults it must refuse, a row each: the fault
# | the text that names it | the shell that makes the file bad.pem in $work.
throwaway_certificate "$work" signer "The program-of-the-year test's throwaway signer"
check_signer "$work/signer.pem"
while IFS='|' read -r fault names plant; do
    [ -n "$fault" ] || continue
    rm -f "$work/bad.pem" "$work/bad.crt"
    (cd "$work" && eval "$plant")
    fails_naming "a signer's file with $fault" "$names" check_signer "$work/bad.pem"
done <<'ROWS'
a certificate that expired  |the certificate of CN=Expired expired on Feb  1 00:00:00 2020 GMT|throwaway_certificate . bad Expired code_signing -startdate 20200101000000Z -enddate 20200201000000Z
no codeSigning usage        |the certificate of CN=Client lacks the codeSigning extended key usage|throwaway_certificate . bad Client client_auth
another certificate's key   |does not match the key|throwaway_certificate . other Other && { cat signer.crt; sed -n '/BEGIN PRIVATE KEY/,/END PRIVATE KEY/p' other.pem; } >bad.pem
an encrypted key            |the signer's key must be unencrypted|{ cat signer.crt; openssl pkey -in signer.pem -aes256 -passout pass:secret; } >bad.pem
no key                      |holds no private key|cp signer.crt bad.pem
ROWS

# The ZIP, unsigned and signed, unpacked: the program of each.
pack() { # folder, [cpack options...]
    cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work/$1" "${@:2}" >"$work/$1.log" 2>&1 ||
        { cat "$work/$1.log" >&2; fail "cpack -G ZIP ${*:2}"; }
    zip=$(artifact_name win32-zip "$version")
    mkdir "$work/$1/unpacked"
    (cd "$work/$1/unpacked" && cmake -E tar xf "$work/$1/$zip")
    echo "$work/$1/unpacked/$(artifact_name win32-zip-folder "$version")/$name.exe"
}
unsigned=$(pack unsigned)
signed=$(pack signed -D "CPACK_PROGRAM_OF_THE_YEAR_AUTHENTICODE=sign;$work/signer.pem")
grep -qF "$name.exe: signed" "$work/signed.log" || fail "cpack did not sign the program: $(cat "$work/signed.log")"
"$program_test" "$objdump" "$unsigned" "$version" --unsigned
"$program_test" "$objdump" "$signed" "$version" --signed

# Signing appends: the stripped program ends on 8 bytes, and the signed one
# holds its bytes but the checksum (4 bytes, 64 into the optional header)
# and the security directory (8 bytes, 128 into it), then the table.
size=$(stat -c %s "$unsigned")
[ $((size % 8)) = 0 ] || fail "$unsigned is $size bytes, not a multiple of 8: signing would pad it"
[ "$(certificate_table "$signed")" = "$size $(($(stat -c %s "$signed") - size))" ] ||
    fail "$signed: its certificate table is $(certificate_table "$signed"), not at $size to its end"
optional=$(($(od -An -t u4 -j 60 -N 4 "$unsigned" | tr -d ' ') + 24))
changed=$({ cmp -l -n "$size" "$unsigned" "$signed" || true; } | awk -v checksum=$((optional + 64)) -v security=$((optional + 128)) \
    '!(($1 > checksum && $1 <= checksum + 4) || ($1 > security && $1 <= security + 8)) { print $1 - 1 }' | paste -sd ' ')
[ -z "$changed" ] || fail "signing changed bytes of the program other than its checksum and security directory, at $changed"
echo "signing appends $(($(stat -c %s "$signed") - size)) bytes to the program of $size bytes, and changes only its checksum and security directory"

# As anyone checks it here; and with the signature taken off again.
check_signature "$signed" "$work/signer.crt" "$SOURCE_DATE_EPOCH"
osslsigncode remove-signature -in "$signed" -out "$work/removed.exe" >/dev/null
cmp "$unsigned" "$work/removed.exe" || fail "the signed program with its signature removed is not the unsigned program"
echo "the signed program with its signature removed is the unsigned program, byte for byte"

# A signature holds while its certificate does: signed by one that has
# expired (osslsigncode signs with it, though script/release does not),
# the program fails to verify, as no timestamp says when it was signed.
throwaway_certificate "$work" expired Expired code_signing -startdate 20200101000000Z -enddate 20200201000000Z
cp "$unsigned" "$work/expired.exe"
sign_program "$work/expired.exe" "$work/expired.pem" "$name" "$SOURCE_DATE_EPOCH"
fails_naming "a program signed by a certificate that has expired" "certificate has expired" \
    check_signature "$work/expired.exe" "$work/expired.crt" "$SOURCE_DATE_EPOCH"

# Carried over, as script/verify-release does: alone, then through CPack.
program_signature "$signed" "$work/signature"
cp "$unsigned" "$work/carried.exe"
attach_signature "$work/carried.exe" "$work/signature"
cmp "$signed" "$work/carried.exe" || fail "the signature carried over onto the unsigned program does not make the signed program"
[ "$(stat -c %a "$work/carried.exe")" = "$(stat -c %a "$unsigned")" ] || fail "attaching the signature changed the program's mode"
pack carried -D "CPACK_PROGRAM_OF_THE_YEAR_AUTHENTICODE=attach;$work/signature" >/dev/null
zip=$(artifact_name win32-zip "$version")
cmp "$work/signed/$zip" "$work/carried/$zip" || fail "the ZIP with the signature carried over is not the signed ZIP"
echo "the signature carried over onto the unsigned program makes the signed program and its ZIP, byte for byte"
# A program whose code differs, under that signature, is not the signed one.
cp "$unsigned" "$work/other.exe"
printf 'X' | dd of="$work/other.exe" bs=1 seek=$((size / 2)) conv=notrunc status=none
attach_signature "$work/other.exe" "$work/signature"
if cmp -s "$signed" "$work/other.exe"; then fail "another program under the signature is the signed program"; fi
fails_naming "another program under the signature" "MISMATCH" \
    check_signature "$work/other.exe" "$work/signer.crt" "$SOURCE_DATE_EPOCH"

# Faults planted in copies of the signed program, a row each: the fault |
# the text pe_check.py names it by | the offset and the bytes (as printf's
# \x escapes) written there, or the length to cut the file to.
header=$(od -An -t u4 -j 60 -N 4 "$signed" | tr -d ' ')
table_at=$(certificate_table "$signed" | cut -d ' ' -f 1)
while IFS='|' read -r fault names offset bytes; do
    [ -n "$fault" ] || continue
    cp "$signed" "$work/planted.exe"
    if [ "$bytes" = cut ]; then
        truncate -s "$offset" "$work/planted.exe"
    else
        printf '%b' "$bytes" | dd of="$work/planted.exe" bs=1 seek="$offset" conv=notrunc status=none
    fi
    fails_naming "a program with $fault" "$names" "$program_test" "$objdump" "$work/planted.exe" "$version" --signed
done <<ROWS
a wrong checksum                        |its checksum is|$((optional + 64))|\x01\x00\x00\x00
no NX_COMPAT                            |DllCharacteristics lacks NX_COMPAT|$((optional + 70))|\x40\x00
a 64-bit machine                        |not a PE32 executable for Intel 80386|$((header + 4))|\x64\x86
the GUI subsystem                       |not a console program|$((optional + 68))|\x02\x00
a certificate of another revision       |revision is 0x0100|$((table_at + 4))|\x00\x01
a certificate table cut short           |does not end the file|$((table_at + 16))|cut
ROWS
fails_naming "the unsigned program, as a signed one" "no certificate table: it is not signed" \
    "$program_test" "$objdump" "$unsigned" "$version" --signed
fails_naming "the signed program, as an unsigned one" "it is signed" \
    "$program_test" "$objdump" "$signed" "$version" --unsigned

run_dialogue "$dialogue_test" "$signed" --launcher="$launcher" --windows
echo "the signed program passes the dialogue under Wine; signing it changes nothing but its signature"
