"""Accounts and their characters, from a scenario or from the development data file.

The data file keeps passwords in the clear: the digest login needs the plain
password on the server side. It is written with mode 0600, atomically, and
belongs outside the repository.
"""

import json
import os
import tempfile
from dataclasses import dataclass, field

from records import Character

FIRST_ACCOUNT_ID = 2000000
FIRST_CHAR_ID = 150000


@dataclass
class Account:
    name: str
    password: str
    account_id: int
    sex: int = 0
    dev_token: str = ""
    characters: list = field(default_factory=list)

    @classmethod
    def from_json(cls, data):
        unknown = set(data) - set(cls.__dataclass_fields__)
        if unknown:
            raise ValueError(f"unknown account keys: {', '.join(sorted(unknown))}")
        characters = [Character.from_json(c) for c in data.get("characters", [])]
        return cls(name=data["name"], password=data["password"], account_id=int(data["account_id"]),
                   sex=int(data.get("sex", 0)), dev_token=data.get("dev_token", ""),
                   characters=characters)

    def to_json(self):
        return {"name": self.name, "password": self.password, "account_id": self.account_id,
                "sex": self.sex, "dev_token": self.dev_token,
                "characters": [c.to_json() for c in self.characters]}

    def character_in_slot(self, slot):
        return next((c for c in self.characters if c.slot == slot), None)

    def character_by_id(self, char_id):
        return next((c for c in self.characters if c.char_id == char_id), None)


class AccountStore:
    """The accounts one run serves; saved back only when it has a data file."""

    def __init__(self, accounts, path=None, world=None, skills=None):
        self.accounts = accounts
        # The data file's world settings (its "map" object, such as the warp portals) and its
        # characters' skills, kept as read and written back unchanged.
        self.world = world or {}
        self.skills = skills or []
        self.path = path

    @classmethod
    def from_json_list(cls, items, path=None, world=None, skills=None):
        accounts = [Account.from_json(item) for item in items]
        ids = [a.account_id for a in accounts]
        names = [a.name for a in accounts]
        if len(set(ids)) != len(ids) or len(set(names)) != len(names):
            raise ValueError("account names and ids must be unique")
        return cls(accounts, path, world, skills)

    @classmethod
    def load_file(cls, path):
        if not os.path.exists(path):
            return cls([], path)
        with open(path, encoding="utf-8") as file:
            data = json.load(file)
        world = data.get("map", {})
        if not isinstance(world, dict):
            raise ValueError(f"{path}: \"map\" must be an object")
        skills = data.get("skills", [])
        if not isinstance(skills, list):
            raise ValueError(f"{path}: \"skills\" must be a list")
        return cls.from_json_list(data.get("accounts", []), path, world, skills)

    def save(self):
        if not self.path:
            return
        folder = os.path.dirname(os.path.abspath(self.path))
        os.makedirs(folder, mode=0o700, exist_ok=True)
        handle, temp_path = tempfile.mkstemp(dir=folder, prefix=".data-")
        try:
            os.fchmod(handle, 0o600)
            with os.fdopen(handle, "w", encoding="utf-8") as file:
                data = {"accounts": [a.to_json() for a in self.accounts]}
                if self.world:
                    data["map"] = self.world
                if self.skills:
                    data["skills"] = self.skills
                json.dump(data, file, indent=1)
            os.replace(temp_path, self.path)
        except BaseException:
            os.unlink(temp_path)
            raise

    def add_account(self, name, password):
        if self.by_name(name):
            raise ValueError(f"account {name!r} exists")
        next_id = max([a.account_id for a in self.accounts], default=FIRST_ACCOUNT_ID - 1) + 1
        account = Account(name=name, password=password, account_id=next_id)
        self.accounts.append(account)
        return account

    def by_name(self, name):
        return next((a for a in self.accounts if a.name == name), None)

    def by_id(self, account_id):
        return next((a for a in self.accounts if a.account_id == account_id), None)

    def name_taken(self, name):
        return any(c.name == name for a in self.accounts for c in a.characters)

    def next_char_id(self):
        ids = [c.char_id for a in self.accounts for c in a.characters]
        return max(ids, default=FIRST_CHAR_ID - 1) + 1
