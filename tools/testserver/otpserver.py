"""The one-time-password listener: it checks the enciphered login, may ask for a
one-time code, and issues single-use tokens for the token login."""

import packets
from framer import ProtocolError
from handler import Handler

RESULT_OK = 0
RESULT_ASK_CODE = 400
RESULT_FAILED = 500


class OtpHandler(Handler):
    requests = packets.OTP_REQUESTS
    routes = {0x0ACF: "on_login", 0x0AD0: "on_code"}

    def __init__(self, server, conn):
        super().__init__(server, conn)
        self.account = None
        self.code_asked = False

    def on_connect(self):
        self.conn.stage = "otp_connected"

    def on_login(self, packet):
        _, version, name, field, kind = packets.OTP_LOGIN.unpack(packet)
        if version != b"0011":
            raise ProtocolError("the one-time-password login does not start with \"0011\"")
        account = self.server.store.by_name(self.name_bytes(name).decode(self.scenario.codepage, "replace"))
        cipher = self.scenario.cipher
        if account is None or cipher is None:
            self._answer(RESULT_FAILED, "unknown account" if cipher else "no cipher keys are configured")
            return
        expected = cipher.encrypt32(account.password.encode(self.scenario.codepage)[:32].ljust(32, b"\0"))
        if field != expected:
            self._answer(RESULT_FAILED, "wrong password")
            return
        self.server.transcript.event(self.conn.role, f"account kind {self.name_bytes(kind)!r}")
        self.account = account
        result = self.scenario.otp["result"]
        self.code_asked = result == RESULT_ASK_CODE
        self._answer(result, None)

    def on_code(self, packet):
        if not self.code_asked:
            raise ProtocolError("a one-time code that was not asked for")
        _, code = packets.OTP_CODE.unpack(packet)
        wanted = self.scenario.otp["code"].encode("ascii")
        if not wanted or self.name_bytes(code) != wanted:
            self._answer(RESULT_FAILED, "wrong one-time code")
            return
        self.code_asked = False
        self._answer(RESULT_OK, None)

    def _answer(self, result, failure):
        token = self.server.sessions.issue_token(self.account) if result == RESULT_OK else b""
        self.send(packets.otp_result(result, token))
        if failure:
            self.check(False, failure)
