# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""The web page in real browsers: Debian's Chromium (Selenium and
chromedriver), Firefox ESR (WebDriver BiDi, through test/page/browser/firefox.mjs
and npm's puppeteer-core) and WebKitGTK (Selenium and WebKitWebDriver, which
starts MiniBrowser, under xvfb-run).

    web_test.py PAGE NATIVE_PROGRAM SCREENSHOT_PREFIX [ENGINE]

PAGE is the folder of the page, served from 127.0.0.1 by Python's plain
HTTP server, which sets no special headers. Without ENGINE, every engine
of ENGINES side by side, each in a process of its own, whose output is
printed whole once it ends; each engine is started once and runs every
test.

KEY_ROWS is the table of what is typed at the terminal: each row's steps
go to the page as a person types them, a step each time the program waits
for input anew and the screen holds all it was sent (PageTest.wait_input),
or, after a step that hands the program no line (hands_a_line), once the
screen holds that step's echo; and to the native program at a
pseudo-terminal with stty's usual settings (and iutf8), each once the
program waits in a read and its output has settled. The terminal's
lines (its rows with wrapped ones joined) must equal the lines the native
program's output makes, read as a terminal that keeps a line whole would
show them (screen_lines), and the page's closing status must say how the
native program ended. To add a row: a name, its steps (text, the Key
constants above KEY_ROWS, insert() for what a driver cannot type, paste(),
insert_text() and compose() for text put in otherwise than by keys,
ctrl_shift_v() and resize()), and in its last column what the row's
screen shows where a kernel's echo would leave a real screen otherwise, or
"". A row that cannot hold in an engine goes in SKIPS, with the reason.
"""

import concurrent.futures
import functools
import glob
import http.server
import json
import os
import pty
import re
import resource
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest
import urllib.parse

PAGE, NATIVE_PROGRAM, SCREENSHOT_PREFIX = sys.argv[1:4]
ONLY_ENGINE = sys.argv[4] if len(sys.argv) > 4 else None
# The engine this process tests, as a failing step's account names it.
ENGINE_NAME = ONLY_ENGINE or "every engine"
HERE = os.path.dirname(os.path.abspath(__file__))
BROWSER_PACKAGES = os.path.join(HERE, "browser")

# Generous bounds: they only have to end a run that hangs. The page says
# when its screen holds everything and the program waits (STATE); a
# pseudo-terminal cannot, and its output counts as settled once it has not
# changed for SETTLE seconds.
PATIENCE = 60
SETTLE = 0.5
MAX_PAGE_BYTES = 1024 * 1024
MODULE = "program-of-the-year.wasm"
# The page's notices, named once in script/helpers.sh (artifact_name).
NOTICES = subprocess.run(["bash", os.path.join(HERE, "..", "..", "release", "artifacts.sh"), "artifact_name", "web-notices", "-"],
                         check=True, capture_output=True, text=True).stdout.strip()


def read_texts(path):
    """The program's texts by name, as dialogue-texts.txt holds them (its
    head says how a row reads); dialogue-texts.cmake reads it for C++."""
    rows = {}
    with open(path, encoding="utf-8", newline="") as file:
        for row in file.read().split("\n"):
            if row and not row.startswith("#"):
                name, _, line = row.partition(" ")
                rows.setdefault(name, []).append(line)
    return {name: "\n".join(lines) for name, lines in rows.items()}


# The program's texts, written once in dialogue-texts.txt, as the screen's
# lines show them.
TEXTS = read_texts(os.path.join(HERE, "..", "dialogue-texts.txt"))
BANNER = TEXTS["banner"].splitlines()
PROMPTS = [TEXTS["prompt_a"], TEXTS["prompt_b"]]
RESULTS = (TEXTS["results"] + TEXTS["thanks"]).splitlines()


class Key:
    """A key as each driver presses it, and the bytes a console's
    keyboard sends for it to the pseudo-terminal."""

    def __init__(self, name, sends, selenium, puppeteer, modifier=None):
        self.name, self.sends, self.selenium, self.puppeteer = name, sends, selenium, puppeteer
        self.modifier = modifier

    def __repr__(self):
        return self.name


def ctrl(letter):
    return Key(f"Ctrl-{letter}", bytes([ord(letter) & 0x1F]), letter.lower(), f"Key{letter}", "Control")


class insert(str):
    """Text put in as a picker or an input method puts it: xterm.js's
    input(), where no driver can type it (an emoji)."""


class paste(str):
    """Text pasted: a paste event on the terminal's textarea, with the
    text on its clipboard data, as a browser sends one."""


class insert_text(str):
    """Text inserted as dictation or a soft keyboard commits it: Chromium's
    Input.insertText, which only its DevTools protocol can send."""


class compose(str):
    """Text composed with an input method and committed (Chromium's
    Input.imeSetComposition, then Input.insertText)."""


class ctrl_shift_v(Key):
    """Ctrl-Shift-V with `text` on the clipboard, which the engine pastes
    (where a driver can put text on the clipboard)."""

    def __init__(self, text):
        super().__init__("Ctrl-Shift-V", text.encode(), "v", "KeyV", "Control")
        self.text = text


class resize(Key):
    """The window turned or resized to `width` x `height` CSS pixels, the
    terminal refitted before the next key. The program sees nothing; as
    a row's first step, the size the page is loaded at."""

    def __init__(self, width, height):
        super().__init__(f"resize({width}, {height})", b"", None, None)
        self.width, self.height = width, height


class LineBreak(Key):
    """A line break inserted alone, as a soft keyboard's Enter may be: a
    beforeinput event of insertLineBreak at the textarea."""

    def __init__(self):
        super().__init__("line break", b"\r", None, None)


# Selenium's keys by name, looked up once Selenium is imported.
ENTER = Key("Enter", b"\r", "ENTER", "Enter")
BACKSPACE = Key("Backspace", b"\x7f", "BACKSPACE", "Backspace")
TAB = Key("Tab", b"\t", "TAB", "Tab")
SHIFT_TAB = Key("Shift-Tab", None, "TAB", "Tab", "Shift")
LEFT = Key("Left", b"\x1b[D", "LEFT", "ArrowLeft")
UP = Key("Up", b"\x1b[A", "UP", "ArrowUp")
HOME = Key("Home", b"\x1b[H", "HOME", "Home")
DELETE = Key("Delete", b"\x1b[3~", "DELETE", "Delete")
F1 = Key("F1", b"\x1bOP", "F1", "F1")
CTRL_C, CTRL_D, CTRL_J, CTRL_U, CTRL_V, CTRL_W = (ctrl(letter) for letter in "CDJUVW")
CTRL_BACKSLASH = Key("Ctrl-\\", b"\x1c", "\\", "Backslash", "Control")
LINE_BREAK = LineBreak()
EMOJI = "\U0001F600"
PAIR = [["1", ENTER], ["2", ENTER], ["7", ENTER]]
PHONE, TURNED = resize(390, 844), resize(844, 390)
# Longer than a phone's screen; short enough for a pseudo-terminal's echo of
# its erasure (three bytes a character) to fit its echo buffer of 4 KiB.
LONG = "9" * 1000

# name, steps, what the page's screen shows where a pseudo-terminal's
# echo would leave a terminal's screen otherwise.
KEY_ROWS = [
    ("recommended_pair", PAIR, ""),
    ("other_pair", [["5", ENTER], ["6", ENTER], ["0", ENTER]], ""),
    ("letters", [["abc", ENTER]], ""),
    ("ctrl_d_at_a_prompt", [["1", ENTER], [CTRL_D]], ""),
    ("ctrl_d_hands_over_a_line", [["1", CTRL_D, ENTER], *PAIR[1:]], ""),
    ("backspace_corrects_a_digit", [["3", BACKSPACE, "1", ENTER], *PAIR[1:]], ""),
    ("an_emoji_reaches_the_program", [[insert(EMOJI), ENTER]], ""),
    ("backspace_erases_an_emoji", [["5", insert(EMOJI), BACKSPACE, BACKSPACE, "1", ENTER], *PAIR[1:]],
     "the whole emoji is erased and the cursor is back where it began, where a pseudo-terminal"
     " erases one of its two columns"),
    ("backspace_erases_a_tab", [["1", TAB, BACKSPACE, ENTER], *PAIR[1:]], ""),
    ("backspace_across_wrapped_rows", [["9" * 250, *[BACKSPACE] * 200, ENTER]],
     "the wrapped rows are erased, where a pseudo-terminal erases only on the cursor's row"),
    ("ctrl_w_erases_a_word", [["1 23", CTRL_W, "2", ENTER], ["7", ENTER]], ""),
    ("ctrl_w_stops_at_punctuation", [["1", ENTER], ["2+45", CTRL_W, ENTER]], ""),
    ("ctrl_u_erases_the_line", [["45", CTRL_U, "1", ENTER], *PAIR[1:]], ""),
    ("tab_parts_numbers", [["1", TAB, "2", ENTER], ["7", ENTER]], ""),
    ("ctrl_j_ends_a_line", [["1", CTRL_J], ["2", CTRL_J], ["7", CTRL_J]], ""),
    ("arrows_reach_the_program", [["1", LEFT, UP, ENTER]], ""),
    ("home_delete_f1_reach_the_program", [[HOME, DELETE, F1, ENTER]], ""),
    ("backspace_erases_an_escape", [["1", LEFT, *[BACKSPACE] * 3, ENTER], *PAIR[1:]], ""),
    ("ctrl_c_interrupts", [["1", ENTER], ["2", CTRL_C]], ""),
    ("ctrl_c_at_the_closing_read", [*PAIR[:2], ["7", CTRL_C]], ""),
    ("ctrl_backslash_quits", [["1", CTRL_BACKSLASH]], ""),
    ("ctrl_v_takes_a_control_as_it_is", [["1", CTRL_V, CTRL_U, ENTER]], ""),
    ("ctrl_v_takes_ctrl_c_as_input", [["1", ENTER], ["2", CTRL_V, CTRL_C, ENTER]], ""),
    ("ctrl_v_takes_ctrl_d_as_input", [["1", CTRL_V, CTRL_D, BACKSPACE, ENTER], *PAIR[1:]], ""),
    ("ctrl_v_then_backspace", [["1", CTRL_V, BACKSPACE, BACKSPACE, ENTER], *PAIR[1:]], ""),
    ("ctrl_v_then_a_digit", [[CTRL_V, "1", ENTER], *PAIR[1:]], ""),
    ("ctrl_shift_v_pastes", [[ctrl_shift_v("1\n2\n7\n")]], ""),
    ("a_paste_is_handed_over_whole", [[paste(" " * 1999 + "1\n2\n7\n")]], ""),
    ("a_paste_of_lines", [[paste("1\n2\n7\n")]], ""),
    ("a_paste_then_keys", [[paste("1\n")], [paste("2"), ENTER], ["7", ENTER]], ""),
    ("text_inserted_with_line_ends", [[insert_text("1\n2\n7\n")]], ""),
    ("a_composition_ends_a_line", [[compose("1\n")], [compose("2"), ENTER], ["7", ENTER]], ""),
    ("a_line_break_inserted_alone", [["1", LINE_BREAK], *PAIR[1:]], ""),
    ("ctrl_u_erases_a_line_longer_than_the_screen", [[PHONE, paste(LONG), CTRL_U], ["1", ENTER], *PAIR[1:]],
     "the rows scrolled out of view are erased and the prompt is back in view, where a pseudo-terminal"
     " erases only on the cursor's row"),
    ("ctrl_w_erases_a_word_longer_than_the_screen", [[PHONE, paste("1 " + LONG), CTRL_W], [ENTER], *PAIR[1:]],
     "the rows scrolled out of view are erased and the prompt is back in view, where a pseudo-terminal"
     " erases only on the cursor's row"),
    ("turned_mid_line", [[PHONE, "15", TURNED, BACKSPACE, "2", ENTER], *PAIR[1:]],
     "the typed line rewrapped at the new width, where a terminal's own rewrapping leaves the"
     " kernel's echo erasing other columns"),
    ("turned_with_a_long_line", [[PHONE, " " * 48 + "123456", TURNED, *[BACKSPACE] * 5, ENTER], *PAIR[1:]],
     "the typed line rewrapped at the new width"),
    ("turned_back_with_a_long_line", [[TURNED, " " * 48 + "123456", PHONE, *[BACKSPACE] * 5, ENTER], *PAIR[1:]],
     "the typed line rewrapped at the new width"),
]

# (engine, row name, or a width's name in test_widths): why that row
# cannot hold there.
CHROMIUM_ONLY = "only Chromium's DevTools protocol inserts text as dictation or an input method does"
SKIPS = {
    **{(engine, row): CHROMIUM_ONLY for engine in ("firefox", "webkit")
       for row in ("text_inserted_with_line_ends", "a_composition_ends_a_line")},
    ("firefox", "run_again_from_the_keyboard"):
        "Firefox's WebDriver BiDi key actions reach a focused button, but do not press it (no click follows)",
    **{(engine, "media"): "only Chromium's DevTools protocol emulates forced colours, reduced motion and a colour"
       " scheme (Emulation.setEmulatedMedia)" for engine in ("firefox", "webkit")},
    **{(engine, "scripts_off"): "only Chromium's DevTools protocol turns a page's scripts off"
       " (Emulation.setScriptExecutionDisabled); the <noscript> text is checked in the HTML"
       for engine in ("firefox", "webkit")},
}


def screen_lines(output):
    """The lines a terminal shows for `output`, each whole however wide the
    terminal: carriage return, line feed, backspace and tab move the cursor,
    other characters (an emoji too) take one place and overwrite."""
    lines, line, column = [], [], 0
    for character in output:
        if character == "\r":
            column = 0
        elif character == "\n":
            lines.append("".join(line).rstrip())
            line, column = [], 0
        elif character == "\b":
            column = max(column - 1, 0)
        elif character == "\t":
            column = (column // 8 + 1) * 8
        else:
            line.extend(" " * (column - len(line)))
            line[column:column + 1] = [character]
            column += 1
    lines.append("".join(line).rstrip())
    while lines and not lines[-1]:
        lines.pop()
    return lines


class Waited:
    """The last wait of this engine's test, for the account of a failing
    step (Report): what it waited for (or a function that says it), since
    when, and how long it took, or None while it waits or once it timed out."""
    what, started, took = None, None, None

    @classmethod
    def begin(cls, what):
        cls.what, cls.started, cls.took = what, time.monotonic(), None

    @classmethod
    def end(cls):
        cls.took = time.monotonic() - cls.started

    @classmethod
    def account(cls):
        if cls.what is None:
            return "nothing yet"
        try:
            what = cls.what() if callable(cls.what) else cls.what
        except Exception as error:  # the page is gone: say what it was
            what = f"(its description could not be read: {error})"
        if cls.took is None:
            return f"{what}, which had not come after {time.monotonic() - cls.started:.1f} s"
        return f"{what}, which came after {cls.took:.1f} s"


def wait_settled(read_screen, waits):
    """Waits until the program waits for input and the screen has not
    changed for SETTLE seconds."""
    deadline = time.monotonic() + PATIENCE
    last, since = read_screen(), time.monotonic()
    Waited.begin(lambda: "the native program waits for input, its screen settled: " + repr(last))
    while time.monotonic() - since < SETTLE or not waits():
        if time.monotonic() > deadline:
            raise AssertionError(f"the program never waited for input in {PATIENCE} s: " + repr(last))
        time.sleep(0.05)
        now = read_screen()
        if now != last:
            last, since = now, time.monotonic()
    Waited.end()
    return last


def wait_for(condition, what):
    """Waits until condition() is true, and returns its value; `what` says
    what was waited for (or a function that says it, called on a timeout)."""
    deadline = time.monotonic() + PATIENCE
    Waited.begin(what)
    while not (value := condition()):
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {PATIENCE} s waiting until " + (what() if callable(what) else what))
        time.sleep(0.05)
    Waited.end()
    return value


def ended_status(wait_status):
    """What the page's status says for a run that ended as the native
    program did."""
    if os.WIFSIGNALED(wait_status):
        return {signal.SIGINT: "The program was interrupted (Ctrl-C).",
                signal.SIGQUIT: "The program was quit (Ctrl-\\)."}[os.WTERMSIG(wait_status)]
    return f"The program has ended with exit status {os.WEXITSTATUS(wait_status)}."


def key_bytes(key):
    return key.sends if isinstance(key, Key) else key.encode()


def hands_a_line(keys):
    """Whether a step's keys hand the program a line: a line end or Ctrl-D
    that no Ctrl-V takes as it is."""
    sent = b"".join(key_bytes(key) for key in keys)
    literal = False
    for byte in sent:
        if literal:
            literal = False
        elif byte == 0x16:
            literal = True
        elif byte in b"\r\n\x04":
            return True
    return False


@functools.lru_cache(maxsize=None)
def native_run(steps, ahead=()):
    """The lines the native program shows at a pseudo-terminal, typed the
    same way, and the page's status for how it ended; `ahead`, keys typed
    before the program starts."""
    go_read, go_write = os.pipe()
    pid, master = pty.fork()
    if pid == 0:
        try:
            os.close(go_write)
            os.read(go_read, 1)
            attributes = termios.tcgetattr(0)
            attributes[0] |= getattr(termios, "IUTF8", 0o40000)
            termios.tcsetattr(0, termios.TCSANOW, attributes)
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            os.execv(NATIVE_PROGRAM, [NATIVE_PROGRAM])
        finally:
            os._exit(127)
    os.close(go_read)
    for key in ahead:
        os.write(master, key_bytes(key))
    os.write(go_write, b"g")
    os.close(go_write)
    output = bytearray()

    def read_screen():
        while select.select([master], [], [], 0)[0]:
            try:
                chunk = os.read(master, 4096)
            except OSError:  # the program has ended
                break
            if not chunk:
                break
            output.extend(chunk)
        return bytes(output)

    def sleeping():
        # Asleep, as the program only is while it waits for a read.
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "S"

    for keys in steps:
        wait_settled(read_screen, sleeping)
        # A key at a time, as a person types; what has been typed is seen
        # before an interrupt, which drops output not yet read.
        for key in keys:
            if key in (CTRL_C, CTRL_BACKSLASH):
                wait_settled(read_screen, lambda: True)
            if isinstance(key, (paste, insert_text, compose, ctrl_shift_v)):
                # Text put in whole is all taken, and echoed, before the
                # program reads a line of it, as the page takes it: the
                # program is stopped meanwhile, as the kernel may take a
                # long write in parts and echo its later lines after the
                # program has answered the first.
                os.kill(pid, signal.SIGSTOP)
                os.write(master, key_bytes(key))
                wait_settled(read_screen, lambda: True)
                os.kill(pid, signal.SIGCONT)
            else:
                os.write(master, key_bytes(key))
    deadline = time.monotonic() + PATIENCE
    while (ended := os.waitpid(pid, os.WNOHANG)) == (0, 0):
        if time.monotonic() > deadline:
            os.kill(pid, 9)
            raise AssertionError("the native program did not end")
        read_screen()
        time.sleep(0.05)
    read_screen()
    os.close(master)
    return screen_lines(output.decode()), ended_status(ended[1])


class Server(http.server.ThreadingHTTPServer):
    """The page's folder over plain HTTP, with what a test asks of it: a
    file missing, the module late (by module_delay seconds, or held until
    module_let_go is set) or sent with another type."""

    daemon_threads = True

    def __init__(self, folder):
        self.folder = folder
        self.missing = set()  # file names that answer 404
        self.module_delay = 0
        self.module_type = None
        # The module's request has arrived; the module is sent once let go.
        self.module_asked, self.module_let_go = threading.Event(), threading.Event()
        self.module_let_go.set()
        self.requests = []  # the paths asked for, in order
        super().__init__(("127.0.0.1", 0), Handler)

    @property
    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}/"


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=args[2].folder, **kwargs)

    def send_head(self):
        name = os.path.basename(urllib.parse.urlsplit(self.path).path)
        self.server.requests.append(urllib.parse.urlsplit(self.path).path)
        if name in self.server.missing:
            self.send_error(404)
            return None
        if name == MODULE:
            self.server.module_asked.set()
            self.server.module_let_go.wait(PATIENCE)
            time.sleep(self.server.module_delay)
        return super().send_head()

    def guess_type(self, path):
        if path.endswith(".wasm") and self.server.module_type:
            return self.server.module_type
        return super().guess_type(path)

    def log_message(self, *args):
        pass


# Colours as the page's style gives them: each element's text against the
# background it is drawn on, and the contrast of two colours (WCAG 2's).
COLOURS = """
const rgb = (colour) => colour.match(/[\\d.]+/g).map(Number);
const luminance = (colour) => {
  const [r, g, b] = rgb(colour).map((c) => c / 255).map((c) => c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
const contrast = (a, b) => {
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
};
const background = (element) => {
  for (let e = element; e !== null; e = e.parentElement) {
    const colour = getComputedStyle(e).backgroundColor;
    if (rgb(colour).length < 4 || rgb(colour)[3] > 0) return colour;
  }
  return 'rgb(255, 255, 255)';
};
"""

# The page's own script, run in the page: its lines; whether the program
# waits for a line, how many times it has begun to (counted from the first
# look at this page), whether everything written so far is on the screen
# (the page's `screen`, a promise of its last write, has settled).
READ_LINES = """
const terminal = document.querySelector('#terminal').terminal;
if (terminal === undefined) return [];
const buffer = terminal.buffer.active;
const lines = [];
for (let i = 0; i < buffer.length; ++i) {
  const row = buffer.getLine(i);
  const next = buffer.getLine(i + 1);
  const text = row.translateToString(!(next && next.isWrapped));
  if (row.isWrapped && lines.length > 0) lines[lines.length - 1] += text;
  else lines.push(text);
}
while (lines.length > 0 && lines[lines.length - 1].trimEnd() === '') lines.pop();
return lines.map((line) => line.trimEnd());
"""
STATE = """
const terminal = document.querySelector('#terminal');
if (terminal.testReads === undefined) {
  terminal.testReads = terminal.dataset.waiting === 'true' ? 1 : 0;
  new MutationObserver((records) => records.forEach((record, i) => {
    const value = i + 1 < records.length ? records[i + 1].oldValue : terminal.dataset.waiting;
    terminal.testReads += value === 'true' ? 1 : 0;
  })).observe(terminal, { attributeFilter: ['data-waiting'], attributeOldValue: true });
}
const screen = terminal.screen;
if (screen !== undefined && terminal.testDrained !== screen) {
  screen.then(() => { terminal.testDrained = screen; });
}
return {
  waiting: terminal.dataset.waiting === 'true',
  reads: terminal.testReads,
  drained: screen !== undefined && terminal.testDrained === screen,
  status: document.getElementById('status').textContent,
  ended: !document.getElementById('run-again').disabled,
  focus: document.activeElement === null ? '' :
    terminal.contains(document.activeElement) ? 'terminal' : document.activeElement.id || document.activeElement.tagName,
};
"""
# Whether the line the cursor is on is in view from its first row.
LINE_IN_VIEW = """
const buffer = document.querySelector('#terminal').terminal.buffer.active;
let row = buffer.baseY + buffer.cursorY;
while (row > 0 && buffer.getLine(row).isWrapped) row -= 1;
return row >= buffer.viewportY;
"""
# A paste of TEXT, as a browser sends it to the focused textarea (Firefox
# takes the clipboard data of a new event empty, then as it is set).
PASTE = """
const paste = new ClipboardEvent('paste', { clipboardData: new DataTransfer(), bubbles: true, cancelable: true });
paste.clipboardData.setData('text/plain', TEXT);
document.querySelector('#terminal textarea').dispatchEvent(paste);
"""
LINE_BREAK_EVENT = """
document.querySelector('#terminal textarea').dispatchEvent(
  new InputEvent('beforeinput', { inputType: 'insertLineBreak', bubbles: true, cancelable: true }));
"""

# The times a ResizeObserver of the test's has seen the terminal's box
# change size, counted from the first look at this page. The observers of
# a page are told in the order they were made.
RESIZES = """
const terminal = document.querySelector('#terminal');
if (terminal.testResizes === undefined) {
  terminal.testResizes = 0;
  new ResizeObserver(() => { terminal.testResizes += 1; }).observe(terminal);
}
return terminal.testResizes;
"""


class Selenium:
    """An engine that Selenium drives through a WebDriver: Chromium's or
    WebKitGTK's."""

    def __init__(self, driver):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        self.driver, self.ActionChains, self.Keys = driver, ActionChains, Keys

    def load(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()

    def script(self, body):
        return self.driver.execute_script(body)

    def press(self, keys):
        actions = self.ActionChains(self.driver)
        for key in keys:
            if not isinstance(key, Key):
                actions.send_keys(key)
                continue
            name = getattr(self.Keys, key.selenium, key.selenium)
            if key.modifier:
                modifier = getattr(self.Keys, key.modifier.upper())
                actions.key_down(modifier).send_keys(name).key_up(modifier)
            else:
                actions.send_keys(name)
        actions.perform()

    def window(self, width, height):
        self.driver.set_window_size(width, height)

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def quit(self):
        self.driver.quit()


class Chromium(Selenium):
    def __init__(self, profile):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium")
        for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--window-size=1200,900", f"--user-data-dir={profile}"):
            options.add_argument(argument)
        # Chromium will not start as root with its sandbox; users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(executable_path=shutil.which("chromedriver"))
        super().__init__(webdriver.Chrome(options=options, service=service))

    def window(self, width, height):
        # A desktop window cannot be made as narrow as a phone: the phone's
        # viewport, as Chromium's device mode sets it.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 500})

    resize = window

    def insert_text(self, text):
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    def compose(self, text):
        # Composed a character at a time, then committed.
        for end in range(1, len(text) + 1):
            self.driver.execute_cdp_cmd("Input.imeSetComposition",
                                        {"text": text[:end], "selectionStart": end, "selectionEnd": end})
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    def paste_keys(self, text):
        self.driver.execute_cdp_cmd("Browser.grantPermissions",
                                    {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        written = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.clipboard.writeText(arguments[0]).then(() => done(true), (e) => done(String(e)));", text)
        if written is not True:
            raise AssertionError(f"the clipboard was not written: {written}")
        Keys = self.Keys
        self.ActionChains(self.driver).key_down(Keys.CONTROL).key_down(Keys.SHIFT).send_keys("v") \
            .key_up(Keys.SHIFT).key_up(Keys.CONTROL).perform()

    def errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def accessible_texts(self):
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        return [node["name"]["value"] for node in nodes
                if not node.get("ignored") and node.get("name", {}).get("value")]


class WebKit(Selenium):
    def __init__(self, profile):
        from selenium import webdriver
        options = webdriver.WebKitGTKOptions()
        options.binary_location = minibrowser()
        options.add_argument("--automation")
        driver_path = shutil.which("WebKitWebDriver")
        try:  # Selenium 4.10 and later (Debian 13's)
            from selenium.webdriver.webkitgtk.service import Service
            driver = webdriver.WebKitGTK(options=options, service=Service(executable_path=driver_path))
        except TypeError:  # Selenium 4.8 (Debian 12's) takes the path itself
            driver = webdriver.WebKitGTK(executable_path=driver_path, options=options)
        super().__init__(driver)
        self.frame = None
        self.window(1200, 900)

    def window(self, width, height):
        # MiniBrowser's window has a least width (447 px, for its toolbar)
        # and WebKit's WebDriver no device mode: below it, the page runs in
        # a frame of the size asked for, which a tap on the terminal focuses.
        self.driver.switch_to.default_content()
        self.driver.set_window_size(width, height)
        self.frame = (width, height) if self.driver.execute_script("return innerWidth;") > width else None

    def paste_keys(self, text):
        # WebKitGTK lets no script write the clipboard: the text is copied
        # with Ctrl-C from a text box put in the page for it.
        self.driver.execute_script(
            "const box = document.createElement('textarea');"
            "box.id = 'clipboard'; box.value = arguments[0];"
            "document.body.append(box); box.focus(); box.select();", text)
        Keys = self.Keys
        self.ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
        self.driver.execute_script("document.getElementById('clipboard').remove();"
                                   "document.querySelector('#terminal').terminal.focus();")
        self.ActionChains(self.driver).key_down(Keys.CONTROL).key_down(Keys.SHIFT).send_keys("v") \
            .key_up(Keys.SHIFT).key_up(Keys.CONTROL).perform()

    def resize(self, width, height):
        # The page's frame, where it runs in one, resized; else the window.
        if self.frame is None:
            self.window(width, height)
            return
        from selenium.webdriver.common.by import By
        self.driver.switch_to.default_content()
        self.driver.execute_script("[arguments[0].width, arguments[0].height] = [arguments[1], arguments[2]];",
                                   self.driver.find_element(By.TAG_NAME, "iframe"), width, height)
        self.frame = (width, height)
        self.driver.switch_to.frame(self.driver.find_element(By.TAG_NAME, "iframe"))

    def load(self, url):
        self.driver.switch_to.default_content()
        if self.frame is None:
            super().load(url)
        else:
            from selenium.webdriver.common.by import By
            self.driver.get("about:blank")
            self.driver.execute_script(
                "const frame = document.createElement('iframe');"
                "[frame.width, frame.height, frame.src] = arguments;"
                "frame.style.border = '0';"
                "document.body.style.margin = '0';"
                "document.body.append(frame);", *self.frame, url)
            self.driver.switch_to.frame(self.driver.find_element(By.TAG_NAME, "iframe"))
            wait_for(lambda: self.driver.execute_script(
                "return document.readyState === 'complete' && document.getElementById('terminal') !== null;"),
                "the page has loaded in its frame")
            self.driver.find_element(By.ID, "terminal").click()
        self.collect_errors()

    def reload(self):
        super().reload()
        self.collect_errors()

    def collect_errors(self):
        # WebKit's WebDriver has no log: the page's uncaught errors, caught
        # by a listener put in as soon as the page has loaded.
        self.driver.execute_script(
            "window.uncaught = window.uncaught || [];"
            "addEventListener('error', (e) => uncaught.push(String(e.message)));"
            "addEventListener('unhandledrejection', (e) => uncaught.push(String(e.reason)));")

    def errors(self):
        return self.driver.execute_script("return window.uncaught || [];")


def minibrowser():
    found = sorted(glob.glob("/usr/lib/*/webkit*gtk-*/MiniBrowser"))
    if not found:
        raise unittest.SkipTest("no MiniBrowser")
    return found[-1]


class Firefox:
    """Firefox ESR over WebDriver BiDi, through test/page/browser/firefox.mjs."""

    def __init__(self, profile):
        self.process = subprocess.Popen(
            ["node", os.path.join(BROWSER_PACKAGES, "firefox.mjs"), shutil.which("firefox-esr")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env={**os.environ, "HOME": profile})

    def call(self, op, **arguments):
        self.process.stdin.write(json.dumps({"op": op, **arguments}) + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        if not answer:
            raise AssertionError("firefox.mjs has ended")
        answer = json.loads(answer)
        if "error" in answer:
            raise AssertionError(answer["error"])
        return answer["value"]

    def load(self, url):
        self.call("goto", url=url)

    def reload(self):
        self.call("reload")

    def script(self, body):
        return self.call("script", body=body)

    def press(self, keys):
        actions = []
        for key in keys:
            if not isinstance(key, Key):
                actions.append(["type", key])
            elif key.modifier:
                actions += [["down", key.modifier], ["press", key.puppeteer], ["up", key.modifier]]
            else:
                actions.append(["press", key.puppeteer])
        self.call("keys", actions=actions)

    def window(self, width, height):
        self.call("viewport", width=width, height=height)

    resize = window

    def paste_keys(self, text):
        self.script(f"window.clipboardWritten = null; navigator.clipboard.writeText({json.dumps(text)})"
                    ".then(() => { clipboardWritten = true; }, (e) => { clipboardWritten = String(e); });")
        written = wait_for(lambda: self.script("return window.clipboardWritten;"), "the clipboard is written")
        if written is not True:
            raise AssertionError(f"the clipboard was not written: {written}")
        self.call("keys", actions=[["down", "Control"], ["down", "Shift"], ["press", "KeyV"],
                                   ["up", "Shift"], ["up", "Control"]])

    def errors(self):
        return self.call("errors")

    def screenshot(self, path):
        self.call("screenshot", path=path)

    def quit(self):
        try:
            self.call("quit")
        except AssertionError:
            pass
        self.process.stdin.close()
        try:
            self.process.wait(2 * PATIENCE)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise


# Each engine: its class, and what it needs.
ENGINES = {
    "chromium": (Chromium, ["chromium", "chromedriver"]),
    "firefox": (Firefox, ["firefox-esr", "node"]),
    "webkit": (WebKit, ["WebKitWebDriver"]),
}


class PageTest(unittest.TestCase):
    engine_name = None

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        shutil.copytree(PAGE, os.path.join(cls.folder, "page"))
        cls.server = Server(cls.folder)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.profile = os.path.join(cls.folder, "profile")
        os.mkdir(cls.profile)
        started = time.monotonic()
        cls.browser = ENGINES[cls.engine_name][0](cls.profile)
        print(f"{cls.engine_name}: started in {time.monotonic() - started:.1f} s", file=sys.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        self.step = None
        self.browser.window(1200, 900)
        self.server.missing.clear()
        self.server.module_delay = 0
        self.server.module_type = None
        self.server.module_asked.clear()
        self.server.module_let_go.set()

    def subTest(self, *arguments, **parameters):
        # A row's steps are its own.
        self.step = None
        return super().subTest(*arguments, **parameters)

    def account(self):
        """The page as it is, for the account of a failing step: its status
        and the screen's text, as the page's terminal holds them."""
        try:
            state, lines = self.state(), self.lines()
        except Exception as error:  # the browser is gone: say so
            return [f"the page could not be read: {str(error).splitlines()[0] if str(error) else repr(error)}"]
        return [f"the page's status: {state['status']!r}", "the screen's text, as the page saw it:",
                *(f"  | {line}" for line in lines or ["(nothing)"])]

    def lines(self):
        return self.browser.script(READ_LINES)

    def state(self):
        return self.browser.script(STATE)

    def load(self, copy="page"):
        self.step = f"the page's copy {copy}/ loaded, before a key is typed"
        self.browser.load(self.server.url + copy + "/")
        self.browser.errors()  # what a page loaded before left

    def load_copy(self, name):
        """Loads a copy of the page of its own, whose files the browser has
        not cached, so that its requests reach the server."""
        shutil.copytree(PAGE, os.path.join(self.folder, name))
        self.load(name)

    def wait_input(self, reads=0):
        """Waits until the program waits for input, having begun to wait
        more than `reads` times (STATE's count), and the screen holds
        everything written; returns the state."""
        return wait_for(lambda: (state := self.state())["waiting"] and state["drained"] and
                        state["reads"] > reads and state,
                        lambda: "the program waits for input: " + repr((self.state(), self.lines())))

    def wait_until_ended(self):
        wait_for(lambda: self.state()["ended"], "the program has ended: " + repr(self.lines()))
        return self.state()

    def type_steps(self, steps):
        # Each step once the program waits again, having taken the one
        # before (or, after a step that hands it no line, once the screen
        # holds that step's echo); at each, the line being typed is in view,
        # prompt and all.
        reads, handed = 0, True
        for number, keys in enumerate(steps, 1):
            self.step = f"step {number} of {len(steps)}, {keys!r}"
            reads = self.wait_input(reads if handed else reads - 1)["reads"]
            self.assertTrue(self.browser.script(LINE_IN_VIEW), f"the line is out of view: {self.lines()}")
            handed = hands_a_line(keys)
            chunk = []
            for key in keys:
                if isinstance(key, (insert, paste, insert_text, compose, ctrl_shift_v, resize, LineBreak)):
                    self.browser.press(chunk)
                    chunk = []
                    self.act(key)
                else:
                    chunk.append(key)
            self.browser.press(chunk)

    def act(self, key):
        """Does a step that is no key press."""
        if isinstance(key, insert):
            self.browser.script(f"document.querySelector('#terminal').terminal.input({json.dumps(key)}, true);")
        elif isinstance(key, paste):
            self.browser.script(PASTE.replace("TEXT", json.dumps(key)))
        elif isinstance(key, insert_text):
            self.browser.insert_text(key)
        elif isinstance(key, compose):
            self.browser.compose(key)
        elif isinstance(key, ctrl_shift_v):
            self.browser.paste_keys(key.text)
        elif isinstance(key, LineBreak):
            self.browser.script(LINE_BREAK_EVENT)
        elif self.browser.script("return innerWidth;") != key.width:
            # Refitted: the terminal's columns change with the width.
            columns = "return document.querySelector('#terminal').terminal.cols;"
            before = self.browser.script(columns)
            self.browser.resize(key.width, key.height)
            wait_for(lambda: self.browser.script(columns) != before, f"the terminal is refitted to {key}")

    def run_dialogue(self, steps, native=None, ahead=()):
        """Types the steps; the page must show what the native program
        does (`native`, its future, when that runs already; `ahead`, what
        was typed before it started)."""
        self.type_steps(steps)
        self.step = "the end of the run, once every step is typed"
        state = self.wait_until_ended()
        lines, status = native.result() if native else native_run(tuple(tuple(keys) for keys in steps), tuple(ahead))
        self.assertEqual(self.lines(), lines)
        self.assertEqual(state["status"], status)
        return state

    def resized(self, seen=0):
        """Waits until the terminal's box has been seen to change size more
        than `seen` times (a ResizeObserver's first look counts) and
        returns the count: the page's own observer, made before, has then
        fitted the terminal to the box."""
        return wait_for(lambda: (count := self.browser.script(RESIZES)) > seen and count,
                        "the terminal's box has changed size")

    def run_again(self):
        self.browser.script("document.getElementById('run-again').click();")

    def test_key_rows(self):
        # One page for every row: each a new run with Run again. The native
        # program runs the rows meanwhile, beside the browser.
        pool = concurrent.futures.ThreadPoolExecutor(4)
        self.addCleanup(pool.shutdown, cancel_futures=True)
        natives = {name: pool.submit(native_run, tuple(tuple(keys) for keys in steps))
                   for name, steps, _ in KEY_ROWS}
        loaded = False
        for name, steps, _screen in KEY_ROWS:
            with self.subTest(name):
                if (self.engine_name, name) in SKIPS:
                    self.skipTest(SKIPS[self.engine_name, name])
                # A row that begins with a resize is loaded at that size.
                first = steps[0][0]
                size = (first.width, first.height) if isinstance(first, resize) else None
                if size is None and loaded and self.state()["ended"]:
                    self.run_again()
                else:  # the first row, a resized row or the one after, or one after a row that failed
                    self.browser.window(*(size or (1200, 900)))
                    self.load()
                loaded = size is None
                self.run_dialogue(steps, natives[name])
        self.assertEqual(self.browser.errors(), [])

    def test_widths(self):
        # Each width's terminal shows every banner line whole (wrapped as
        # needed), and the page does not scroll sideways.
        for name, width, height, narrowed in [("phone", 390, 844, False), ("narrowest", 320, 640, False),
                                              ("narrowed desktop", 600, 900, True)]:
            with self.subTest(name):
                if (self.engine_name, name) in SKIPS:
                    self.skipTest(SKIPS[self.engine_name, name])
                self.browser.window(1200 if narrowed else width, 900 if narrowed else height)
                self.load()
                self.wait_input()
                seen = self.resized()
                if narrowed:
                    self.browser.window(width, height)
                    self.resized(seen)
                geometry = lambda: self.browser.script(
                    "const terminal = document.querySelector('#terminal');"
                    "const screen = terminal.querySelector('.xterm-screen').getBoundingClientRect();"
                    "return { inner: innerWidth, scroll: document.documentElement.scrollWidth,"
                    "  right: screen.right, box: terminal.getBoundingClientRect().right,"
                    "  cols: terminal.terminal.cols, font: terminal.terminal.options.fontSize };")
                wait_for(lambda: geometry()["inner"] <= width, f"the viewport is {width} px wide")
                shape = geometry()
                self.assertLessEqual(shape["scroll"], shape["inner"], shape)
                self.assertLessEqual(shape["right"], shape["box"], shape)
                self.assertGreaterEqual(shape["font"], 14, shape)
                self.assertEqual(self.lines()[:4], BANNER, shape)
                self.run_dialogue(PAIR)
                self.browser.screenshot(f"{SCREENSHOT_PREFIX}-{self.engine_name}-{width}.png")

    def test_keyboard_alone(self):
        self.load()
        self.wait_input()
        self.assertEqual(self.state()["focus"], "terminal")
        self.browser.press([SHIFT_TAB])
        self.assertNotEqual(self.state()["focus"], "terminal")
        self.browser.script("document.querySelector('#terminal').terminal.focus();")
        self.run_dialogue(PAIR)
        # Ended: Run again has the focus, and Enter or Space starts it.
        for key in [ENTER, " "]:
            self.assertEqual(self.state()["focus"], "run-again")
            self.assertIsNone(self.browser.script(
                "return document.querySelector('#terminal .xterm-rows [class*=xterm-cursor]');"))
            with self.subTest("run_again_from_the_keyboard", key=key):
                if (self.engine_name, "run_again_from_the_keyboard") in SKIPS:
                    self.skipTest(SKIPS[self.engine_name, "run_again_from_the_keyboard"])
                self.browser.press([key])
                wait_for(lambda: self.state()["status"] == "Running.", "Run again has started")
                self.assertEqual(self.state()["focus"], "terminal")
                self.run_dialogue(PAIR)
        # Tab, too, leaves the terminal once the program has ended.
        self.browser.script("document.querySelector('#terminal').terminal.focus();")
        self.browser.press([TAB])
        self.assertNotEqual(self.state()["focus"], "terminal")

    def test_ctrl_c_copies_a_selection(self):
        # With text selected, Ctrl-C copies it, and the program runs on.
        self.load()
        self.wait_input()
        self.browser.script(
            "window.copied = [];"
            "document.addEventListener('copy', (e) => copied.push(e.clipboardData.getData('text/plain')));"
            "document.querySelector('#terminal').terminal.selectAll();")
        self.browser.press([CTRL_C])
        copied = wait_for(lambda: self.browser.script("return window.copied;"), "Ctrl-C has copied")
        self.assertEqual(copied[0].splitlines()[:4], BANNER)
        self.assertEqual(self.state()["status"], "Running.")
        self.browser.script("document.querySelector('#terminal').terminal.clearSelection();")
        self.run_dialogue(PAIR)

    def test_a_missing_module_is_named_then_runs_again(self):
        self.server.missing.add(MODULE)
        self.load_copy("missing")
        state = wait_for(lambda: (s := self.state())["ended"] and s, "the load has failed")
        self.assertIn(MODULE, state["status"])
        self.assertIn("404", state["status"])
        self.assertEqual(state["focus"], "run-again")
        # A browser's own note of the failed request is not the page's error.
        self.assertEqual([e for e in self.browser.errors() if "404" not in e and "Failed to load" not in e], [])
        self.server.missing.clear()
        self.run_again()
        self.run_dialogue(PAIR)

    def test_a_late_module_is_loading_not_running(self):
        self.server.module_let_go.clear()
        self.load_copy("late")
        self.assertTrue(self.server.module_asked.wait(PATIENCE), "the module was never asked for")
        state = self.state()
        self.assertEqual(state["status"], "Loading the program…")
        self.assertFalse(state["waiting"])
        self.server.module_let_go.set()
        self.run_dialogue(PAIR)

    def test_type_ahead_reaches_the_program(self):
        # What is typed while the module loads is echoed at once, as a
        # console echoes type-ahead, and read once the program runs.
        ahead = ["1", ENTER, "2", ENTER]
        self.server.module_let_go.clear()
        self.addCleanup(self.server.module_let_go.set)
        self.load_copy("ahead")
        wait_for(lambda: self.state()["focus"] == "terminal", "the terminal has the focus")
        self.browser.press(ahead)
        wait_for(lambda: self.lines() == ["1", "2"], "the type-ahead is echoed: " + repr(self.lines()))
        self.assertEqual(self.state()["status"], "Loading the program…")
        self.server.module_let_go.set()
        self.run_dialogue([["7", ENTER]], ahead=ahead)

    def test_a_module_of_another_type_runs(self):
        self.server.module_type = "application/octet-stream"
        self.load_copy("other-type")
        self.run_dialogue(PAIR)
        self.assertEqual(self.browser.errors(), [])

    def test_a_new_build_is_run_at_once(self):
        # The build served is replaced between two loads, as a deployment
        # does: its files are in a folder of a new name, here with a module
        # whose greeting differs, and the old folder is gone. A copy of the
        # page of its own, as the browser keeps what it has cached.
        served = os.path.join(self.folder, "update")
        self.load_copy("update")
        self.run_dialogue(PAIR)
        with open(os.path.join(served, "index.html")) as file:
            index = file.read()
        old = re.search(r'src="([^"/]+)/main\.js"', index).group(1)
        new = "new" + old
        shutil.copytree(os.path.join(served, old), os.path.join(served, new))
        module = os.path.join(served, new, MODULE)
        with open(module, "rb") as file:
            code = file.read()
        # The banner's first line, its letters' case swapped: as long in
        # bytes, so that the module's data keeps its layout.
        greeting = BANNER[0].encode()
        changed = BANNER[0].swapcase().encode()
        self.assertNotEqual(changed, greeting)
        self.assertEqual(len(changed), len(greeting))
        self.assertIn(greeting, code)
        with open(module, "wb") as file:
            file.write(code.replace(greeting, changed))
        with open(os.path.join(served, "index.html"), "w") as file:
            file.write(index.replace(old + "/", new + "/"))
        shutil.rmtree(os.path.join(served, old))
        self.browser.reload()
        wait_for(lambda: self.lines()[:1] == [changed.decode()], "the new module runs")

    def test_an_old_page_names_its_missing_files(self):
        # An index.html that outlived its folder, as one a cache kept.
        shutil.copytree(PAGE, os.path.join(self.folder, "old"))
        with open(os.path.join(self.folder, "old", "index.html")) as file:
            folder = re.search(r'src="([^"/]+)/main\.js"', file.read()).group(1)
        shutil.rmtree(os.path.join(self.folder, "old", folder))
        self.load("old")
        wait_for(lambda: f"{folder}/main.js is not on the server" in self.state()["status"],
                 "the page names its missing script: " + repr(self.state()["status"]))

    def test_accessible(self):
        self.load()
        self.run_dialogue(PAIR)
        if hasattr(self.browser, "accessible_texts"):
            texts = "\n".join(self.browser.accessible_texts())
            for text in BANNER + PROMPTS + RESULTS:
                self.assertIn(text, texts)
        with open(os.path.join(BROWSER_PACKAGES, "node_modules", "axe-core", "axe.min.js")) as file:
            self.browser.script(file.read() + "\nwindow.axeDone = null;"
                                "axe.run(document).then((r) => { window.axeDone = r.violations; });")
        violations = wait_for(lambda: self.browser.script("return window.axeDone;") is not None and
                              [self.browser.script("return window.axeDone;")], "axe-core has run")[0]
        self.assertEqual([(v["id"], v["help"]) for v in violations], [])

    def test_says_what_to_do_before_the_terminal(self):
        # Above the terminal, the heading and one line, which says to type
        # a number and press Enter; the keys below it, the one that leaves
        # the terminal first; and the terminal, to a screen reader, is
        # described by that line and that key.
        self.load()
        self.wait_input()
        seen = self.browser.script("""
const terminal = document.getElementById('terminal');
const shown = (element) => element.getClientRects().length > 0;
const before = [...document.querySelector('main').children].filter((element) =>
  shown(element) && (element.compareDocumentPosition(terminal) & Node.DOCUMENT_POSITION_FOLLOWING));
const keys = document.getElementById('keys');
const described = terminal.querySelector('textarea').getAttribute('aria-describedby') ?? '';
return {
  before: before.map((element) => element.tagName.toLowerCase()),
  line: before.length > 1 ? before[1].textContent.replace(/\\s+/g, ' ').trim() : '',
  lineKeys: before.length > 1 ? [...before[1].querySelectorAll('kbd')].map((kbd) => kbd.textContent) : [],
  keysBelow: keys !== null && shown(keys) &&
    keys.getBoundingClientRect().top >= terminal.getBoundingClientRect().bottom,
  firstKey: keys?.querySelector('dt')?.textContent.trim() ?? null,
  description: described.split(/\\s+/).filter((id) => id !== '').map((id) =>
    document.getElementById(id)?.textContent.replace(/\\s+/g, ' ').trim() ?? null),
};""")
        self.assertEqual(seen["before"], ["h1", "p"], seen)
        self.assertEqual(seen["lineKeys"], ["Enter"], seen)
        self.assertIn("number", seen["line"], seen)
        self.assertEqual(len(re.findall(r"[.!?](?: |$)", seen["line"])), 1, seen)
        self.assertTrue(seen["keysBelow"], seen)
        self.assertEqual(seen["firstKey"], SHIFT_TAB.name, seen)
        self.assertNotIn(None, seen["description"], seen)
        self.assertIn(seen["line"], seen["description"], seen)
        self.assertTrue(any(text.startswith(SHIFT_TAB.name) for text in seen["description"]), seen)

    def load_changed_copy(self, name, change_index=None, change_module=None):
        """Loads a copy of the page whose index.html or module a function
        has changed, as a server may hold them."""
        shutil.copytree(PAGE, os.path.join(self.folder, name))
        index = os.path.join(self.folder, name, "index.html")
        with open(index) as file:
            text = file.read()
        if change_index:
            with open(index, "w") as file:
                file.write(change_index(text))
        if change_module:
            module = os.path.join(self.folder, name, re.search(r'src="([^"/]+)/main\.js"', text).group(1), MODULE)
            with open(module, "rb") as file:
                code = file.read()
            with open(module, "wb") as file:
                file.write(change_module(code))
        self.load(name)

    def test_where_it_cannot_run_it_says_so(self):
        # Plain words, and no Run again, which would only fail again.
        damaged = f"The program's file is damaged: {MODULE} "
        half = lambda code: code[:len(code) // 2]
        for name, change_index, change_module, module_type, expected in [
            # As a browser with WebAssembly turned off is: no WebAssembly object.
            ("no_webassembly", lambda index: index.replace(
                '<script type="module"', '<script>delete globalThis.WebAssembly;</script>\n<script type="module"'),
             None, None, "This browser cannot run WebAssembly"),
            ("damaged_module", None, half, None, damaged),
            ("damaged_module_of_another_type", None, half, "application/octet-stream", damaged),
            ("damaged_module_header", None, lambda code: b"\0asm\x02" + code[5:], None, damaged),
        ]:
            with self.subTest(name):
                self.server.module_type = module_type
                self.load_changed_copy(name, change_index, change_module)
                state = wait_for(lambda: (s := self.state())["status"] != "Loading the program…" and s,
                                 "the page has given up")
                self.assertTrue(state["status"].startswith(expected), state)
                self.assertNotIn("Error", state["status"])
                self.assertTrue(self.browser.script("return document.getElementById('run-again').hidden;"))
                self.assertEqual(self.lines(), [])
                self.assertEqual(self.browser.errors(), [])

    def test_without_javascript_it_says_so(self):
        # The sentence that shows with scripts off, and only then.
        with open(os.path.join(PAGE, "index.html")) as file:
            index = file.read()
        sentence = re.search(r"<noscript><p[^>]*>(.*?)</p></noscript>", index, re.S)
        self.assertIsNotNone(sentence, "no <noscript> sentence")
        sentence = " ".join(sentence.group(1).split())
        self.assertIn("JavaScript", sentence)
        self.load()
        self.assertNotIn("JavaScript", self.browser.script("return document.body.innerText;"))
        if (self.engine_name, "scripts_off") in SKIPS:
            self.skipTest(SKIPS[self.engine_name, "scripts_off"])
        self.browser.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
        self.addCleanup(self.browser.driver.execute_cdp_cmd, "Emulation.setScriptExecutionDisabled", {"value": False})
        self.load_copy("no-script")
        shown = " ".join(self.browser.driver.find_element("tag name", "main").text.split())
        self.assertIn(sentence, shown)
        self.assertNotIn("Loading the program", shown)
        self.assertNotIn("Run again", shown)

    def test_notices_open_as_text(self):
        # The link names the notices, which a plain server sends as text:
        # the browser shows them.
        self.load()
        self.assertEqual(self.browser.script(
            "return document.querySelector('.notices a').getAttribute('href');"), NOTICES)
        with open(os.path.join(PAGE, NOTICES), encoding="utf-8") as file:
            first = file.readline().strip()
        self.browser.script("document.querySelector('.notices a').click();")
        # Firefox reports the new document's type before its body is there.
        wait_for(lambda: self.browser.script("return document.contentType === 'text/plain' && document.body !== null;"),
                 "the notices are shown as text: " + repr(self.browser.script("return document.contentType;")))
        self.assertEqual(self.browser.script("return document.body.innerText;").splitlines()[0].strip(), first)

    def test_scrollbar_beside_the_text(self):
        # xterm.js lays its scrollbar over the terminal's right edge: the
        # last column ends left of it, at a phone's width and a desktop's.
        for width, height in [(390, 844), (1200, 900)]:
            with self.subTest(width=width):
                self.browser.window(width, height)
                self.load()
                self.wait_input()
                shape = self.browser.script(
                    "const terminal = document.querySelector('#terminal');"
                    "const screen = terminal.querySelector('.xterm-screen').getBoundingClientRect();"
                    "const bar = terminal.querySelector('.scrollbar.vertical').getBoundingClientRect();"
                    "const cell = terminal.terminal._core._renderService.dimensions.css.cell.width;"
                    "return { text: screen.left + terminal.terminal.cols * cell, bar: bar.left, barWidth: bar.width };")
                self.assertGreater(shape["barWidth"], 0, shape)
                self.assertLessEqual(shape["text"], shape["bar"], shape)

    def test_layout_at_a_phone(self):
        # At the narrowest width, Run again stays where it is when the
        # status changes, and no key's name breaks across lines.
        self.browser.window(320, 640)
        self.load()
        self.wait_input()
        button = "return document.getElementById('run-again').getBoundingClientRect().top + scrollY;"
        running = self.browser.script(button)
        with self.subTest("key_names_whole"):
            self.assertEqual(self.browser.script(
                "const broken = [];"
                "const walker = document.createTreeWalker(document.getElementById('keys'), NodeFilter.SHOW_TEXT);"
                "for (let node; (node = walker.nextNode()) !== null;) {"
                "  for (const match of node.data.matchAll(/(Ctrl|Shift)-\\S+/g)) {"
                "    const range = document.createRange();"
                "    range.setStart(node, match.index);"
                "    range.setEnd(node, match.index + match[0].length);"
                "    if (new Set([...range.getClientRects()].map((r) => Math.round(r.bottom))).size > 1) broken.push(match[0]);"
                "  }"
                "}"
                "return broken;"), [])
        self.run_dialogue(PAIR)
        # (to a fraction of a pixel: Firefox's layout rounds afresh)
        self.assertAlmostEqual(self.browser.script(button), running, delta=0.5)
        # A landscape phone: the terminal within the screen's height, and
        # the prompt in view.
        self.browser.window(740, 360)
        self.load()
        self.wait_input()
        shape = self.browser.script(
            "const terminal = document.querySelector('#terminal');"
            "const row = terminal.querySelector('.xterm-rows').children[terminal.terminal.buffer.active.cursorY];"
            "const box = terminal.getBoundingClientRect();"
            "return { height: innerHeight, top: box.top, bottom: box.bottom,"
            "  promptTop: row.getBoundingClientRect().top, promptBottom: row.getBoundingClientRect().bottom };")
        self.assertLessEqual(shape["bottom"] - shape["top"], shape["height"], shape)
        self.assertGreaterEqual(shape["promptTop"], 0, shape)
        self.assertLessEqual(shape["promptBottom"], shape["height"], shape)
        self.run_dialogue(PAIR)

    def test_load_starts_the_module_with_the_page(self):
        # The module is asked for before the scripts that run it have
        # loaded (index.html starts its fetch beside main.js's, once the
        # page has painted; main.js takes it), no style sheet holds up the
        # first paint (the page's own is in index.html), and the page has
        # a description; nothing is fetched from elsewhere.
        self.server.requests.clear()
        self.load_copy("first-load")
        self.run_dialogue(PAIR)
        requests = [os.path.basename(path) for path in self.server.requests]
        self.assertEqual(requests.count(MODULE), 1, requests)
        self.assertLess(requests.index(MODULE), requests.index("xterm.mjs"), requests)
        # Nothing comes from elsewhere than the page's own server.
        self.assertEqual(self.browser.script(
            "return performance.getEntriesByType('resource').map((entry) => entry.name)"
            ".filter((url) => !url.startsWith(location.origin + '/'));"), [])
        self.assertEqual(self.browser.errors(), [])
        with open(os.path.join(PAGE, "index.html")) as file:
            index = file.read()
        blocking = [link for link in re.findall(r"<link [^>]*>", index)
                    if 'rel="stylesheet"' in link and 'media="print"' not in link]
        self.assertEqual(blocking, [])
        self.assertIn("#terminal {", re.search(r"<style>(.*?)</style>", index, re.S).group(1))
        self.assertTrue(self.browser.script(
            "return document.querySelector('meta[name=description]')?.content.length > 50;"))

    def test_media(self):
        # Chromium's emulation of the system's preferences: each colour
        # scheme, with and without forced colours, and reduced motion.
        if (self.engine_name, "media") in SKIPS:
            self.skipTest(SKIPS[self.engine_name, "media"])
        emulate = lambda **features: self.browser.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": name.replace("_", "-"), "value": value} for name, value in features.items()]})
        self.addCleanup(emulate)
        # The page's window counts as focused, as a person's is, whatever
        # the tests before did with it: a blinking cursor blinks.
        cdp = self.browser.driver.execute_cdp_cmd
        cdp("Emulation.setFocusEmulationEnabled", {"enabled": True})
        self.addCleanup(cdp, "Emulation.setFocusEmulationEnabled", {"enabled": False})
        for scheme in ["light", "dark"]:
            for forced in ["none", "active"]:
                with self.subTest(scheme=scheme, forced=forced):
                    emulate(prefers_color_scheme=scheme, forced_colors=forced)
                    self.load()
                    self.wait_input()
                    seen = self.browser.script(COLOURS + """
const body = getComputedStyle(document.body).backgroundColor;
const texts = {};
for (const selector of ['h1', '#keys', '#status', '.notices', '.notices a', '#run-again']) {
  const element = document.querySelector(selector);
  texts[selector] = contrast(getComputedStyle(element).color, background(element));
}
return { dark: luminance(body) < 0.1, texts };""")
                    self.assertEqual(seen["dark"], scheme == "dark", seen)
                    for selector, ratio in seen["texts"].items():
                        self.assertGreaterEqual(ratio, 4.5, (selector, seen))
                    # The terminal's edge and its cursor, focused and not
                    # (a block, then an outline; a blinking cursor is
                    # drawn, and in its colour, half the time: it must be
                    # seen at least once).
                    for focused in [True, False]:
                        self.browser.script("window.cursorSought = undefined;" +
                                            ("" if focused else "document.activeElement.blur();"))
                        seen = wait_for(lambda: self.browser.script(COLOURS + """
const terminal = document.querySelector('#terminal');
const cursor = terminal.querySelector('.xterm-rows .xterm-cursor');
if (cursor === null) return null;
const style = getComputedStyle(terminal);
const seen = contrast(cursor.classList.contains('xterm-cursor-outline') ? getComputedStyle(cursor).outlineColor
  : getComputedStyle(cursor).backgroundColor, background(terminal));
if (seen < 3 && performance.now() < (window.cursorSought ??= performance.now() + 5000)) return null;
return { cursor: seen, edge: style.outlineStyle,
  width: parseFloat(style.outlineWidth),
  contrast: contrast(style.outlineColor, getComputedStyle(document.body).backgroundColor) };"""), "a cursor is drawn")
                        self.assertGreaterEqual(seen["cursor"], 3, (focused, seen))
                        if focused or forced == "active":
                            self.assertNotEqual(seen["edge"], "none", (focused, seen))
                            self.assertGreaterEqual(seen["width"], 1, (focused, seen))
                            self.assertGreaterEqual(seen["contrast"], 3, (focused, seen))
                    self.browser.script("document.querySelector('#terminal').terminal.focus();")
                    self.run_dialogue(PAIR)
        for reduce, blinks in [("reduce", False), ("no-preference", True)]:
            with self.subTest(reduced_motion=reduce):
                emulate(prefers_reduced_motion=reduce)
                self.load()
                self.wait_input()
                blinking = "return document.querySelector('#terminal').terminal.options.cursorBlink;"
                self.assertEqual(self.browser.script(blinking), blinks)
        # Asked for mid-run, too.
        emulate(prefers_reduced_motion="reduce")
        wait_for(lambda: self.browser.script(blinking) is False, "the cursor has stopped blinking")
        self.run_dialogue(PAIR)
        self.assertEqual(self.browser.errors(), [])

    def test_page_is_at_most_1_MiB(self):
        size = sum(os.path.getsize(os.path.join(folder, name))
                   for folder, _, names in os.walk(PAGE) for name in names)
        self.assertLessEqual(size, MAX_PAGE_BYTES, f"the page is {size} bytes")


class Report(unittest.TextTestResult):
    """unittest's result, which also gives an account of each failing step
    as it fails: the engine, the test and its row (its subtest), the step
    being done, what was last waited for and how long it took or had been
    waited for, and the page's status and screen, so that a step that a
    loaded machine made slow can be told from one that went wrong."""

    def account(self, test, subtest, error):
        case = test if isinstance(test, PageTest) else None
        name = test.id().rsplit(".", 1)[-1] if case else str(test)
        row = subtest._subDescription() if subtest is not None else ""
        lines = ["", f"== FAILED in {ENGINE_NAME}: {name}{' ' + row if row else ''}",
                 f"the step: {getattr(case, 'step', None) or 'none of a row (the test itself)'}",
                 f"last waited for: {Waited.account()}",
                 f"what failed: {error[0].__name__}: {str(error[1]).splitlines()[0] if str(error[1]) else ''}"]
        if case is not None:
            lines += case.account()
        self.stream.write("\n".join(lines) + "\n")
        self.stream.flush()

    def addFailure(self, test, err):
        self.account(test, None, err)
        super().addFailure(test, err)

    def addError(self, test, err):
        self.account(test, None, err)
        super().addError(test, err)

    def addSubTest(self, test, subtest, err):
        if err is not None and not issubclass(err[0], unittest.SkipTest):
            self.account(test, subtest, err)
        super().addSubTest(test, subtest, err)


def engine_suite(name):
    case = type(f"{name.capitalize()}Page", (PageTest,), {"engine_name": name})
    return unittest.defaultTestLoader.loadTestsFromTestCase(case)


def run_engines_side_by_side():
    """Runs this test for every engine of ENGINES at once, each in a process
    of its own (its browser, server and screenshots its own), and prints
    each engine's output whole, under its name, as it ends; true when all
    passed."""
    runs = {}
    for name in ENGINES:
        output = tempfile.TemporaryFile("w+", encoding="utf-8")
        process = subprocess.Popen([sys.executable, os.path.abspath(__file__), *sys.argv[1:4], name],
                                   stdout=output, stderr=subprocess.STDOUT)
        runs[process.pid] = (name, output)
    failed = []
    while runs:
        pid, wait_status = os.wait()
        name, output = runs.pop(pid)
        passed = os.waitstatus_to_exitcode(wait_status) == 0
        output.seek(0)
        print(f"== web_test.py {name}: {'passed' if passed else 'FAILED'}\n{output.read()}", end="", flush=True)
        output.close()
        if not passed:
            failed.append(name)
    if failed:
        print("web_test.py failed in " + ", ".join(failed), file=sys.stderr)
    return not failed


if __name__ == "__main__":
    if ONLY_ENGINE is None:
        sys.exit(0 if run_engines_side_by_side() else 1)
    result = unittest.TextTestRunner(verbosity=2, resultclass=Report).run(engine_suite(ONLY_ENGINE))
    sys.exit(0 if result.wasSuccessful() else 1)
