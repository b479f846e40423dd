#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
"""Makes the RPM package of a static Linux tarball of the release, with
rpmbuild and Python's standard library:

  make-rpm.py TARBALL CPU DIR --runtimes RECORDS

writes DIR/<name>-<version>-1.<CPU>.rpm (the name release/artifacts.sh's
artifact_name spells; rpmbuild's own) and its CycloneDX SBOM beside it, by
release/sbom/sbom.py, whose components are the runtime libraries of RECORDS: the
records of the tarball's build (runtime-versions.sh --records), which the
tarball's own SBOM and NOTICES come from.

The spec is release/rpm/program-of-the-year.spec.in, filled in from the source tree
this script is in: the version, the Summary (capitalised, as RPM's are) and
the description from debian/control (release/project.py's
control_description()); the Packager from its Maintainer, the project's
contact (its maintainer()), and the URL from the contact's domain (its
url()), as the provenance's builder and the Windows program's signature
have it; the License from the
licences of LICENSES/, as the container image's label; the %doc and %license
documents from cmake/documents.cmake (those of every copy and of a static
program, its `licences` part as %license); the %changelog from
debian/changelog, each entry as dpkg-parsechangelog reads it.

The package holds the tarball's program as it is (stripped already:
rpmbuild's own stripping and compressing after %install, __os_install_post,
are off, as are its debugging package and build id links), the manual page
compressed with bzip2 (rpmlint's CompressExtension) and the documents. It
is the same bytes for the same tarball and SOURCE_DATE_EPOCH: the build
time is SOURCE_DATE_EPOCH, every file's time clamped to it, the build host
fixed, the payload xz on one thread, and the package unsigned.
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
NAME = "program-of-the-year"

# The project's contact, as the SBOMs name it, and its licences, as the
# container image's label names them; nothing is written into the
# source tree for it (no __pycache__).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(SOURCE, "release"))
from project import control_description, licence_expression, maintainer, url  # noqa: E402


def fail(message):
    sys.exit(f"make-rpm.py: {message}")


def run(command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout


def documents(part):
    return run(["cmake", f"-DDOCUMENTS={part}", "-P", os.path.join(SOURCE, "cmake", "documents.cmake")]).split()


def changelog(release):
    """debian/changelog as RPM's %changelog, newest first: each entry's date,
    its signer, its version with the RPM release, and its changes."""
    entries = run(["dpkg-parsechangelog", "-l", os.path.join(SOURCE, "debian", "changelog"),
                   "--all", "--format", "rfc822"]).split("\n\n")
    written = []
    for entry in filter(str.strip, entries):
        fields, key = {}, None
        for line in entry.splitlines():
            if line.startswith(" ") and key:
                fields[key] += "\n" + line
            else:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        date = time.strftime("%a %b %d %Y", time.gmtime(int(fields["Timestamp"])))
        lines = [f"* {date} {fields['Maintainer']} - {fields['Version']}-{release}"]
        # The changes but the heading line and the blank lines (" ."); a
        # Debian item, "  * ", is RPM's "- ", its continuation lines indented.
        for line in fields["Changes"].strip("\n").splitlines()[1:]:
            line = line[1:]
            if line.strip() in ("", "."):
                continue
            match = re.fullmatch(r"  \* (.*)", line)
            lines.append(f"- {match.group(1)}" if match else f"  {line.strip()}")
        written.append("\n".join(lines))
    return "\n\n".join(written)


def fill(template, values):
    def value(match):
        if match.group(1) not in values:
            fail(f"{template}: no value for @{match.group(1)}@")
        return values[match.group(1)]
    with open(template, encoding="utf-8") as file:
        return re.sub(r"@([A-Z]+)@", value, file.read())


def main():
    if len(sys.argv) != 6 or sys.argv[4] != "--runtimes":
        sys.exit("usage: make-rpm.py TARBALL CPU DIR --runtimes RECORDS")
    tarball, cpu, output, runtimes = (os.path.abspath(sys.argv[1]), sys.argv[2], os.path.abspath(sys.argv[3]),
                                      os.path.abspath(sys.argv[5]))
    if "SOURCE_DATE_EPOCH" not in os.environ:
        fail("SOURCE_DATE_EPOCH is not set: the build time would be the clock's")
    version = run(["dpkg-parsechangelog", "-l", os.path.join(SOURCE, "debian", "changelog"), "-S", "Version"]).strip()
    template = os.path.join(HERE, f"{NAME}.spec.in")
    with open(template, encoding="utf-8") as file:
        release = re.search(r"^Release: *(\S+)$", file.read(), re.MULTILINE).group(1)
    summary, description = control_description(NAME)
    description = "\n".join(description)
    every, static, licences = documents("every"), documents("static"), documents("licences")
    contact, address = maintainer()
    escape = lambda text: text.replace("%", "%%")
    spec = fill(template, {
        "VERSION": version,
        "SUMMARY": escape(summary),
        "LICENSE": licence_expression(SOURCE),
        "PACKAGER": escape(f"{contact} <{address}>"),
        "URL": escape(url()),
        "DESCRIPTION": escape(description),
        "DOCS": " ".join(d for d in every + static if d not in licences),
        "LICENCES": " ".join(licences),
        "CHANGELOG": escape(changelog(release)),
    })
    with tempfile.TemporaryDirectory() as work:
        run(["tar", "-xzf", tarball, "-C", work])
        tops = os.listdir(work)
        if len(tops) != 1:
            fail(f"{tarball} has not one top folder: {tops}")
        tree = os.path.join(work, tops[0])
        top = os.path.join(work, "rpmbuild")
        with open(os.path.join(work, f"{NAME}.spec"), "w", encoding="utf-8") as file:
            file.write(spec)
        defines = {
            "_topdir": top,
            "_tmppath": work,
            "_builddir": os.path.join(work, "build"),
            "program_tree": tree,
            "__os_install_post": "%{nil}",
            "debug_package": "%{nil}",
            "_build_id_links": "none",
            "_binary_payload": "w9.xzdio",
            "use_source_date_epoch_as_buildtime": "1",
            "clamp_mtime_to_source_date_epoch": "1",
            "_buildhost": "reproducible",
        }
        command = ["rpmbuild", "-bb", "--target", f"{cpu}-linux"]
        for macro, value in defines.items():
            command += ["--define", f"{macro} {value}"]
        subprocess.run(command + [os.path.join(work, f"{NAME}.spec")], check=True, stdout=sys.stderr)
        built = glob.glob(os.path.join(top, "RPMS", "*", "*.rpm"))
        expected = f"{NAME}-{version}-{release}.{cpu}.rpm"
        if [os.path.basename(path) for path in built] != [expected]:
            fail(f"rpmbuild made {built}, not {expected}")
        shutil.copy(built[0], os.path.join(output, expected))
    package = os.path.join(output, expected)
    rpmbuild = run(["rpmbuild", "--version"]).split()[-1]
    subprocess.run([sys.executable, os.path.join(SOURCE, "release", "sbom", "sbom.py"), "archive", package, "--name", NAME,
                    "--version", version, "--program", f"usr/bin/{NAME}", "--runtimes", runtimes,
                    "--tool", f"rpmbuild={rpmbuild}"], check=True)
    print(package)


if __name__ == "__main__":
    main()
