"""What one run serves and expects: a scripted scenario, or the development defaults.

A scenario is a JSON object; every key is optional. See README.md beside this file.
"""

import json
from dataclasses import dataclass

from accountstore import AccountStore
from logincipher import LoginCipher
from records import Actor, ServerEntry, Warp, fixed_text
from skillscenario import Skill
from townshop import Town
from socialscenario import Social
from fightscenario import Fight

STAGES = ("account_connected", "login_request", "accepted",
          "char_connected", "list_sent", "char_created", "address_sent",
          "map_connected", "map_accepted", "map_loaded", "map_moved", "map_warped", "map_left", "map_closed")

DEFAULTS = {
    "codepage": "cp949",
    "keys": None,
    "accounts": [],
    "login": {"variant": "any", "order": "any", "cipher": "any", "accept": "0x0AC4",
              "servers": [{}], "refusal": None, "refusal_32bit": False, "expect": "accept",
              "challenge_bytes": 16, "sex_plus_10": False, "connection_index": None},
    "charlist": {"form": "0x006B", "security_state": 0, "billing": None,
                 "slot_counts": [9, 0, 0, 0, 0], "account_sex_marker": False, "slots": 9},
    "create": {"map": "town01", "x": 50, "y": 50, "refusal": None},
    "delete": {"refusal": None},
    "address": "0x0071",
    "map": {"accept": "0x0073", "accept_value": 0, "accept_delay_ms": 0,
            "after_accept_hex": "", "expect_after_accept_hex": "", "actors": [], "warps": [],
            "refusal_reason": 3},
    "otp": {"result": 0, "code": ""},
    "skills": [],
    "town": None,
    "social": None,
    "fight": None,
    "inject": [],
    "faults": {"split_writes": False, "coalesce": False, "close_at": None},
    "end": None,
}

LOGIN_VARIANTS = ("any", "plain", "digest", "token")
DIGEST_ORDERS = ("any", "challenge-first", "password-first")
CIPHERS = ("any", "plain", "rijndael24", "aes24")


class ScenarioError(ValueError):
    pass


@dataclass(frozen=True)
class Injection:
    """Raw bytes sent at a stage: `after_ms` later, then `times` in all, `every_ms` apart; with
    `close` the server closes the connection once the last of them is sent."""
    stage: str
    data: bytes
    after_ms: int = 0
    every_ms: int = 0
    times: int = 1
    close: bool = False

    @classmethod
    def of(cls, entry):
        unknown = set(entry) - {"stage", "hex", "after_ms", "every_ms", "times", "close"}
        if unknown:
            raise ScenarioError(f"unknown keys in an injection: {', '.join(sorted(unknown))}")
        injection = cls(entry["stage"], bytes.fromhex(entry["hex"]), entry.get("after_ms", 0),
                        entry.get("every_ms", 0), entry.get("times", 1), entry.get("close", False))
        if injection.after_ms < 0 or injection.times < 1 or (injection.times > 1 and injection.every_ms < 1):
            raise ScenarioError("an injection needs after_ms of 0 or more, times of 1 or more, "
                                "and every_ms of 1 or more when it repeats")
        if not isinstance(injection.close, bool):
            raise ScenarioError("an injection's close is true or false")
        return injection


def _merge(defaults, given, where):
    unknown = set(given) - set(defaults)
    if unknown:
        raise ScenarioError(f"unknown keys in {where}: {', '.join(sorted(unknown))}")
    merged = dict(defaults)
    for key, value in given.items():
        if isinstance(defaults[key], dict):
            if not isinstance(value, dict):
                raise ScenarioError(f"{where}.{key} must be an object")
            merged[key] = _merge(defaults[key], value, f"{where}.{key}")
        else:
            merged[key] = value
    return merged


def layered(under, over):
    """`over` laid on `under`: objects join key by key, any other value of `over` replaces."""
    joined = dict(under)
    for key, value in over.items():
        if isinstance(value, dict) and isinstance(joined.get(key), dict):
            joined[key] = layered(joined[key], value)
        else:
            joined[key] = value
    return joined


def _choice(value, allowed, name):
    if value not in allowed:
        raise ScenarioError(f"{name} must be one of {', '.join(allowed)}")
    return value


def read_layers(paths):
    """The settings of one or more scenario files, each laid on the ones before it."""
    data = {}
    for path in paths:
        try:
            with open(path, encoding="utf-8") as file:
                layer = json.load(file)
        except (OSError, ValueError) as error:
            raise ScenarioError(f"cannot read scenario {path}: {error}") from None
        if not isinstance(layer, dict):
            raise ScenarioError(f"scenario {path} is not a JSON object")
        data = layered(data, layer)
    return data


WORLD_KEYS = ("map", "skills", "town", "social", "fight")


def world_layers(paths):
    """The world that scenario files lay on the development server: their map, skills, shop
    keeper, second player and fight; anything else (logins, injections, an end) belongs to scripted
    runs and is refused."""
    data = read_layers(paths)
    other = sorted(set(data) - set(WORLD_KEYS))
    if other:
        raise ScenarioError(f"a layer of the development server takes only {', '.join(WORLD_KEYS)}, "
                            f"not {', '.join(other)}")
    return data


class Scenario:
    """The run's settings, checked once at start so handlers never meet a bad value."""

    def __init__(self, data, scripted, store=None, key_file=None):
        if not isinstance(data, dict):
            raise ScenarioError("a scenario is a JSON object")
        merged = _merge(DEFAULTS, data, "scenario")
        self.scripted = scripted
        self.codepage = merged["codepage"]
        try:
            "".encode(self.codepage)
            self.store = store or AccountStore.from_json_list(merged["accounts"])
            self.actors = [Actor(**a) for a in merged["map"]["actors"]]
            self.warps = [Warp(**w) for w in merged["map"]["warps"]]
            self.servers = [ServerEntry(**s) for s in merged["login"]["servers"]]
            self.after_accept = bytes.fromhex(merged["map"]["after_accept_hex"])
            self.expect_after_accept = bytes.fromhex(merged["map"]["expect_after_accept_hex"])
            self.skills = [Skill(**s) for s in merged["skills"]]
            self.town = Town() if merged["town"] is None else Town(**merged["town"])
            self.social = Social.of(merged["social"]) if merged["social"] else None
            self.fight = Fight() if merged["fight"] is None else Fight(**merged["fight"])
            self.injections = [Injection.of(i) for i in merged["inject"]]
            self.cipher = LoginCipher.from_file(key_file) if key_file else LoginCipher.from_hex(merged["keys"])
        except (LookupError, TypeError, ValueError) as error:
            raise ScenarioError(str(error)) from None
        self.login = merged["login"]
        self.charlist = merged["charlist"]
        self.create = merged["create"]
        self.delete = merged["delete"]
        self.map = merged["map"]
        self.otp = merged["otp"]
        self.faults = merged["faults"]
        self.end = merged["end"] or ("map_accepted" if scripted else None)
        self.zone_with_text = _choice(merged["address"], ("0x0071", "0x0AC5"), "address") == "0x0AC5"
        try:
            self._check()
        except ValueError as error:
            raise ScenarioError(str(error)) from None

    def _check(self):
        _choice(self.login["variant"], LOGIN_VARIANTS, "login.variant")
        _choice(self.login["order"], DIGEST_ORDERS, "login.order")
        _choice(self.login["cipher"], CIPHERS, "login.cipher")
        _choice(self.login["accept"], ("0x0AC4", "0x0AC9"), "login.accept")
        _choice(self.login["expect"], ("accept", "refusal"), "login.expect")
        _choice(self.charlist["form"], ("0x006B", "records", "paged"), "charlist.form")
        _choice(self.map["accept"], ("0x0073", "0x02EB"), "map.accept")
        if len(self.charlist["slot_counts"]) != 5:
            raise ScenarioError("charlist.slot_counts needs five values")
        if self.login["cipher"] in ("rijndael24", "aes24") and self.cipher is None:
            raise ScenarioError(f"login.cipher {self.login['cipher']} needs cipher keys")
        if not 0 <= self.login["challenge_bytes"] <= 64:
            raise ScenarioError("login.challenge_bytes must be 0 to 64")
        maps = [self.create["map"]] + [c.map for a in self.store.accounts for c in a.characters]
        maps += [w.to for w in self.warps] + ([self.fight.save["map"]] if self.fight.save else [])
        maps += [self.fight.map] if self.fight.map else []
        for name in maps:
            fixed_text(name + ".gat", 16, self.codepage)
        for kind in self.fight.kinds.values():
            fixed_text(kind.name, 24, self.codepage)
        stages = [i.stage for i in self.injections] + [self.faults["close_at"], self.end]
        for stage in stages:
            if stage is not None and stage not in STAGES:
                raise ScenarioError(f"unknown stage {stage!r}")

    @classmethod
    def load(cls, paths, key_file=None):
        """One scenario from one or more files, each laid on the ones before it."""
        return cls(read_layers(paths), scripted=True, key_file=key_file)

    def injected_at(self, stage):
        return [i for i in self.injections if i.stage == stage]
