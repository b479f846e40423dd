#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The SBOM beside each artifact, as the release makes it, checked as
# script/check-release checks it (check_sbom):
#   sbom-test.sh archive BUILD WORK GENERATOR   the archive CPack's GENERATOR makes of BUILD
#   sbom-test.sh web WEB_BUILD WORK             the web page's ZIP (release/sbom/sbom.py web-zip), and
#                                               its SBOM without its npm package must fail
#   sbom-test.sh deb BUILD WORK                 a Debian package of BUILD's program made here
#                                               (dpkg-deb, as debhelper would, with a Depends
#                                               of alternatives), and that SBOM with a
#                                               dependency left out, or of a version not
#                                               built against, must fail
#   sbom-test.sh faults BUILD WORK              the native tarball's SBOM with each fault of
#                                               the table below planted in it: each must fail,
#                                               for its own reason
#   sbom-test.sh image BUILD WORK               the container image of the native tarball
#                                               (release/image/oci.py), written twice from two paths,
#                                               the same bytes; the names it gives each engine's
#                                               store (release/image/names.sh), and those with a
#                                               fault planted, must fail; its SBOM, and that SBOM
#                                               with a platform's program or runtime wrong, must fail
set -euo pipefail
check=$1 build=$2 work=$3
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=release/checks.sh
source "$here/../checks.sh"
rm -rf "$work"
mkdir -p "$work"

package() { # generator; prints the archive's path
    cpack -G "$1" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack -G $1"; }
    find "$work" -maxdepth 1 -type f \( -name '*.tar.gz' -o -name '*.zip' \)
}

# The verdict on one planted copy of expect_faults: the schema's, where it
# refuses the copy, else sbom_check.py's.
sbom_verdict() { # copy
    local refused
    refused=$(grep -F "$1: " <<<"$schema" | grep -vF ': valid CycloneDX 1.6' || true)
    if [ -n "$refused" ]; then
        echo "$refused"
        return 1
    fi
    python3 "$here/../sbom/sbom_check.py" --sbom "$1" "$archive" "$version"
}

# Plants each fault of the rows in a copy of the archive's SBOM: the checks
# must fail each, naming what the row says. In the Python that plants it,
# `bom` is the SBOM, `c` its first component, set_version(component,
# version) changes (or gives) a component's version and its purl,
# drop(index) takes a component out, and out of the graph and the
# compositions. The schema's validator takes all the
# copies in one run (it compiles the schema once); sbom_check.py each that
# the schema lets through.
expect_faults() { # archive, rows: what the fault is | what the failure names | the Python that plants it
    local archive=$1 row fault expected plant index=0 copies=() schema
    shift
    for row in "$@"; do
        IFS='|' read -r fault expected plant <<<"$row"
        copies+=("$work/fault-$index.cdx.json")
        python3 - "$(artifact_name sbom-of "$archive")" "${copies[-1]}" "$plant" <<'EOF_PYTHON'
import json, re, sys
from urllib.parse import quote
bom = json.load(open(sys.argv[1]))
c = bom["components"][0]
def rename(old, new):
    for dependency in bom["dependencies"]:
        dependency["ref"] = new if dependency["ref"] == old else dependency["ref"]
        dependency["dependsOn"] = [new if ref == old else ref for ref in dependency.get("dependsOn", [])]
    for composition in bom["compositions"]:
        composition["dependencies"] = [new if ref == old else ref for ref in composition["dependencies"]]
def set_version(component, version):
    old = component["bom-ref"]
    at = f"@{quote(component['version'], safe=':')}?" if "version" in component else "?"
    component["purl"] = component["purl"].replace(at, f"@{quote(version, safe=':')}?")
    component["bom-ref"], component["version"] = component["purl"], version
    rename(old, component["purl"])
def drop(index):
    ref = bom["components"].pop(index)["bom-ref"]
    bom["dependencies"] = [d for d in bom["dependencies"] if d["ref"] != ref]
    for dependency in bom["dependencies"]:
        if ref in dependency["dependsOn"]:
            dependency["dependsOn"].remove(ref)
    for composition in bom["compositions"]:
        if ref in composition["dependencies"]:
            composition["dependencies"].remove(ref)
exec(sys.argv[3])
json.dump(bom, open(sys.argv[2], "w"), indent=2)
EOF_PYTHON
        index=$((index + 1))
    done
    schema=$(node "$here/../sbom/validator/validate.mjs" "${copies[@]}" 2>&1 || true)
    index=0
    for row in "$@"; do
        IFS='|' read -r fault expected plant <<<"$row"
        fails_naming "an SBOM with $fault" "$expected" sbom_verdict "${copies[index]}"
        index=$((index + 1))
    done
}

version=$(cache_value "$build" CMAKE_PROJECT_VERSION)
case $check in
archive)
    archive=$(package "$4")
    check_sbom "$(artifact_name sbom-of "$archive")" "$archive" "$version"
    ;;
web)
    python3 "$here/../sbom/sbom.py" web-zip "$build" "$work"
    archive=$work/$(artifact_name web-zip "$version")
    check_sbom "$(artifact_name sbom-of "$archive")" "$archive" "$version"
    expect_faults "$archive" "the npm package left out|no component of the SBOM holds|drop(len(bom['components']) - 1)"
    ;;
deb)
    arch=$(dpkg --print-architecture)
    package=$work/package
    mkdir -p "$package/DEBIAN" "$package/usr/bin"
    cp "$build/program-of-the-year" "$package/usr/bin/"
    printf '%s\n' "Package: program-of-the-year" "Version: $version" "Architecture: $arch" \
        "Maintainer: nobody <nobody@program-of-the-year.invalid>" "Description: the program" \
        "Depends: libc6 (>= 2.34), libstdc++6 | libc6" >"$package/DEBIAN/control"
    archive=$work/$(artifact_name deb "$version" "$arch")
    dpkg-deb --root-owner-group -b "$package" "$archive" >/dev/null
    python3 "$here/../sbom/sbom.py" deb "$archive"
    check_sbom "$(artifact_name sbom-of "$archive")" "$archive" "$version"
    expect_faults "$archive" \
        "a dependency left out|no component for the package's Depends on libstdc++6|drop(1)" \
        "a version presented as shipped|a version the Debian package does not ship|set_version(c, '0.1')" \
        "a Depends clause without its constraint|no component for the package's Depends on libc6 (>= 2.34)|c['properties'][0]['value'] = 'libc6'" \
        "a component without its supplier|supplier|del c['supplier']"
    ;;
faults)
    archive=$(package TGZ)
    check_sbom "$(artifact_name sbom-of "$archive")" "$archive" "$version" >/dev/null
    # One row a fault (expect_faults).
    faults=(
        "a component of no such type|/components/0/type|c['type'] = 'runtime'"
        "a property CycloneDX does not have|additionalProperty|bom['producer'] = 'us'"
        "a URL that is no IRI reference|/metadata/component/externalReferences/0/url|bom['metadata']['component']['externalReferences'][0]['url'] = 'the archive.tar.gz'"
        "an e-mail address that is none|/metadata/authors/0/email|bom['metadata']['authors'] = [{'name': 'x', 'email': 'x at y'}]"
        "a time stamp that is no date-time|/metadata/timestamp|bom['metadata']['timestamp'] = '20 December 2026'"
        "a wrong hash of the archive|hash of|bom['metadata']['component']['externalReferences'][0]['hashes'][0]['content'] = '0' * 64"
        "a wrong hash of the program|the program's hash|bom['metadata']['component']['hashes'][0]['content'] = 'f' * 64"
        "a serial number not of the archive|serial number|bom['serialNumber'] = 'urn:uuid:00000000-0000-4000-8000-000000000000'"
        "a version that is not the one used|the version built with|set_version(c, c['version'] + '~old')"
        "a component left out|no component for|drop(1)"
        "a purl of another architecture|arch|c['purl'] = re.sub('arch=[^&]*', 'arch=s390x', c['purl'])"
        "a purl of another source package|upstream|c['purl'] = c['purl'].replace('upstream=', 'upstream=other')"
        "a licence not the table's|licence|c['licenses'] = [{'expression': 'MIT'}]"
        "a library left out of a component|stands for|c['properties'] = []"
        "a component left out of the graph|dependency graph|bom['dependencies'][0]['dependsOn'].pop()"
        "no supplier|the metadata's supplier|del bom['metadata']['supplier']"
        "a manufacturer that is not the project|the metadata's manufacturer|bom['metadata']['manufacturer']['name'] = 'someone'"
        "no authors|the metadata's authors|del bom['metadata']['authors']"
        "a contact not the Maintainer's|the metadata's supplier|bom['metadata']['supplier']['contact'][0]['email'] = 'x@example.org'"
        "no lifecycle|the metadata's lifecycles|del bom['metadata']['lifecycles']"
        "a program of no supplier|the program's supplier|del bom['metadata']['component']['supplier']"
        "a wrong SHA-512 of the archive|hash of|bom['metadata']['component']['externalReferences'][0]['hashes'][1]['content'] = '0' * 128"
        "the program's SHA-512 left out|the program's hash|bom['metadata']['component']['hashes'].pop()"
        "a BSI property left out|BSI's properties|bom['metadata']['component']['properties'].pop()"
        "another file name for BSI|BSI's properties|bom['metadata']['component']['properties'][1]['value'] = 'other.tar.gz'"
        "a component without its supplier|supplier|del c['supplier']"
        "a CPE of another product|cpe|c['cpe'] = c['cpe'].replace(':glibc:', ':eglibc:')"
        "a CPE left out|cpe|del c['cpe']"
        "an ancestor the package was not built from|Built-Using|c['pedigree'] = {'ancestors': [{'type': 'library', 'name': 'glibc', 'version': '2.36-8'}]}"
        "a dependency entry without dependsOn|dependsOn|del bom['dependencies'][1]['dependsOn']"
        "no compositions|the compositions|del bom['compositions']"
        "components' dependencies said complete|the compositions|bom['compositions'][1]['aggregate'] = 'complete'"
    )
    expect_faults "$archive" "${faults[@]}"
    ;;
image)
    tarball=$(package TGZ)
    arch=$(dpkg --print-architecture)
    # The same tarball at two paths, the image written from each, from
    # another working folder: the same bytes.
    for copy in one two/deeper; do
        mkdir -p "$work/$copy"
        cp "$tarball" "$(artifact_name sbom-of "$tarball")" "$work/$copy/"
        (cd "$work/$copy" && SOURCE_DATE_EPOCH=1700000000 python3 "$here/../image/oci.py" write \
            "$(artifact_name oci "$version")" --name program-of-the-year --version "$version" \
            --revision 0123456789abcdef0123456789abcdef01234567 --source "$here/../.." \
            --program bin/program-of-the-year --document=share/doc/program-of-the-year/NOTICES \
            "$arch=$(basename "$tarball")")
    done
    cmp "$work/one/$(artifact_name oci "$version")" "$work/two/deeper/$(artifact_name oci "$version")" ||
        fail "the image of the same tarball written at two paths differs"
    archive=$work/one/$(artifact_name oci "$version")
    # The names of each engine's store, and each fault of the rows planted
    # in a copy of the archive unpacked (a jq program run on the file
    # named, or a file taken out): each must fail, naming what it found.
    # shellcheck source=release/image/names.sh
    source "$here/../image/names.sh"
    mkdir "$work/layout"
    tar -xf "$archive" -C "$work/layout"
    check_image_names "$work/layout" "program-of-the-year:$version" "$arch"
    planted_names() { # file, jq program or "remove"
        rm -rf "$work/planted"
        cp -r "$work/layout" "$work/planted"
        if [ "$2" = remove ]; then
            rm "$work/planted/$1"
        else
            jq -c "$2" "$work/layout/$1" >"$work/planted/$1"
        fi
        check_image_names "$work/planted" "program-of-the-year:$version" "$arch"
    }
    for row in \
        "no manifest.json|no manifest.json|manifest.json|remove" \
        "a tag without its architecture|not the index's blobs and tags|manifest.json|.[0].RepoTags = [\"program-of-the-year:$version\"]" \
        "a tag of another architecture|not the index's blobs and tags|manifest.json|.[0].RepoTags[0] |= sub(\"-$arch\$\"; \"-s390x\")" \
        "a config of another blob|not the index's blobs and tags|manifest.json|.[0].Config = .[0].Layers[0]" \
        "a second image|not the index's blobs and tags|manifest.json|. + ." \
        "no name for Docker's containerd store|does not name one image index|index.json|del(.manifests[0].annotations[\"io.containerd.image.name\"])" \
        "a name podman keeps apart|does not name one image index|index.json|.manifests[0].annotations[\"org.opencontainers.image.ref.name\"] = \"$version\""; do
        IFS='|' read -r fault expected file plant <<<"$row"
        fails_naming "an image with $fault" "$expected" planted_names "$file" "$plant"
    done
    SOURCE_DATE_EPOCH=1700000000 python3 "$here/../sbom/sbom.py" oci "$archive" "$arch=$work/one/$(basename "$tarball")"
    check_sbom "$(artifact_name sbom-of "$archive")" "$archive" "$version" --timestamp=1700000000
    expect_faults "$archive" \
        "a platform's program of another hash|hash is not the SHA-256|c['hashes'][0]['content'] = 'f' * 64" \
        "a platform's program of another architecture|program's purl|c['purl'] = c['purl'].replace('arch=', 'arch=s390x')" \
        "a platform left out|the programs of the platforms|drop(0)" \
        "a file of the image's program's own|hashes of its own|bom['metadata']['component']['hashes'] = c['hashes']" \
        "a platform's runtime left out|no component for|drop(1)" \
        "a runtime of no platform's program|no platform's program depends on|x = dict(bom['components'][1], **{'bom-ref': 'other'}); bom['components'].append(x); bom['dependencies'].append({'ref': 'other', 'dependsOn': []})"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
