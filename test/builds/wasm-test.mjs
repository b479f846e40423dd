// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// Checks a WebAssembly module: small enough for a web page to fetch at once,
// at most 256 KiB, and importing nothing but WASI preview 1
// (wasi_snapshot_preview1):
//   node wasm-test.mjs MODULE
import { readFile } from 'node:fs/promises';
import { argv, exit } from 'node:process';

const maxBytes = 256 * 1024;
const [modulePath] = argv.slice(2);
const bytes = await readFile(modulePath);
const module = await WebAssembly.compile(bytes);
const foreign = WebAssembly.Module.imports(module).filter((i) => i.module !== 'wasi_snapshot_preview1');
const failures = [];
if (bytes.length > maxBytes) {
  failures.push(`${bytes.length} bytes, more than ${maxBytes}`);
}
for (const i of foreign) {
  failures.push(`imports ${i.module}.${i.name}, which is not WASI preview 1`);
}
if (failures.length > 0) {
  console.error(`FAIL: ${modulePath}: ${failures.join('; ')}`);
  exit(1);
}
const imports = WebAssembly.Module.imports(module).map((i) => i.name);
console.log(`${modulePath}: ${bytes.length} bytes; imports only WASI preview 1: ${imports.join(', ')}`);
