# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""The web page in a real browser: Debian's Chromium, driven by Selenium.

    web_test.py PAGE NATIVE_PROGRAM SCREENSHOT

PAGE is the folder of the page, served from 127.0.0.1 by a plain HTTP
server that sets no special headers. Each case types at the page's
terminal as a person would, and its rows must equal what the native
program shows at a pseudo-terminal, typed the same way: the dialogue's
lines with the echoed input.
"""

import functools
import http.server
import os
import pty
import select
import shutil
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

PAGE, NATIVE_PROGRAM, SCREENSHOT = sys.argv[1:4]

# Generous bounds: they only have to end a run that hangs. The screen
# counts as settled once it has not changed for SETTLE seconds.
PATIENCE = 60
SETTLE = 0.5
MAX_PAGE_BYTES = 1024 * 1024

ENTER = "\r"
BACKSPACE = "\x7f"
CTRL_D = "\x04"

# Each case: what is typed, one step at a time, each step once the program
# waits for input and the screen has settled.
CASES = {
    "recommended_pair": ["1" + ENTER, "2" + ENTER, "7" + ENTER],
    "other_pair": ["5" + ENTER, "6" + ENTER, "0" + ENTER],
    "letters": ["abc" + ENTER],
    "ctrl_d_at_a_prompt": ["1" + ENTER, CTRL_D],
    "backspace_corrects_a_digit": ["3" + BACKSPACE + "1" + ENTER, "2" + ENTER, "7" + ENTER],
}


def screen_rows(output):
    """The rows a terminal shows for `output`: carriage return, line feed
    and backspace move the cursor, other characters overwrite."""
    rows, row, column = [], [], 0
    for character in output:
        if character == "\r":
            column = 0
        elif character == "\n":
            rows.append("".join(row).rstrip())
            row, column = [], 0
        elif character == "\b":
            column = max(column - 1, 0)
        else:
            row[column:column + 1] = [character]
            column += 1
    rows.append("".join(row).rstrip())
    while rows and not rows[-1]:
        rows.pop()
    return rows


def wait_settled(read_screen, waits):
    """Waits until the program waits for input and the screen has not
    changed for SETTLE seconds."""
    deadline = time.monotonic() + PATIENCE
    last, since = read_screen(), time.monotonic()
    while time.monotonic() - since < SETTLE or not waits():
        if time.monotonic() > deadline:
            raise AssertionError("the program never waited for input: " + repr(last))
        time.sleep(0.05)
        now = read_screen()
        if now != last:
            last, since = now, time.monotonic()
    return last


def native_rows(steps):
    """What the native program shows at a pseudo-terminal, typed the same way."""
    pid, master = pty.fork()
    if pid == 0:
        os.execv(NATIVE_PROGRAM, [NATIVE_PROGRAM])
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
        os.write(master, keys.encode())
    deadline = time.monotonic() + PATIENCE
    while os.waitpid(pid, os.WNOHANG) == (0, 0):
        if time.monotonic() > deadline:
            os.kill(pid, 9)
            raise AssertionError("the native program did not end")
        read_screen()
        time.sleep(0.05)
    read_screen()
    os.close(master)
    return screen_rows(output.decode())


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        handler = functools.partial(QuietHandler, directory=PAGE)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.profile = tempfile.mkdtemp()
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium")
        for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--window-size=1200,900",
                         f"--user-data-dir={cls.profile}"):
            options.add_argument(argument)
        # Chromium will not start as root with its sandbox; users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(executable_path=shutil.which("chromedriver"))
        cls.driver = webdriver.Chrome(options=options, service=service)
        cls.url = f"http://127.0.0.1:{cls.server.server_address[1]}/"

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def rows(self):
        return self.driver.execute_script(
            "const buffer = document.querySelector('#terminal').terminal.buffer.active;"
            "const rows = [];"
            "for (let i = 0; i < buffer.length; ++i) rows.push(buffer.getLine(i).translateToString(true));"
            "while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();"
            "return rows;")

    def type_at_terminal(self, keys):
        textarea = self.driver.find_element(By.CSS_SELECTOR, "#terminal .xterm-helper-textarea")
        for key in keys:
            textarea.send_keys({ENTER: Keys.ENTER, BACKSPACE: Keys.BACKSPACE,
                                CTRL_D: Keys.CONTROL + "d"}.get(key, key))

    def wait_until_ended(self):
        button = self.driver.find_element(By.ID, "run-again")
        deadline = time.monotonic() + PATIENCE
        while not button.is_enabled():
            if time.monotonic() > deadline:
                raise AssertionError("the program did not end: " + repr(self.rows()))
            time.sleep(0.05)
        return self.driver.find_element(By.ID, "status").text

    def waits(self):
        return self.driver.execute_script(
            "return document.querySelector('#terminal').dataset.waiting === 'true';")

    def run_case(self, steps):
        for keys in steps:
            wait_settled(self.rows, self.waits)
            self.type_at_terminal(keys)
        status = self.wait_until_ended()
        self.assertEqual(self.rows(), native_rows(steps))
        self.assertEqual(status, "The program has ended with exit status 0.")

    def load(self):
        self.driver.get(self.url)

    def test_cases(self):
        for name, steps in CASES.items():
            with self.subTest(name):
                self.load()
                self.run_case(steps)

    def test_runs_again_once_ended(self):
        self.load()
        self.run_case(CASES["other_pair"])
        self.driver.find_element(By.ID, "run-again").click()
        self.run_case(CASES["recommended_pair"])
        self.driver.save_screenshot(SCREENSHOT)

    def test_then_the_console_holds_no_error(self):
        # Runs last (unittest takes the tests in the order of their names),
        # so the log holds every case's errors too.
        self.load()
        self.run_case(CASES["recommended_pair"])
        errors = [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def test_page_is_at_most_1_MiB(self):
        size = sum(os.path.getsize(os.path.join(PAGE, name)) for name in os.listdir(PAGE))
        self.assertLessEqual(size, MAX_PAGE_BYTES, f"the page is {size} bytes")
        print(f"the page is {size} bytes", file=sys.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
