"""The skills scenario: the skill list and shortcut bank on map entry, and the answers to
use-skill requests on an actor and on a cell, with the casting time and the status end."""

import struct
import time
import unittest

import skillscenario
from scenario import Scenario, ScenarioError
from scriptedclient import (ACCOUNT_ID, ServerRun, enter_accepted_map, load_map, recv_fixed, recv_variable, scenario)

SKILLS = [{"id": 747, "kind": "self", "slot": 0},
          {"id": 16, "kind": "enemy", "slot": 1, "cast_ms": 200, "element": 1},
          {"id": 18, "kind": "ground", "slot": 2, "unit_id": 77, "unit_kind": 0x7E, "unit_ms": 100},
          {"id": 2563, "kind": "self", "slot": 3, "status": 35, "status_ms": 300}]


class SkillScenarioTest(unittest.TestCase):
    def test_the_bar_and_the_answers_of_each_kind(self):
        run = ServerRun(scenario(skills=SKILLS, end="map_closed"))
        sock = enter_accepted_map(run)
        load_map(sock)
        recv_fixed(sock, 0x0B1B, 2)
        skill_list = recv_variable(sock, 0x010F)
        self.assertEqual(len(skill_list), 4 + 4 * 37)
        self.assertEqual(struct.unpack_from("<HI", skill_list, 4 + 37), (16, 1))
        bank = recv_fixed(sock, 0x0B20, 271)
        # Slot 2 (keys 1 to 4 use slots 0 to 3) holds the ground skill at its level.
        self.assertEqual(struct.unpack_from("<BIH", bank, 5 + 2 * 7), (1, 18, 1))

        sock.sendall(struct.pack("<HHHI", 0x0438, 1, 747, ACCOUNT_ID))
        self.assertEqual(struct.unpack_from("<HhII", recv_fixed(sock, 0x011A, 15), 2), (747, 1, ACCOUNT_ID, ACCOUNT_ID))
        # A cast-time skill: the casting notice first, the use after the time.
        started = time.monotonic()
        sock.sendall(struct.pack("<HHHI", 0x0438, 1, 16, 9001))
        self.assertEqual(struct.unpack_from("<IIHHHI", recv_fixed(sock, 0x013E, 24), 2)[4:], (16, 1))
        self.assertEqual(struct.unpack_from("<I", recv_fixed(sock, 0x011A, 15), 6)[0], 9001)
        self.assertGreaterEqual(time.monotonic() - started, 0.19)
        sock.sendall(struct.pack("<HHHHHB", 0x0AF4, 1, 18, 41, 42, 0))
        self.assertEqual(struct.unpack_from("<HIHHH", recv_fixed(sock, 0x0117, 18), 2)[3:5], (41, 42))
        self.assertEqual(struct.unpack_from("<IIHHB", recv_fixed(sock, 0x011F, 16), 2), (77, ACCOUNT_ID, 41, 42, 0x7E))
        # The unit goes after its time.
        self.assertEqual(recv_fixed(sock, 0x0120, 6)[2:], struct.pack("<I", 77))
        # A status skill: the status goes on with the use and off after its time.
        sock.sendall(struct.pack("<HHHI", 0x0438, 1, 2563, ACCOUNT_ID))
        recv_fixed(sock, 0x011A, 15)
        self.assertEqual(recv_fixed(sock, 0x0196, 9)[2:], struct.pack("<HIB", 35, ACCOUNT_ID, 1))
        self.assertEqual(recv_fixed(sock, 0x0196, 9)[2:], struct.pack("<HIB", 35, ACCOUNT_ID, 0))
        sock.close()
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        for line in (f"use skill 747 level 1 target {ACCOUNT_ID}", "use skill 16 level 1 target 9001",
                     "use skill 18 level 1 cell 41,42", "unit 77 gone", "status 35 ended"):
            self.assertIn(line, stdout)

    def test_bad_skill_entries_are_refused(self):
        for bad in ({"id": 1, "kind": "sideways"}, {"id": 1, "kind": "self", "slot": 38},
                    {"id": 1, "kind": "ground"}, {"id": 1, "kind": "self", "colour": 3}):
            with self.subTest(bad=bad), self.assertRaises(ScenarioError):
                Scenario({"skills": [bad]}, scripted=True)

    def test_the_packets_have_the_lengths_the_client_expects(self):
        skill = skillscenario.Skill(id=5, kind="self")
        self.assertEqual(len(skillscenario.shortcut_bank([skill])), 271)
        self.assertEqual(len(skillscenario.skill_use(5, 1, 2, 3)), 15)
        self.assertEqual(len(skillscenario.casting(1, 2, 3, 4, 5, 1, 6)), 24)
        self.assertEqual(len(skillscenario.status_change(1, 2, True)), 9)
        self.assertEqual(skillscenario.GROUND_UNIT_GONE.size, 6)


if __name__ == "__main__":
    unittest.main()
