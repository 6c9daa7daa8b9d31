"""Loopback only, bounded connections, bounded runs, checked scenarios."""

import socket
import unittest

from scriptedclient import ServerRun, enter_accepted_map, is_closed, recv_variable, scenario


class BoundsTest(unittest.TestCase):
    def test_only_loopback_binds(self):
        for address in ("0.0.0.0", "10.0.0.1", "::1", "localhost"):
            with self.subTest(address):
                run = ServerRun(scenario(), ["--bind", address])
                code, _, stderr, _ = run.finish()
                self.assertEqual(code, 3)
                self.assertIsNone(run.ports)
                self.assertIn("testserver:", stderr)

    def test_a_busy_port_is_named(self):
        with socket.socket() as holder:
            holder.bind(("127.0.0.1", 0))
            holder.listen(1)
            busy = holder.getsockname()[1]
            run = ServerRun(scenario(), ["--map-port", str(busy)])
            code, _, stderr, _ = run.finish()
        self.assertEqual(code, 3)
        self.assertIsNone(run.ports)
        self.assertIn(f"the map port 127.0.0.1:{busy} is busy", stderr)

    def test_bad_scenarios_are_usage_errors(self):
        cases = {"unknown key": {"lgoin": {}}, "unknown stage": {"end": "somewhere"},
                 "cipher without keys": {"login": {"cipher": "aes24"}},
                 "map name too long": {"create": {"map": "a_very_long_map_name"}},
                 "misspelt actor field": {"map": {"actors": [{"actor_id": 1, "job": 1, "x": 1, "y": 1,
                                                             "dirction": 2}]}},
                 "injection repeated without a period": {"inject": [{"stage": "map_loaded", "hex": "00",
                                                                    "times": 2}]},
                 "injection never sent": {"inject": [{"stage": "map_loaded", "hex": "00", "times": 0}]},
                 "misspelt injection field": {"inject": [{"stage": "map_loaded", "hex": "00", "evry_ms": 5}]},
                 "injection close not a flag": {"inject": [{"stage": "map_loaded", "hex": "00", "close": 1}]}}
        for name, data in cases.items():
            with self.subTest(name):
                code, _, stderr, _ = ServerRun(scenario(**data)).finish()
                self.assertEqual(code, 3, stderr)

    def test_two_mib_without_a_valid_packet_disconnects(self):
        run = ServerRun(scenario(end="map_closed"))
        sock = enter_accepted_map(run)
        try:
            sock.sendall(b"\xff" * (2 << 20))
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.assertTrue(is_closed(sock))
        code, _, stderr, _ = run.finish()
        self.assertEqual(code, 1)
        self.assertIn("1 MiB arrived without a valid packet", stderr)

    def test_seventeenth_connection_is_refused(self):
        run = ServerRun(scenario())
        kept = [run.connect("account") for _ in range(16)]
        kept[0].sendall(bytes.fromhex("db01"))
        recv_variable(kept[0], 0x01DC)
        self.assertTrue(is_closed(run.connect("account")))
        kept[15].sendall(bytes.fromhex("db01"))
        recv_variable(kept[15], 0x01DC)
        run.stop()
        code, _, stderr, _ = run.finish()
        self.assertEqual(code, 1)
        self.assertIn("connection limit reached", stderr)
        self.assertIn("interrupted", stderr)

    def test_silent_client_ends_at_the_timeout(self):
        run = ServerRun(scenario(), timeout_s=1)
        run.connect("account")
        code, _, stderr, _ = run.finish()
        self.assertEqual(code, 2)
        self.assertIn("timeout after 1 s", stderr)


if __name__ == "__main__":
    unittest.main()
