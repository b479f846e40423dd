// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// Runs program-of-the-year's WebAssembly module, the file beside this one,
// with Node.js's WASI (preview 1), on this process's standard input, output
// and error:
//   node --no-warnings program-of-the-year.mjs
// (a Node.js that keeps WASI behind --experimental-wasi-unstable-preview1
// needs that too; Debian 12's 18.20 and newer ones do not). A launcher
// that knows what the descriptors were before Node.js started may say so:
//   node program-of-the-year.mjs MODULE STDIN STDOUT STDERR
// where each of STDIN, STDOUT and STDERR is open, closed, or (standard input
// only) nonblocking: Node.js puts a closed descriptor 0, 1 or 2 back on
// /dev/null before this script runs.
import { openSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { argv, exit } from 'node:process';

const [
  modulePath = new URL('program-of-the-year.wasm', import.meta.url),
  stdinKind = 'open',
  stdoutKind = 'open',
  stderrKind = 'open',
] = argv.slice(2);
// Imported here so that the flag an older Node.js needs is the only setup.
const { WASI } = await import('node:wasi');

// WASI reads with plain read calls. A descriptor of its own, opened
// blocking, waits for a slow writer as a program's standard input does;
// Node.js's descriptor 0 may be non-blocking, which would make such a read
// fail. A descriptor that was non-blocking from the start stays so.
function standardInput() {
  if (stdinKind === 'closed') {
    // Reading a descriptor opened for writing fails as reading a closed one
    // does: EBADF.
    return openSync('/dev/null', 'w');
  }
  return stdinKind === 'nonblocking' ? 0 : openSync('/dev/stdin', 'r');
}

// Writing a descriptor opened for reading fails as writing a closed one does.
function standardOutput(kind, descriptor) {
  return kind === 'closed' ? openSync('/dev/null', 'r') : descriptor;
}

const wasi = new WASI({
  version: 'preview1',
  args: ['program-of-the-year'],
  env: {},
  stdin: standardInput(),
  stdout: standardOutput(stdoutKind, 1),
  stderr: standardOutput(stderrKind, 2),
  returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(modulePath));
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
exit(wasi.start(instance));
