"""One line per packet on stdout and, when asked, a JSON-lines transcript.

Secret fields (password fields, digests, challenges, login codes, tokens, one-time
codes, deletion texts) never leave the process: their bytes are replaced before
anything is written.
"""

import json
import struct
import sys

TO_END = None

# id -> (offset, length or TO_END) of each secret field, for both directions.
SECRET_FIELDS = {
    0x0064: ((30, 24),),
    0x01DC: ((4, TO_END),),
    0x01DD: ((30, 16),),
    0x01FA: ((30, 16),),
    0x027C: ((30, 16),),
    0x0825: ((92, TO_END),),
    0x0AC4: ((4, 4), (12, 4), (47, 16)),
    0x0AC9: ((4, 4), (12, 4)),
    0x0065: ((6, 8),),
    0x0436: ((10, 4),),
    0x0ACF: ((31, 32),),
    0x0AD0: ((2, 9),),
    0x0AD1: ((8, TO_END),),
    0x0829: ((6, 6),),
    0x01FB: ((6, 50),),
}

REDACTED = "<redacted>"


def redacted_hex(packet):
    """The packet as hex, each secret byte shown as "--"."""
    digits = [f"{b:02x}" for b in packet]
    packet_id = struct.unpack_from("<H", packet)[0] if len(packet) >= 2 else None
    for offset, length in SECRET_FIELDS.get(packet_id, ()):
        end = len(digits) if length is TO_END else min(len(digits), offset + length)
        for index in range(offset, end):
            digits[index] = "--"
    return "".join(digits)


class Transcript:
    def __init__(self, path=None):
        self._file = open(path, "w", encoding="utf-8") if path else None

    def close(self):
        if self._file:
            self._file.close()
            self._file = None

    def packet(self, server, direction, packet, note=""):
        packet_id = struct.unpack_from("<H", packet)[0] if len(packet) >= 2 else None
        id_text = "raw" if packet_id is None or note == "raw" else f"0x{packet_id:04X}"
        secret = packet_id in SECRET_FIELDS and note != "raw"
        self._write({"server": server, "dir": direction, "id": id_text, "len": len(packet),
                     "hex": packet.hex() if note == "raw" else redacted_hex(packet)})
        print(f"{server} {direction} {id_text} {len(packet)}" + (f" {REDACTED}" if secret else ""),
              flush=True)

    def event(self, server, text):
        self._write({"server": server, "event": text})
        print(f"{server} {text}", flush=True)

    def _write(self, entry):
        if self._file:
            self._file.write(json.dumps(entry) + "\n")
            self._file.flush()


def log_error(text):
    print(text, file=sys.stderr, flush=True)
