// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// The page: the program's WebAssembly module at an xterm.js terminal that
// fills its box at any width (the fit addon), with the line discipline of
// a console in canonical mode, as `stty sane` sets it (echoctl), with iutf8:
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
//   Ctrl-V         takes the next character as it is (literal-next: a ^
//                  until it comes); Ctrl-Shift-V is the browser's paste
//   Tab            is input, shown as a console shows it
//   other controls (the Escape of arrows, Home, F1...) are input, echoed
//                  as ^[ and the like
//   Shift-Tab      is the page's: it leaves the terminal (a console knows
//                  no Shift-Tab; the list of keys in index.html says so)
//
// A line end ends a line on every path: keys, a paste, an input method's
// composition, text put in whole (dictation, a soft keyboard). Input is
// taken from the moment the terminal opens, while the module still loads:
// lines typed before the program asks for them, even before it runs, wait
// their turn. Where a kernel's echo would leave the screen wrong (it erases
// one column of a wide character, never goes back up a wrapped row, nor
// above the screen's top), the page erases back to where the erased
// characters began: every write goes through one queue, so each echo knows
// the cursor position it starts at, and the text of the screen is kept, so
// that what the cursor cannot reach is written again without the erased
// characters. A paste comes in one call, and each of its lines' ASCII text
// is echoed in one write. When the terminal's width changes, the screen is
// written again at the new width, the line being typed with it.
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
const CTRL_V = '\x16';
const CTRL_W = '\x17';
const CTRL_BACKSLASH = '\x1c';
const DELETE = '\x7f';
// The characters the line discipline acts on; any other is typed.
const EDITING = new Set(['\r', '\n', DELETE, CTRL_W, CTRL_U, CTRL_V, CTRL_D, CTRL_C, CTRL_BACKSLASH]);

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
// The terminal is described by the line above it, what to type, and the
// row of the keys below it that tells which key leaves it.
terminal.textarea.setAttribute('aria-describedby', 'hint leave');
// Fits on load, whenever the box changes size: a narrower window, a turned
// phone, a font that arrived late.
fit.fit();
new ResizeObserver(() => refit()).observe(terminalElement);
// For scripts that read what the terminal shows, and whether the program
// waits for a line, as the page's tests do.
terminalElement.terminal = terminal;
// For the page's tests, which wait on what the page has done, not on time:
// the promise of the last write queued, settled once everything written so
// far is on the terminal's screen (see show below).
Object.defineProperty(terminalElement, 'screen', { get: () => screen });
const transcript = document.getElementById('transcript');
const status = document.getElementById('status');
const runAgain = document.getElementById('run-again');

let line = []; // the characters of the line being typed, as the program will get them
let lines = []; // lines handed over, not yet read
let reader = null; // settles the read that waits for a line
let interrupted = null; // an interrupt not yet delivered to a read
let accepting = false; // whether typing is input: from the load on, until the program ends
let literal = false; // Ctrl-V came: the next character is taken as it is

// Every change to the screen, in order: an async function, called once
// everything before it is on the screen. What the screen shows is kept as
// text too (`history`, everything written since the terminal's reset but
// the erasures, which cut it instead), so that it can be written again at
// another width. `shown` is the typed line as the screen has it: for each
// character, where its echo starts (`start`, from position()) and how long
// `history` was before it (`mark`).
let screen = Promise.resolve();
let history = '';
let shown = [];
let caret = null; // the ^ shown for a Ctrl-V: { start, mark }

function queue(action) {
  screen = screen.then(action).catch((error) => console.error(error));
}

function put(text, kept = true) {
  if (kept) {
    history += text;
  }
  return new Promise((resolve) => terminal.write(text, resolve));
}

// Writes `text`, or, for a function, what it returns at its turn.
function show(text) {
  queue(() => put(typeof text === 'function' ? text() : text));
}

// The cursor's place as one number, row by row from the top of the buffer.
function position() {
  const buffer = terminal.buffer.active;
  return (buffer.baseY + buffer.cursorY) * terminal.cols + buffer.cursorX;
}

// Moves the cursor back to `start` (from position()), up across wrapped
// rows, and clears from there on; '' if the cursor is there already.
function eraseBackTo(start) {
  const buffer = terminal.buffer.active;
  if (start >= position()) {
    return '';
  }
  const up = buffer.baseY + buffer.cursorY - Math.floor(start / terminal.cols);
  return `${up > 0 ? `\x1b[${up}A` : ''}\x1b[${(start % terminal.cols) + 1}G\x1b[J`;
}

function echoOf(character) {
  const code = character.codePointAt(0);
  if (character === '\t' || code >= 0x20 && code !== 0x7f) {
    return character;
  }
  return `^${String.fromCharCode(code ^ 0x40)}`;
}

// Whether the echo is plain ASCII, whose columns are known: one a
// character, a tab to the next stop of eight.
function isAscii(text) {
  return /^[\t\x20-\x7e]*$/.test(text);
}

// Writes the echo of `entries` after the cursor, each entry's start and
// mark noted, and adds them to `shown`. A run of ASCII echoes is one write,
// its starts counted as xterm.js moves the cursor (a character at the
// column past the last wraps first; a tab there stays); any other
// character, whose width xterm.js decides, a write of its own, its start
// read from the cursor.
async function echo(entries) {
  let text = '';
  let row = 0;
  let x = 0;
  const cols = terminal.cols;
  const flush = async () => {
    if (text !== '') {
      const written = text;
      text = '';
      await put(written);
    }
  };
  for (const entry of entries) {
    const echoed = echoOf(entry.text);
    if (!isAscii(echoed)) {
      await flush();
      entry.start = position();
      entry.mark = history.length;
      shown.push(entry);
      await put(echoed);
      continue;
    }
    if (text === '') {
      const buffer = terminal.buffer.active;
      row = buffer.baseY + buffer.cursorY;
      x = buffer.cursorX;
    }
    entry.start = row * cols + x;
    entry.mark = history.length + text.length;
    shown.push(entry);
    for (const character of echoed) {
      if (character === '\t') {
        x = x < cols ? Math.min((Math.floor(x / 8) + 1) * 8, cols - 1) : x;
      } else {
        if (x >= cols) {
          row += 1;
          x = 0;
        }
        x += 1;
      }
    }
    text += echoed;
  }
  await flush();
}

// Writes the screen again from `history` at the terminal's width, and the
// typed line after it, its entries' starts noted anew.
async function redraw() {
  const entries = shown;
  const cut = entries.length > 0 ? entries[0].mark : caret !== null ? caret.mark : history.length;
  const before = history.slice(0, cut);
  const hadCaret = caret !== null;
  shown = [];
  caret = null;
  history = '';
  terminal.reset();
  await put(before);
  await echo(entries);
  if (hadCaret) {
    await putCaret();
  }
}

// Takes the caret of a Ctrl-V off the screen, for the character it stood for.
function dropCaret() {
  if (caret !== null) {
    history = history.slice(0, caret.mark);
    terminal.write('\x1b[K');
    caret = null;
  }
}

function type(characters) {
  const entries = characters.map((text) => ({ text, start: 0, mark: 0 }));
  line.push(...characters);
  queue(() => {
    dropCaret();
    return echo(entries);
  });
}

// A console's echo of Ctrl-V: a ^ under the cursor, which the next
// character's echo replaces.
async function putCaret() {
  const start = position();
  caret = { start, mark: history.length };
  await put('^');
  await put(`\x1b[${(start % terminal.cols) + 1}G`, false);
}

// Erases the last `count` characters of the line. Where they began above
// the screen's top row, out of the cursor's reach, the screen is written
// again without them.
function erase(count) {
  if (count === 0) {
    return;
  }
  line.splice(line.length - count, count);
  queue(async () => {
    const erased = shown.splice(shown.length - count, count);
    const { start, mark } = erased[0];
    history = history.slice(0, mark);
    if (Math.floor(start / terminal.cols) < terminal.buffer.active.baseY) {
      await redraw();
    } else {
      await put(eraseBackTo(start), false);
    }
  });
}

function endLine() {
  queue(() => {
    shown = [];
    return put('\r\n');
  });
}

// Linux's word erase: back over anything but letters, digits and _, then
// over those until the next other character.
function wordLength() {
  let count = 0;
  let seenWord = false;
  for (let i = line.length - 1; i >= 0; --i, ++count) {
    const isWord = /[\p{L}\p{N}_]/u.test(line[i]);
    if (isWord) {
      seenWord = true;
    } else if (seenWord) {
      break;
    }
  }
  return count;
}

function handOver(end) {
  const bytes = encoder.encode(line.join('') + end);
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
  queue(() => {
    shown = [];
    return put(echoOf(character));
  });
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

// What is typed, pasted or put in, a character at a time; a run of
// characters that are only typed is echoed at once (a paste is one call).
function receive(data) {
  if (!accepting) {
    return;
  }
  let typed = [];
  const flush = () => {
    if (typed.length > 0) {
      type(typed);
      typed = [];
    }
  };
  for (const character of data) {
    if (literal) {
      literal = false;
      typed.push(character);
      continue;
    }
    if (!EDITING.has(character)) {
      typed.push(character);
      continue;
    }
    flush();
    if (character === '\r' || character === '\n') {
      endLine();
      handOver('\n');
    } else if (character === DELETE) {
      erase(Math.min(1, line.length));
    } else if (character === CTRL_W) {
      erase(wordLength());
    } else if (character === CTRL_U) {
      erase(line.length);
    } else if (character === CTRL_V) {
      literal = true;
      queue(putCaret);
    } else if (character === CTRL_D) {
      queue(() => {
        shown = [];
      });
      handOver('');
    } else if (character === CTRL_C) {
      interrupt(character, 'interrupted (Ctrl-C)');
    } else {
      interrupt(character, 'quit (Ctrl-\\)');
    }
  }
  flush();
}
terminal.onData(receive);

// Text put in with line ends (as dictation, a soft keyboard or an input
// method committing what it composed puts it) reaches the textarea as one
// insertion, which xterm.js hands over in parts without their line ends; a
// soft keyboard's Enter may come as an insertion of a line break alone.
// Both are taken here instead, whole. Text being composed is xterm.js's.
terminal.textarea.addEventListener('beforeinput', (event) => {
  const lineBreak = event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph';
  const text = event.inputType === 'insertText' && !event.isComposing && /[\r\n]/.test(event.data ?? '');
  if (lineBreak || text) {
    event.preventDefault();
    receive(lineBreak ? '\r' : event.data.replace(/\r?\n/g, '\r'));
  }
});

// The terminal's width changed: xterm.js rewraps its rows, but not the
// cursor's, and the typed line's starts were counted at the old width. The
// screen is written again at the new width.
function refit() {
  queue(async () => {
    const cols = terminal.cols;
    fit.fit();
    if (terminal.cols !== cols) {
      await redraw();
    }
  });
}

// Keys the page takes before xterm.js does: Shift-Tab leaves the terminal,
// and once the program has ended so does Tab; Ctrl-C copies a selection.
// WebKitGTK names Tab with Shift 'Unidentified'; its keyCode is still 9.
terminal.attachCustomKeyEventHandler((event) => {
  const tab = event.key === 'Tab' || event.keyCode === 9;
  if (tab && (event.shiftKey || !accepting)) {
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
    // Compiled as it arrives; and its bytes, read beside it from a copy of
    // the response, validated once they are all there: a module that ends
    // within its code section never settles Firefox ESR 140's streaming
    // compilation (153 rejects it), so that bytes that do not validate
    // settle it as damaged. Those that do are left to the compilation.
    const copy = response.clone();
    const compiled = WebAssembly.compileStreaming(response);
    const checked = copy.arrayBuffer().then(
      (bytes) => (WebAssembly.validate(bytes) ? compiled : Promise.reject(damaged())),
      (error) => Promise.reject(new LoadError(`${MODULE} could not be fetched whole: ${error.message}`)));
    try {
      module = await Promise.race([compiled, checked]);
    } catch (error) {
      if (error instanceof LoadError || error instanceof CannotRun) {
        throw error;
      }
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
    history = '';
    shown = [];
    caret = null;
    return '';
  });
  line = [];
  literal = false;
  lines = [];
  reader = null;
  interrupted = null;
  transcript.replaceChildren();
  terminalElement.dataset.waiting = 'false';
  status.textContent = 'Loading the program…';
  // What is typed while the module loads is input too, typed ahead.
  accepting = true;
  terminal.focus();
  try {
    const compiled = await load();
    status.textContent = 'Running.';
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
    accepting = false;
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
  terminal.options.cursorBlink = accepting && !reducedMotion.matches;
});
start();
