# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# A new Debian chroot's life, sourced by script/check-quick-start: made by
# debootstrap from the mirror this machine's apt uses, or unpacked from a
# copy kept of one; this machine's /proc, /sys and /dev mounted in it and
# its name servers and certificate authorities copied in; commands run in
# it with a clean environment; and at the end its processes ended, its
# mounts undone and the chroot removed. Needs root.
# shellcheck shell=bash

# The first Debian mirror in apt's sources, one-line or deb822, or
# Debian's own where there is none.
debian_mirror() {
    local mirrors
    mirrors=$({ cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } |
        sed -nE 's/^deb +(\[[^]]*\] +)?(https?:[^ ]+\/debian)\/? .*/\2/p; s/^URIs: *(https?:[^ ]+\/debian)\/?$/\1/p')
    mirrors=${mirrors%%$'\n'*}
    echo "${mirrors:-http://deb.debian.org/debian}"
}

# A new minbase chroot of a Debian release in an empty folder, from a
# mirror.
chroot_debootstrap() { # root, suite, mirror
    debootstrap --variant=minbase "$2" "$1" "$3"
}

# A copy of the chroot as it is, to make the same new chroot again
# (chroot_unpack) or for piuparts; before chroot_mount, it holds no mounts.
chroot_pack() { tar -C "$1" -czf "$2" .; } # root, tarball

# The chroot that chroot_pack kept, in an empty folder.
chroot_unpack() { tar -C "$1" -xzf "$2"; } # root, tarball

# This machine's /proc, /sys and /dev (those of them that are mounted) in
# the chroot, and its name servers: the chroot reaches the network as this
# machine does.
chroot_mount() { # root
    local fs
    for fs in proc sys dev dev/pts dev/shm; do
        mountpoint -q "/$fs" || continue
        mount --bind "/$fs" "$1/$fs"
    done
    cp /etc/resolv.conf "$1/etc/resolv.conf"
}

# Runs a command in the chroot with nothing of the caller's environment but
# a UTF-8 locale. Node.js takes its own certificate authorities, and the
# system's only where NODE_EXTRA_CA_CERTS names them.
chroot_run() { # root, command...
    chroot "$1" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 TERM=dumb NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt "${@:2}"
}

# The certificate authorities this machine added itself (a proxy's, say,
# which npm's registry may be reached through) trusted in the chroot too,
# where it has any. The chroot needs ca-certificates installed.
chroot_trust_local_authorities() { # root
    compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null || return 0
    cp /usr/local/share/ca-certificates/*.crt "$1/usr/local/share/ca-certificates/"
    chroot_run "$1" update-ca-certificates
}

# Ends what still runs in the chroot (a Wine server, say, which would keep
# its mounts busy), undoes every mount under it, the deepest first, and
# removes it, staying on its file system.
chroot_remove() { # root
    local root=$1 pid mount_point
    [ -d "$root" ] || return 0
    for pid in /proc/[0-9]*; do
        [ "$(readlink "$pid/root" 2>/dev/null)" != "$root" ] || kill -9 "${pid#/proc/}" 2>/dev/null || true
    done
    while read -r mount_point; do
        umount -l "$mount_point" 2>/dev/null || true
    done < <(awk -v root="$root" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts | LC_ALL=C sort -r)
    rm -rf --one-file-system "$root"
}
