#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The SPDX document of the source (release/sbom/spdx.py), made from an archive of
# the work tree's files (committed or not, as git ls-files lists them) as
# script/release makes it of HEAD's, checked as script/check-release checks
# it (release/sbom/spdx_check.py):
#   spdx-test.sh source SOURCE WORK VERSION   the document passes, and a second
#                                             one is the same byte for byte
#   spdx-test.sh faults SOURCE WORK VERSION   that document with each fault of the
#                                             table below planted in it: each must
#                                             fail, for its own reason
set -euo pipefail
check=$1 source=$(cd "$2" && pwd) work=$3 version=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=release/artifacts.sh
source "$here/../artifacts.sh"
cd "$source"
skip_unless_git_work_tree
rm -rf "$work"
mkdir -p "$work"

folder=$(artifact_name source-folder "$version")
archive=$work/$(artifact_name source "$version")
document=$work/$(artifact_name spdx "$version")
git ls-files --cached --others --exclude-standard | while read -r file; do
    if [ -f "$file" ]; then echo "$file"; fi
done >"$work/files"
tar --create --sort=name --owner=0 --group=0 --numeric-owner --mtime=@1700000000 \
    --transform="s|^|$folder/|" --files-from="$work/files" | gzip -n -9 >"$archive"
SOURCE_DATE_EPOCH=1700000000 python3 "$source/release/sbom/spdx.py" "$archive" "$version" "$document"

case $check in
source)
    python3 "$here/../sbom/spdx_check.py" "$document" "$archive" "$version"
    SOURCE_DATE_EPOCH=1700000000 python3 "$source/release/sbom/spdx.py" "$archive" "$version" "$work/again.spdx"
    cmp "$document" "$work/again.spdx" || fail "two documents of one archive differ"
    echo "a second document of the archive is the same byte for byte"
    ;;
faults)
    # What the fault is | what the failure names | the Python that plants
    # it in `doc`, the document's text (`re` imported).
    rows=(
        "SPDX 2.1|the first tag is not SPDXVersion: SPDX-2.3|doc = doc.replace('SPDX-2.3', 'SPDX-2.1', 1)"
        "a lower-case relationship|describes is no SPDX 2.3 relationship type|doc = doc.replace(' DESCRIBES ', ' describes ')"
        "a file left out|does not CONTAIN these files of the archive: ['LICENSES/MIT.txt']|doc = re.sub(r'\nFileName: ./LICENSES/MIT.txt\n(.+\n)+', '\n', doc); doc = re.sub(r'.* CONTAINS SPDXRef-File-LICENSES-MIT.txt\n', '', doc)"
        "a file not contained|does not CONTAIN each File once|doc = re.sub(r'.* CONTAINS SPDXRef-File-LICENSE\n', '', doc)"
        "a wrong verification code|its PackageVerificationCode is not|doc = re.sub(r'(PackageVerificationCode: )[0-9a-f]{40}', r'\g<1>' + '0' * 40, doc)"
        "a file's SHA1 not its own|its SHA1 is not the file's|doc = re.sub(r'(FileName: ./LICENSE\n.*\nFileChecksum: SHA1: )[0-9a-f]{40}', r'\g<1>' + 'f' * 40, doc)"
        "a file without its SHA256|file ./NEWS.md: no SHA256 checksum|doc = re.sub(r'(FileName: ./NEWS.md\n(.+\n)*?)FileChecksum: SHA256: .*\n', r'\g<1>', doc)"
        "the Package without its supplier|no PackageSupplier|doc = re.sub(r'PackageSupplier: .*\n', '', doc)"
        # REUSE-IgnoreStart
        "a regular expression for a copyright|not a copyright notice: Copyright \" LIMIT_COUNT 1)|doc = doc.replace('FileCopyrightText: <text>SPDX', 'FileCopyrightText: <text>Copyright \" LIMIT_COUNT 1)\nSPDX', 1)"
        # REUSE-IgnoreEnd
        "the clock's time|Created is not the archive's time|doc = re.sub(r'Created: .*', 'Created: 2000-01-01T00:00:00Z', doc)"
        "no organisation among the creators|the creators name no Organization and Tool|doc = re.sub(r'Creator: Organization: .*\n', '', doc)"
        "a package field among a file's|PackageVersion is no tag of the file information|doc = re.sub(r'(PackageVersion: .*\n)((.|\n)*?\nFileName: [^\n]*\nSPDXID: [^\n]*\n)', r'\g<2>\g<1>', doc, count=1)"
        "SPDXID not after the name|SPDXID is not the tag after its name|doc = re.sub(r'(FileName: .*\n)(SPDXID: .*\n)(FileChecksum: .*\n)', r'\g<1>\g<3>\g<2>', doc, count=1)"
        "a namespace of another archive|the DocumentNamespace is not|doc = re.sub(r'(DocumentNamespace: .*-sha256-)[0-9a-f]{64}', r'\g<1>' + '0' * 64, doc)"
    )
    index=0
    for row in "${rows[@]}"; do
        IFS='|' read -r fault expected plant <<<"$row"
        copy=$work/fault-$index.spdx
        python3 - "$document" "$copy" "$plant" <<'EOF_PYTHON'
import re, sys
doc = open(sys.argv[1], encoding="utf-8").read()
original = doc
exec(sys.argv[3])
if doc == original:
    sys.exit(f"the fault was not planted: {sys.argv[3]}")
open(sys.argv[2], "w", encoding="utf-8").write(doc)
EOF_PYTHON
        fails_naming "a document with $fault" "$expected" python3 "$here/../sbom/spdx_check.py" "$copy" "$archive" "$version"
        index=$((index + 1))
    done
    ;;
*) fail "usage: spdx-test.sh source|faults SOURCE WORK VERSION" ;;
esac
