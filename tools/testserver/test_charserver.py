"""The character server: list forms, making, deleting and choosing."""

import copy
import struct
import unittest

from scriptedclient import (ACCOUNT_ID, BASE_SCENARIO, ServerRun, accepted_session, char_login,
                            digest_login, recv_exact, recv_fixed, recv_variable, scenario)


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


if __name__ == "__main__":
    unittest.main()
