"""The base of the per-connection protocol handlers: one table of packet ids."""

import struct

from framer import Framer, ProtocolError


def packet_id_of(packet):
    return struct.unpack_from("<H", packet)[0]


class Handler:
    """Speaks one listener's protocol on one connection.

    Subclasses fill `requests` (id -> length, for the framer) and `routes`
    (id -> method name); the map server swaps both when the character enters."""

    requests = {}
    routes = {}

    def __init__(self, server, conn):
        self.server = server
        self.conn = conn
        self.scenario = server.scenario
        self.framer = Framer(self.requests)

    def on_connect(self):
        self.server.reach(self.conn, self.conn.stage)

    def on_bytes(self, data):
        """Sees every received byte before framing."""

    def next_packet(self, buffer):
        return self.framer.next_packet(buffer)

    def note_received(self, packet):
        """Writes the received packet's line (secret fields redacted)."""
        self.server.transcript.packet(self.conn.role, "in", packet)

    def on_packet(self, packet):
        packet_id = packet_id_of(packet)
        route = self.routes.get(packet_id)
        if route is None:
            raise ProtocolError(f"packet 0x{packet_id:04X} is not expected here")
        getattr(self, route)(packet)

    def on_close(self):
        """Called once the connection is closed."""

    def send(self, packet, note=""):
        self.server.send(self.conn, packet, note)

    def reach(self, stage):
        return self.server.reach(self.conn, stage)

    def check(self, condition, reason):
        self.server.check(self.conn, condition, reason)

    def name_bytes(self, field):
        return bytes(field).split(b"\0", 1)[0]
