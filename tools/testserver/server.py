"""The listeners and the one `selectors` loop that runs every connection."""

import heapq
import ipaddress
import itertools
import json
import os
import selectors
import socket
import time

from connection import Connection
from framer import ProtocolError
from sessions import SessionRegistry
from transcript import log_error
from webstore import WebStore

MAX_CONNECTIONS = 16
# How long the writes still queued at the end may take. Split writes go out a byte a
# millisecond, so a loaded machine needs seconds for a few hundred bytes; the wait ends as soon
# as they are out.
FLUSH_GRACE_S = 10.0
EXIT_OK, EXIT_FAIL, EXIT_TIMEOUT = 0, 1, 2


def check_loopback(address):
    """Only IPv4 loopback addresses may be bound: the server never faces a network."""
    try:
        parsed = ipaddress.IPv4Address(address)
    except ValueError:
        raise ValueError(f"{address!r} is not an IPv4 address") from None
    if not parsed.is_loopback:
        raise ValueError(f"{address} is not a loopback address (127.0.0.0/8)")
    return str(parsed)


class TestServer:
    def __init__(self, scenario, transcript, bind, ports, handler_classes, web_store=None):
        self.scenario = scenario
        self.store = scenario.store
        self.web_store = web_store or WebStore()
        self.transcript = transcript
        self.bind = check_loopback(bind)
        self.sessions = SessionRegistry()
        # The social network's sign-in tickets, by ticket: the account each was handed to.
        self.sns_tickets = {}
        self.ports = {}
        self.all_ports = {}
        self._handler_classes = handler_classes
        self._selector = selectors.DefaultSelector()
        self._listeners = []
        self._connections = set()
        self._timers = []
        self._timer_order = itertools.count()
        self._started = time.monotonic()
        self._result = None
        self._stop_requested = False
        self._last_stage = "start"
        # A role may listen on several ports; the port file names its first.
        for role, role_ports in ports.items():
            for port in role_ports if isinstance(role_ports, list) else [role_ports]:
                listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM | socket.SOCK_CLOEXEC)
                listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                try:
                    listener.bind((self.bind, port))
                except OSError as error:
                    listener.close()
                    # Another server, a second run or a client of its own may hold a fixed
                    # port: name it, since the bare error does not.
                    raise OSError(f"the {role} port {self.bind}:{port} is busy or refused: "
                                  f"{error.strerror}") from None
                listener.listen(MAX_CONNECTIONS)
                listener.setblocking(False)
                self._selector.register(listener, selectors.EVENT_READ, role)
                self._listeners.append(listener)
                self.ports.setdefault(role, listener.getsockname()[1])
                self.all_ports.setdefault(role, []).append(listener.getsockname()[1])

    def server_time_ms(self):
        return int((time.monotonic() - self._started) * 1000) & 0xFFFFFFFF

    def write_port_file(self, path):
        temp_path = path + ".tmp"
        with open(temp_path, "w", encoding="utf-8") as file:
            json.dump({**self.ports, "all": self.all_ports}, file)
        os.replace(temp_path, path)

    # --- what handlers call

    def send(self, conn, packet, note=""):
        self.transcript.packet(conn.role, "out", packet, note)
        conn.queue(packet)

    def send_joined(self, conn, packet, trailing):
        """A packet and raw bytes behind it in one write."""
        self.transcript.packet(conn.role, "out", packet)
        if trailing:
            self.transcript.packet(conn.role, "out", trailing, "raw")
        conn.queue(packet + trailing)

    def reach(self, conn, stage):
        """Marks a stage: injected bytes go out, and the scenario may close or end here.

        Returns False when the connection closes at this stage."""
        conn.stage = stage
        self._last_stage = stage
        self.transcript.event(conn.role, f"stage {stage}")
        for injection in self.scenario.injected_at(stage):
            self._inject(conn, injection, injection.times, injection.after_ms)
        if self.scenario.end == stage and self._result is None:
            self._result = (EXIT_OK, None)
        if self.scenario.faults["close_at"] == stage:
            conn.closing = True
            return False
        return True

    def _inject(self, conn, injection, left, delay_ms):
        if delay_ms:
            self.after(conn, delay_ms, lambda: self._inject(conn, injection, left, 0))
            return
        if conn.closed or conn.closing:
            return
        if injection.data:
            self.send(conn, injection.data, "raw")
        if left > 1:
            self._inject(conn, injection, left - 1, injection.every_ms)
        elif injection.close:
            self.transcript.event(conn.role, "closing after an injection")
            conn.closing = True

    def fail(self, conn, reason):
        """A broken expectation: a scripted run ends, an interactive one drops the connection."""
        message = f"FAIL {conn.stage}: {reason}"
        if self.scenario.scripted:
            if self._result is None or self._result[0] == EXIT_OK:
                self._result = (EXIT_FAIL, message)
        else:
            log_error(f"{conn.role}: {reason}; closing the connection")
        self.transcript.event(conn.role, message)
        conn.closing = True

    def check(self, conn, condition, reason):
        """Fails the scripted run when `condition` is false; interactive runs only log it."""
        if condition:
            return
        if self.scenario.scripted:
            self.fail(conn, reason)
        else:
            self.transcript.event(conn.role, reason)

    def after(self, conn, delay_ms, callback):
        due = time.monotonic() + delay_ms / 1000.0
        heapq.heappush(self._timers, (due, next(self._timer_order), conn, callback))

    def request_stop(self):
        self._stop_requested = True

    # --- the loop

    def run(self, timeout_s=None):
        deadline = None if timeout_s is None else time.monotonic() + timeout_s
        try:
            while True:
                now = time.monotonic()
                if self._stop_requested:
                    return self._stopped_result()
                if self._result is not None:
                    self._flush_all(FLUSH_GRACE_S)
                    return self._result
                if deadline is not None and now >= deadline:
                    return (EXIT_TIMEOUT, f"FAIL {self._last_stage}: timeout after {timeout_s:g} s")
                self._step(now, deadline)
        finally:
            self._close_all()

    def _stopped_result(self):
        if self.scenario.scripted:
            return (EXIT_FAIL, f"FAIL {self._last_stage}: interrupted")
        return (EXIT_OK, None)

    def _step(self, now, deadline):
        waits = [0.5]
        if deadline is not None:
            waits.append(deadline - now)
        if self._timers:
            waits.append(self._timers[0][0] - now)
        for conn in self._connections:
            delay = conn.write_delay(now)
            if delay is not None:
                waits.append(delay)
        for key, events in self._selector.select(max(0.0, min(waits))):
            if isinstance(key.data, str):
                self._accept(key.fileobj, key.data)
            elif events & selectors.EVENT_READ:
                self._read(key.data)
        now = time.monotonic()
        while self._timers and self._timers[0][0] <= now:
            _, _, conn, callback = heapq.heappop(self._timers)
            self._guarded(conn, callback)
        for conn in list(self._connections):
            if not conn.closed and conn.is_idle(now):
                self.transcript.event(conn.role, "idle too long; closing")
                self._close(conn)
            self._write(conn, time.monotonic())

    def _accept(self, listener, role):
        try:
            sock, _ = listener.accept()
        except OSError:
            return
        if len(self._connections) >= MAX_CONNECTIONS:
            log_error(f"{role}: connection limit reached; refusing a client")
            sock.close()
            return
        sock.setblocking(False)
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        conn = Connection(sock, role, self.scenario.faults)
        conn.handler = self._handler_classes[role](self, conn)
        self._connections.add(conn)
        self._selector.register(sock, selectors.EVENT_READ, conn)
        self._guarded(conn, conn.handler.on_connect)

    def _read(self, conn):
        try:
            data = conn.sock.recv(65536)
        except (BlockingIOError, InterruptedError):
            return
        except OSError:
            data = b""
        if not data:
            self._close(conn)
            return
        if conn.closing:
            return
        if not conn.received(data, time.monotonic()):
            self.fail(conn, "1 MiB arrived without a valid packet")
            return
        self._guarded(conn, self._dispatch, conn, data)

    def _dispatch(self, conn, data):
        conn.handler.on_bytes(data)
        while not conn.closing:
            packet = conn.handler.next_packet(conn.inbuf)
            if packet is None:
                break
            conn.packet_done()
            conn.handler.note_received(packet)
            conn.handler.on_packet(packet)

    def _guarded(self, conn, action, *args):
        """Runs one handler step; an error closes that connection, never the server."""
        try:
            action(*args)
        except ProtocolError as error:
            self.fail(conn, str(error))
        except Exception as error:  # a handler fault must not take the loop down
            self.fail(conn, f"internal error: {type(error).__name__}: {error}")
        conn.flush_pending()

    def _write(self, conn, now):
        if conn.closed:
            return
        try:
            conn.write_some(now)
        except (BlockingIOError, InterruptedError):
            pass
        except OSError:
            self._close(conn)
            return
        if conn.closing and not conn.wants_write():
            self._close(conn)

    def _flush_all(self, grace_s):
        end = time.monotonic() + grace_s
        while time.monotonic() < end and any(c.wants_write() and not c.closed for c in self._connections):
            for conn in list(self._connections):
                self._write(conn, time.monotonic())
            time.sleep(0.001)

    def _close(self, conn):
        if conn.closed:
            return
        conn.closed = True
        self._selector.unregister(conn.sock)
        conn.sock.close()
        self._connections.discard(conn)
        self.transcript.event(conn.role, "closed")
        self._guarded(conn, conn.handler.on_close)

    def _close_all(self):
        for conn in list(self._connections):
            self._close(conn)
        for listener in self._listeners:
            self._selector.unregister(listener)
            listener.close()
        self._selector.close()
