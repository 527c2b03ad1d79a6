#!/usr/bin/env python3
"""Fails when a user-visible text does not reach the translation files: a constant handed to tr()
that is a plain literal (lupdate sees only marked literals), or a .ts file that lacks texts of the
sources or keeps texts they no longer have.

Usage: check.py LUPDATE REPO"""
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

TR_OF_NAME = re.compile(r'\btr\(\s*([A-Za-z_]\w*)\s*[,)]')


def unmarked_constants(src):
    for path in sorted(src.rglob("*.cpp")):
        text = path.read_text(errors="replace")
        for name in sorted(set(TR_OF_NAME.findall(text))):
            if re.search(r'\b%s\s*(\[\])?\s*=\s*"' % re.escape(name), text):
                yield f"{path.relative_to(src.parent)}: {name} is handed to tr() but not marked for translation"


def texts(ts):
    root = ET.parse(ts).getroot()
    return {(c.findtext("name"), m.findtext("source")) for c in root.iter("context") for m in c.iter("message")}


def stale_files(lupdate, repo):
    for ts in sorted((repo / "translations").glob("*.ts")):
        with tempfile.TemporaryDirectory() as scratch:
            fresh = Path(scratch) / ts.name
            subprocess.run([lupdate, "-silent", "-locations", "none", str(repo / "src"), "-ts", str(fresh)],
                           check=True)
            wanted, present = texts(fresh), texts(ts)
        for context, source in sorted(wanted - present):
            yield f"{ts.name} lacks {context}: {source!r}"
        for context, source in sorted(present - wanted):
            yield f"{ts.name} keeps {context}: {source!r}, which the sources no longer have"


def main():
    lupdate, repo = sys.argv[1], Path(sys.argv[2])
    faults = list(unmarked_constants(repo / "src")) + list(stale_files(lupdate, repo))
    for fault in faults:
        print("FAIL", fault)
    print("translations: %d fault(s)" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
