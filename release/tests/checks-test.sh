#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The release's checks, run as script/check-release runs them (its
# environment, release/checker.sh's), on the artifacts the dev build makes,
# each packed as the release packs it, and on copies of them with one fault
# planted each, from a table of faults a check: each check must pass the
# artifact as made and fail each copy, naming the fault. A copy is a
# release folder of its own, of hard links to the shared files but the one
# changed.
#   checks-test.sh release BUILD WORK     makes the shared release folder, WORK/dist,
#                                         of BUILD (build/dev): the source archive of
#                                         the work tree and its SPDX document, the
#                                         tarball of each release architecture, the
#                                         Windows ZIP, the WebAssembly tarball, the
#                                         page's ZIP, each with its SBOM
#   checks-test.sh CHECK BUILD WORK       one check on the folder beside WORK,
#                                         ../release/dist, and its table of faults:
#                                         source, spdx, tarball (and checker.sh's
#                                         checksec_says, its launcher and the form
#                                         and machine of its test build), zip
#                                         (unsigned, and signed by a throwaway
#                                         certificate with --windows-cert), wasi,
#                                         web, sbom
#   checks-test.sh dialogue BUILD WORK    run_dialogue (release/checks.sh) passes
#                                         the dialogue suite, and fails a run of no
#                                         test, a shard of it and a program that fails
#   checks-test.sh check-release BUILD WORK
#                                         release/check-release.sh, in a copy of
#                                         the work tree with a small table, passes
#                                         that release, fails naming the step that
#                                         fails, and names the steps skipped and
#                                         exits as skipped
#   checks-test.sh tools BUILD WORK       a check whose tool is missing skips,
#                                         naming it, and fails, naming it, once
#                                         script/bootstrap check-release's stamp is
#                                         there (release/README.md#missing-tools):
#                                         a command (the tarball's checksec; the
#                                         signatures' gpgv, given a key) and a
#                                         module of Debian's Python (the
#                                         manifests' yaml)
# The checks that read the whole release (signing/, provenance/) and those
# of the .deb, the RPM and the image are not run here: they need what the
# dev build does not make.
# A check that exits as skipped (check_skipped) makes the test exit so too.
set -euo pipefail
check=$1 build=$(cd "$2" && pwd) work=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
room=$(dirname "$here")
# shellcheck source=release/checks.sh
source "$room/checks.sh"
version=$(cache_value "$build" CMAKE_PROJECT_VERSION)
# The time the source archive's files are stamped with, SOURCE_DATE_EPOCH.
epoch=1700000000
native=$(dpkg --print-architecture)
read_documents
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
dist=$(dirname "$work")/release/dist

# Runs a command with what script/check-release gives a check of the
# release in `folder` (release/check-release.sh): its environment, the
# source archive unpacked; run_check, a check (its path under release/).
in_check_environment() { # folder, command...
    local folder=$1 unpacked
    unpacked=$(mktemp -d "$work/source-XXXXXX")
    tar -xzf "$folder/$(artifact_name source "$version")" -C "$unpacked"
    CHECK_DIST=$folder CHECK_VERSION=$version CHECK_TEST_BUILD=$build/test CHECK_KEY=${key:-} \
        CHECK_WINDOWS_CERT=${windows_cert:-} CHECK_DOWNLOAD_URL='' \
        CHECK_SOURCE=$unpacked/$(artifact_name source-folder "$version") "${@:2}" </dev/null
}
run_check() { # folder, check, [argument]
    in_check_environment "$1" "$room/$2" "${@:3}"
}

# The check on the shared folder must pass; a skip makes the test a skip.
passes() { # check, [argument]
    local status=0
    run_check "$dist" "$@" || status=$?
    [ "$status" -ne "$check_skipped" ] || exit "$check_skipped"
    [ "$status" -eq 0 ] || fail "$1${2:+ $2} fails the release as the dev build makes it"
    echo "$1${2:+ $2} passes the release as the dev build makes it"
}

# A copy of the shared folder, hard links all, in which the caller changes
# one file (replacing it, never writing through a link); prints its path.
fault_copy() { # name
    local copy=$work/faults/$1
    rm -rf "$copy"
    mkdir -p "$copy"
    cp -al "$dist/." "$copy/"
    echo "$copy"
}

# An archive of `file`'s kind, unpacked in `folder`, changed by `plant`
# (bash, run in the unpacked top folder) and packed again in its place.
replant_archive() { # copy, file, plant
    local copy=$1 file=$2 plant=$3 unpacked
    unpacked=$(mktemp -d "$work/unpacked-XXXXXX")
    case $file in
    *.tar.gz) tar -xzf "$copy/$file" -C "$unpacked" ;;
    *.zip) (cd "$unpacked" && cmake -E tar xf "$copy/$file") ;;
    esac
    rm "$copy/$file"
    (cd "$unpacked"/* && eval "$plant")
    case $file in
    *.tar.gz) (cd "$unpacked" && tar -czf "$copy/$file" --sort=name --owner=0 --group=0 --numeric-owner --mtime=@$epoch -- *) ;;
    *.zip) (cd "$unpacked" && cmake -E tar cf "$copy/$file" --format=zip -- *) ;;
    esac
    rm -rf "$unpacked"
}

# A copy of the work tree (its files, committed or not, as git ls-files
# lists them, and its npm packages, linked) in `tree`, whose
# script/bootstrap installs nothing: a stand-in, as the tests install
# nothing.
tree_copy() { # tree
    rm -rf "$1"
    mkdir -p "$1"
    (cd "$room/.." && skip_unless_git_work_tree && git ls-files --cached --others --exclude-standard |
        while read -r file; do if [ -f "$file" ]; then echo "$file"; fi; done | tar -cf - --files-from=- | tar -xf - -C "$1")
    printf '%s\n' '#!/bin/sh' '# A stand-in for script/bootstrap, which installs nothing.' 'exit 0' >"$1/script/bootstrap"
    local folder
    for folder in release/sbom/validator web test/page/browser; do
        [ ! -d "$room/../$folder/node_modules" ] || ln -s "$room/../$folder/node_modules" "$1/$folder/node_modules"
    done
}

# A PATH of this one's commands but `tool`, in `folder`.
path_without() { # tool, folder
    local directory command
    mkdir -p "$2"
    IFS=: read -ra directories <<<"$PATH"
    for directory in "${directories[@]}"; do
        for command in "$directory"/*; do
            if [ -x "$command" ] && [ "${command##*/}" != "$1" ] && [ ! -e "$2/${command##*/}" ]; then
                ln -s "$command" "$2/${command##*/}"
            fi
        done
    done
    echo "$2"
}

# What a command says and its exit status: the status must be `status` and
# its output name `text`.
expect_status() { # what is run, status, text, command...
    local output status=0
    output=$("${@:4}" 2>&1) || status=$?
    [ "$status" -eq "$2" ] || fail "$1: exit status $status, not $2:"$'\n'"$output"
    grep -qF -- "$3" <<<"$output" || fail "$1 does not name '$3':"$'\n'"$output"
    echo "$1: exit status $2, naming: $(grep -m 1 -F -- "$3" <<<"$output")"
}

# Each row of a check's table: the fault, the words its failure must name,
# and how it is planted: `archive: BASH` changes the artifact's files
# (replant_archive), `file: BASH` runs in the copy's folder on any file,
# replacing what it changes. $artifact is the artifact's name.
expect_faults() { # artifact, check, [argument], then -- and the rows
    local artifact=$1 check=$2 argument=() row fault expected plant copy index=0
    shift 2
    while [ "$1" != -- ]; do argument+=("$1"); shift; done
    shift
    for row in "$@"; do
        IFS='|' read -r fault expected plant <<<"$row"
        copy=$(fault_copy "${check//\//-}-$index")
        case $plant in
        archive:*) replant_archive "$copy" "$artifact" "${plant#archive:}" ;;
        file:*) (cd "$copy" && eval "${plant#file:}") ;;
        *) fail "row $fault: planted neither in the archive: nor as a file:" ;;
        esac
        fails_naming "$check${argument[*]:+ ${argument[*]}} on a release with $fault" "$expected" \
            run_check "$copy" "$check" "${argument[@]}"
        index=$((index + 1))
    done
}

# A file of the copy changed by Python (`doc`, its text; json and re
# imported), written anew, never through the shared link.
edit_file() { # file, Python
    /usr/bin/python3 - "$1" "$2" <<'EOF_PYTHON'
import json, re, sys
doc = open(sys.argv[1], encoding="utf-8").read()
original = doc
exec(sys.argv[2])
if doc == original:
    sys.exit(f"the fault was not planted: {sys.argv[2]}")
open(sys.argv[1] + ".new", "w", encoding="utf-8").write(doc)
EOF_PYTHON
    mv "$1.new" "$1"
}
# The same for a JSON file (`bom`, its data; `c`, its first component).
edit_json() { # file, Python
    edit_file "$1" "bom = json.loads(doc); c = bom.get('components', [{}])[0]; $2; doc = json.dumps(bom, indent=2)"
}

# A Windows program changed by Python (`pe`, pefile's PE of it), its
# checksum made right again, so that only the fault planted stands.
edit_pe() { # program, Python
    /usr/bin/python3 - "$1" "$2" <<'EOF_PYTHON'
import sys
import pefile
pe = pefile.PE(sys.argv[1])
exec(sys.argv[2])
pe.OPTIONAL_HEADER.CheckSum = pe.generate_checksum()
data = pe.write()
pe.close()
open(sys.argv[1], "wb").write(data)
EOF_PYTHON
}

# A WebAssembly module grown to `size` bytes by a custom section at its end.
grow_module() { # module, size
    /usr/bin/python3 - "$1" "$2" <<'EOF_PYTHON'
import sys
module = open(sys.argv[1], "rb").read()
def leb(n):
    return bytes([n & 0x7f | 0x80, n >> 7 & 0x7f | 0x80, n >> 14 & 0x7f])
pad = int(sys.argv[2]) - len(module) - 1 - 3 - 2
open(sys.argv[1], "wb").write(module + bytes([0]) + leb(pad + 2) + bytes([1]) + b"x" + bytes(pad))
EOF_PYTHON
}

# The rows of the faults in an archive's documents: each document of
# every copy and of a static program's (cmake/documents.cmake) left out, and
# NOTICES naming other versions of the runtime libraries.
document_faults() { # the archive's top folder, the documents' folder in it ('' or a path ending in /)
    local document
    for document in "${documents[@]}" "${static_documents[@]}"; do
        echo "no $document|missing $1/$2$document|archive:rm $2$document"
    done
    printf '%s\n' "NOTICES naming other runtime versions|does not name, as|archive:sed -i 's/^\(    lib[^ ]*\.a *[^ ]*\) .*/\1 1.0-1/' $2NOTICES"
}

# A text of the program's, changed by a byte where it stands in a program
# file, of the same length: a program that fails the dialogue.
plant_text() { # program
    /usr/bin/python3 - "$1" <<'EOF_PYTHON'
import sys
data = open(sys.argv[1], "rb").read()
for text in (b"Hello world", b"begining"):
    if text in data:
        changed = data.replace(text, text[:-1] + bytes([text[-1] ^ 0x20]))
        break
else:
    sys.exit("no text of the program's found in " + sys.argv[1])
open(sys.argv[1] + ".new", "wb").write(changed)
EOF_PYTHON
    mv "$1.new" "$1"
    chmod +x "$1"
    [[ $1 != *.exe ]] || edit_pe "$1" ''
}

case $check in
release)
    rm -rf "$dist"
    mkdir -p "$dist"
    cd "$room/.."
    skip_unless_git_work_tree
    folder=$(artifact_name source-folder "$version")
    git ls-files --cached --others --exclude-standard | while read -r file; do
        if [ -f "$file" ]; then echo "$file"; fi
    done >"$work/files"
    tar --create --sort=name --owner=0 --group=0 --numeric-owner --mtime=@$epoch \
        --transform="s|^|$folder/|" --files-from="$work/files" | gzip -n -9 >"$dist/$(artifact_name source "$version")"
    export SOURCE_DATE_EPOCH=$epoch
    python3 "$room/sbom/spdx.py" "$dist/$(artifact_name source "$version")" "$version" "$dist/$(artifact_name spdx "$version")"
    pack() { # build, generator
        cpack -G "$2" --config "$1/CPackConfig.cmake" -B "$work/pack" >"$work/cpack.log" 2>&1 ||
            { cat "$work/cpack.log" >&2; fail "cpack -G $2 of $1"; }
        cp "$work/pack"/*.* "$dist/"
        rm -rf "$work/pack"
    }
    for arch in $(release_architectures | cut -d: -f1); do
        if [ "$arch" = "$native" ]; then pack "$build" TGZ; else pack "$build/linux-$arch" TGZ; fi
    done
    pack "$build/windows" ZIP
    pack "$build/wasi" TGZ
    python3 "$room/sbom/sbom.py" web-zip "$build/web" "$dist"
    ls "$dist"
    ;;
dialogue)
    program=$build/program-of-the-year
    cp "$program" "$work/failing"
    plant_text "$work/failing"
    dialogue_with() { # environment (VARIABLE=VALUE..., or -), program, options...
        local environment=()
        [ "$1" = - ] || read -ra environment <<<"$1"
        # shellcheck disable=SC2016 # expanded by the shell it starts
        env "${environment[@]}" bash -c 'source "$0/checks.sh"; run_dialogue "$@"' "$room" "$build/test/dialogue-test" "${@:2}"
    }
    dialogue_with - "$program"
    # A run | the environment | the program and options | what the failure names.
    for row in \
        "that matches no test|-|$program --gtest_filter=NoSuchTest|0 tests listed, but 0 ran" \
        "of a shard of the suite|GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=0|$program|tests listed, but 26 ran" \
        "of a program that fails|-|$work/failing|FAIL: the dialogue of $work/failing"; do
        IFS='|' read -r run environment arguments expected <<<"$row"
        read -ra arguments <<<"$arguments"
        fails_naming "run_dialogue, a run $run," "$expected" dialogue_with "$environment" "${arguments[@]}"
    done
    ;;
check-release | tools)
    tree=$work/tree
    tree_copy "$tree"
    without_checksec=$(path_without checksec "$work/bin")
    if [ "$check" = tools ]; then
        # A check alone: its tool missing, skipped; with the stamp, failed.
        # A check of the copy, run with the PATH and the PYTHONPATH given, and
        # with a key where one is named.
        # shellcheck disable=SC2317 # called by expect_status
        in_tree() { # PATH, PYTHONPATH, key ('' for none), check, argument
            local room=$tree/release PATH=$1 key=$3
            PYTHONPATH=$2 run_check "$dist" "${@:4}"
        }
        # A Python module that fails to import, as where its package is missing.
        hidden=$work/python
        mkdir -p "$hidden"
        echo 'raise ImportError("hidden by the test")' >"$hidden/yaml.py"
        without_gpgv=$(path_without gpgv "$work/bin-without-gpgv")
        echo 'a key, never read: the check stops for its tools first' >"$work/key.asc"
        # A row: what is run | the check and its argument | PATH | PYTHONPATH |
        # the key | what the check calls its tools | the tool missing and its package.
        rows=(
            "tarball/check.sh $native without checksec|tarball/check.sh $native|$without_checksec|||the tarball's checks|checksec (checksec)"
            "signing/check.sh, given a key, without gpgv|signing/check.sh|$without_gpgv||$work/key.asc|the signatures' checks|gpgv (gpgv)"
            "manifests/check.sh without Python's yaml|manifests/check.sh|$PATH|$hidden||the manifests' checks|python3/yaml (python3-yaml)"
        )
        for row in "${rows[@]}"; do
            IFS='|' read -r what run path python row_key tools missing <<<"$row"
            read -ra run <<<"$run"
            expect_status "$what" "$check_skipped" \
                "skipped: $tools: not found: $missing; script/bootstrap check-release installs them" \
                in_tree "$path" "$python" "$row_key" "${run[@]}"
        done
        mkdir -p "$tree/build/bootstrapped"
        touch "$tree/build/bootstrapped/check-release"
        for row in "${rows[@]}"; do
            IFS='|' read -r what run path python row_key tools missing <<<"$row"
            read -ra run <<<"$run"
            expect_status "$what, once script/bootstrap check-release has run" 1 \
                "$tools: not found, though script/bootstrap check-release has installed its tools: $missing" \
                in_tree "$path" "$python" "$row_key" "${run[@]}"
        done
        exit 0
    fi
    # The table of a small release: the source archive, its SPDX document
    # and the tarballs, with their SBOMs; the provenance, which
    # script/check-release reads, with a stand-in for its check.
    {
        grep '^#' "$room/artifacts.txt"
        grep -E '^(source|spdx|linux-tarball|provenance) ' "$room/artifacts.txt"
    } >"$work/artifacts.txt"
    printf '%s\n' '#!/bin/sh' '# A stand-in for the provenance check.' 'echo "the provenance: not checked here"' \
        >"$tree/release/provenance/check.sh"
    provenance=$(artifact_name provenance "$version")
    small() { # name; prints a copy of the small release's folder
        local copy
        copy=$(fault_copy "$1")
        find "$copy" -name '*win32*' -delete -o -name '*wasm32*' -delete -o -name '*-web.*' -delete
        echo '{"predicate": {"buildDefinition": {"externalParameters": {}}}}' >"$copy/$provenance"
        echo "$copy"
    }
    check_release() { # folder, [PATH]
        env ${2:+PATH="$2"} ARTIFACTS_LIST="$work/artifacts.txt" "$tree/script/check-release" "$1" "$version" "$build/test"
    }
    expect_status "script/check-release of a small release" 0 "passes its checks" check_release "$(small whole)"
    copy=$(small no-manual-page)
    replant_archive "$copy" "$(artifact_name linux-tarball "$version" "$(cpu_of "$native")")" "rm share/man/man1/program-of-the-year.1"
    expect_status "script/check-release of a small release whose tarball lacks its manual page" 1 \
        "fails step tarball/check.sh $native (exit status 1)" \
        check_release "$copy"
    expect_status "script/check-release of a small release without checksec" "$check_skipped" \
        "skipped: step tarball/check.sh $native" check_release "$(small without-checksec)" "$without_checksec"
    ;;
source)
    archive=$(artifact_name source "$version")
    folder=$(artifact_name source-folder "$version")
    passes source/check.sh
    expect_faults "$archive" source/check.sh -- \
        "no licence|missing $folder/LICENSE|archive:rm LICENSE" \
        "no notices|missing $folder/NOTICES|archive:rm NOTICES" \
        "no debian/control|missing $folder/debian/control|archive:rm debian/control" \
        "no program|missing $folder/source/main.cpp|archive:rm source/main.cpp" \
        "no build|missing $folder/CMakeLists.txt|archive:rm CMakeLists.txt" \
        "another top folder|missing $folder/CMakeLists.txt|archive:mv \"\$PWD\" \"\${PWD%/*}/other\""
    ;;
spdx)
    spdx=$(artifact_name spdx "$version")
    passes sbom/check-spdx.sh
    expect_faults "$spdx" sbom/check-spdx.sh -- \
        "PackageVersion 0.9.0|its PackageVersion is not $version|file:edit_file $spdx \"doc = re.sub(r'PackageVersion: .*', 'PackageVersion: 0.9.0', doc)\"" \
        "a file described too|DESCRIBES not its Package alone|file:edit_file $spdx \"doc = re.sub(r'(Relationship: SPDXRef-DOCUMENT DESCRIBES .*)', r'\\\\g<1>\\\\nRelationship: SPDXRef-DOCUMENT DESCRIBES SPDXRef-File-LICENSE', doc)\"" \
        "a namespace not the archive's|DocumentNamespace is not made from the archive's hash|file:edit_file $spdx \"doc = re.sub(r'(DocumentNamespace: .*-sha256-)[0-9a-f]{64}', r'\\\\g<1>' + '0' * 64, doc)\"" \
        "the clock's time|not Created at SOURCE_DATE_EPOCH|file:edit_file $spdx \"doc = re.sub(r'Created: .*', 'Created: 2000-01-01T00:00:00Z', doc)\"" \
        "a file of the archive not named|does not name each file of|file:edit_file $spdx \"doc = re.sub(r'FileName: ./NEWS.md\\\\n', 'FileName: ./NEWS.txt\\\\n', doc)\"" \
        "a file's SHA1 not its own|its SHA1 is not the file's|file:edit_file $spdx \"doc = re.sub(r'(FileName: ./LICENSE\\\\n.*\\\\nFileChecksum: SHA1: )[0-9a-f]{40}', r'\\\\g<1>' + 'f' * 40, doc)\""
    ;;
tarball)
    # checksec's view, as the checks take it (checker.sh's checksec_says):
    # the tarball's program passes as its form, and a dynamic program with
    # partial RELRO fails as a static PIE.
    checksec_as() { # program, form
        # shellcheck disable=SC2016 # expanded by the shell it starts
        in_check_environment "$dist" bash -c 'source "$0"; checksec_says "$@"' "$room/checker.sh" "$@"
    }
    checksec_as "$build/program-of-the-year" "$(cache_value "$build" PROGRAM_OF_THE_YEAR_FORM)"
    fails_naming "checksec_says, of a dynamic program with partial RELRO as a static PIE," "checksec: not Full RELRO" \
        checksec_as "$build/refusing-toolchain/program-of-the-year" static-pie
    for arch in $(release_architectures | cut -d: -f1); do
        cpu=$(cpu_of "$arch")
        tarball=$(artifact_name linux-tarball "$version" "$cpu")
        top=$(artifact_name linux-tarball-folder "$version" "$cpu")
        passes tarball/check.sh "$arch"
        # Another program of the dev build's: a dynamic one here, this
        # machine's for another architecture.
        if [ "$arch" = "$native" ]; then
            other=$build/refusing-toolchain/program-of-the-year other_fault="RELRO is only partial"
        else
            other=$build/program-of-the-year other_fault="not built for"
        fi
        mapfile -t rows < <(document_faults "$top" share/doc/program-of-the-year/)
        expect_faults "$tarball" tarball/check.sh "$arch" -- "${rows[@]}" \
            "no manual page|missing $top/share/man/man1/program-of-the-year.1|archive:rm share/man/man1/program-of-the-year.1" \
            "no program|missing $top/bin/program-of-the-year|archive:rm bin/program-of-the-year" \
            "a program of another form or architecture|$other_fault|archive:cp '$other' bin/program-of-the-year" \
            "a program that fails the dialogue|the dialogue of|archive:plant_text bin/program-of-the-year"
    done
    ;;
wasi)
    tarball=$(artifact_name wasi-tarball "$version")
    top=$(artifact_name wasi-tarball-folder "$version")
    passes wasi/check.sh
    mapfile -t rows < <(document_faults "$top" share/doc/program-of-the-year/)
    expect_faults "$tarball" wasi/check.sh -- "${rows[@]}" \
        "no launcher|missing $top/bin/program-of-the-year.mjs|archive:rm bin/program-of-the-year.mjs" \
        "no manual page|missing $top/share/man/man1/program-of-the-year.1|archive:rm share/man/man1/program-of-the-year.1" \
        "a 385 KiB module|bytes, more than|archive:grow_module bin/program-of-the-year.wasm \$((385 * 1024))" \
        "a module that fails the dialogue|the dialogue of|archive:plant_text bin/program-of-the-year.wasm"
    ;;
zip)
    zip=$(artifact_name win32-zip "$version")
    top=$(artifact_name win32-zip-folder "$version")
    passes zip/check.sh
    mapfile -t rows < <(document_faults "$top" '')
    expect_faults "$zip" zip/check.sh -- "${rows[@]}" \
        "a wrong ProductName|ProductName is|archive:edit_pe program-of-the-year.exe 'pe.FileInfo[0][0].StringTable[0].entries[b\"ProductName\"] = b\"program-of-the-yeaR\"; pe.set_bytes_at_offset(pe.get_data().find(\"program-of-the-year\".encode(\"utf-16-le\") + b\"\\\\0\\\\0\"), \"program-of-the-yeaR\".encode(\"utf-16-le\"))'" \
        "an import of a DLL not Windows' own|imports DLLs other than Windows' own|archive:edit_pe program-of-the-year.exe 'pe.set_bytes_at_offset(pe.__data__.find(b\"msvcrt.dll\"), b\"msvcrx.dll\")'" \
        "a program that fails the dialogue|the dialogue of|archive:plant_text program-of-the-year.exe"
    # Signed with a throwaway certificate, as script/release --sign-windows
    # signs it, and checked with --windows-cert, as script/check-release
    # checks it: it passes, and each fault of the signature fails.
    # shellcheck source=release/signing/authenticode.sh
    source "$room/signing/authenticode.sh"
    throwaway_certificate "$work" signer "The program-of-the-year test's throwaway signer" >/dev/null
    throwaway_certificate "$work" other "Another throwaway signer" >/dev/null
    sign_with() { # program, signer's PEM, signing time, [digest]
        osslsigncode sign -h "${4:-sha256}" -n program-of-the-year -i "$(python3 "$room/project.py" url)" -time "$3" \
            -certs "$2" -key "$2" -in "$1" -out "$1.signed" >/dev/null
        mv "$1.signed" "$1"
    }
    signed=$(fault_copy signed)
    replant_archive "$signed" "$zip" "sign_with program-of-the-year.exe '$work/signer.pem' $epoch"
    windows_cert=$work/signer.crt
    run_check "$signed" zip/check.sh || fail "zip/check.sh --windows-cert fails the ZIP signed by that certificate"
    echo "zip/check.sh passes the ZIP signed by the certificate given"
    expect_faults "$zip" zip/check.sh -- \
        "another certificate's signature|its signature does not verify by|archive:sign_with program-of-the-year.exe '$work/other.pem' $epoch" \
        "a SHA-1 signature|its signature's digest is not SHA-256|archive:sign_with program-of-the-year.exe '$work/signer.pem' $epoch sha1" \
        "a signing time a day off|its signature has not 'Signing time|archive:sign_with program-of-the-year.exe '$work/signer.pem' $((epoch + 86400))" \
        "a certificate table without its PKCS#7 marker|holds no PKCS#7 signed data|archive:sign_with program-of-the-year.exe '$work/signer.pem' $epoch; edit_pe program-of-the-year.exe 'at = pe.__data__.rfind(bytes.fromhex(\"06092a864886f70d010702\")); pe.set_bytes_at_offset(at + 10, b\"\\\\x01\")'" \
        "no signature|no certificate table: it is not signed|archive:true"
    ;;
web)
    web_zip=$(artifact_name web-zip "$version")
    passes web/check.sh
    expect_faults "$web_zip" web/check.sh -- \
        "an extra analytics.js|does not hold the files of the page|archive:echo 'track()' >\"\$(find . -mindepth 1 -maxdepth 1 -type d)/analytics.js\"" \
        "no notices|does not hold the files of the page|archive:rm NOTICES.txt" \
        "notices of other npm versions|its last sections are not one for each npm package|archive:sed -i 's/^\\([0-9]*\\. [^ ]*\\) [0-9.]* (npm package, web page)$/\\1 0.0.1 (npm package, web page)/' NOTICES.txt" \
        "notices naming other runtime versions|does not name, as|archive:sed -i 's/^\\(    lib[^ ]*\\.a *[^ ]*\\) .*/\\1 1.0-1/' NOTICES.txt" \
        "an index.html not naming its folder|index.html does not name its folder|archive:sed -i 's|src=\"[0-9a-f]*/main.js\"|src=\"main.js\"|' index.html"
    ;;
sbom)
    tarball=$(artifact_name linux-tarball "$version" "$(cpu_of "$native")")
    web_zip=$(artifact_name web-zip "$version")
    for artifact in "$tarball" "$(artifact_name win32-zip "$version")" "$(artifact_name wasi-tarball "$version")" "$web_zip"; do
        passes sbom/check.sh "$artifact"
    done
    sbom=$(artifact_name sbom-of "$tarball")
    expect_faults "$sbom" sbom/check.sh "$tarball" -- \
        "an SBOM that is not valid CycloneDX|is not valid CycloneDX 1.6|file:edit_json $sbom \"c['type'] = 'runtime'\"" \
        "an extra component|FAIL: zlib1g |file:edit_json $sbom \"bom['components'].append(dict(c, **{'bom-ref': c['bom-ref'].replace(c['name'], 'zlib1g'), 'name': 'zlib1g', 'purl': c['purl'].replace(c['name'], 'zlib1g')})); bom['dependencies'][0]['dependsOn'].append(bom['components'][-1]['bom-ref'])\"" \
        "the build time as its timestamp|the time stamp 2027-01-04T22:00:00Z is not|file:edit_json $sbom \"bom['metadata']['timestamp'] = '2027-01-04T22:00:00Z'\"" \
        "a dangling dependency|the dependency graph is not|file:edit_json $sbom \"bom['dependencies'][0]['dependsOn'].append('pkg:deb/debian/nothing@1')\"" \
        "a licence not the source package's|runtime-licences.txt has|file:edit_json $sbom \"c['licenses'] = [{'expression': 'BSD-3-Clause'}]\"" \
        "another artifact's hash|is not its SHA-256 and SHA-512|file:edit_json $sbom \"bom['metadata']['component']['externalReferences'][0]['hashes'][0]['content'] = '0' * 64\""
    sbom=$(artifact_name sbom-of "$web_zip")
    expect_faults "$sbom" sbom/check.sh "$web_zip" -- \
        "GPL-3.0 on an npm package|licence is not the lockfile's|file:edit_json $sbom \"bom['components'][-1]['licenses'] = [{'expression': 'GPL-3.0-only'}]\""
    ;;
*) fail "usage: checks-test.sh release|source|spdx|tarball|zip|wasi|web|sbom|dialogue|check-release|tools BUILD WORK" ;;
esac
