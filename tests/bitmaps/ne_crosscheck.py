#!/usr/bin/env python3
"""Checks the NE fixtures with an independent reader: `wrestool -l` (icoutils) must list
exactly the resources that make_fixtures.py placed (ne_manifest.txt: file, type, id, byte
offset, length; wrestool gives lengths in the files' 16-byte units). Writes a GoogleTest-style
report, one test case per file.

    ne_crosscheck.py FIXTURES REPORT.xml
"""
import collections
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

LINE = re.compile(r"--type=(\d+) --name=(\d+) \[.*offset=0x([0-9a-f]+) size=(\d+)\]")
UNIT = 16


def main():
    fixtures, report = sys.argv[1], sys.argv[2]
    expected = collections.defaultdict(set)
    with open(os.path.join(fixtures, "ne_manifest.txt")) as f:
        for line in f:
            name, rtype, rid, at, length = line.split()
            size = (int(length) + UNIT - 1) // UNIT * UNIT
            expected[name].add((int(rtype), int(rid), int(at), size))

    suite = ET.Element("testsuite", name="NeFixtures")
    failed = 0
    tool = shutil.which("wrestool")
    for name in sorted(expected):
        case = ET.SubElement(suite, "testcase", name=name, classname="NeFixtures")
        if not tool:
            ET.SubElement(case, "skipped", message="wrestool (icoutils) is not installed")
            continue
        out = subprocess.run([tool, "-l", os.path.join(fixtures, name)], capture_output=True,
                             text=True, timeout=60)
        listed = {(int(t), int(n), int(o, 16), int(s)) for t, n, o, s in LINE.findall(out.stdout)}
        if out.returncode != 0 or listed != expected[name]:
            failed += 1
            message = (f"wrestool -l {name}: exit {out.returncode}, listed {sorted(listed)}, "
                       f"expected {sorted(expected[name])} {out.stderr.strip()}")
            ET.SubElement(case, "failure", message=message)
            print(message)
    suite.set("tests", str(len(expected)))
    suite.set("failures", str(failed))
    ET.ElementTree(suite).write(report)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
