// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// The page: the program's WebAssembly module at an xterm.js terminal that
// fills its box at any width (the fit addon), with the line discipline of
// a console in canonical mode, as `stty sane` sets it (echoctl, iutf8):
//
//   Enter, Ctrl-J  hand the line over with a line end
//   Backspace      erases the last character (a code point, emoji included)
//   Ctrl-W         erases the last word: blanks and punctuation, then
//                  letters, digits and _ (Linux's rule)
//   Ctrl-U         erases the line
//   Ctrl-D         hands the line over without a line end; on an empty
//                  line, ends the input
//   Ctrl-C         interrupts the program (unless text is selected: then it
//                  copies, as terminal emulators do); Ctrl-\ quits it
//   Tab            is input, shown as a console shows it
//   other controls (the Escape of arrows, Home, F1...) are input, echoed
//                  as ^[ and the like
//   Shift-Tab      is the page's: it leaves the terminal (a console knows
//                  no Shift-Tab; the keys paragraph of index.html says so)
//
// Lines typed before the program asks for them wait their turn. Where a
// kernel's echo would leave the screen wrong (it erases one column of a
// wide character, and never goes back up a wrapped row), the page erases
// back to where the erased characters began: every write goes through one
// queue, so each echo knows the cursor position it starts at.
//
// The module and these scripts sit in a folder named by a hash of their
// contents (cmake/web.cmake), so the module is fetched beside this file.
import { Terminal } from './xterm.mjs';
import { FitAddon } from './addon-fit.mjs';
import { run, Interrupted } from './wasi.js';

const MODULE = 'program-of-the-year.wasm';
const CTRL_C = '\x03';
const CTRL_D = '\x04';
const CTRL_U = '\x15';
const CTRL_W = '\x17';
const CTRL_BACKSLASH = '\x1c';
const DELETE = '\x7f';

const encoder = new TextEncoder();
const decoder = new TextDecoder();
// The cursor blinks unless the system asks for less motion.
const reducedMotion = matchMedia('(prefers-reduced-motion: reduce)');
const terminal = new Terminal({ cursorBlink: !reducedMotion.matches, scrollback: 5000 });
const fit = new FitAddon();
terminal.loadAddon(fit);
const terminalElement = document.getElementById('terminal');
// xterm.js's style sheet holds up no paint (index.html loads it for print,
// then for all): the terminal opens, and measures its characters, once it
// is in force.
const terminalStyle = document.getElementById('terminal-style');
if (terminalStyle.media !== 'all') {
  await new Promise((resolve) => {
    terminalStyle.addEventListener('load', resolve);
    terminalStyle.addEventListener('error', resolve);
  });
}
terminal.open(terminalElement);
// Under forced colours (a high-contrast theme) the terminal takes the
// system's colours, which CSS cannot give its cursor: resolved here, in
// the light palette and the dark, and again whenever the system's change.
const forcedColours = matchMedia('(forced-colors: active)');
const darkScheme = matchMedia('(prefers-color-scheme: dark)');
function systemColour(name) {
  const probe = document.createElement('span');
  probe.style.color = name;
  document.body.append(probe);
  const colour = getComputedStyle(probe).color;
  probe.remove();
  return colour;
}
function theme() {
  if (!forcedColours.matches) {
    terminal.options.theme = {};
    return;
  }
  const canvas = systemColour('Canvas');
  const text = systemColour('CanvasText');
  terminal.options.theme = {
    background: canvas, foreground: text, cursor: text, cursorAccent: canvas,
    selectionBackground: systemColour('Highlight'), selectionForeground: systemColour('HighlightText'),
  };
}
theme();
forcedColours.addEventListener('change', theme);
darkScheme.addEventListener('change', theme);
// The keys paragraph, beside the terminal, tells which key leaves it.
terminal.textarea.setAttribute('aria-describedby', 'keys');
// Fits on load, whenever the box changes size: a narrower window, a turned
// phone, a font that arrived late.
fit.fit();
new ResizeObserver(() => fit.fit()).observe(terminalElement);
// For scripts that read what the terminal shows, and whether the program
// waits for a line, as the page's tests do.
terminalElement.terminal = terminal;
const transcript = document.getElementById('transcript');
const status = document.getElementById('status');
const runAgain = document.getElementById('run-again');

let line = []; // the line being typed: { text, start } for each character
let lines = []; // lines handed over, not yet read
let reader = null; // settles the read that waits for a line
let interrupted = null; // an interrupt not yet delivered to a read
let running = false;

// Every write to the terminal, in order; a function is called at its turn,
// when everything before it is on the screen, for the text to write.
let screen = Promise.resolve();
function show(text) {
  screen = screen.then(() => new Promise((resolve) => {
    terminal.write(typeof text === 'function' ? text() : text, resolve);
  }));
}

// The cursor's place as one number, row by row from the top of the buffer.
function position() {
  const buffer = terminal.buffer.active;
  return (buffer.baseY + buffer.cursorY) * terminal.cols + buffer.cursorX;
}

// Moves the cursor back to `start` (from position()), up across wrapped
// rows if need be, and clears from there on.
function eraseBackTo(start) {
  const buffer = terminal.buffer.active;
  if (start >= position()) {
    return '';
  }
  const up = Math.min(buffer.baseY + buffer.cursorY - Math.floor(start / terminal.cols), buffer.cursorY);
  return `${up > 0 ? `\x1b[${up}A` : ''}\x1b[${(start % terminal.cols) + 1}G\x1b[J`;
}

function echoOf(character) {
  const code = character.codePointAt(0);
  if (character === '\t' || code >= 0x20 && code !== 0x7f) {
    return character;
  }
  return `^${String.fromCharCode(code ^ 0x40)}`;
}

function type(character) {
  const entry = { text: character, start: 0 };
  line.push(entry);
  show(() => {
    entry.start = position();
    return echoOf(character);
  });
}

function erase(count) {
  const erased = line.splice(line.length - count, count);
  if (erased.length > 0) {
    show(() => eraseBackTo(erased[0].start));
  }
}

// Linux's word erase: back over anything but letters, digits and _, then
// over those until the next other character.
function wordLength() {
  let count = 0;
  let seenWord = false;
  for (let i = line.length - 1; i >= 0; --i, ++count) {
    const isWord = /[\p{L}\p{N}_]/u.test(line[i].text);
    if (isWord) {
      seenWord = true;
    } else if (seenWord) {
      break;
    }
  }
  return count;
}

function handOver(end) {
  const bytes = encoder.encode(line.map((entry) => entry.text).join('') + end);
  line = [];
  if (reader !== null) {
    reader.resolve(bytes);
    reader = null;
    terminalElement.dataset.waiting = 'false';
  } else {
    lines.push(bytes);
  }
}

// Ctrl-C or Ctrl-\: shown, the input typed ahead dropped, the program ended.
function interrupt(character, signal) {
  show(echoOf(character));
  line = [];
  lines = [];
  const error = new Interrupted(signal);
  if (reader !== null) {
    reader.reject(error);
    reader = null;
  } else {
    interrupted = error;
  }
}

function readLine() {
  if (interrupted !== null) {
    return Promise.reject(interrupted);
  }
  if (lines.length > 0) {
    return Promise.resolve(lines.shift());
  }
  terminalElement.dataset.waiting = 'true';
  return new Promise((resolve, reject) => {
    reader = { resolve, reject };
  });
}

terminal.onData((data) => {
  if (!running) {
    return;
  }
  for (const character of data) {
    if (character === '\r' || character === '\n') {
      show('\r\n');
      handOver('\n');
    } else if (character === DELETE) {
      erase(1);
    } else if (character === CTRL_W) {
      erase(wordLength());
    } else if (character === CTRL_U) {
      erase(line.length);
    } else if (character === CTRL_D) {
      handOver('');
    } else if (character === CTRL_C) {
      interrupt(character, 'interrupted (Ctrl-C)');
    } else if (character === CTRL_BACKSLASH) {
      interrupt(character, 'quit (Ctrl-\\)');
    } else {
      type(character);
    }
  }
});

// Keys the page takes before xterm.js does: Shift-Tab leaves the terminal,
// and once the program has ended so does Tab; Ctrl-C copies a selection.
// WebKitGTK names Tab with Shift 'Unidentified'; its keyCode is still 9.
terminal.attachCustomKeyEventHandler((event) => {
  const tab = event.key === 'Tab' || event.keyCode === 9;
  if (tab && (event.shiftKey || !running)) {
    return false;
  }
  if (event.ctrlKey && !event.altKey && !event.metaKey && event.key.toLowerCase() === 'c' &&
      terminal.hasSelection()) {
    return false;
  }
  return true;
});

// What the program writes also goes, as text, to a live region of the page,
// so that screen readers announce the prompts and results.
function write(bytes) {
  const text = decoder.decode(bytes, { stream: true });
  show(text.replaceAll('\n', '\r\n'));
  transcript.append(text);
}

class LoadError extends Error {}
// Where the program cannot run, and running it again cannot help.
class CannotRun extends Error {}

// The module, fetched and compiled for the first run, and again after a
// failed load. The first fetch is index.html's, which starts with the page.
// A server that sends it with another type than application/wasm gets it
// compiled from its bytes.
let module = null;
let pageFetch = window.moduleFetch ?? null;
async function load() {
  if (module !== null) {
    return module;
  }
  if (typeof WebAssembly !== 'object') {
    throw new CannotRun('This browser cannot run WebAssembly, and the program is a WebAssembly ' +
      'module: open the page in a browser with WebAssembly turned on.');
  }
  let response;
  try {
    const started = pageFetch;
    pageFetch = null;
    if (started === null) {
      response = await fetch(new URL(MODULE, import.meta.url));
    } else {
      const fetched = await started;
      if (fetched.error) {
        throw fetched.error;
      }
      response = fetched.response;
    }
  } catch (error) {
    throw new LoadError(`${MODULE} could not be fetched: ${error.message}`);
  }
  if (!response.ok) {
    throw new LoadError(`${MODULE} could not be fetched: HTTP ${response.status} ${response.statusText}`.trim());
  }
  // A fetch that fails on the way is a TypeError (and compileStreaming's
  // too); any other failure to compile is the file's.
  const damaged = () => new CannotRun(`The program's file is damaged: ${MODULE} on the server is no ` +
    'WebAssembly module that compiles. Running it again cannot help; a new copy on the server can.');
  const type = (response.headers.get('Content-Type') ?? '').split(';')[0].trim();
  if (type === 'application/wasm') {
    try {
      module = await WebAssembly.compileStreaming(response);
    } catch (error) {
      throw error instanceof TypeError ? new LoadError(`${MODULE} could not be fetched whole: ${error.message}`) : damaged();
    }
    return module;
  }
  let bytes;
  try {
    bytes = await response.arrayBuffer();
  } catch (error) {
    throw new LoadError(`${MODULE} could not be fetched whole: ${error.message}`);
  }
  try {
    module = await WebAssembly.compile(bytes);
  } catch {
    throw damaged();
  }
  return module;
}

async function start() {
  runAgain.disabled = true;
  show(() => {
    terminal.reset();
    terminal.options.cursorBlink = !reducedMotion.matches;
    return '';
  });
  line = [];
  lines = [];
  reader = null;
  interrupted = null;
  transcript.replaceChildren();
  terminalElement.dataset.waiting = 'false';
  status.textContent = 'Loading the program…';
  try {
    const compiled = await load();
    status.textContent = 'Running.';
    running = true;
    terminal.focus();
    // The whole terminal in view, on a landscape phone too.
    terminalElement.scrollIntoView({ block: 'nearest' });
    const exitStatus = await run(compiled, { readLine, write: (fd, bytes) => write(bytes) });
    status.textContent = `The program has ended with exit status ${exitStatus}.`;
  } catch (error) {
    if (error instanceof CannotRun) {
      status.textContent = error.message;
      runAgain.hidden = true;
    } else if (error instanceof Interrupted) {
      status.textContent = `The program was ${error.signal}.`;
    } else if (error instanceof LoadError) {
      status.textContent = `The program could not be loaded: ${error.message}.`;
    } else {
      status.textContent = `The program could not run: ${error}`;
    }
  } finally {
    running = false;
    // The terminal takes no more input: no cursor. Run again once all the
    // program wrote is on the screen.
    show(() => {
      terminal.options.cursorBlink = false;
      return '\x1b[?25l';
    });
    await screen;
    if (!runAgain.hidden) {
      runAgain.disabled = false;
      runAgain.focus();
    }
  }
}

runAgain.addEventListener('click', start);
reducedMotion.addEventListener('change', () => {
  terminal.options.cursorBlink = running && !reducedMotion.matches;
});
start();
