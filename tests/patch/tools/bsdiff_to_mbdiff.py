#!/usr/bin/env python3
"""Converts a patch of Debian's `bsdiff` (BSDIFF40) into the client's MBDIFF10 form.

BSDIFF40: "BSDIFF40", then three 8-byte little-endian sign-magnitude numbers (compressed
control length, compressed diff length, new size), then three bzip2 streams: control
triples of such 8-byte numbers, diff bytes, extra bytes.
MBDIFF10: "MBDIFF10", source length, source CRC-32/BZIP2, new length, control, diff and
extra lengths (unsigned 32-bit big-endian), then the three blocks uncompressed, with the
triples as unsigned, unsigned, signed 32-bit big-endian numbers.

  bsdiff_to_mbdiff.py BSDIFF40_PATCH OLD_FILE OUT

A number that MBDIFF10 cannot hold is refused, never cut.
"""
import bz2
import struct
import sys

from crc32_bzip2 import crc32_bzip2

U32_MAX = 0xFFFFFFFF
S32_MIN, S32_MAX = -0x80000000, 0x7FFFFFFF


def fail(message):
    print(f"bsdiff_to_mbdiff: {message}", file=sys.stderr)
    sys.exit(1)


def offtin(raw):
    magnitude = int.from_bytes(raw[:7] + bytes([raw[7] & 0x7F]), "little")
    return -magnitude if raw[7] & 0x80 else magnitude


def check(value, low, high, what):
    if not low <= value <= high:
        fail(f"{what} {value} does not fit")
    return value


def convert(patch, old):
    if len(patch) < 32 or patch[:8] != b"BSDIFF40":
        fail("not a BSDIFF40 patch")
    control_size, diff_size, new_size = (offtin(patch[i:i + 8]) for i in (8, 16, 24))
    if control_size < 0 or diff_size < 0 or 32 + control_size + diff_size > len(patch):
        fail("block lengths outside the patch")
    try:
        control = bz2.decompress(patch[32:32 + control_size])
        diff = bz2.decompress(patch[32 + control_size:32 + control_size + diff_size])
        extra = bz2.decompress(patch[32 + control_size + diff_size:])
    except (OSError, ValueError) as error:
        fail(f"bad bzip2 block: {error}")
    if len(control) % 24:
        fail("control block is not made of whole triples")

    triples = bytearray()
    for i in range(0, len(control), 24):
        x, y, z = (offtin(control[i + k:i + k + 8]) for k in (0, 8, 16))
        triples += struct.pack(">IIi", check(x, 0, U32_MAX, f"triple {i // 24} x"),
                               check(y, 0, U32_MAX, f"triple {i // 24} y"),
                               check(z, S32_MIN, S32_MAX, f"triple {i // 24} z"))
    header = b"MBDIFF10" + struct.pack(
        ">IIIIII",
        check(len(old), 0, U32_MAX, "source length"), crc32_bzip2(old),
        check(new_size, 0, U32_MAX, "new length"),
        check(len(triples), 0, U32_MAX, "control length"),
        check(len(diff), 0, U32_MAX, "diff length"),
        check(len(extra), 0, U32_MAX, "extra length"))
    return header + triples + diff + extra


def main(argv):
    if len(argv) != 4:
        print(f"usage: {argv[0]} BSDIFF40_PATCH OLD_FILE OUT", file=sys.stderr)
        return 2
    with open(argv[1], "rb") as f:
        patch = f.read()
    with open(argv[2], "rb") as f:
        old = f.read()
    converted = convert(patch, old)
    with open(argv[3], "wb") as f:
        f.write(converted)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
