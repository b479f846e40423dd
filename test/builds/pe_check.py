#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""The Windows program's PE file read as Windows reads it, with pefile
(Debian's python3-pefile, for Debian's /usr/bin/python3), for
windows-program-test.sh:

  pe_check.py PROGRAM VERSION --dlls DLL... [--signed | --unsigned]

PROGRAM must be a PE32 executable for Intel 80386, of the console
subsystem, with DYNAMIC_BASE and NX_COMPAT; import the DLLs given and no
others; have the checksum its bytes give; carry a version resource whose
FileVersion and ProductVersion are VERSION (and whose fixed version is
VERSION's numbers), whose ProductName is program-of-the-year and
OriginalFilename program-of-the-year.exe, with a FileDescription and a
LegalCopyright; and an application manifest that runs it asInvoker and
names Windows 7 to 11 as supported. A certificate table, where it has one,
must be one Authenticode signature: a WIN_CERTIFICATE of revision 2.0
holding PKCS#7 signed data, 8-byte aligned, at the end of the file, as the
security directory says. --signed: it must have one; --unsigned: none.
Names each fault, and exits with status 1; else prints what it found.
"""

import argparse
import re
import sys

import pefile

PE32 = 0x10B
I386 = 0x14C
CONSOLE = 3
MANIFEST_TYPE, MANIFEST_NAME = 24, 1
SECURITY = pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_SECURITY"]
WIN_CERT_REVISION_2_0 = 0x0200
WIN_CERT_TYPE_PKCS_SIGNED_DATA = 0x0002
# The DER of the OID 1.2.840.113549.1.7.2, PKCS#7 signed data.
SIGNED_DATA = bytes.fromhex("06092a864886f70d010702")
# Windows 7, 8, 8.1, and 10 and 11.
SUPPORTED_OS = ("35138b9a-5d96-4fbd-8e2d-a2440225f93a", "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",
                "1f676c76-80e1-4239-95bb-83d0f6d0da78", "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a")


def version_strings(pe):
    """The version resource's strings, {name: value}, or None without one."""
    found = None
    for info in getattr(pe, "FileInfo", None) or []:
        for entry in info:
            if getattr(entry, "Key", b"") == b"StringFileInfo":
                found = found or {}
                for table in entry.StringTable:
                    found.update({key.decode("utf-8"): value.decode("utf-8") for key, value in table.entries.items()})
    return found


def manifest(pe):
    """The application manifest, resource 24 named 1, as text, or None."""
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in resources.entries if resources else []:
        if kind.id != MANIFEST_TYPE:
            continue
        for name in kind.directory.entries:
            if name.id == MANIFEST_NAME:
                data = name.directory.entries[0].data.struct
                return pe.get_data(data.OffsetToData, data.Size).decode("utf-8", "replace")
    return None


def certificate_table(pe, data, faults):
    """The size of the certificate table, 0 for none; its faults added."""
    directory = pe.OPTIONAL_HEADER.DATA_DIRECTORY[SECURITY]
    offset, size = directory.VirtualAddress, directory.Size
    if offset == 0 and size == 0:
        return 0
    if offset % 8:
        faults.append(f"its certificate table starts at {offset}, not on 8 bytes")
    if offset + size != len(data):
        faults.append(f"its certificate table, {size} bytes at {offset}, does not end the file of {len(data)} bytes")
    if size < 8 or offset + size > len(data):
        faults.append(f"its certificate table, {size} bytes at {offset}, holds no WIN_CERTIFICATE")
        return size
    length = int.from_bytes(data[offset:offset + 4], "little")
    revision = int.from_bytes(data[offset + 4:offset + 6], "little")
    kind = int.from_bytes(data[offset + 6:offset + 8], "little")
    if not 8 < length <= size or (length + 7) // 8 * 8 != size:
        faults.append(f"its WIN_CERTIFICATE is {length} bytes long, not the table's {size} less its padding")
    if revision != WIN_CERT_REVISION_2_0:
        faults.append(f"its WIN_CERTIFICATE's revision is {revision:#06x}, not 0x0200")
    if kind != WIN_CERT_TYPE_PKCS_SIGNED_DATA:
        faults.append(f"its WIN_CERTIFICATE's type is {kind:#06x}, not PKCS_SIGNED_DATA (0x0002)")
    blob = data[offset + 8:offset + length]
    if blob[:1] != b"\x30" or SIGNED_DATA not in blob[:24]:
        faults.append("its WIN_CERTIFICATE holds no PKCS#7 signed data")
    return size


def main():
    parser = argparse.ArgumentParser(prog="pe_check.py")
    parser.add_argument("program")
    parser.add_argument("version")
    parser.add_argument("--dlls", nargs="+", required=True)
    signature = parser.add_mutually_exclusive_group()
    signature.add_argument("--signed", action="store_true")
    signature.add_argument("--unsigned", action="store_true")
    options = parser.parse_args()
    faults = []

    def done():
        for fault in faults:
            print(f"FAIL: {options.program}: {fault}", file=sys.stderr)
        sys.exit(1 if faults else 0)

    with open(options.program, "rb") as file:
        data = file.read()
    try:
        pe = pefile.PE(data=data)
    except pefile.PEFormatError as error:
        faults.append(f"not a PE file: {error}")
        done()

    if pe.OPTIONAL_HEADER.Magic != PE32 or pe.FILE_HEADER.Machine != I386:
        faults.append("not a PE32 executable for Intel 80386")
    if pe.OPTIONAL_HEADER.Subsystem != CONSOLE:
        faults.append("not a console program")

    imports = sorted({entry.dll.decode("ascii") for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])}, key=str.lower)
    allowed = {dll.lower() for dll in options.dlls}
    if not imports:
        faults.append("no imports found")
    unexpected = [dll for dll in imports if dll.lower() not in allowed]
    if unexpected:
        faults.append(f"imports DLLs other than Windows' own: {' '.join(unexpected)}")
    missing = sorted(dll for dll in options.dlls if dll.lower() not in {name.lower() for name in imports})
    if imports and missing:
        faults.append(f"does not import {' '.join(missing)}")

    characteristics = pe.OPTIONAL_HEADER.DllCharacteristics
    for flag in ("DYNAMIC_BASE", "NX_COMPAT"):
        if not characteristics & pefile.DLL_CHARACTERISTICS[f"IMAGE_DLLCHARACTERISTICS_{flag}"]:
            faults.append(f"DllCharacteristics lacks {flag} (ASLR, DEP)")

    if not pe.verify_checksum():
        faults.append(f"its checksum is {pe.OPTIONAL_HEADER.CheckSum:#010x}, not {pe.generate_checksum():#010x},"
                      " what its bytes give")

    strings = version_strings(pe)
    if strings is None:
        faults.append("no version resource")
    else:
        for field in ("FileVersion", "ProductVersion"):
            if strings.get(field) != options.version:
                faults.append(f"{field} is '{strings.get(field, '')}', not {options.version}")
        if strings.get("ProductName") != "program-of-the-year":
            faults.append(f"ProductName is '{strings.get('ProductName', '')}'")
        if strings.get("OriginalFilename") != "program-of-the-year.exe":
            faults.append(f"OriginalFilename is '{strings.get('OriginalFilename', '')}'")
        for field in ("FileDescription", "LegalCopyright"):
            if not strings.get(field):
                faults.append(f"no {field}")
        numbers = re.fullmatch(r"(\d+)\.(\d+)\.(\d+)", options.version)
        fixed = getattr(pe, "VS_FIXEDFILEINFO", None)
        if numbers and fixed:
            have = (fixed[0].FileVersionMS >> 16, fixed[0].FileVersionMS & 0xFFFF, fixed[0].FileVersionLS >> 16)
            if have != tuple(int(number) for number in numbers.groups()):
                faults.append(f"the fixed file version is {'.'.join(map(str, have))}, not {options.version}")
        elif numbers:
            faults.append("the version resource has no fixed file version")

    text = manifest(pe)
    if text is None:
        faults.append("no application manifest")
    else:
        if 'level="asInvoker"' not in text:
            faults.append("the manifest does not run the program asInvoker")
        for system in SUPPORTED_OS:
            if f'supportedos id="{{{system}}}"' not in text.lower():
                faults.append(f"the manifest lacks supportedOS {system}")

    table = certificate_table(pe, data, faults)
    if options.signed and not table:
        faults.append("no certificate table: it is not signed")
    if options.unsigned and table:
        faults.append(f"a certificate table of {table} bytes: it is signed")
    if faults:
        done()
    signed = f"signed, a certificate table of {table} bytes" if table else "unsigned"
    print(f"{options.program}: PE32 console program; imports {' '.join(imports)}; DYNAMIC_BASE NX_COMPAT;"
          f" checksum {pe.OPTIONAL_HEADER.CheckSum:#010x} valid; version {options.version}; manifest asInvoker; {signed}")


if __name__ == "__main__":
    main()
