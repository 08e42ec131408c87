#!/usr/bin/env python3
"""Packs files into a zip that depends on their names and bytes alone:
    pack_zip.py OUT.zip FOLDER NAME...
Every entry has the same fixed time and permissions and no extra fields (a general zip
tool records access and change times, which differ from build to build)."""

import sys
import zipfile

FIXED_TIME = (2026, 1, 1, 0, 0, 0)


def main():
    out, folder, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    with zipfile.ZipFile(out, "w") as archive:
        for name in names:
            entry = zipfile.ZipInfo(name, date_time=FIXED_TIME)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 0  # MS-DOS: no Unix owner or mode
            entry.external_attr = 0
            with open("%s/%s" % (folder, name), "rb") as f:
                archive.writestr(entry, f.read(), compresslevel=9)
    return 0


if __name__ == "__main__":
    sys.exit(main())
