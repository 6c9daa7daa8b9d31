"""One accepted client connection: its buffers, its limits and its write faults."""

import collections
import socket
import struct
import time

RECEIVE_CAP_BYTES = 1 << 20
IDLE_LIMIT_S = 120.0
SPLIT_WRITE_GAP_S = 0.001
MIN_WRITE_WAIT_S = 0.001


class Connection:
    def __init__(self, sock, role, faults):
        self.sock = sock
        self.role = role
        self.stage = f"{role}_connected"
        self.inbuf = bytearray()
        self.sent_ids = set()
        self.closing = False
        self.closed = False
        self.handler = None
        self._chunks = collections.deque()
        self._pending = []
        self._split = bool(faults["split_writes"])
        self._coalesce = bool(faults["coalesce"])
        self._bytes_since_packet = 0
        self._last_activity = time.monotonic()
        self._next_write = 0.0

    def queue(self, data):
        """Adds one write; `flush_pending` turns the writes of one dispatch into chunks."""
        if len(data) >= 2:
            self.sent_ids.add(struct.unpack_from("<H", data)[0])
        self._pending.append(bytes(data))

    def flush_pending(self):
        if not self._pending:
            return
        writes = [b"".join(self._pending)] if self._coalesce else self._pending
        self._pending = []
        for data in writes:
            if self._split:
                self._chunks.extend(data[i:i + 1] for i in range(len(data)))
            else:
                self._chunks.append(data)

    def wants_write(self):
        return bool(self._chunks)

    def write_delay(self, now):
        """Seconds until the next write may go out, for the loop's wait."""
        return max(MIN_WRITE_WAIT_S, self._next_write - now) if self._chunks else None

    def write_some(self, now):
        while self._chunks and now >= self._next_write:
            chunk = self._chunks[0]
            sent = self.sock.send(chunk, socket.MSG_NOSIGNAL)
            if sent < len(chunk):
                self._chunks[0] = chunk[sent:]
                return
            self._chunks.popleft()
            if self._split:
                self._next_write = now + SPLIT_WRITE_GAP_S
                return

    def received(self, data, now):
        self.inbuf += data
        self._bytes_since_packet += len(data)
        self._last_activity = now
        return self._bytes_since_packet <= RECEIVE_CAP_BYTES

    def packet_done(self):
        self._bytes_since_packet = len(self.inbuf)

    def is_idle(self, now):
        return now - self._last_activity > IDLE_LIMIT_S
