"""The fight in the field: the swing rule, the scenario's checks, and a whole fight driven with
literal request bytes (attack, hits both ways, death, experience and level, drop, pick-up, the
monster's return, wandering, the character's death and the restart), every packet read by the
client's packet length table."""

import os
import struct
import time
import unittest

import fightscenario
from records import pack_move, pack_position
from scenario import Scenario, ScenarioError, read_layers
from scriptedclient import (ACCOUNT_ID, HERE, ServerRun, enter_accepted_map, load_map, recv_exact, scenario)
from test_townshop import client_length_table

BEETLE = 110000201
HARD = 110000202
# The character stands at 72, 837; the beetle two cells east, out of reach, the hard one one
# cell west.
KINDS = {"beetle": {"job": 1101, "name": "Moss Beetle", "hp": 30, "attack": [6, 9], "defence": 2,
                    "delay_ms": 150, "base_exp": 40, "job_exp": 30, "drop": 501},
         "hard": {"job": 1101, "name": "Stag Beetle", "hp": 5000, "attack": [400, 400], "delay_ms": 100}}
FIGHT = {"kinds": KINDS,
         "monsters": [{"actor_id": BEETLE, "kind": "beetle", "x": 74, "y": 837},
                      {"actor_id": HARD, "kind": "hard", "x": 71, "y": 837}],
         "player": {"hp": 200, "attack": [12, 18], "delay_ms": 100, "base_exp": 70, "base_next": 100,
                    "job_next": 80},
         "wander_ms": 0, "respawn_ms": 300, "save": {"map": "town01", "x": 80, "y": 840}}


class Reader:
    """Reads whole packets by the client's length table."""

    def __init__(self, sock):
        self.sock = sock
        self.lengths = client_length_table()

    def next(self):
        head = recv_exact(self.sock, 2)
        packet_id = struct.unpack("<H", head)[0]
        kind, length = self.lengths[packet_id]
        if kind != "Fixed":
            head += recv_exact(self.sock, 2)
            length = struct.unpack_from("<H", head, 2)[0]
        return head + recv_exact(self.sock, length - len(head))

    def until(self, packet_id, test=lambda packet: True):
        """Every packet up to the first of the id that passes the test, that one last."""
        seen = []
        while True:
            packet = self.next()
            seen.append(packet)
            if struct.unpack_from("<H", packet)[0] == packet_id and test(packet):
                return seen


def ids(packets):
    return [struct.unpack_from("<H", p)[0] for p in packets]


def of_id(packets, packet_id):
    return [p for p in packets if struct.unpack_from("<H", p)[0] == packet_id]


def in_fight_map(run):
    sock = enter_accepted_map(run)
    load_map(sock)
    return sock, Reader(sock)


def attack(target, action=7):
    return struct.pack("<HIB", 0x0437, target, action)


class SwingRuleTest(unittest.TestCase):
    def test_each_swing_by_the_fixed_pattern(self):
        # Attack 6 to 9 against defence 2: the low end plus none, two thirds, a third or all of
        # the span, every fifth swing a miss; never below 1 however strong the defence.
        for swing, defence, damage in ((0, 2, 4), (1, 2, 6), (2, 2, 5), (3, 2, 7), (4, 2, 0), (5, 2, 6),
                                       (9, 2, 0), (0, 50, 1), (3, 0, 9)):
            with self.subTest(swing=swing, defence=defence):
                self.assertEqual(fightscenario.swing_damage(swing, (6, 9), defence), damage)


class FightScenarioTest(unittest.TestCase):
    def test_bad_fights_are_refused(self):
        save = {"map": "town01", "x": 1, "y": 1}
        monster = {"actor_id": 1, "kind": "beetle", "x": 1, "y": 1}
        for bad in ({"kinds": KINDS, "monsters": [dict(monster, kind="wasp")], "save": save},
                    {"kinds": KINDS, "monsters": [monster, monster], "save": save},
                    {"kinds": KINDS, "monsters": [monster]},
                    {"kinds": {"beetle": {"job": 1101, "attack": [9, 6]}}, "monsters": [monster], "save": save},
                    {"kinds": {"beetle": {"job": 1101, "hp": 0}}},
                    {"kinds": {"beetle": {"job": 1101, "name": "x" * 25}}},
                    {"kinds": {"beetle": {"job": 1101, "sting": 3}}},
                    {"kinds": {"beetle": {"job": 1101, "leaves": [30, -1]}}},
                    {"player": {"base_next": 0}},
                    {"respawn_ms": 0},
                    {"swarm": True}):
            with self.subTest(bad=bad), self.assertRaises(ScenarioError):
                Scenario({"fight": bad}, scripted=True)

    def test_the_field_layer_is_a_fair_field_and_the_road_layer_lies_on_it(self):
        field = os.path.join(HERE, "scenarios", "field_fight.json")
        road = os.path.join(HERE, "scenarios", "field_fight_road.json")
        fair = Scenario(read_layers([field]), scripted=False).fight
        self.assertEqual(len(fair.monsters), 6)
        beetle = fair.kinds["mossbeetle"]
        self.assertEqual((beetle.job, beetle.hp, beetle.attack, beetle.defence, beetle.delay_ms, beetle.walk_ms,
                          beetle.base_exp, beetle.job_exp, beetle.drop), (1101, 60, (6, 9), 2, 1500, 200, 40, 30, 501))
        # Fair: the character outlasts a beetle with room to spare.
        player = fair.player
        swings_to_win = next(n for n in range(1, 100) if sum(fightscenario.swing_damage(i, player.attack, 2)
                                                             for i in range(n)) >= beetle.hp)
        beetle_swings = swings_to_win * player.delay_ms // beetle.delay_ms + 1
        self.assertLess(sum(fightscenario.swing_damage(i, beetle.attack, 0) for i in range(beetle_swings)),
                        player.hp // 2)
        quick = Scenario(read_layers([field, road]), scripted=False).fight
        self.assertEqual([m.kind for m in quick.monsters], ["mossbeetle", "stagbeetle"])
        self.assertGreaterEqual(quick.player.base_exp + 2 * beetle.base_exp, quick.player.base_next)
        self.assertLess(quick.player.base_exp + beetle.base_exp, quick.player.base_next)
        # The stag beetle's first blow leaves the character under a quarter of its hit points
        # (the gauge turns red), its second kills.
        stag = quick.kinds["stagbeetle"]
        self.assertEqual(len(stag.leaves), 2)
        self.assertTrue(0 < stag.leaves[0] * 4 < quick.player.hp)
        self.assertEqual(stag.leaves[1], 0)


class FightTest(unittest.TestCase):
    def test_a_fight_to_the_monsters_death_its_drop_and_its_return(self):
        # The drop gets an index of its own, or joins the stack of the same item that another
        # layer put into the inventory.
        social = {"partner": {"account_id": 2, "char_id": 3, "name": "P"},
                  "inventory": [{"index": 2, "item_id": 501, "count": 5}]}
        for layers, index in (({}, 9), ({"social": social}, 2)):
            with self.subTest(index=index):
                self._fight_to_the_death(layers, index)

    def _fight_to_the_death(self, layers, picked_index):
        run = ServerRun(scenario(fight=FIGHT, end="map_closed", **layers))
        sock, reader = in_fight_map(run)
        entry = reader.until(0x00B1, lambda p: struct.unpack_from("<H", p, 2)[0] == 2)
        standing = of_id(entry, 0x0078)
        self.assertEqual([struct.unpack_from("<BI", p, 2) for p in standing], [(5, BEETLE), (5, HARD)])
        self.assertEqual(struct.unpack_from("<h", standing[0], 15)[0], 1101)
        self.assertEqual([p[2:] for p in of_id(entry, 0x00B0)], [struct.pack("<Hi", 6, 200), struct.pack("<Hi", 5, 200)])
        self.assertEqual([struct.unpack_from("<Hi", p, 2) for p in of_id(entry, 0x00B1)],
                         [(22, 100), (23, 80), (1, 70), (2, 0)])
        # The name of a monster under the pointer.
        sock.sendall(struct.pack("<HI", 0x0368, BEETLE))
        self.assertEqual(reader.next()[6:17], b"Moss Beetle")

        # Out of reach: refused with both cells; the client walks up and asks again.
        sock.sendall(attack(BEETLE))
        self.assertEqual(struct.unpack_from("<ihhhhh", reader.next(), 2), (BEETLE, 74, 837, 72, 837, 1))
        sock.sendall(bytes.fromhex("5f03") + pack_position(73, 837, 0))
        reader.until(0x0087)
        sock.sendall(attack(BEETLE))
        fight = reader.until(0x009E)
        notices = [struct.unpack_from("<IIIiiiBhBi", p, 2) for p in of_id(fight, 0x08C8)]
        own = [n for n in notices if n[0] == ACCOUNT_ID]
        # 10, 14, 12: the beetle's 30 hit points are gone with the third swing.
        self.assertEqual([(n[1], n[5], n[8]) for n in own], [(BEETLE, 10, 0), (BEETLE, 14, 0), (BEETLE, 12, 0)])
        self.assertTrue(all(n[3] > 0 and n[4] > 0 and n[7] == 1 for n in notices))
        back = [n for n in notices if n[0] == BEETLE]
        self.assertTrue(back and all(n[1] == ACCOUNT_ID for n in back))
        hp_left = [struct.unpack_from("<Hi", p, 2) for p in of_id(fight, 0x00B0) if p[2] == 5]
        self.assertEqual(hp_left[-1], (5, 200 - sum(n[5] for n in back)))
        # Dead, the level (110 of 100 needed), its effect, the experience left and the drop.
        self.assertEqual(of_id(fight, 0x0080), [struct.pack("<HIB", 0x0080, BEETLE, 1)])
        after_death = fight[ids(fight).index(0x0080) + 1:]
        self.assertEqual(ids(after_death), [0x00B0, 0x019B] + [0x00B1] * 4 + [0x009E])
        self.assertEqual(after_death[0][2:], struct.pack("<Hi", 11, 2))
        self.assertEqual(after_death[1][2:], struct.pack("<II", ACCOUNT_ID, 0))
        self.assertEqual([struct.unpack_from("<Hi", p, 2) for p in after_death[2:6]],
                         [(22, 200), (23, 80), (1, 10), (2, 30)])
        item, item_id, _, x, y, _, _, count = struct.unpack_from("<IIBhhBBh", after_death[6], 2)
        self.assertEqual((item_id, x, y, count), (501, 75, 837, 1))

        # The pick-up: into the inventory and off the ground; a second one gets nothing.
        sock.sendall(struct.pack("<HI", 0x0362, item) * 2)
        added = reader.next()
        self.assertEqual(struct.unpack_from("<HHi", added, 2), (picked_index, 1, 501))
        self.assertEqual(added[34], 0)
        self.assertEqual(reader.next(), struct.pack("<HI", 0x00A1, item))
        # The beetle comes back at its home, and the loaded map shows it again.
        returned = reader.next()
        self.assertEqual(struct.unpack_from("<I", returned, 3)[0], BEETLE)
        self.assertEqual(returned[47:50], pack_position(74, 837, 0))
        sock.close()
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        for line in (f"attack {BEETLE}", f"hit {BEETLE} for 10, 20 left", f"{BEETLE} died", "level 2",
                     f"drop 501 as {item} at 75,837", f"pick up {item}", f"{BEETLE} back"):
            self.assertIn(line, stdout)

    def test_the_character_dies_and_restarts_at_the_save_point(self):
        run = ServerRun(scenario(fight=FIGHT, end="map_closed"))
        sock, reader = in_fight_map(run)
        reader.until(0x00B1, lambda p: struct.unpack_from("<H", p, 2)[0] == 2)
        sock.sendall(attack(HARD, 0))
        fight = reader.until(0x0080)
        self.assertEqual(fight[-1], struct.pack("<HIB", 0x0080, ACCOUNT_ID, 1))
        self.assertEqual(of_id(fight, 0x00B0)[-1][2:], struct.pack("<Hi", 5, 0))
        # Dead: an attack and a request to sit get nothing, the tick answer comes next.
        sock.sendall(attack(HARD) + struct.pack("<HIB", 0x0437, 0, 2) + struct.pack("<HI", 0x0360, 5))
        self.assertEqual(ids([reader.next()]), [0x007F])
        sock.sendall(struct.pack("<HB", 0x00B2, 0))
        self.assertEqual(reader.next(), struct.pack("<HB", 0x00B3, 0))
        change = reader.next()
        self.assertEqual(change[2:12], b"town01.gat")
        self.assertEqual(struct.unpack_from("<HH", change, 18), (80, 840))
        self.assertEqual(reader.next()[2:], struct.pack("<Hi", 5, 200))
        sock.sendall(struct.pack("<HB", 0x00B2, 1))
        self.assertEqual(reader.next(), struct.pack("<HB", 0x00B3, 1))
        sock.close()
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        for line in (f"{HARD} hits for 400, 0 left", "player died", "restart 0", "restart 1"):
            self.assertIn(line, stdout)

    def test_a_kind_that_leaves_set_hit_points_then_hits_by_its_attack(self):
        hard = dict(KINDS["hard"], leaves=[30, 40])
        run = ServerRun(scenario(fight=dict(FIGHT, kinds=dict(KINDS, hard=hard)), end="map_closed"))
        sock, reader = in_fight_map(run)
        reader.until(0x00B1, lambda p: struct.unpack_from("<H", p, 2)[0] == 2)
        sock.sendall(attack(HARD, 0))
        fight = reader.until(0x0080)
        hit_points = [struct.unpack_from("<i", p, 4)[0] for p in of_id(fight, 0x00B0)
                      if struct.unpack_from("<H", p, 2)[0] == 5]
        self.assertEqual(hit_points, [30, 30, 0])
        sock.close()
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        for line in (f"{HARD} hits for 170, 30 left", f"{HARD} misses", f"{HARD} hits for 400, 0 left",
                     "player died"):
            self.assertIn(line, stdout)

    def test_the_monsters_stay_on_their_own_map(self):
        run = ServerRun(scenario(fight=dict(FIGHT, map="field01", wander_ms=50), end="map_closed"))
        sock, reader = in_fight_map(run)
        # On town01 nothing of the fight comes, no walk either: the tick answer is first.
        time.sleep(0.2)
        sock.sendall(struct.pack("<HI", 0x0360, 5) + attack(BEETLE))
        self.assertEqual(ids([reader.next()]), [0x007F])
        sock.sendall(struct.pack("<HI", 0x0360, 5))
        self.assertEqual(ids([reader.next()]), [0x007F])
        sock.close()
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        self.assertNotIn(f"attack {BEETLE}", stdout)

    def test_idle_monsters_wander_about_their_homes(self):
        run = ServerRun(scenario(fight=dict(FIGHT, wander_ms=50), end="map_closed"))
        sock, reader = in_fight_map(run)
        walks = []
        while len(walks) < 6:
            packet = reader.next()
            if struct.unpack_from("<H", packet)[0] == 0x0086:
                walks.append(packet)
        beetle = [w[6:12] for w in walks if struct.unpack_from("<I", w, 2)[0] == BEETLE]
        self.assertEqual(beetle, [pack_move(74, 837, 75, 837), pack_move(75, 837, 75, 838),
                                  pack_move(75, 838, 74, 838)])
        sock.close()
        code, _, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)


if __name__ == "__main__":
    unittest.main()
