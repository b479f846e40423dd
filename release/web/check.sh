#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the web page's ZIP: files of the same names as the page the test
# build made's (but for the name of its folder, a hash of its files, which
# index.html names); its notices, under a name plain servers send as text, the
# module's and the licence of each npm package of the source's
# web/package.json; and the page, unpacked and served, in every engine side
# by side (test/page/web_test.py, which prints each one's output whole),
# WebKit's under an X display of its own, with Debian's Python, which
# python3-selenium is for.
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
need_tools "the web page's checks" clang++:clang xvfb-run:xvfb xauth:xauth python3/selenium:python3-selenium \
    chromium:chromium chromedriver:chromium-driver firefox-esr:firefox-esr WebKitWebDriver:webkit2gtk-driver \
    node:nodejs "$tests/page/browser/node_modules/puppeteer-core:test/page/browser/package-lock.json"
web_zip=$(artifact_name web-zip "$version")
(cd "$work" && cmake -E tar xf "$dist/$web_zip")
page=$work/$(artifact_name web-zip-folder "$version")
page_files() { (cd "$1" && find . -type f | sed 's|^\./[0-9a-f]\{16\}/|./FILES/|' | sort); }
[ "$(page_files "$page")" = "$(page_files "$test_build/../web/web")" ] ||
    fail "$web_zip does not hold the files of the page in $test_build/../web/web"
"$tests/builds/notices-test.sh" --npm "$source_tree/web" "$page/$(artifact_name web-notices "$version")" clang++ --target=wasm32-wasi
folder=$(find "$page" -mindepth 1 -maxdepth 1 -type d -printf '%f\n')
grep -qF "src=\"$folder/main.js\"" "$page/index.html" || fail "$web_zip's index.html does not name its folder $folder"
xvfb-run -a /usr/bin/python3 "$tests/page/web_test.py" "$page" "$test_build/../program-of-the-year" "$work/web"
