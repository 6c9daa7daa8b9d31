"""Login forms and write faults, driven by a tiny client that writes literal bytes."""

import hashlib
import struct
import unittest

from rijndael import Rijndael
from scriptedclient import (ACCOUNT_ID, CHAR_ID, MAIN_KEY, NAME, PASSWORD, SECOND_KEY, ServerRun, VERSION,
                            accepted_session, char_login, digest_login, enter_map, is_closed, recv_exact,
                            recv_fixed, recv_variable, scenario)


class DigestLoginTest(unittest.TestCase):
    def test_login_to_map_accept_and_nothing_secret_is_written(self):
        run = ServerRun(scenario(login={"variant": "digest", "order": "challenge-first"}))
        account, challenge, digest = digest_login(run)
        accept, code1, account_id, code2 = accepted_session(account)
        self.assertEqual(account_id, ACCOUNT_ID)
        self.assertEqual(accept[46], 1)
        self.assertEqual(len(accept), 64 + 160)
        self.assertEqual(accept[64:68], bytes((127, 0, 0, 1)))
        self.assertEqual(struct.unpack_from("<H", accept, 68)[0], run.ports["char"])
        web_token = accept[47:63]

        char = char_login(run, code1, code2)
        self.assertEqual(recv_exact(char, 4), struct.pack("<I", ACCOUNT_ID))
        listing = recv_variable(char, 0x006B)
        self.assertEqual(len(listing), 27 + 155)
        self.assertEqual(listing[27 + 88:27 + 94], b"Tester")
        self.assertEqual(recv_fixed(char, 0x08B9, 12)[10:12], b"\0\0")
        char.sendall(bytes.fromhex("6600") + b"\0")
        address = recv_fixed(char, 0x0071, 28)
        self.assertEqual(struct.unpack_from("<I", address, 2)[0], CHAR_ID)
        self.assertEqual(address[6:22], b"town01.gat".ljust(16, b"\0"))
        self.assertEqual(address[22:26], bytes((127, 0, 0, 1)))
        map_port = struct.unpack_from("<H", address, 26)[0]
        self.assertEqual(map_port, run.ports["map"])

        entry = enter_map(run, map_port, code1)
        self.assertEqual(recv_fixed(entry, 0x0073, 11)[6:9], bytes((0x12, 0x34, 0x56)))
        code, stdout, stderr, transcript = run.finish()
        self.assertEqual(code, 0, stderr)
        written = transcript + stdout + stderr
        for secret in (PASSWORD.encode().hex(), digest.hex(), challenge.hex(), web_token.hex(),
                       struct.pack("<I", code1).hex(), struct.pack("<I", code2).hex()):
            self.assertNotIn(secret, written.lower())
        self.assertNotIn(PASSWORD, written)
        self.assertIn("<redacted>", stdout)

    def test_write_faults_and_digest_forms_keep_the_bytes(self):
        cases = {
            "split writes": ({"faults": {"split_writes": True}}, "dd01", b""),
            "coalesced writes": ({"faults": {"coalesce": True}}, "dd01", b""),
            "0x01FA with an index": ({"login": {"connection_index": 12}}, "fa01", b"\x0c"),
            "0x027C with zero tail": ({}, "7c02", bytes(13)),
        }
        for name, (changes, packet_id, tail) in cases.items():
            with self.subTest(name):
                run = ServerRun(scenario(end="accepted", **changes))
                account, _, _ = digest_login(run, packet_id=packet_id, tail=tail)
                accepted_session(account)
                code, _, stderr, _ = run.finish()
                self.assertEqual(code, 0, stderr)

    def test_injected_question_and_close_at_a_stage(self):
        run = ServerRun(scenario(inject=[{"stage": "login_request", "hex": "be01"}],
                                 faults={"close_at": "list_sent"}, end="list_sent"))
        account, _, _ = digest_login(run)
        recv_fixed(account, 0x01BE, 2)
        _, code1, _, code2 = accepted_session(account)
        account.sendall(bytes.fromhex("bf0101"))
        char = char_login(run, code1, code2)
        recv_exact(char, 4)
        recv_variable(char, 0x006B)
        recv_fixed(char, 0x08B9, 12)
        self.assertTrue(is_closed(char))
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        self.assertIn("question answered", stdout)

    def test_password_first_order(self):
        run = ServerRun(scenario(login={"order": "password-first"}, end="accepted"))
        sock = run.connect("account")
        sock.sendall(bytes.fromhex("db01"))
        challenge = recv_variable(sock, 0x01DC)[4:]
        digest = hashlib.md5(PASSWORD.encode() + challenge).digest()
        sock.sendall(bytes.fromhex("dd01") + VERSION + NAME + digest + b"\x01")
        accepted_session(sock)
        self.assertEqual(run.finish()[0], 0)


class OtherLoginsTest(unittest.TestCase):
    KEYS = {"main": MAIN_KEY.hex(), "second": SECOND_KEY.hex()}

    def test_enciphered_plain_logins(self):
        field = PASSWORD.encode().ljust(24, b"\0")
        cases = {
            "plain": ("plain", field),
            "rijndael24": ("rijndael24", Rijndael(MAIN_KEY[:24], 24).encipher_block(field)),
            "aes24": ("aes24", Rijndael(MAIN_KEY[:16] + SECOND_KEY[:8], 24).encipher_block(field)),
        }
        for name, (cipher, sent) in cases.items():
            with self.subTest(name):
                run = ServerRun(scenario(keys=self.KEYS, login={"cipher": cipher, "accept": "0x0AC9"},
                                         end="accepted"))
                sock = run.connect("account")
                sock.sendall(bytes.fromhex("6400") + VERSION + NAME + sent + b"\x01")
                self.assertEqual(len(recv_variable(sock, 0x0AC9)), 47 + 160)
                self.assertEqual(run.finish()[0], 0)
        run = ServerRun(scenario(login={"cipher": "plain"}))
        sock = run.connect("account")
        sock.sendall(bytes.fromhex("6400") + VERSION + NAME + PASSWORD.encode().ljust(23, b"\0") + b"x\x01")
        self.assertEqual(recv_fixed(sock, 0x006A, 23)[2], 1)
        self.assertEqual(run.finish()[0], 1)

    def test_every_one_time_password_port_answers(self):
        # The client picks one of several ports; each listens alike.
        run = ServerRun(scenario(keys=self.KEYS), ["--otp-port", "0,0,0"])
        ports = run.ports["all"]["otp"]
        self.assertEqual(len(set(ports)), 3)
        self.assertEqual(run.ports["otp"], ports[0])
        field = Rijndael(MAIN_KEY, 32).encipher_block(PASSWORD.encode().ljust(32, b"\0"))
        for port in ports:
            otp = run.connect("otp", port)
            otp.sendall(bytes.fromhex("cf0a") + b"0011" + b"tester".ljust(25, b"\0") + field + b"G000\0")
            self.assertEqual(struct.unpack_from("<I", recv_variable(otp, 0x0AD1), 4)[0], 0)
        run.stop()
        _, stdout, stderr, _ = run.finish()
        self.assertEqual(stdout.count("otp out 0x0AD1"), 3, stderr)

    def test_one_time_password_token_is_single_use(self):
        run = ServerRun(scenario(keys=self.KEYS, otp={"result": 400, "code": "654321"}, end="map_closed"))
        otp = run.connect("otp")
        field = Rijndael(MAIN_KEY, 32).encipher_block(PASSWORD.encode().ljust(32, b"\0"))
        otp.sendall(bytes.fromhex("cf0a") + b"0011" + b"tester".ljust(25, b"\0") + field + b"G000\0")
        self.assertEqual(struct.unpack_from("<I", recv_variable(otp, 0x0AD1), 4)[0], 400)
        otp.sendall(bytes.fromhex("d00a") + b"654321".ljust(9, b"\0"))
        answer = recv_variable(otp, 0x0AD1)
        self.assertEqual(struct.unpack_from("<I", answer, 4)[0], 0)
        token = answer[8:]
        self.assertTrue(token)

        def token_login():
            sock = run.connect("account")
            head = struct.pack("<HHIB", 0x0825, 92 + len(token), 20, 0) + b"tester".ljust(51, b"\0")
            sock.sendall(head + b"11-22-33-44-55-66".ljust(17, b"\0") + b"127.0.0.1".ljust(15, b"\0") + token)
            return sock

        accepted_session(token_login())
        self.assertEqual(recv_fixed(token_login(), 0x006A, 23)[2], 1)
        code, stdout, stderr, transcript = run.finish()
        self.assertEqual(code, 1)
        self.assertIn("wrong password", stderr)
        self.assertNotIn(token.hex(), transcript)
        self.assertNotIn(token.decode(), stdout + transcript)


if __name__ == "__main__":
    unittest.main()
