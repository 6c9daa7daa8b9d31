"""The map server after the accept: actors, tick, chat, held packets."""

import os
import struct
import time
import unittest

from records import pack_move, pack_position
from scenario import layered
from test_fight import Reader, ids
from test_townshop import client_length_table
from scriptedclient import (ACCOUNT_ID, HERE, ServerRun, enter_accepted_map, enter_map, load_map, login_to_address,
                            read_entry_status, recv_exact, recv_fixed, recv_inventory_list, recv_variable, scenario)

HOSTILE = os.path.join(HERE, "scenarios", "hostile.json")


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
        read_entry_status(sock)
        recv_inventory_list(sock)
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

    def test_the_entry_sends_arrive_together_and_moves_walk_from_the_last_cell(self):
        # The client sends its quick-list request, the map-loaded notice and the properties
        # receipt in one write; none of them may cost the others.
        run = ServerRun(scenario(map={"actors": [{"actor_id": 78, "job": 1002, "x": 70, "y": 830}]},
                                 end="map_closed"))
        sock = enter_accepted_map(run)
        sock.sendall(bytes.fromhex("c908" "7d00" "4704"))
        read_entry_status(sock)
        recv_inventory_list(sock)
        self.assertEqual(struct.unpack_from("<I", recv_fixed(sock, 0x0078, 55), 3)[0], 78)
        walks = []
        for x, y in ((75, 840), (1023, 0)):
            sock.sendall(bytes.fromhex("5f03") + pack_position(x, y, 0))
            walks.append(recv_fixed(sock, 0x0087, 12))
        # From the start cell (72, 837) to (75, 840), then on from there, sub-cells at the centre.
        self.assertEqual(walks[0][6:], pack_move(72, 837, 75, 840, 8, 8))
        self.assertEqual(walks[1][6:], pack_move(75, 840, 1023, 0, 8, 8))
        sock.close()
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        self.assertNotIn("dropped", stdout)
        self.assertEqual(stdout.count("stage map_moved"), 2)

    def test_the_map_loaded_notice_gets_the_own_figures_first(self):
        data = scenario(end="map_closed")
        data["accounts"][0]["characters"][0].update(stats=[9, 8, 7, 6, 5, 4], base_level=3)
        run = ServerRun(data)
        sock = enter_accepted_map(run)
        block, *rest = load_map(sock)
        # No points left; each stat with its raising cost (2 + a tenth of it); attack (strength
        # + level), spell attack, defence, spell defence, hit (dexterity + level), flee (agility
        # + level), critical and the attack delay.
        self.assertEqual(struct.unpack_from("<h12B14h", block, 2),
                         (0, 9, 2, 8, 2, 7, 2, 6, 2, 5, 2, 4, 2, 12, 0, 6, 7, 7, 0, 6, 0, 8, 11, 1, 2, 500, 0))
        bonuses, attack_range, weights = rest[:6], rest[6], rest[7:]
        self.assertEqual([struct.unpack_from("<iii", p, 2) for p in bonuses],
                         [(13, 9, 0), (14, 8, 0), (15, 7, 0), (16, 6, 0), (17, 5, 0), (18, 4, 0)])
        self.assertEqual(attack_range, bytes.fromhex("3a01") + struct.pack("<H", 1))
        # The maximum weight of strength 9, 2000 + 9 x 30, then the weight, both in tenths.
        self.assertEqual([struct.unpack_from("<Hi", p, 2) for p in weights], [(25, 22700), (24, 0)])
        sock.close()
        code, _, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)

    def test_a_walk_onto_a_warp_portal_changes_the_map(self):
        warps = [{"map": "town01", "x": 80, "y": 837, "to": "hall02", "to_x": 10, "to_y": 12, "actor_id": 90},
                 {"map": "hall02", "x": 3, "y": 3, "to": "town01", "to_x": 70, "to_y": 830, "actor_id": 91}]
        run = ServerRun(scenario(map={"warps": warps}, end="map_closed"))
        sock = enter_accepted_map(run)
        load_map(sock)
        portal = recv_fixed(sock, 0x0078, 55)
        # Only the portal of the character's own map stands there, with the warp job.
        self.assertEqual(struct.unpack_from("<I", portal, 3)[0], 90)
        self.assertEqual(struct.unpack_from("<H", portal, 15)[0], 45)
        # A walk that ends beside the portal is followed by the change to the portal's map.
        sock.sendall(bytes.fromhex("5f03") + pack_position(79, 836, 0))
        recv_fixed(sock, 0x0087, 12)
        change = recv_fixed(sock, 0x0091, 22)
        self.assertEqual(change[2:18], b"hall02.gat".ljust(16, b"\0"))
        self.assertEqual(struct.unpack_from("<HH", change, 18), (10, 12))
        # On the new map the next walk starts at the arrival cell.
        load_map(sock, again=True)
        self.assertEqual(struct.unpack_from("<I", recv_fixed(sock, 0x0078, 55), 3)[0], 91)
        sock.sendall(bytes.fromhex("5f03") + pack_position(20, 20, 0))
        self.assertEqual(recv_fixed(sock, 0x0087, 12)[6:], pack_move(10, 12, 20, 20, 8, 8))
        sock.close()
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        self.assertEqual(stdout.count("stage map_warped"), 1)

    def test_the_request_to_leave_the_game_is_granted(self):
        run = ServerRun(scenario(end="map_closed"))
        sock = enter_accepted_map(run)
        sock.sendall(struct.pack("<HH", 0x018A, 0))
        self.assertEqual(struct.unpack_from("<h", recv_fixed(sock, 0x018B, 4), 2)[0], 0)
        sock.close()
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        self.assertIn("quit request 0", stdout)
        self.assertEqual(stdout.count("stage map_quit"), 1)
        self.assertEqual(stdout.count("stage map_left"), 1)

    def test_an_attack_on_an_actor_in_view_is_refused_sitting_is_told_and_the_rest_gets_no_answer(self):
        keeper = 110000100
        town = {"npc_id": keeper, "job": 100, "x": 74, "y": 839, "pages": ["Hello."]}
        run = ServerRun(scenario(map={"actors": [{"actor_id": 78, "job": 1002, "x": 70, "y": 830}]}, town=town,
                                 end="map_closed"))
        sock = enter_accepted_map(run)
        load_map(sock)
        for _ in range(2):
            recv_fixed(sock, 0x0078, 55)
        # A repeated and a single attack: each refused with both cells (the character stands at
        # 72, 837) and a bare hand's range, in the length the client's table gives.
        self.assertEqual(client_length_table()[0x0139], ("Fixed", 16))
        for target, action, cell in ((78, 7, (70, 830)), (keeper, 0, (74, 839))):
            sock.sendall(struct.pack("<HIB", 0x0437, target, action))
            refusal = recv_fixed(sock, 0x0139, 16)
            self.assertEqual(struct.unpack_from("<ihhhhh", refusal, 2), (target, *cell, 72, 837, 1))
        # Sitting down and standing up are told back as the character's own action, of the
        # length the client's table gives: its account id, no target, the action as the type.
        self.assertEqual(client_length_table()[0x08C8], ("Fixed", 34))
        for action in (2, 3):
            sock.sendall(struct.pack("<HIB", 0x0437, 0, action))
            notice = struct.unpack_from("<IIIiiiBhBi", recv_fixed(sock, 0x08C8, 34), 2)
            self.assertEqual(notice[:2] + notice[3:], (ACCOUNT_ID, 0, 0, 0, 0, 0, 0, action, 0))
        # An attack on an id not in view and the stop get nothing: the tick comes next.
        sock.sendall(struct.pack("<HIB", 0x0437, 99, 7) + bytes.fromhex("1801") + struct.pack("<HI", 0x0360, 5))
        recv_fixed(sock, 0x007F, 6)
        sock.close()
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        self.assertNotIn("dropped", stdout)
        for line in ("action 7 on 78", "action 0 on 110000100", "action 2 on 0", "action 3 on 0", "action 7 on 99", "stop attack"):
            self.assertIn(line, stdout)


class RepeatedInjectionTest(unittest.TestCase):
    def test_an_injection_repeats_after_its_delay_and_stops_after_its_times(self):
        inject = [{"stage": "map_loaded", "hex": "8a01", "after_ms": 300, "every_ms": 100, "times": 3},
                  {"stage": "map_loaded", "hex": "8b01"}]
        run = ServerRun(scenario(inject=inject, end="map_closed"))
        sock = enter_accepted_map(run)
        load_map(sock)
        # The plain injection goes at once; the repeated one only after its delay.
        recv_fixed(sock, 0x018B, 2)
        started = time.monotonic()
        for _ in range(3):
            recv_fixed(sock, 0x018A, 2)
        self.assertGreaterEqual(time.monotonic() - started, 0.45)
        sock.settimeout(0.4)
        with self.assertRaises(TimeoutError):
            sock.recv(1)
        sock.close()
        code, _, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)

    def test_an_injection_that_closes_sends_its_bytes_and_then_closes_the_link(self):
        inject = [{"stage": "map_loaded", "hex": "03080100"}, {"stage": "map_loaded", "hex": "", "after_ms": 300,
                                                               "close": True}]
        run = ServerRun(scenario(inject=inject, end="map_closed"))
        sock = enter_accepted_map(run)
        load_map(sock)
        self.assertEqual(recv_exact(sock, 4), bytes.fromhex("03080100"))
        started = time.monotonic()
        sock.settimeout(5)
        self.assertEqual(sock.recv(1), b"", "the server closes the link")
        self.assertGreaterEqual(time.monotonic() - started, 0.25)
        sock.close()
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        self.assertIn("closing after an injection", stdout)


class HostileScenarioTest(unittest.TestCase):
    def test_layers_join_objects_and_replace_other_values(self):
        under = {"map": {"warps": [1], "accept": "0x0073"}, "inject": [1], "end": "map_closed"}
        over = {"map": {"actors": [2], "accept": "0x02EB"}, "inject": [2]}
        self.assertEqual(layered(under, over),
                         {"map": {"warps": [1], "actors": [2], "accept": "0x02EB"}, "inject": [2],
                          "end": "map_closed"})

    def test_the_hostile_layer_follows_the_actors_of_the_loaded_map(self):
        # The hostile scenario is a layer on a scenario with the account: its packets go to the
        # own character (account 2000001) once the map is loaded, behind the actors in view.
        run = ServerRun(scenario(end="map_closed"), extra_args=["--scenario", HOSTILE])
        sock = enter_accepted_map(run)
        load_map(sock)
        coins_owner, victim = recv_fixed(sock, 0x0078, 55), recv_fixed(sock, 0x0078, 55)
        self.assertEqual(struct.unpack_from("<IH", coins_owner, 3)[0], 2000002)
        self.assertEqual(struct.unpack_from("<H", coins_owner, 15)[0], 4215)
        self.assertEqual(struct.unpack_from("<BI", victim, 2), (5, 2000003))
        effects = [recv_fixed(sock, 0x01F3, 10) for _ in range(4)]
        self.assertEqual([struct.unpack_from("<II", e, 2) for e in effects],
                         [(2000001, 19), (2000001, 243)] * 2)
        self.assertEqual(struct.unpack_from("<IH", recv_fixed(sock, 0x01D0, 8), 2), (2000002, 32767))
        areas = [struct.unpack_from("<IHhHHI", recv_fixed(sock, 0x0A41, 18), 2) for _ in range(2)]
        self.assertEqual(areas, [(2000001, 65535, 32767, 40, 40, 0xFFFFFFFF),
                                 (2000001, 65535, 32767, 65535, 65535, 0xFFFFFFFF)])
        # Then the fight's packets at their extremes, each of the length the client reads, the
        # own death last.
        fight = Reader(sock).until(0x0080, lambda p: p[2:] == struct.pack("<IB", 2000001, 1))
        self.assertEqual(sorted(set(ids(fight))), [0x0080, 0x009D, 0x009E, 0x00A1, 0x00B0, 0x00B1, 0x019B, 0x08C8,
                                                  0x0A37])
        sock.close()
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        self.assertEqual(stdout.count("stage map_loaded"), 1)

    def test_a_layer_that_is_no_scenario_is_a_usage_error(self):
        run = ServerRun(scenario(), extra_args=["--scenario", os.devnull])
        code, _, stderr, _ = run.finish()
        self.assertEqual(code, 3)
        self.assertIn("cannot read scenario", stderr)


if __name__ == "__main__":
    unittest.main()
