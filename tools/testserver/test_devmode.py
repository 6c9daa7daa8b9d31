"""The development mode: accounts from a private data file, connections that fail alone."""

import json
import os
import stat
import struct
import tempfile
import unittest
from unittest import mock

import testserver
from accountstore import AccountStore
from scriptedclient import PASSWORD, ServerRun, is_closed, recv_exact, recv_fixed, recv_variable

ZERO_PORTS = ["--account-port", "0", "--char-port", "0", "--map-port", "0", "--otp-port", "0", "--web-port", "0"]


class DataFileTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.folder.name, "sub", "data.json")

    def tearDown(self):
        self.folder.cleanup()

    def test_add_account_writes_a_private_file(self):
        with mock.patch("getpass.getpass", side_effect=[PASSWORD, PASSWORD, "x", "x", "a", "b"]):
            self.assertEqual(testserver.add_account(self.path, "tester"), 0)
            self.assertEqual(testserver.add_account(self.path, "second"), 0)
            self.assertEqual(testserver.add_account(self.path, "third"), testserver.EXIT_USAGE)
        self.assertEqual(stat.S_IMODE(os.stat(self.path).st_mode), 0o600)
        store = AccountStore.load_file(self.path)
        self.assertEqual([a.name for a in store.accounts], ["tester", "second"])
        self.assertEqual(store.accounts[1].account_id, store.accounts[0].account_id + 1)
        self.assertEqual(os.listdir(os.path.dirname(self.path)), ["data.json"])
        with self.assertRaises(ValueError):
            store.add_account("tester", "again")

    def test_the_world_settings_of_the_data_file_are_kept_and_served(self):
        warps = [{"map": "town01", "x": 80, "y": 837, "to": "hall02", "to_x": 10, "to_y": 12, "actor_id": 90}]
        os.makedirs(os.path.dirname(self.path))
        with open(self.path, "w", encoding="utf-8") as file:
            json.dump({"accounts": [], "map": {"warps": warps}}, file)
        with mock.patch("getpass.getpass", side_effect=[PASSWORD, PASSWORD]):
            self.assertEqual(testserver.add_account(self.path, "tester"), 0)
        store = AccountStore.load_file(self.path)
        self.assertEqual(store.world, {"warps": warps})
        self.assertEqual(testserver.Scenario({"map": store.world}, scripted=False, store=store).warps[0].to, "hall02")

    def test_characters_made_in_a_run_persist_and_bad_clients_fail_alone(self):
        store = AccountStore([], self.path)
        store.add_account("tester", PASSWORD)
        store.save()
        run = ServerRun(None, ["--data", self.path, "--start-map", "field02", *ZERO_PORTS])
        broken = run.connect("account")
        broken.sendall(bytes.fromhex("ffff") + bytes(30))
        self.assertTrue(is_closed(broken))

        account = run.connect("account")
        account.sendall(bytes.fromhex("6400") + struct.pack("<I", 20) + b"tester".ljust(24, b"\0")
                        + PASSWORD.encode().ljust(24, b"\0") + b"\x01")
        accept = recv_variable(account, 0x0AC4)
        code1, account_id, code2 = struct.unpack_from("<III", accept, 4)
        char = run.connect("char")
        char.sendall(bytes.fromhex("6500") + struct.pack("<III", account_id, code1, code2) + bytes(3))
        recv_exact(char, 4)
        self.assertEqual(len(recv_variable(char, 0x006B)), 27)
        recv_fixed(char, 0x08B9, 12)
        char.sendall(bytes.fromhex("390a") + b"Maker".ljust(24, b"\0") + b"\x02" + struct.pack("<HHiB", 1, 1, 0, 1))
        recv_fixed(char, 0x006D, 157)
        run.stop()
        code, stdout, stderr, _ = run.finish()
        self.assertEqual(code, 0, stderr)
        self.assertIn("unexpected packet id 0xFFFF; closing the connection", stderr)
        self.assertNotIn("Traceback", stderr)
        self.assertNotIn(PASSWORD, stdout)
        self.assertEqual(stat.S_IMODE(os.stat(self.path).st_mode), 0o600)
        with open(self.path, encoding="utf-8") as file:
            saved = json.load(file)["accounts"][0]["characters"]
        self.assertEqual([(c["name"], c["slot"], c["map"]) for c in saved], [("Maker", 2, "field02")])

    def test_layers_lay_the_town_on_the_development_world_and_nothing_else(self):
        store = AccountStore([], self.path)
        store.add_account("tester", PASSWORD)
        store.save()
        scenarios = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenarios")
        layers = [os.path.join(scenarios, name) for name in ("town_shop.json", "town-social.json")]
        _, arguments = testserver.parse_arguments(["--data", self.path, *[a for l in layers for a in ("--layer", l)]])
        scenario = testserver.development_scenario(arguments)
        self.assertFalse(scenario.scripted)
        self.assertEqual(scenario.town.name, "Sample Keeper")
        self.assertIsNotNone(scenario.social)
        self.assertEqual([a.name for a in scenario.store.accounts], ["tester"])

        login = os.path.join(self.folder.name, "login.json")
        with open(login, "w", encoding="utf-8") as file:
            json.dump({"town": {"name": "Keeper"}, "login": {"variant": "plain"}}, file)
        with mock.patch("sys.stderr"):
            self.assertEqual(testserver.main(["--data", self.path, "--layer", login, *ZERO_PORTS]),
                             testserver.EXIT_USAGE)
            with self.assertRaises(SystemExit) as refused:
                testserver.parse_arguments(["--layer", layers[0], "--scenario", layers[0]])
        self.assertEqual(refused.exception.code, testserver.EXIT_USAGE)


if __name__ == "__main__":
    unittest.main()
