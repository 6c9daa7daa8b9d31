"""The social scenario: the second player's whisper, party invitation and exchange, and the
mailbox with its letter, driven by literal requests; the request lengths against the client's
packet length table."""

import json
import os
import re
import struct
import unittest

import socialscenario
from scenario import Scenario, ScenarioError
from scriptedclient import (ACCOUNT_ID, ServerRun, enter_map, load_map, login_to_address, recv_fixed, recv_variable,
                            scenario)

HERE = os.path.dirname(os.path.abspath(__file__))
LENGTH_TABLE = os.path.join(HERE, "..", "..", "src", "net", "packetlengths.inc")
with open(os.path.join(HERE, "scenarios", "town-social.json"), encoding="utf-8") as scenario_file:
    SOCIAL = json.load(scenario_file)["social"]
PARTNER = SOCIAL["partner"]
LETTER = SOCIAL["letter"]


def name_field(text):
    return text.encode("cp949").ljust(24, b"\0")


def item_added(sock):
    """The index, count and item id of an item-added packet."""
    return struct.unpack_from("<HHi", recv_fixed(sock, 0x0A37, 69), 2)


class SocialScenarioTest(unittest.TestCase):
    def setUp(self):
        self.run = ServerRun(scenario(social=SOCIAL, end="map_closed"))
        code1, address = login_to_address(self.run)
        self.sock = enter_map(self.run, struct.unpack_from("<H", address, 26)[0], code1)
        recv_fixed(self.sock, 0x0073, 11)
        load_map(self.sock)
        self.assertEqual(item_added(self.sock), (2, 5, 501))

    def finish(self):
        self.sock.close()
        code, stdout, stderr, _ = self.run.finish()
        self.assertEqual(code, 0, stderr)
        return stdout

    def test_a_later_map_load_on_the_connection_adds_no_items_again(self):
        # A warp or a restart loads a map again; after the own figures the tick's answer must
        # come next.
        load_map(self.sock, then=struct.pack("<HI", 0x0360, 5), again=True)
        recv_fixed(self.sock, 0x007F, 6)
        self.finish()

    def test_the_partner_whispers_invites_and_exchanges(self):
        sock = self.sock
        sock.sendall(struct.pack("<HH", 0x00F3, 8) + b"hi!\0")
        recv_variable(sock, 0x008E)
        whisper = recv_variable(sock, 0x0097)
        self.assertEqual(whisper[4:28], name_field(PARTNER["name"]))
        self.assertEqual(whisper[32:], PARTNER["whisper"].encode() + b"\0")

        sock.sendall(struct.pack("<HH", 0x0096, 28 + 6) + name_field(PARTNER["name"]) + b"sure!\0")
        self.assertEqual(recv_fixed(sock, 0x09DF, 7)[2:], struct.pack("<BI", 0, PARTNER["char_id"]))
        invite = recv_fixed(sock, 0x02C6, 30)
        self.assertEqual(invite[2:], struct.pack("<I", PARTNER["party_id"]) + name_field(PARTNER["party_name"]))

        sock.sendall(struct.pack("<HIB", 0x02C7, PARTNER["party_id"], 1))
        party = recv_variable(sock, 0x00FB)
        self.assertEqual(len(party), 28 + 2 * 46)
        # The partner leads; the player is the second member.
        self.assertEqual(struct.unpack_from("<I24s", party, 28), (PARTNER["account_id"], name_field(PARTNER["name"])))
        self.assertEqual(struct.unpack_from("<I", party, 28 + 46)[0], ACCOUNT_ID)
        self.assertEqual(party[28 + 46 + 44], 1)
        request = recv_fixed(sock, 0x01F4, 32)
        self.assertEqual(struct.unpack_from("<Ih", request, 26), (PARTNER["char_id"], PARTNER["level"]))

        sock.sendall(struct.pack("<HB", 0x00E6, 3))
        self.assertEqual(struct.unpack_from("<BIh", recv_fixed(sock, 0x01F5, 9), 2), (3, PARTNER["char_id"], PARTNER["level"]))
        offered = recv_fixed(sock, 0x080F, 30)
        self.assertEqual(struct.unpack_from("<iBi", offered, 2), (909, 0, 2))
        sock.sendall(struct.pack("<HHI", 0x00E8, 2, 3))
        self.assertEqual(struct.unpack_from("<hB", recv_fixed(sock, 0x00EA, 5), 2), (2, 0))
        sock.sendall(struct.pack("<H", 0x00EB))
        self.assertEqual([recv_fixed(sock, 0x00EC, 3)[2] for _ in range(2)], [0, 1])
        sock.sendall(struct.pack("<H", 0x00EF))
        self.assertEqual(recv_fixed(sock, 0x00F0, 3)[2], 0)
        # Both sides' items move: the offered count leaves, the partner's item arrives.
        self.assertEqual(struct.unpack_from("<Hh", recv_fixed(sock, 0x07FA, 8), 4), (2, 3))
        self.assertEqual(item_added(sock), (PARTNER["item"]["index"], 2, 909))
        stdout = self.finish()
        for line in ("whisper to Tamsin: sure!", "party answer 41 accept 1", "exchange answer 3",
                     "exchange offer index 2 count 3", "exchange lock", "exchange commit"):
            self.assertIn(line, stdout)

    def test_the_letter_is_read_its_attachment_taken_and_a_mail_sent(self):
        sock = self.sock
        sock.sendall(struct.pack("<Hqqq", 0x0AC0, 0, 0, 0))
        listing = recv_variable(sock, 0x0AC2)
        self.assertEqual(listing[4], 1)
        tab, mail_id, read, flags, sender, _seconds, title_length = struct.unpack_from("<BqBB24siH", listing, 5)
        self.assertEqual((tab, mail_id, read, flags, sender), (0, LETTER["mail_id"], 0, 4, name_field(LETTER["sender"])))
        self.assertEqual(listing[46:46 + title_length], LETTER["title"].encode() + b"\0")

        sock.sendall(struct.pack("<HBq", 0x09EA, 0, mail_id))
        contents = recv_variable(sock, 0x09EB)
        self.assertEqual(struct.unpack_from("<Bq", contents, 4), (0, mail_id))
        text_length = struct.unpack_from("<H", contents, 13)[0]
        self.assertEqual(contents[24:24 + text_length], LETTER["body"].encode() + b"\0")
        self.assertEqual(contents[23], 1)
        self.assertEqual(len(contents), 24 + text_length + 59)
        self.assertEqual(struct.unpack_from("<HI", contents, 24 + text_length), (1, 512))

        sock.sendall(struct.pack("<HqB", 0x09F3, mail_id, 0))
        self.assertEqual(struct.unpack_from("<qBB", recv_fixed(sock, 0x09F4, 12), 2), (mail_id, 0, 0))
        self.assertEqual(item_added(sock), (LETTER["item"]["index"], 1, 512))
        # Taken once: a second take fails and the letter no longer shows an attachment.
        sock.sendall(struct.pack("<HqB", 0x09F3, mail_id, 0))
        self.assertEqual(recv_fixed(sock, 0x09F4, 12)[11], 1)
        sock.sendall(struct.pack("<Hqqq", 0x0AC1, 0, 0, 0))
        self.assertEqual(recv_variable(sock, 0x0AC2)[5 + 10], 0)

        sock.sendall(struct.pack("<H", 0x0A08) + name_field(""))
        self.assertEqual(recv_fixed(sock, 0x0A12, 27)[26], 1)
        sock.sendall(struct.pack("<H", 0x0A13) + name_field("Nobody"))
        self.assertEqual(struct.unpack_from("<I", recv_fixed(sock, 0x0A51, 34), 2)[0], 0)
        sock.sendall(struct.pack("<H", 0x0A13) + name_field(PARTNER["name"]))
        self.assertEqual(struct.unpack_from("<I", recv_fixed(sock, 0x0A51, 34), 2)[0], PARTNER["char_id"])
        title, body = b"Thanks\0", b"See you at the well.\0"
        head = struct.pack("<HH24s24sI4xHHI", 0x0A6E, 68 + len(title) + len(body), name_field(PARTNER["name"]),
                           name_field("Tester"), 0, len(title), len(body), PARTNER["char_id"])
        sock.sendall(head + title + body)
        self.assertEqual(recv_fixed(sock, 0x09ED, 3)[2], 0)
        # Lengths that disagree with the packet are refused.
        sock.sendall(head[:60] + struct.pack("<HHI", 40, len(body), 0) + title + body)
        self.assertEqual(recv_fixed(sock, 0x09ED, 3)[2], 1)
        stdout = self.finish()
        for line in ("mail open", f"mail read {mail_id} tab 0", f"mail take items {mail_id} tab 0", "mail refresh",
                     "mail write to ", "mail receiver Nobody",
                     f"mail send to Tamsin id {PARTNER['char_id']} title Thanks body See you at the well. money 0",
                     "mail send dropped: its title and body lengths do not match the packet"):
            self.assertIn(line, stdout)


class SocialTablesTest(unittest.TestCase):
    def test_request_lengths_agree_with_the_client_length_table(self):
        table = {}
        with open(LENGTH_TABLE, encoding="utf-8") as file:
            for match in re.finditer(r"\{0x([0-9A-F]{4}), (\w+), (\d+), \d\}", file.read()):
                table[int(match.group(1), 16)] = (match.group(2), int(match.group(3)))
        for packet_id, length in socialscenario.REQUESTS.items():
            kind, table_length = table[packet_id]
            with self.subTest(packet=hex(packet_id)):
                if kind == "Fixed":
                    self.assertEqual(length, table_length)
                elif kind == "Variable":
                    self.assertEqual(length, -table_length)
                else:
                    self.assertEqual(kind, "NotDescribed")

    def test_bad_social_entries_are_refused(self):
        partner = {"account_id": 1, "char_id": 2, "name": "P"}
        for bad in ({"partner": partner, "colour": 1}, {"partner": {**partner, "mood": 1}},
                    {"partner": partner, "letter": {"mail_id": 1}}, {"letter": {}},
                    {"partner": partner, "inventory": [{"index": 2}]}):
            with self.subTest(bad=bad), self.assertRaises(ScenarioError):
                Scenario({"social": bad}, scripted=True)


if __name__ == "__main__":
    unittest.main()
