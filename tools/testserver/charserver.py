"""The character server: the session check, the list forms, make, delete and choose."""

import struct
import time

import packets
from framer import ProtocolError
from handler import Handler, packet_id_of
from records import Character

REFUSED_LOGIN = 0x006C
REFUSED_CREATE = 0x006E
REFUSED_DELETE = 0x0070
NAME_TAKEN = 0
ACCOUNT_SEX_MARKER = 99
RECORDS_PER_PAGE = 3


class CharHandler(Handler):
    requests = packets.CHAR_REQUESTS
    routes = {0x0065: "on_login", 0x0A39: "on_create", 0x0066: "on_select",
              0x0187: "on_keep_alive", 0x09A1: "on_page_request",
              0x0829: "on_delete", 0x01FB: "on_delete"}

    def __init__(self, server, conn):
        super().__init__(server, conn)
        self.session = None
        self.account = None
        self.pages = []
        self.last_keep_alive = None

    def on_packet(self, packet):
        if self.session is None and packet_id_of(packet) != 0x0065:
            raise ProtocolError("a request before the character-server login")
        super().on_packet(packet)

    def on_login(self, packet):
        if self.session is not None:
            raise ProtocolError("a second character-server login")
        _, account_id, code1, code2, sex = packets.CHAR_LOGIN.unpack(packet)
        session = self.server.sessions.find(account_id)
        if session is None or (session.code1, session.code2, session.sex) != (code1, code2, sex):
            self.send(packets.id_and_code(REFUSED_LOGIN, 0))
            self.server.fail(self.conn, "the login does not match a session of this run")
            return
        self.session = session
        self.account = self.server.store.by_id(account_id)
        self.send(struct.pack("<I", account_id), "raw")
        self._send_list()

    def _records(self, sex_override=None):
        characters = sorted(self.account.characters, key=lambda c: c.slot)
        return [c.record(self.scenario.codepage, sex_override) for c in characters]

    def _send_list(self):
        charlist = self.scenario.charlist
        billing = packets.billing_block(charlist["billing"])
        form = charlist["form"]
        if form == "0x006B":
            self.send(packets.char_list(billing, self._records()))
            self.send(packets.security_state(0, 0, charlist["security_state"]))
        elif form == "records":
            self.send(packets.char_list_records(self._records()))
        else:
            marker = ACCOUNT_SEX_MARKER if charlist["account_sex_marker"] else None
            records = self._records(marker)
            self.pages = [records[i:i + RECORDS_PER_PAGE]
                          for i in range(0, len(records) // RECORDS_PER_PAGE * RECORDS_PER_PAGE + 1,
                                         RECORDS_PER_PAGE)]
            self.send(packets.paged_head(charlist["slot_counts"], billing))
            self.send(packets.page_count(len(self.pages)))
            return
        self.reach("list_sent")

    def on_page_request(self, _packet):
        if not self.pages:
            raise ProtocolError("a page request with no page left")
        self.send(packets.page(self.pages.pop(0)))
        if not self.pages:
            self.reach("list_sent")

    def on_create(self, packet):
        _, name_field, slot, look8, look1, job, sex = packets.CHAR_CREATE.unpack(packet)
        name = self.name_bytes(name_field).decode(self.scenario.codepage, "replace")
        create = self.scenario.create
        refusal = create["refusal"]
        if refusal is None and (not name or self.server.store.name_taken(name)
                                or slot >= self.scenario.charlist["slots"]
                                or self.account.character_in_slot(slot)):
            refusal = NAME_TAKEN
        if refusal is not None:
            self.send(packets.id_and_code(REFUSED_CREATE, refusal))
        else:
            looks = [0] * 9
            looks[0], looks[7] = look1, look8
            character = Character(char_id=self.server.store.next_char_id(), slot=slot, name=name,
                                  job=job, looks=looks, map=create["map"], x=create["x"],
                                  y=create["y"], sex=sex)
            self.account.characters.append(character)
            self.server.store.save()
            self.send(packets.created(character.record(self.scenario.codepage)))
        self.reach("char_created")

    def on_select(self, packet):
        _, slot = packets.CHAR_SELECT.unpack(packet)
        character = self.account.character_in_slot(slot)
        if character is None:
            self.send(packets.id_and_code(REFUSED_LOGIN, 0))
            self.server.transcript.event(self.conn.role, f"slot {slot} is empty")
            return
        self.session.char_id = character.char_id
        self.send(packets.zone_address(character.char_id, character.map + ".gat", self.server.bind,
                                       self.server.ports["map"], self.scenario.zone_with_text,
                                       self.scenario.codepage))
        self.reach("address_sent")

    def on_keep_alive(self, packet):
        _, account_id = packets.KEEP_ALIVE.unpack(packet)
        if account_id != self.session.account_id:
            raise ProtocolError("a keep-alive for another account")
        now = time.monotonic()
        since = "first" if self.last_keep_alive is None else f"{(now - self.last_keep_alive) * 1000:.0f} ms after the last"
        self.last_keep_alive = now
        self.server.transcript.event(self.conn.role, f"keep-alive, {since}")

    def on_delete(self, packet):
        layout = packets.DELETE_SHORT if len(packet) == packets.DELETE_SHORT.size else packets.DELETE_LONG
        char_id = layout.unpack(packet)[1]
        character = self.account.character_by_id(char_id)
        refusal = self.scenario.delete["refusal"]
        if character is None:
            self.send(packets.id_and_code(REFUSED_DELETE, 0))
            self.check(False, f"deletion of character {char_id}, which this account does not have")
        elif refusal is not None:
            self.send(packets.id_and_code(REFUSED_DELETE, refusal))
        else:
            self.account.characters.remove(character)
            self.server.store.save()
            self.send(packets.deleted())
