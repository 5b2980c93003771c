#!/usr/bin/env python3
"""Packs files into an update archive, as the archive layout describes it.

Layout (every number unsigned 32-bit big-endian):
  0               "MAR1"
  4               index offset
  8               optional filler bytes, which readers skip
  ...             the items' stored bytes, one after the other
  index offset    index size, then per item: offset, length, flags, name, one zero byte

  mar_pack.py OUT [--filler N] [--bzip2 PROGRAM] (--item|--stored NAME FILE FLAGS)...

--item compresses FILE with `bzip2 -9`; --stored puts FILE's bytes in as they are (for
streams made elsewhere or broken on purpose). Items keep the order given, duplicates
included. FLAGS is a number as Python writes it (420, 0o644, 0x1a4).
"""
import argparse
import os
import struct
import subprocess
import sys

U32_MAX = 0xFFFFFFFF


class _Entry(argparse.Action):
    def __call__(self, parser, namespace, values, option_string=None):
        namespace.entries.append((option_string == "--stored", *values))


def fail(message):
    print(f"mar_pack: {message}", file=sys.stderr)
    sys.exit(1)


def stored_bytes(is_stored, path, bzip2):
    if is_stored:
        with open(path, "rb") as f:
            return f.read()
    run = subprocess.run([bzip2, "-9", "-c", path], stdout=subprocess.PIPE)
    if run.returncode != 0:
        fail(f"{bzip2} failed on {path}")
    return run.stdout


def main():
    parser = argparse.ArgumentParser(description="Packs an update archive.")
    parser.add_argument("output")
    parser.add_argument("--filler", type=int, default=0, help="bytes between the header and the items")
    parser.add_argument("--bzip2", default="bzip2", help="the bzip2 program")
    for option in ("--item", "--stored"):
        parser.add_argument(option, nargs=3, action=_Entry, dest="entries",
                            metavar=("NAME", "FILE", "FLAGS"))
    parser.set_defaults(entries=[])
    args = parser.parse_args()
    if args.filler < 0:
        fail("negative filler")

    body = bytearray(b"MAR1\0\0\0\0")
    body += bytes((i * 7 + 3) & 0xFF for i in range(args.filler))
    index = bytearray()
    for is_stored, name, path, flags in args.entries:
        data = stored_bytes(is_stored, path, args.bzip2)
        raw_name = os.fsencode(name)
        if b"\0" in raw_name:
            fail(f"name {name!r} holds a zero byte")
        try:
            flag_value = int(flags, 0)
        except ValueError:
            fail(f"flags {flags!r} of {name!r} are not a number")
        offset, length = len(body), len(data)
        if offset > U32_MAX or length > U32_MAX or not 0 <= flag_value <= U32_MAX:
            fail(f"item {name!r} does not fit 32-bit fields")
        body += data
        index += struct.pack(">III", offset, length, flag_value) + raw_name + b"\0"
    index_offset = len(body)
    if index_offset > U32_MAX or len(index) > U32_MAX:
        fail("archive does not fit 32-bit offsets")
    struct.pack_into(">I", body, 4, index_offset)
    body += struct.pack(">I", len(index)) + index
    with open(args.output, "wb") as f:
        f.write(body)
    return 0


if __name__ == "__main__":
    sys.exit(main())
