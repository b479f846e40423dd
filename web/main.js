// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// The page: the program's WebAssembly module at an xterm.js terminal, with
// the line discipline of a console in canonical mode: typed characters
// echo, Backspace erases the last one, Enter hands the line to the program,
// Ctrl-D hands it over without a line end, or, on an empty line, ends the
// input. Lines typed before the program asks for them wait their turn.
import { Terminal } from './xterm.mjs';
import { run } from './wasi.js';

const ENTER = '\r';
const BACKSPACE = '\x7f';
const CTRL_H = '\b';
const CTRL_D = '\x04';

const encoder = new TextEncoder();
const decoder = new TextDecoder();
// The program writes a newline alone; a terminal moves to the start of the
// next line for it.
const terminal = new Terminal({ convertEol: true, cursorBlink: true, rows: 16, cols: 100 });
const terminalElement = document.getElementById('terminal');
terminal.open(terminalElement);
// For scripts that read what the terminal shows, and whether the program
// waits for a line, as the page's tests do.
terminalElement.terminal = terminal;
const status = document.getElementById('status');
const runAgain = document.getElementById('run-again');

let line = ''; // the line being typed
let lines = []; // lines handed over, not yet read
let reader = null; // resolves the read that waits for a line
let running = false;

function handOver(text) {
  const bytes = encoder.encode(text);
  if (reader !== null) {
    reader(bytes);
    reader = null;
    terminalElement.dataset.waiting = 'false';
  } else {
    lines.push(bytes);
  }
}

function readLine() {
  if (lines.length > 0) {
    return Promise.resolve(lines.shift());
  }
  terminalElement.dataset.waiting = 'true';
  return new Promise((resolve) => {
    reader = resolve;
  });
}

terminal.onData((data) => {
  if (!running) {
    return;
  }
  for (const key of data) {
    if (key === ENTER) {
      terminal.write('\r\n');
      handOver(line + '\n');
      line = '';
    } else if (key === BACKSPACE || key === CTRL_H) {
      if (line.length > 0) {
        line = line.slice(0, -1);
        terminal.write('\b \b');
      }
    } else if (key === CTRL_D) {
      handOver(line);
      line = '';
    } else if (key >= ' ') {
      line += key;
      terminal.write(key);
    }
  }
});

const module = WebAssembly.compileStreaming(fetch('program-of-the-year.wasm'));

async function start() {
  terminal.reset();
  line = '';
  lines = [];
  reader = null;
  terminalElement.dataset.waiting = 'false';
  running = true;
  runAgain.disabled = true;
  status.textContent = 'Running.';
  terminal.focus();
  try {
    const exitStatus = await run(await module, {
      readLine,
      write: (fd, bytes) => terminal.write(decoder.decode(bytes, { stream: true })),
    });
    status.textContent = `The program has ended with exit status ${exitStatus}.`;
  } catch (error) {
    status.textContent = `The program could not run: ${error}`;
    throw error;
  } finally {
    running = false;
    runAgain.disabled = false;
  }
}

runAgain.addEventListener('click', start);
start();
