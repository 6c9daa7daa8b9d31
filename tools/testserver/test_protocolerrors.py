"""Protocol errors end a scripted run with the stage they happened at."""

import struct
import unittest

from scriptedclient import (NAME, ServerRun, VERSION, accepted_session, char_login, digest_login,
                            enter_map, is_closed, login_to_address, recv_fixed, scenario)


class ProtocolErrorTest(unittest.TestCase):
    def run_case(self, changes, client):
        run = ServerRun(scenario(**changes))
        client(run)
        return run.finish()

    def test_errors_fail_the_run_with_their_stage(self):
        def wrong_digest(run):
            sock, _, _ = digest_login(run, password="not-it")
            self.assertEqual(recv_fixed(sock, 0x006A, 23)[2], 1)

        def wrong_map_code(run):
            code1, address = login_to_address(run)
            sock = enter_map(run, struct.unpack_from("<H", address, 26)[0], code1 ^ 1)
            self.assertEqual(recv_fixed(sock, 0x0081, 3)[2], 3)
            self.assertTrue(is_closed(sock))

        def bytes_before_delayed_accept(run):
            code1, address = login_to_address(run)
            sock = enter_map(run, struct.unpack_from("<H", address, 26)[0], code1)
            sock.sendall(bytes.fromhex("7d00"))
            self.assertTrue(is_closed(sock))

        def dirty_027c_tail(run):
            digest_login(run, packet_id="7c02", tail=bytes(12) + b"\x01")

        def unknown_id(run):
            run.connect("account").sendall(bytes.fromhex("3412") + bytes(8))

        def token_length_below_minimum(run):
            run.connect("account").sendall(struct.pack("<HH", 0x0825, 40) + bytes(36))

        def digest_without_challenge(run):
            run.connect("account").sendall(bytes.fromhex("dd01") + VERSION + NAME + bytes(16) + b"\x01")

        def unasked_answer(run):
            run.connect("account").sendall(bytes.fromhex("bf0101"))

        def wrong_char_session(run):
            account, _, _ = digest_login(run)
            _, code1, _, code2 = accepted_session(account)
            sock = char_login(run, code1, code2 ^ 1)
            self.assertEqual(recv_fixed(sock, 0x006C, 3)[2], 0)

        cases = [
            ("wrong digest", {}, wrong_digest, "FAIL login_request: wrong password"),
            ("wrong login code at the map server", {}, wrong_map_code,
             "FAIL map_connected: the entry does not match"),
            ("bytes before a delayed accept", {"map": {"accept_delay_ms": 2000}}, bytes_before_delayed_accept,
             "FAIL map_connected: bytes arrived before the delayed accept"),
            ("0x027C with non-zero tail", {}, dirty_027c_tail, "FAIL login_request: bytes 47 to 59"),
            ("unknown id", {}, unknown_id, "FAIL account_connected: unexpected packet id 0x1234"),
            ("length below the minimum", {}, token_length_below_minimum, "below its minimum of 92"),
            ("digest without challenge", {}, digest_without_challenge, "without a challenge"),
            ("answer without a question", {}, unasked_answer, "a question that was never asked"),
            ("character-server session mismatch", {}, wrong_char_session,
             "FAIL char_connected: the login does not match"),
        ]
        for name, changes, client, message in cases:
            with self.subTest(name):
                code, _, stderr, _ = self.run_case(changes, client)
                self.assertEqual(code, 1)
                self.assertIn(message, stderr)


if __name__ == "__main__":
    unittest.main()
