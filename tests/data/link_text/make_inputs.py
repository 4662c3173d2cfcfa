#!/usr/bin/env python3
"""Writes the inputs of the orbis-link text comparison: a raw ADS-B message list and a GDL 90
byte stream, both deterministic (fixed seed). The expected outputs beside them were printed by
orbis-link before its JSON lines were streamed (nlohmann objects), from these same inputs."""
import json
import os
import random

here = os.path.dirname(os.path.abspath(__file__))
vectors = json.load(open(os.path.join(here, "..", "adsb_vectors.json")))
hexes = [m["hex"] for c in vectors["mode_s_1090"] for m in c["messages"]]
rng = random.Random(20261218)


def crc_table():
    table = []
    for i in range(256):
        crc = i << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else (crc << 1)
        table.append(crc & 0xFFFF)
    return table


TABLE = crc_table()


def frame(body, damage=False):
    crc = 0
    for b in body:
        crc = TABLE[crc >> 8] ^ ((crc << 8) & 0xFFFF) ^ b
    msg = bytes(body) + bytes([crc & 0xFF, crc >> 8])
    if damage:
        msg = msg[:-1] + bytes([msg[-1] ^ 0x55])
    out = bytearray([0x7E])
    for b in msg:
        if b in (0x7D, 0x7E):
            out += bytes([0x7D, b ^ 0x20])
        else:
            out.append(b)
    out.append(0x7E)
    return bytes(out)


def adsb_lines():
    lines = []
    for h in hexes:
        lines.append("*%s;" % h)
    clock = 0
    for _ in range(3):
        for h in hexes:
            clock += rng.randrange(0, 24000000)
            lines.append("@%012X%s;" % (clock, h))
    for h in hexes[:10]:
        lines.append(h.lower())
        lines.append("*" + h[:14] + ";")  # a 7-byte message
    for _ in range(200):  # random extended squitters: most fail their parity
        lines.append("*8D" + "".join("%02X" % rng.randrange(256) for _ in range(13)) + ";")
    for _ in range(20):  # UAT payloads that fail their correction
        lines.append("-" + "".join("%02X" % rng.randrange(256) for _ in range(48)) + ";")
    lines += ["", "*8D4840D6202CC371C32CE0576098;extra", "*XYZ;", "*8D48;"]
    return "\n".join(lines) + "\n"


def decode_stream():
    out = bytearray()
    for n in range(400):
        kind = n % 8
        if kind == 0:
            out += frame([0x00, 0x81, 0x41, 0xDB, 0xD0, 0x08, 0x02])
        elif kind in (1, 2):  # ownship and traffic reports with any bytes at all
            body = [10 if kind == 1 else 20] + [rng.randrange(256) for _ in range(27)]
            if n % 3 == 0:  # a readable callsign
                body[19:27] = list(b"N%03dAB " % (n % 1000))[:8]
            out += frame(body)
        elif kind == 3:  # extended GPS
            out += frame([39] + [rng.randrange(256) for _ in range(42)])
        elif kind in (4, 5):  # raw 1090 messages with a time stamp
            h = hexes[rng.randrange(len(hexes))]
            body = [32 if kind == 4 else 33, rng.randrange(256), rng.randrange(256), 0]
            out += frame(body + list(bytes.fromhex(h)))
        elif kind == 6:  # UAT that fails, an unknown id, a damaged check
            out += frame([35] + [rng.randrange(256) for _ in range(33)])
            out += frame([rng.randrange(256) for _ in range(rng.randrange(1, 40))])
            out += frame([20] + [rng.randrange(256) for _ in range(27)], damage=True)
        else:
            out += bytes([0x7E, 0x7E, 0x7D])  # flags and a stray escape
    return bytes(out)


open(os.path.join(here, "adsb_input.txt"), "w").write(adsb_lines())
open(os.path.join(here, "decode_input.bin"), "wb").write(decode_stream())
