#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the WebAssembly tarball: its files (the module and its Node.js
# launcher, the manual page, the documents); the module by wasm-test.mjs;
# its NOTICES naming what Clang for WASI links; and the dialogue suite
# against the module under Node.js's WASI, through the test build's launcher.
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
need_tools "the WebAssembly tarball's checks" node:nodejs clang++:clang
tarball=$(artifact_name wasi-tarball "$version")
folder=$(artifact_name wasi-tarball-folder "$version")
mapfile -t expected < <(wasi_tree "$folder" "${documents[@]}" "${static_documents[@]}")
expect_files "$(tar -tzf "$dist/$tarball")" "${expected[@]}"
tar -xzf "$dist/$tarball" -C "$work"
module=$work/$folder/bin/program-of-the-year.wasm
node "$tests/builds/wasm-test.mjs" "$module"
"$tests/builds/notices-test.sh" "$work/$folder/share/doc/program-of-the-year/NOTICES" clang++ --target=wasm32-wasi
run_dialogue "$dialogue_test" "$module" --launcher="$test_build/wasi-run" --wasi
