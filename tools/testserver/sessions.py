"""Login sessions this run issued: the character and map servers accept nothing else."""

import secrets
from dataclasses import dataclass


@dataclass
class Session:
    account_id: int
    code1: int
    code2: int
    sex: int
    # The web service's token for this login: 16 ASCII characters, as the client sends it back.
    web_token: bytes = b""
    char_id: int = None


def _nonzero_code():
    return secrets.randbelow(0xFFFFFFFF) + 1


class SessionRegistry:
    def __init__(self):
        self._by_account = {}
        self._one_time_tokens = {}

    def issue(self, account):
        """A fresh session for an accepted login; it replaces the account's older one."""
        session = Session(account.account_id, _nonzero_code(), _nonzero_code(), account.sex,
                          secrets.token_hex(8).encode("ascii"))
        self._by_account[account.account_id] = session
        return session

    def find(self, account_id):
        return self._by_account.get(account_id)

    def issue_token(self, account):
        token = secrets.token_hex(16).encode("ascii")
        self._one_time_tokens[token] = account.account_id
        return token

    def redeem_token(self, token):
        """The account id a one-time token was issued for; each token works once."""
        return self._one_time_tokens.pop(bytes(token), None)
