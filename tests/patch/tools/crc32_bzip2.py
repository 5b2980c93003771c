#!/usr/bin/env python3
"""CRC-32/BZIP2 from the standard library alone.

zlib.crc32 is the reflected form of the same polynomial with the same initial value and
final complement, so bzip2's CRC of a buffer is zlib's CRC of the buffer with every byte
bit-reversed, bit-reversed back as a 32-bit number.

Run as a program it prints the CRC of each file named, one hexadecimal number a line.
"""
import sys
import zlib

_REVERSED_BYTES = bytes(int(f"{b:08b}"[::-1], 2) for b in range(256))


def crc32_bzip2(data: bytes) -> int:
    reflected = zlib.crc32(data.translate(_REVERSED_BYTES))
    return int(f"{reflected:032b}"[::-1], 2)


def main(argv):
    if len(argv) < 2:
        print(f"usage: {argv[0]} FILE...", file=sys.stderr)
        return 2
    for path in argv[1:]:
        with open(path, "rb") as f:
            print(f"{crc32_bzip2(f.read()):08x}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
