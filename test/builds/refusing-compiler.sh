#!/bin/sh
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# A C++ compiler that refuses every GNU and ELF hardening, position
# independence and static-link option the build may add, as toolchains
# without them do, and is g++ otherwise.
for arg in "$@"; do
    case $arg in
    -static | -static-pie | -pie | -fPIE | -fstack-protector* | -fstack-clash-protection | \
        -fcf-protection* | -mbranch-protection* | -Wl,-z,*)
        echo "refusing-compiler: unsupported option '$arg'" >&2
        exit 1
        ;;
    esac
done
exec g++ "$@"
