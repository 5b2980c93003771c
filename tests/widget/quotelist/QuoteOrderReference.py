#!/usr/bin/env python3
"""Orders quote-list texts by the numbers they stand for, written from the list rules alone.

Reads a JSON list of texts on stdin and prints {"ascending": [...], "descending": [...]}:
the texts' positions in stable ascending and descending order.
"""
import json
import math
import re
import sys

# The first unit a text contains decides: it is removed and scales the rest.
UNITS = [("%", 1.0), ("亿股", 1e8), ("万股", 1e4), ("万", 1e4), ("亿", 1e8), ("元", 1.0), ("股", 1.0)]
DECIMAL = re.compile(r"[ \t\n]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t\n]*")


def number(text):
    if text == "--":
        return -sys.float_info.max
    factor = 1.0
    for unit, scale in UNITS:
        if unit in text:
            text = text.replace(unit, "")
            factor = scale
            break
    if not DECIMAL.fullmatch(text):
        return 0.0
    value = float(text) * factor
    return value if math.isfinite(value) else 0.0


def main():
    texts = json.load(sys.stdin)
    keys = [number(t) for t in texts]
    order = list(range(len(texts)))
    ascending = sorted(order, key=lambda i: keys[i])
    descending = sorted(order, key=lambda i: keys[i], reverse=True)
    json.dump({"ascending": ascending, "descending": descending}, sys.stdout)


if __name__ == "__main__":
    main()
