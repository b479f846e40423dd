// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// Debian's Firefox ESR, headless, driven over WebDriver BiDi by
// puppeteer-core (pinned by package-lock.json beside this file; installed
// with PUPPETEER_SKIP_DOWNLOAD=1, as it drives the system's Firefox), for
// test/page/web_test.py, which has no WebDriver BiDi client of its own.
//
//   node firefox.mjs FIREFOX
//
// Reads one request a line on standard input, a JSON object, and answers
// each with one line on standard output, {"value": ...} or {"error": "..."}:
//   {"op": "goto", "url": ...}   {"op": "reload"}
//   {"op": "script", "body": ...}    runs a function body in the page and
//                                    answers what it returns
//   {"op": "keys", "actions": [["press" | "down" | "up" | "type", key]...]}
//                                    to the focused element, as puppeteer's
//                                    keyboard names keys
//   {"op": "viewport", "width": ..., "height": ...}
//   {"op": "errors"}                 uncaught errors and console errors so
//                                    far, and forgets them
//   {"op": "screenshot", "path": ...}
//   {"op": "quit"}
import { createInterface } from 'node:readline';
import puppeteer from 'puppeteer-core';

const browser = await puppeteer.launch({
  browser: 'firefox',
  protocol: 'webDriverBiDi',
  executablePath: process.argv[2],
  headless: true,
  defaultViewport: null,
});
const page = (await browser.pages())[0] ?? await browser.newPage();
// The page's size by WebDriver BiDi's own command: puppeteer's setViewport
// also overrides the screen's orientation, a command Firefox ESR 140 (Debian
// 12's and 13's own archive, before their security updates) does not know.
const setViewport = (width, height) =>
  page.mainFrame().browsingContext.setViewport({ viewport: { width, height } });
await setViewport(1200, 900);
let errors = [];
page.on('pageerror', (error) => errors.push(`uncaught: ${error.message}`));
page.on('console', (message) => {
  if (message.type() === 'error') {
    errors.push(message.text());
  }
});

const operations = {
  goto: ({ url }) => page.goto(url).then(() => null),
  reload: () => page.reload().then(() => null),
  script: ({ body }) => page.evaluate(`(() => { ${body} })()`),
  async keys({ actions }) {
    for (const [action, key] of actions) {
      await page.keyboard[action](key);
    }
    return null;
  },
  viewport: ({ width, height }) => setViewport(width, height).then(() => null),
  errors() {
    const seen = errors;
    errors = [];
    return seen;
  },
  screenshot: ({ path }) => page.screenshot({ path }).then(() => null),
};

const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
  const request = JSON.parse(line);
  if (request.op === 'quit') {
    process.stdout.write('{"value": null}\n');
    break;
  }
  let answer;
  try {
    answer = { value: (await operations[request.op](request)) ?? null };
  } catch (error) {
    answer = { error: String(error?.stack ?? error) };
  }
  process.stdout.write(`${JSON.stringify(answer)}\n`);
}
// Firefox that does not close within a minute is ended.
setTimeout(() => process.exit(1), 60000).unref();
await browser.close();
