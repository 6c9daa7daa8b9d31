"""Frames the byte stream a client sends by a small table of the ids it may send."""

import struct


class ProtocolError(Exception):
    """The client broke the protocol; the connection ends (and a scripted run fails)."""


class Framer:
    """Cuts complete packets off a receive buffer.

    `table` maps an id to its fixed length, or to -minimum for a variable packet
    whose 16-bit total length follows the id. Ids outside the table and lengths
    the table does not allow are protocol errors.
    """

    def __init__(self, table):
        self.table = table

    def next_packet(self, buffer):
        """Removes and returns the next whole packet, or None while it is incomplete."""
        if len(buffer) < 2:
            return None
        packet_id = struct.unpack_from("<H", buffer)[0]
        length = self.table.get(packet_id)
        if length is None:
            raise ProtocolError(f"unexpected packet id 0x{packet_id:04X}")
        if length < 0:
            if len(buffer) < 4:
                return None
            declared = struct.unpack_from("<H", buffer, 2)[0]
            if declared < -length:
                raise ProtocolError(f"packet 0x{packet_id:04X} declares {declared} bytes, "
                                    f"below its minimum of {-length}")
            length = declared
        if len(buffer) < length:
            return None
        packet = bytes(buffer[:length])
        del buffer[:length]
        return packet
