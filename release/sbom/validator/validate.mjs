// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// Validates CycloneDX 1.6 JSON SBOMs against the schema, offline and strictly:
//   node validate.mjs SBOM...
// The schemas are those @cyclonedx/cyclonedx-library bundles (its JSON
// files only: its code asks for a newer Node.js than Debian 12's 18), checked
// by Ajv, all pinned by this folder's package-lock.json, which
// script/bootstrap installs into node_modules here. Strictly: every format
// the schemas name is checked (an unknown one stops Ajv), and the only
// keyword Ajv does not know that it lets through is the schema's own
// `meta:enum`. The 1.6 schema refers to the SPDX licence list and to JSF by
// their SNAPSHOT file names, under which they are registered here.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { isIPv6 } from "node:net";
import { pathToFileURL } from "node:url";

const require = createRequire(import.meta.url);
const Ajv = require("ajv");
const addFormats = require("ajv-formats");
const addDraft2019Formats = require("ajv-formats-draft2019");

const schemaFolder = new URL("node_modules/@cyclonedx/cyclonedx-library/res/schema/", import.meta.url);
const readSchema = (name) => JSON.parse(readFileSync(new URL(name, schemaFolder), "utf8"));

// An IRI-reference of RFC 3987: each character outside ASCII must be one
// of its ucschar (or iprivate, in a query), and the IRI, those characters
// percent-encoded, a URI-reference of RFC 3986, whose grammar follows.
// (ajv-formats-draft2019's check takes any string uri-js can parse, and
// refuses a scheme IANA has not registered, such as pkg:.)
const pct = "%[0-9A-Fa-f]{2}";
const unreserved = "A-Za-z0-9\\-._~";
const subDelims = "!$&'()*+,;=";
const pchar = `(?:[${unreserved}${subDelims}:@]|${pct})`;
const authority = `(?:(?:[${unreserved}${subDelims}:]|${pct})*@)?(\\[[^\\]]*\\]|(?:[${unreserved}${subDelims}]|${pct})*)(?::[0-9]*)?`;
const pathAbempty = `(?:/${pchar}*)*`;
const pathAbsolute = `/(?:${pchar}+(?:/${pchar}*)*)?`;
const pathRootless = `${pchar}+(?:/${pchar}*)*`;
const pathNoscheme = `(?:[${unreserved}${subDelims}@]|${pct})+(?:/${pchar}*)*`;
const tail = `(?:\\?(?:${pchar}|[/?])*)?(?:#(?:${pchar}|[/?])*)?`;
const absolute = new RegExp(
    `^[A-Za-z][A-Za-z0-9+\\-.]*:(?://${authority}${pathAbempty}|${pathAbsolute}|${pathRootless}|)${tail}$`);
const relative = new RegExp(`^(?://${authority}${pathAbempty}|${pathAbsolute}|${pathNoscheme}|)${tail}$`);
const isUcschar = (c) =>
    (c >= 0xa0 && c <= 0xd7ff) || (c >= 0xf900 && c <= 0xfdcf) || (c >= 0xfdf0 && c <= 0xffef) ||
    (c >= 0x10000 && c <= 0xeffff && (c & 0xffff) <= 0xfffd);
const isIprivate = (c) => (c >= 0xe000 && c <= 0xf8ff) || (c >= 0xf0000 && (c & 0xffff) <= 0xfffd);
export function isIriReference(value) {
    const fragment = value.includes("#") ? value.indexOf("#") : value.length;
    const query = value.indexOf("?") !== -1 && value.indexOf("?") < fragment ? value.indexOf("?") : fragment;
    let uri = "";
    let index = 0;
    for (const character of value) {
        const code = character.codePointAt(0);
        if (code >= 0x80) {
            const inQuery = index > query && index < fragment;
            if (!isUcschar(code) && !(inQuery && isIprivate(code))) return false;
            uri += encodeURIComponent(character);
        } else {
            uri += character;
        }
        index += character.length;
    }
    const match = absolute.exec(uri) ?? relative.exec(uri);
    if (!match) return false;
    // An IP literal: IPv6, or IPvFuture.
    const host = match[1];
    if (host?.startsWith("[")) {
        const literal = host.slice(1, -1);
        return isIPv6(literal) || new RegExp(`^[Vv][0-9A-Fa-f]+\\.[${unreserved}${subDelims}:]+$`).test(literal);
    }
    return true;
}

export function makeValidator() {
    // strictSchema refuses a keyword or a format Ajv does not know.
    // strictTypes and strictRequired judge how a schema is written, not what
    // it asks: the CycloneDX schemas leave out a type that `properties`
    // implies, and require in a `oneOf` branch what the branch does not
    // define, both valid JSON Schema.
    const ajv = new Ajv({
        strict: true,
        strictTypes: false,
        strictRequired: false,
        allErrors: true,
        validateFormats: true,
    });
    addFormats(ajv, { mode: "full" });
    addDraft2019Formats(ajv, { formats: ["idn-email"] });
    ajv.addFormat("iri-reference", isIriReference);
    ajv.addKeyword("meta:enum");
    ajv.addSchema({ ...readSchema("spdx.SNAPSHOT.schema.json"), $id: "http://cyclonedx.org/schema/spdx.SNAPSHOT.schema.json" });
    ajv.addSchema({
        ...readSchema("jsf-0.82.SNAPSHOT.schema.json"),
        $id: "http://cyclonedx.org/schema/jsf-0.82.SNAPSHOT.schema.json",
    });
    return ajv.compile(readSchema("bom-1.6.SNAPSHOT.schema.json"));
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
    if (process.argv.length < 3) {
        console.error("usage: node validate.mjs SBOM...");
        process.exit(2);
    }
    const validate = makeValidator();
    let failed = false;
    for (const file of process.argv.slice(2)) {
        const bom = JSON.parse(readFileSync(file, "utf8"));
        if (bom.specVersion !== "1.6") {
            console.error(`${file}: specVersion is ${JSON.stringify(bom.specVersion)}, not "1.6"`);
            failed = true;
        } else if (!validate(bom)) {
            for (const error of validate.errors) {
                console.error(`${file}: ${error.instancePath || "/"} ${error.message} ${JSON.stringify(error.params)}`);
            }
            failed = true;
        } else {
            console.log(`${file}: valid CycloneDX 1.6`);
        }
    }
    process.exit(failed ? 1 : 0);
}
