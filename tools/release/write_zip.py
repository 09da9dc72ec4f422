#!/usr/bin/env python3
"""Writes a zip archive whose bytes depend only on its contents and a time.

    write_zip.py ARCHIVE EPOCH NAME=FILE...

Entries go in the order given, each dated EPOCH (seconds, UTC; the zip format keeps
local date and time to two seconds), with plain 0644 permissions and no extra fields
(no Unix times, owners or ids). NAME ending in .txt, and LICENSE, get CR LF line
ends for Windows editors.
"""
import sys
import time
import zipfile


def crlf(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    archive, epoch, entries = argv[1], int(argv[2]), argv[3:]
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # the zip format starts in 1980
    with zipfile.ZipFile(archive, "w") as out:
        for entry in entries:
            name, path = entry.split("=", 1)
            with open(path, "rb") as f:
                data = f.read()
            if name.endswith(".txt") or name == "LICENSE":
                data = crlf(data)
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix, so that the permissions below are read
            info.external_attr = 0o100644 << 16
            out.writestr(info, data, compresslevel=9)


if __name__ == "__main__":
    main(sys.argv)
