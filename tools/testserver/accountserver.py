"""The account server: the login forms, the challenge, the accept with the server list."""

import hashlib
import secrets
import time

import packets
from framer import ProtocolError
from handler import Handler, packet_id_of

REFUSE_UNKNOWN_NAME = 0
REFUSE_WRONG_PASSWORD = 1
VARIANT_OF = {0x0064: "plain", 0x01DD: "digest", 0x01FA: "digest", 0x027C: "digest", 0x0825: "token"}


class AccountHandler(Handler):
    requests = packets.ACCOUNT_REQUESTS
    routes = {0x01DB: "on_challenge_request", 0x01BF: "on_question_answer",
              0x0064: "on_login", 0x01DD: "on_login", 0x01FA: "on_login",
              0x027C: "on_login", 0x0825: "on_login"}

    def __init__(self, server, conn):
        super().__init__(server, conn)
        self.challenge = None

    def on_challenge_request(self, _packet):
        if self.challenge is not None:
            raise ProtocolError("a second challenge request on one connection")
        self.challenge = secrets.token_bytes(self.scenario.login["challenge_bytes"])
        self.send(packets.challenge(self.challenge))

    def on_question_answer(self, _packet):
        if packets.ACCOUNT_QUESTION not in self.conn.sent_ids:
            raise ProtocolError("an answer to a question that was never asked")
        self.server.transcript.event(self.conn.role, "question answered")

    def on_login(self, packet):
        packet_id = packet_id_of(packet)
        variant = VARIANT_OF[packet_id]
        wanted = self.scenario.login["variant"]
        if wanted not in ("any", variant):
            raise ProtocolError(f"a {variant} login (0x{packet_id:04X}) where a {wanted} login was expected")
        if not self.reach("login_request"):
            return
        if variant == "token":
            account, refusal = self._check_token(packet)
        else:
            account, refusal = self._check_password(packet_id, packet)
        forced = self.scenario.login["refusal"]
        if forced is not None:
            self._refuse(forced)
        elif refusal is not None:
            self._refuse(refusal)
            self.check(self.scenario.login["expect"] == "refusal",
                       "wrong password" if refusal == REFUSE_WRONG_PASSWORD else "unknown account")
        else:
            self._accept(account)
            self.check(self.scenario.login["expect"] == "accept", "login accepted, a refusal was expected")

    def _check_password(self, packet_id, packet):
        _, _, name, secret, _ = (packets.PLAIN_LOGIN if packet_id == 0x0064 else packets.DIGEST_LOGIN).unpack_from(packet)
        account = self.server.store.by_name(self.name_bytes(name).decode(self.scenario.codepage, "replace"))
        if packet_id == 0x0064:
            accepted = self._plain_fields(account)
        else:
            accepted = self._digests(account)
            self._check_digest_tail(packet_id, packet)
        if account is None:
            return None, REFUSE_UNKNOWN_NAME
        return (account, None) if secret in accepted else (None, REFUSE_WRONG_PASSWORD)

    def _password(self, account):
        return account.password.encode(self.scenario.codepage) if account else b""

    def _plain_fields(self, account):
        field = self._password(account)[:24].ljust(24, b"\0")
        cipher_name = self.scenario.login["cipher"]
        cipher = self.scenario.cipher
        fields = []
        if cipher_name in ("any", "plain"):
            fields.append(field)
        if cipher is not None and cipher_name in ("any", "rijndael24"):
            fields.append(cipher.encrypt24(field))
        if cipher is not None and cipher_name in ("any", "aes24"):
            fields.append(cipher.encrypt_aes(field))
        return fields

    def _digests(self, account):
        if self.challenge is None:
            raise ProtocolError("a digest login without a challenge on this connection")
        password = self._password(account)
        order = self.scenario.login["order"]
        digests = []
        if order in ("any", "challenge-first"):
            digests.append(hashlib.md5(self.challenge + password).digest())
        if order in ("any", "password-first"):
            digests.append(hashlib.md5(password + self.challenge).digest())
        return digests

    def _check_digest_tail(self, packet_id, packet):
        if packet_id == 0x027C and any(packet[47:60]):
            raise ProtocolError("bytes 47 to 59 of 0x027C are not zero")
        if packet_id == 0x01FA:
            index = packet[47]
            self.server.transcript.event(self.conn.role, f"connection index {index}")
            expected = self.scenario.login["connection_index"]
            self.check(expected is None or expected == index,
                       f"connection index {index}, expected {expected}")

    def _check_token(self, packet):
        token = packet[packets.TOKEN_LOGIN.size:]
        if not token:
            return None, REFUSE_WRONG_PASSWORD
        account_id = self.server.sessions.redeem_token(token)
        if account_id is not None:
            return self.server.store.by_id(account_id), None
        for account in self.server.store.accounts:
            if account.dev_token and account.dev_token.encode(self.scenario.codepage) == token:
                return account, None
        return None, REFUSE_WRONG_PASSWORD

    def _refuse(self, code):
        login = self.scenario.login
        self.send(packets.refusal(code, "", login["refusal_32bit"], self.scenario.codepage))
        self.conn.closing = True

    def _accept(self, account):
        login = self.scenario.login
        session = self.server.sessions.issue(account)
        char_port = self.server.ports["char"]
        servers = b"".join(entry.record(self.server.bind, char_port, self.scenario.codepage)
                           for entry in self.scenario.servers)
        last_time = time.strftime("%Y-%m-%d %H:%M:%S").encode("ascii").ljust(26, b"\0")
        sex_byte = account.sex + (10 if login["sex_plus_10"] else 0)
        packet_id = int(login["accept"], 16)
        self.send(packets.accept(packet_id, session, last_time, sex_byte,
                                 session.web_token, 0, servers))
        self.reach("accepted")
