"""The town's shop keeper: the talk, the shop, the money, the items bought and wearing them,
driven with literal request bytes; and every packet of the shop against the client's packet
length table."""

import os
import re
import struct
import unittest

import townshop
from scenario import Scenario, ScenarioError
from scriptedclient import (ACCOUNT_ID, ServerRun, enter_accepted_map, load_map, recv_fixed, recv_variable, scenario)

NPC = 110000100
TOWN = {"npc_id": NPC, "job": 100, "x": 44, "y": 40, "pages": ["Welcome.", "Have a look."],
        "menu": ["Shop", "Leave"], "shop_choice": 1, "money": 1000,
        "goods": [{"item_id": 501, "price": 50, "type": 0},
                  {"item_id": 1201, "price": 300, "type": 5, "location": 2, "look": 1},
                  {"item_id": 2220, "price": 200, "type": 4, "location": 256, "look": 7}]}

LENGTH_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "net", "packetlengths.inc")
# Requests the client sends with lengths of its own, which its table leaves undescribed.
CLIENT_OWN_LENGTHS = {0x00B8: 7, 0x00B9: 6, 0x0146: 6, 0x00C5: 7, 0x0368: 6, 0x0361: 5, 0x09D4: 2}


def client_length_table():
    table = {}
    with open(LENGTH_TABLE, encoding="utf-8") as file:
        for match in re.finditer(r"\{(0x[0-9A-Fa-f]{4}), (\w+), (\d+), \d\}", file.read()):
            table[int(match.group(1), 16)] = (match.group(2), int(match.group(3)))
    return table


def in_shop_map(run):
    sock = enter_accepted_map(run)
    load_map(sock)
    return sock


class TownShopTest(unittest.TestCase):
    def test_talk_buy_and_wear(self):
        run = ServerRun(scenario(town=TOWN, end="map_closed"))
        sock = in_shop_map(run)
        keeper = recv_fixed(sock, 0x0078, 55)
        self.assertEqual(struct.unpack_from("<BI", keeper, 2), (townshop.NPC_OBJECT, NPC))
        self.assertEqual(recv_fixed(sock, 0x00B1, 8)[2:], struct.pack("<Hi", 20, 1000))

        # The pointer on the keeper asks its name; the turn towards it needs no answer.
        sock.sendall(struct.pack("<HI", 0x0368, NPC))
        self.assertEqual(recv_fixed(sock, 0x0095, 30)[6:], b"Keeper".ljust(24, b"\0"))
        sock.sendall(struct.pack("<HHB", 0x0361, 0, 2))

        # The talk: a page with its next button, the second page with the menu.
        sock.sendall(struct.pack("<HIB", 0x0090, NPC, 1))
        self.assertEqual(recv_variable(sock, 0x00B4)[4:], struct.pack("<I", NPC) + b"Welcome.\0")
        recv_fixed(sock, 0x00B5, 6)
        sock.sendall(struct.pack("<HI", 0x00B9, NPC))
        self.assertEqual(recv_variable(sock, 0x00B4)[8:], b"Have a look.\0")
        self.assertEqual(recv_variable(sock, 0x00B7)[8:], b"Shop:Leave\0")
        sock.sendall(struct.pack("<HIB", 0x00B8, NPC, 1))
        recv_fixed(sock, 0x00C4, 6)

        # The goods, then a buy of two potions, the weapon and the headgear.
        sock.sendall(struct.pack("<HIB", 0x00C5, NPC, 0))
        goods = recv_variable(sock, 0x00C6)
        self.assertEqual(len(goods), 4 + 3 * 13)
        self.assertEqual(struct.unpack_from("<IIBI", goods, 4 + 13), (300, 300, 5, 1201))
        records = struct.pack("<HI", 2, 501) + struct.pack("<HI", 1, 1201) + struct.pack("<HI", 1, 2220)
        sock.sendall(struct.pack("<HH", 0x00C8, 4 + len(records)) + records)
        self.assertEqual(recv_fixed(sock, 0x00CA, 3)[2], 0)
        added = [recv_fixed(sock, 0x0A37, 69) for _ in range(3)]
        self.assertEqual([struct.unpack_from("<HHi", a, 2) for a in added], [(2, 2, 501), (3, 1, 1201), (4, 1, 2220)])
        self.assertEqual([struct.unpack_from("<iBB", a, 29) for a in added], [(0, 0, 0), (2, 5, 0), (256, 4, 0)])
        self.assertEqual(recv_fixed(sock, 0x00B1, 8)[2:], struct.pack("<Hi", 20, 1000 - 100 - 300 - 200))

        # More than the money left: refused, nothing added.
        sock.sendall(struct.pack("<HH", 0x00C8, 10) + struct.pack("<HI", 9, 501))
        self.assertEqual(recv_fixed(sock, 0x00CA, 3)[2], townshop.SHORT_OF_MONEY)

        sock.sendall(bytes.fromhex("d409"))

        # Wearing: the result with the item's own location and look, and the look change.
        sock.sendall(struct.pack("<HHI", 0x0998, 3, 2))
        self.assertEqual(struct.unpack_from("<HIHB", recv_fixed(sock, 0x0999, 11), 2), (3, 2, 1, 0))
        self.assertEqual(struct.unpack_from("<IBii", recv_fixed(sock, 0x01D7, 15), 2), (ACCOUNT_ID, 2, 1, 0))
        sock.sendall(struct.pack("<HHI", 0x0998, 4, 256))
        recv_fixed(sock, 0x0999, 11)
        self.assertEqual(struct.unpack_from("<IBii", recv_fixed(sock, 0x01D7, 15), 2), (ACCOUNT_ID, 4, 7, 0))
        # A potion is worn nowhere.
        sock.sendall(struct.pack("<HHI", 0x0998, 2, 2))
        self.assertEqual(recv_fixed(sock, 0x0999, 11)[10], 1)
        sock.close()
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        for line in (f"contact npc {NPC} kind 1", f"npc next {NPC}", f"npc choice {NPC} 1", f"shop buy {NPC}",
                     "buy 501 count 2", "buy 1201 count 1", "buy 2220 count 1", "money 400", "shop closed",
                     "wear index 3 location 2", "wear index 4 location 256"):
            self.assertIn(line, stdout)

    def test_the_keeper_stands_on_its_own_map_only(self):
        run = ServerRun(scenario(town={**TOWN, "map": "elsewhere"}, end="map_closed"))
        sock = in_shop_map(run)
        self.assertEqual(recv_fixed(sock, 0x00B1, 8)[2:], struct.pack("<Hi", 20, 1000))
        sock.close()
        self.assertEqual(run.finish()[0], 0)

    def test_bought_items_keep_clear_of_the_social_layers_indexes(self):
        social = {"partner": {"account_id": 2, "char_id": 3, "name": "P", "item": {"index": 3, "item_id": 909}},
                  "inventory": [{"index": 2, "item_id": 501, "count": 5}]}
        run = ServerRun(scenario(town=TOWN, social=social, end="map_closed"))
        sock = in_shop_map(run)
        recv_fixed(sock, 0x0078, 55)
        recv_fixed(sock, 0x00B1, 8)
        recv_fixed(sock, 0x0A37, 69)
        # A weapon first must not take the potions' index, nor the partner's; potions join their stack.
        for item_id, index in ((1201, 4), (501, 2), (2220, 5)):
            sock.sendall(struct.pack("<HHHI", 0x00C8, 10, 1, item_id))
            recv_fixed(sock, 0x00CA, 3)
            self.assertEqual(struct.unpack_from("<HHi", recv_fixed(sock, 0x0A37, 69), 2), (index, 1, item_id))
            recv_fixed(sock, 0x00B1, 8)
        sock.close()
        self.assertEqual(run.finish()[0], 0)

    def test_the_other_menu_entry_ends_the_talk(self):
        run = ServerRun(scenario(town=TOWN, end="map_closed"))
        sock = in_shop_map(run)
        recv_fixed(sock, 0x0078, 55)
        recv_fixed(sock, 0x00B1, 8)
        sock.sendall(struct.pack("<HIB", 0x0090, NPC, 1))
        recv_variable(sock, 0x00B4)
        recv_fixed(sock, 0x00B5, 6)
        sock.sendall(struct.pack("<HI", 0x00B9, NPC))
        recv_variable(sock, 0x00B4)
        recv_variable(sock, 0x00B7)
        sock.sendall(struct.pack("<HIB", 0x00B8, NPC, 2))
        self.assertEqual(recv_fixed(sock, 0x00B6, 6)[2:], struct.pack("<I", NPC))
        sock.close()
        self.assertEqual(run.finish()[0], 0)

    def test_bad_town_entries_are_refused(self):
        for bad in ({"npc_id": 5}, {"npc_id": 5, "pages": ["a"], "menu": ["a"], "shop_choice": 2},
                    {"goods": [{"item_id": 1, "price": 1, "location": 4}]}, {"goods": [{"item_id": 1}]},
                    {"colour": 1}, []):
            with self.subTest(bad=bad), self.assertRaises(ScenarioError):
                Scenario({"town": bad}, scripted=True)

    def test_the_packets_agree_with_the_client_length_table(self):
        table = client_length_table()
        for packet_id, length in townshop.REQUESTS.items():
            with self.subTest(request=hex(packet_id)):
                kind, size = table[packet_id]
                if kind == "NotDescribed":
                    self.assertEqual(length, CLIENT_OWN_LENGTHS[packet_id])
                else:
                    self.assertEqual(length, size if kind == "Fixed" else -size)
        goods = townshop.Goods(item_id=1201, price=3, type=5, location=2, look=1)
        sent = [townshop.say(1, b"a"), townshop.menu(1, [b"a", b"b"]), townshop.goods_list([goods]),
                townshop.item_added(2, 1, goods), townshop.money(5),
                townshop.WEAR_RESULT.pack(0x0999, 2, 2, 1, 0), townshop.LOOK_CHANGE.pack(0x01D7, 1, 2, 1, 0),
                townshop.NPC_ONLY.pack(0x00B5, 1), townshop.NPC_ONLY.pack(0x00B6, 1),
                townshop.NPC_ONLY.pack(0x00C4, 1), struct.pack("<HB", 0x00CA, 0),
                townshop.ACTOR_NAME.pack(0x0095, 1, b"")]
        for packet in sent:
            packet_id = struct.unpack_from("<H", packet)[0]
            with self.subTest(answer=hex(packet_id)):
                kind, size = table[packet_id]
                if kind == "Fixed":
                    self.assertEqual(len(packet), size)
                else:
                    self.assertEqual(kind, "Variable")
                    self.assertEqual(struct.unpack_from("<H", packet, 2)[0], len(packet))
                    self.assertGreaterEqual(len(packet), size)


if __name__ == "__main__":
    unittest.main()
