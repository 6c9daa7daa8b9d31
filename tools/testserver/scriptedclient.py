"""Test helper: runs testserver.py as a child process and talks to it with raw bytes.

Requests are written from literal bytes in the tests, never with the server's
own builders, so a misreading on the server side shows as a disagreement."""

import copy
import hashlib
import json
import os
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "testserver.py")
STARTUP_LIMIT_S = 30.0
SOCKET_TIMEOUT_S = 20.0

PASSWORD = "test-only-pass"
ACCOUNT_ID = 2000001
CHAR_ID = 150001

# The account and character most tests use; tests copy and change it.
BASE_SCENARIO = {
    "accounts": [{
        "name": "tester", "password": PASSWORD, "account_id": ACCOUNT_ID, "sex": 1,
        "characters": [{"char_id": CHAR_ID, "slot": 0, "name": "Tester", "map": "town01",
                        "x": 72, "y": 837, "direction": 6, "sex": 1}],
    }],
}


class ServerRun:
    """One server process; `finish` waits for it and collects what it wrote."""

    def __init__(self, scenario=None, extra_args=(), timeout_s=60.0):
        self.folder = tempfile.TemporaryDirectory()
        self.port_file = os.path.join(self.folder.name, "ports.json")
        self.transcript_file = os.path.join(self.folder.name, "transcript.jsonl")
        args = [sys.executable, SERVER, "--port-file", self.port_file,
                "--transcript", self.transcript_file, "--timeout", str(timeout_s), *extra_args]
        if scenario is not None:
            scenario_file = os.path.join(self.folder.name, "scenario.json")
            with open(scenario_file, "w", encoding="utf-8") as file:
                json.dump(scenario, file)
            args += ["--scenario", scenario_file]
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.ports = self._wait_for_ports()
        self.sockets = []

    def _wait_for_ports(self):
        end = time.monotonic() + STARTUP_LIMIT_S
        while time.monotonic() < end:
            if os.path.exists(self.port_file):
                with open(self.port_file, encoding="utf-8") as file:
                    return json.load(file)
            if self.process.poll() is not None:
                return None
            time.sleep(0.01)
        raise TimeoutError("the server did not write its port file")

    def connect(self, role, port=None):
        sock = socket.create_connection(("127.0.0.1", port or self.ports[role]), timeout=SOCKET_TIMEOUT_S)
        self.sockets.append(sock)
        return sock

    def stop(self):
        self.process.send_signal(signal.SIGTERM)

    def finish(self):
        """Exit code, stdout, stderr and transcript text."""
        stdout, stderr = self.process.communicate(timeout=90)
        for sock in self.sockets:
            sock.close()
        transcript = ""
        if os.path.exists(self.transcript_file):
            with open(self.transcript_file, encoding="utf-8") as file:
                transcript = file.read()
        self.folder.cleanup()
        return self.process.returncode, stdout.decode(), stderr.decode(), transcript


def recv_exact(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            raise ConnectionError(f"closed after {len(data)} of {count} bytes")
        data += chunk
    return data


def recv_fixed(sock, packet_id, length):
    data = recv_exact(sock, length)
    assert struct.unpack_from("<H", data)[0] == packet_id, f"expected 0x{packet_id:04X}, got {data[:2].hex()}"
    return data


def recv_variable(sock, packet_id):
    head = recv_exact(sock, 4)
    got_id, length = struct.unpack("<HH", head)
    assert got_id == packet_id, f"expected 0x{packet_id:04X}, got 0x{got_id:04X}"
    return head + recv_exact(sock, length - 4)


def recv_inventory_list(sock):
    """The empty inventory list that a connection's first map-loaded notice gets after the own
    character's figures."""
    recv_variable(sock, 0x0B08)
    recv_fixed(sock, 0x0B0B, 4)


# What the map server answers the map-loaded notice with before anything else, the own
# character's figures: packet id and length, in order.
ENTRY_STATUS = [(0x00BD, 44)] + [(0x0141, 14)] * 6 + [(0x013A, 4), (0x00B0, 8), (0x00B0, 8)]


def read_entry_status(sock):
    return [recv_fixed(sock, packet_id, length) for packet_id, length in ENTRY_STATUS]


def load_map(sock, then=b"", again=False):
    """Sends the map-loaded notice (and the bytes after it in the same write), reads the own
    character's figures that come first and, on the connection's first map (not `again`), the
    empty inventory list after them, and returns the figures."""
    sock.sendall(bytes.fromhex("7d00") + then)
    status = read_entry_status(sock)
    if not again:
        recv_inventory_list(sock)
    return status


def is_closed(sock):
    """True once the server has closed the connection (reading what it still sent)."""
    try:
        while sock.recv(65536):
            pass
        return True
    except ConnectionResetError:
        return True
    except socket.timeout:
        return False


# --- the steps of a login, from literal request bytes

VERSION = struct.pack("<I", 20)
NAME = b"tester".ljust(24, b"\0")
MAIN_KEY = bytes(range(32))
SECOND_KEY = bytes(range(100, 116))


def scenario(**changes):
    data = copy.deepcopy(BASE_SCENARIO)
    data.update(copy.deepcopy(changes))
    return data


def digest_login(run, password=PASSWORD, packet_id="dd01", tail=b""):
    """Challenge and digest login; returns the account socket and the challenge."""
    sock = run.connect("account")
    sock.sendall(bytes.fromhex("db01"))
    challenge = recv_variable(sock, 0x01DC)[4:]
    digest = hashlib.md5(challenge + password.encode()).digest()
    sock.sendall(bytes.fromhex(packet_id) + VERSION + NAME + digest + b"\x01" + tail)
    return sock, challenge, digest


def accepted_session(sock):
    accept = recv_variable(sock, 0x0AC4)
    code1, account_id, code2 = struct.unpack_from("<III", accept, 4)
    return accept, code1, account_id, code2


def char_login(run, code1, code2, account_id=ACCOUNT_ID, sex=1):
    sock = run.connect("char")
    sock.sendall(bytes.fromhex("6500") + struct.pack("<III", account_id, code1, code2) + b"\0\0" + bytes((sex,)))
    return sock


def enter_map(run, port, code1, char_id=CHAR_ID):
    sock = run.connect("map", port)
    sock.sendall(bytes.fromhex("3604") + struct.pack("<IIII", ACCOUNT_ID, char_id, code1, 1234) + b"\x01")
    return sock


def enter_accepted_map(run):
    """The whole way into the map the character server names, up to the map server's
    acceptance; returns the map connection."""
    code1, address = login_to_address(run)
    sock = enter_map(run, struct.unpack_from("<H", address, 26)[0], code1)
    recv_fixed(sock, 0x0073, 11)
    return sock


def login_to_address(run):
    """The whole way to the map-server address; returns (code1, zone address packet)."""
    account, _, _ = digest_login(run)
    _, code1, _, code2 = accepted_session(account)
    char = char_login(run, code1, code2)
    recv_exact(char, 4)
    recv_variable(char, 0x006B)
    recv_fixed(char, 0x08B9, 12)
    char.sendall(bytes.fromhex("6600") + b"\0")
    return code1, recv_fixed(char, 0x0071, 28)
