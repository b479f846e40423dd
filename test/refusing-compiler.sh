#!/bin/sh
# A C++ compiler that refuses GNU's and ELF's hardening and static-link
# options, as toolchains without them do, and is g++ otherwise.
for arg in "$@"; do
    case $arg in
    -static | -static-pie | -fcf-protection* | -fstack-clash-protection | -Wl,-z,*)
        echo "refusing-compiler: unsupported option '$arg'" >&2
        exit 1
        ;;
    esac
done
exec g++ "$@"
