"""Scripted runs driven by a tiny client that writes its requests from literal bytes."""

import copy
import hashlib
import struct
import unittest

from rijndael import Rijndael
from scriptedclient import (ACCOUNT_ID, BASE_SCENARIO, CHAR_ID, PASSWORD, ServerRun, is_closed,
                            recv_exact, recv_fixed, recv_variable)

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


class BoundsTest(unittest.TestCase):
    def test_only_loopback_binds(self):
        for address in ("0.0.0.0", "10.0.0.1", "::1", "localhost"):
            with self.subTest(address):
                run = ServerRun(scenario(), ["--bind", address])
                code, _, stderr, _ = run.finish()
                self.assertEqual(code, 3)
                self.assertIsNone(run.ports)
                self.assertIn("testserver:", stderr)

    def test_bad_scenarios_are_usage_errors(self):
        cases = {"unknown key": {"lgoin": {}}, "unknown stage": {"end": "somewhere"},
                 "cipher without keys": {"login": {"cipher": "aes24"}},
                 "map name too long": {"create": {"map": "a_very_long_map_name"}},
                 "misspelt actor field": {"map": {"actors": [{"actor_id": 1, "job": 1, "x": 1, "y": 1,
                                                             "dirction": 2}]}}}
        for name, data in cases.items():
            with self.subTest(name):
                code, _, stderr, _ = ServerRun(scenario(**data)).finish()
                self.assertEqual(code, 3, stderr)

    def test_two_mib_without_a_valid_packet_disconnects(self):
        run = ServerRun(scenario(end="map_closed"))
        code1, address = login_to_address(run)
        sock = enter_map(run, struct.unpack_from("<H", address, 26)[0], code1)
        recv_fixed(sock, 0x0073, 11)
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


class CharacterServerTest(unittest.TestCase):
    def login(self, changes):
        run = ServerRun(scenario(**changes))
        account, _, _ = digest_login(run)
        _, code1, _, code2 = accepted_session(account)
        char = char_login(run, code1, code2)
        recv_exact(char, 4)
        return run, char

    def test_paged_list_of_six(self):
        characters = [{"char_id": 150001 + i, "slot": i, "name": f"C{i}", "sex": 1} for i in range(6)]
        changes = {"charlist": {"form": "paged", "account_sex_marker": True}, "end": "list_sent"}
        changes_accounts = copy.deepcopy(BASE_SCENARIO["accounts"])
        changes_accounts[0]["characters"] = characters
        run, char = self.login(dict(changes, accounts=changes_accounts))
        self.assertEqual(recv_fixed(char, 0x082D, 29)[2:4], struct.pack("<H", 29))
        self.assertEqual(struct.unpack_from("<I", recv_fixed(char, 0x09A0, 6), 2)[0], 3)
        sizes = []
        for _ in range(3):
            char.sendall(bytes.fromhex("a109"))
            page = recv_variable(char, 0x099D)
            sizes.append((len(page) - 4) // 155)
            if len(page) > 4:
                self.assertEqual(page[4 + 154], 99)
        self.assertEqual(sizes, [3, 3, 0])
        self.assertEqual(run.finish()[0], 0)

    def test_make_delete_and_refusals(self):
        run, char = self.login({"end": "address_sent"})
        recv_variable(char, 0x006B)
        recv_fixed(char, 0x08B9, 12)

        def create(name, slot):
            char.sendall(bytes.fromhex("390a") + name.ljust(24, b"\0") + bytes((slot,))
                         + struct.pack("<HHiB", 7, 3, 1, 0))

        create(b"Newbie", 1)
        made = recv_fixed(char, 0x006D, 157)[2:]
        self.assertEqual(made[88:94], b"Newbie")
        self.assertEqual((made[118], struct.unpack_from("<h", made, 84)[0], struct.unpack_from("<h", made, 66)[0]),
                         (1, 7, 3))
        self.assertEqual(struct.unpack_from("<h", made, 64)[0], 1)
        self.assertEqual(struct.unpack_from("<h", made, 72)[0], 1)
        new_id = struct.unpack_from("<I", made)[0]
        for name, slot in ((b"Newbie", 2), (b"Other", 0), (b"Other", 200)):
            with self.subTest(name=name, slot=slot):
                create(name, slot)
                self.assertEqual(recv_fixed(char, 0x006E, 3)[2], 0)
        char.sendall(bytes.fromhex("2908") + struct.pack("<I", new_id) + b"123456")
        recv_fixed(char, 0x006F, 2)
        char.sendall(bytes.fromhex("6600") + b"\x01")
        self.assertEqual(recv_fixed(char, 0x006C, 3)[2], 0)
        char.sendall(bytes.fromhex("8701") + struct.pack("<I", ACCOUNT_ID))
        char.sendall(bytes.fromhex("6600") + b"\0")
        recv_fixed(char, 0x0071, 28)
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        self.assertIn("keep-alive", stdout)
        self.assertNotIn("123456", stdout)

    def test_address_with_text(self):
        run, char = self.login({"address": "0x0AC5", "end": "address_sent"})
        recv_variable(char, 0x006B)
        recv_fixed(char, 0x08B9, 12)
        char.sendall(bytes.fromhex("6600") + b"\0")
        address = recv_fixed(char, 0x0AC5, 156)
        self.assertEqual(address[28:].split(b"\0")[0], f"127.0.0.1:{run.ports['map']}".encode())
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


class MapEntryTest(unittest.TestCase):
    def test_world_entry_after_the_accept(self):
        held = "7d00" + "6003" + "78563412"
        changes = {"map": {"accept": "0x02EB", "accept_value": 5, "after_accept_hex": "8100ff",
                           "expect_after_accept_hex": held,
                           "actors": [{"actor_id": 77, "job": 1002, "x": 100, "y": 200, "direction": 4}]},
                   "end": "map_closed"}
        run = ServerRun(scenario(**changes))
        code1, address = login_to_address(run)
        sock = enter_map(run, struct.unpack_from("<H", address, 26)[0], code1)
        accept = recv_fixed(sock, 0x02EB, 13)
        self.assertEqual(accept[11], 5)
        self.assertEqual(recv_exact(sock, 3), bytes.fromhex("8100ff"))
        sock.sendall(bytes.fromhex(held))
        actor = recv_fixed(sock, 0x0078, 55)
        self.assertEqual(struct.unpack_from("<I", actor, 3)[0], 77)
        self.assertEqual(actor[47:50], bytes.fromhex("190c84"))
        recv_fixed(sock, 0x007F, 6)
        sock.sendall(struct.pack("<HH", 0x00F3, 9) + b"hello")
        self.assertEqual(recv_variable(sock, 0x008E)[4:], b"hello")
        sock.sendall(bytes.fromhex("9999") + bytes(4))
        sock.close()
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        self.assertIn("dropped", stdout)


if __name__ == "__main__":
    unittest.main()
