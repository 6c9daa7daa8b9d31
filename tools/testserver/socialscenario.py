"""The social scenario of the map server: a second player and a mailbox.

The second player ("partner") answers what the player does, one step after the other:
public chat gets the partner's whisper (0x0097); a whisper to the partner (0x0096) gets the
sent result (0x09DF) and the partner's party invitation (0x02C6); an accepted invitation
(0x02C7) gets the party list (0x00FB) and the partner's exchange request (0x01F4). An
accepted request (0x00E6) opens the exchange (0x01F5) with the partner's item on the table
(0x080F); the player's offers (0x00E8) are acknowledged (0x00EA), the lock (0x00EB) is
answered by both locks (0x00EC 0, then 1) and the commit (0x00EF) by the completion (0x00F0),
the offered items leaving the inventory (0x07FA) and the partner's item arriving (0x0A37).

The mailbox holds one letter: the open and refresh requests (0x0AC0, 0x0AC1) get the list
(0x0AC2), a read (0x09EA) the contents with the attachment (0x09EB), taking the items
(0x09F3) the result (0x09F4) with the attachment arriving in the inventory (0x0A37), taking
money (0x09F1) its result (0x09F2). Writing: the write request (0x0A08) opens the compose
window (0x0A12), the receiver check (0x0A13) answers the partner's character (0x0A51, id 0
for anyone else) and a sent mail (0x0A6E) gets its result (0x09ED).

Each request is logged with its fields ("whisper to NAME: TEXT", "mail send to NAME title
TITLE body BODY money M", ...). The scenario's `inventory` items are added on the first map-loaded
notice of a connection, so the player has something to offer."""

import struct
from dataclasses import dataclass, field

from records import fixed_text

# What the client sends for the social windows: id -> fixed length, or -minimum.
REQUESTS = {0x0096: -28, 0x02C7: 7, 0x00E6: 3, 0x00E8: 8, 0x00EB: 2, 0x00ED: 2, 0x00EF: 2,
            0x0AC0: 26, 0x0AC1: 26, 0x09E9: 2, 0x09EA: 11, 0x09F1: 11, 0x09F3: 11,
            0x0A08: 26, 0x0A13: 26, 0x0A03: 2, 0x0A6E: -68}

NAME_BYTES = 24
EXCHANGE_ACCEPT = 3
# Whisper: length, name[24], admin flag (u32), text.
WHISPER_HEAD = struct.Struct("<HH24sI")
PARTY_INVITE = struct.Struct("<HI24s")
PARTY_REPLY = struct.Struct("<HIB")
# Party member: account id, name[24], map[16], role (0 leader), offline.
PARTY_MEMBER = struct.Struct("<I24s16sBB")
EXCHANGE_REQUEST = struct.Struct("<H24sIh")
EXCHANGE_START = struct.Struct("<HBIh")
EXCHANGE_OFFER = struct.Struct("<HHI")
EXCHANGE_OFFER_RESULT = struct.Struct("<HhB")
# The partner's item on the table: item id, type, count, identified, damaged, refine, cards.
EXCHANGE_ITEM = struct.Struct("<HiBiBBB16s")
ITEM_REMOVED = struct.Struct("<HHHh")
# Item added: index, count, item id, identified, damaged, refine, cards, location, type,
# result, expiry, bind, options[25], flag, look.
ITEM_ADDED = struct.Struct("<HHHiBBB16siBBiH25sBH")
MAIL_BY_ID = struct.Struct("<HBq")
MAIL_TAKE = struct.Struct("<HqB")
MAIL_TAKE_RESULT = struct.Struct("<HqBB")
# List entry of every tab: tab, mail id, read, attachment flags, sender[24], seconds left,
# title length; the title follows.
MAIL_LIST_ENTRY = struct.Struct("<BqBB24siH")
# Contents head after the length: tab, mail id, text length, money, item count.
MAIL_CONTENTS_HEAD = struct.Struct("<BqHqB")
# Attachment: count, item id, identified, damaged, refine, cards, three attribute words, options.
MAIL_ITEM = struct.Struct("<HIBBB16sIBHh25s")
MAIL_NAME = struct.Struct("<H24s")
MAIL_WRITE_OPEN = struct.Struct("<H24sB")
MAIL_RECEIVER = struct.Struct("<HIHH24s")
# Sent mail head after the length: receiver[24], sender[24], money (u32), 4 spare, title
# length, body length, receiver id; title and body follow, each with its zero.
MAIL_SEND_HEAD = struct.Struct("<HH24s24sI4xHHI")
# The list entry's attachment flags: 2 money, 4 items.
MAIL_ITEMS_ATTACHED = 0x04
MAIL_SECONDS_LEFT = 30 * 24 * 3600


@dataclass(frozen=True)
class Item:
    """An item as the inventory holds it."""
    index: int
    item_id: int
    count: int = 1
    type: int = 0
    location: int = 0

    def added(self):
        return ITEM_ADDED.pack(0x0A37, self.index, self.count, self.item_id, 1, 0, 0, bytes(16),
                               self.location, self.type, 0, 0, 0, bytes(25), 0, 0)


@dataclass(frozen=True)
class Partner:
    """The second player: who whispers, invites to the party and offers the exchange."""
    account_id: int
    char_id: int
    name: str
    level: int = 1
    whisper: str = "Hello"
    party_id: int = 1
    party_name: str = "Party"
    # Its item on the exchange table, and the item it becomes in the player's inventory.
    item: Item = None


@dataclass(frozen=True)
class Letter:
    """The one letter in the mailbox, with one attached item."""
    mail_id: int
    sender: str
    title: str
    body: str
    item: Item = None


@dataclass
class Social:
    partner: Partner
    letter: Letter = None
    inventory: list = field(default_factory=list)

    @classmethod
    def of(cls, data):
        def item(entry):
            return Item(**entry) if entry is not None else None
        partner = dict(data["partner"])
        partner["item"] = item(partner.get("item"))
        letter = dict(data["letter"]) if data.get("letter") else None
        if letter:
            letter["item"] = item(letter.get("item"))
        unknown = set(data) - {"partner", "letter", "inventory"}
        if unknown:
            raise ValueError(f"unknown keys in social: {', '.join(sorted(unknown))}")
        return cls(Partner(**partner), Letter(**letter) if letter else None,
                   [Item(**entry) for entry in data.get("inventory", [])])

    def indexes(self):
        """Inventory index -> item id of every item this layer puts in the inventory."""
        items = self.inventory + [self.partner.item] + [self.letter.item if self.letter else None]
        return {item.index: item.item_id for item in items if item is not None}


def _text(raw, codepage):
    return raw.split(b"\0", 1)[0].decode(codepage, "replace")


class SocialPlayer:
    """Serves the scenario's partner and mailbox on one map connection."""

    routes = {0x0096: "on_whisper", 0x02C7: "on_party_reply", 0x00E6: "on_exchange_reply",
              0x00E8: "on_exchange_offer", 0x00EB: "on_exchange_lock", 0x00ED: "on_exchange_cancel",
              0x00EF: "on_exchange_commit", 0x0AC0: "on_mail_open", 0x0AC1: "on_mail_open",
              0x09E9: "on_mail_close", 0x09EA: "on_mail_read", 0x09F1: "on_mail_take",
              0x09F3: "on_mail_take", 0x0A08: "on_mail_write", 0x0A13: "on_mail_receiver",
              0x0A03: "on_mail_write_closed", 0x0A6E: "on_mail_send"}

    def __init__(self, handler, social):
        self.handler = handler
        self.social = social
        self.offers = []
        self.letter_items_taken = False
        self.inventory_sent = False

    @property
    def codepage(self):
        return self.handler.scenario.codepage

    def name(self, text):
        return fixed_text(text, NAME_BYTES, self.codepage)

    def on_packet(self, packet_id, packet):
        getattr(self, self.routes[packet_id])(packet)

    def log(self, text):
        self.handler.event(text)

    def send(self, data):
        self.handler.send(data)

    def indexes(self):
        return self.social.indexes() if self.social else {}

    def on_map_loaded(self):
        # An added item adds to what the client holds, and the client keeps its inventory
        # across the map changes of one connection: the items come once per connection.
        if self.social and not self.inventory_sent:
            self.inventory_sent = True
            for item in self.social.inventory:
                self.send(item.added())

    def on_public_chat(self):
        if not self.social:
            return
        partner = self.social.partner
        text = partner.whisper.encode(self.codepage) + b"\0"
        self.send(WHISPER_HEAD.pack(0x0097, WHISPER_HEAD.size + len(text), self.name(partner.name), 0) + text)

    def on_whisper(self, packet):
        _, _, name = struct.unpack_from("<HH24s", packet)
        self.log(f"whisper to {_text(name, self.codepage)}: {_text(packet[28:], self.codepage)}")
        partner = self.social.partner if self.social else None
        self.send(struct.pack("<HBI", 0x09DF, 0, partner.char_id if partner else 0))
        if partner:
            self.send(PARTY_INVITE.pack(0x02C6, partner.party_id, self.name(partner.party_name)))

    def on_party_reply(self, packet):
        _, party_id, accept = PARTY_REPLY.unpack(packet)
        self.log(f"party answer {party_id} accept {accept}")
        if not self.social or not accept:
            return
        partner = self.social.partner
        character = self.handler.character
        map_name = fixed_text(character.map + ".gat", 16, self.codepage)
        members = (PARTY_MEMBER.pack(partner.account_id, self.name(partner.name), map_name, 0, 0)
                   + PARTY_MEMBER.pack(self.handler.character_account_id, self.name(character.name), map_name, 1, 0))
        head = struct.pack("<HH24s", 0x00FB, 28 + len(members), self.name(partner.party_name))
        self.send(head + members)
        self.send(EXCHANGE_REQUEST.pack(0x01F4, self.name(partner.name), partner.char_id, partner.level))

    def on_exchange_reply(self, packet):
        answer = packet[2]
        self.log(f"exchange answer {answer}")
        if not self.social or answer != EXCHANGE_ACCEPT:
            return
        partner = self.social.partner
        self.offers = []
        self.send(EXCHANGE_START.pack(0x01F5, EXCHANGE_ACCEPT, partner.char_id, partner.level))
        if partner.item:
            item = partner.item
            self.send(EXCHANGE_ITEM.pack(0x080F, item.item_id, item.type, item.count, 1, 0, 0, bytes(16)))

    def on_exchange_offer(self, packet):
        _, index, count = EXCHANGE_OFFER.unpack(packet)
        self.log(f"exchange offer index {index} count {count}")
        self.offers.append((index, count))
        self.send(EXCHANGE_OFFER_RESULT.pack(0x00EA, index, 0))

    def on_exchange_lock(self, _packet):
        self.log("exchange lock")
        self.send(struct.pack("<HB", 0x00EC, 0))
        self.send(struct.pack("<HB", 0x00EC, 1))

    def on_exchange_cancel(self, _packet):
        self.log("exchange cancel")
        self.offers = []
        self.send(struct.pack("<H", 0x00EE))

    def on_exchange_commit(self, _packet):
        self.log("exchange commit")
        self.send(struct.pack("<HB", 0x00F0, 0))
        for index, count in self.offers:
            if index:
                self.send(ITEM_REMOVED.pack(0x07FA, 0, index, count))
        self.offers = []
        if self.social and self.social.partner.item:
            self.send(self.social.partner.item.added())

    def on_mail_open(self, packet):
        refresh = struct.unpack_from("<H", packet)[0] == 0x0AC1
        self.log(f"mail {'refresh' if refresh else 'open'}")
        letter = self.social.letter if self.social else None
        entries = b""
        if letter:
            title = letter.title.encode(self.codepage) + b"\0"
            flags = MAIL_ITEMS_ATTACHED if letter.item and not self.letter_items_taken else 0
            entries = MAIL_LIST_ENTRY.pack(0, letter.mail_id, 0, flags, self.name(letter.sender),
                                           MAIL_SECONDS_LEFT, len(title)) + title
        self.send(struct.pack("<HHB", 0x0AC2, 5 + len(entries), 1) + entries)

    def on_mail_close(self, _packet):
        self.log("mail close")

    def on_mail_read(self, packet):
        _, tab, mail_id = MAIL_BY_ID.unpack(packet)
        self.log(f"mail read {mail_id} tab {tab}")
        letter = self._letter(mail_id)
        if not letter:
            return
        body = letter.body.encode(self.codepage) + b"\0"
        items = b""
        if letter.item and not self.letter_items_taken:
            item = letter.item
            items = MAIL_ITEM.pack(item.count, item.item_id, 1, 0, 0, bytes(16), 0, item.type, 0, 0, bytes(25))
        head = MAIL_CONTENTS_HEAD.pack(tab, mail_id, len(body), 0, len(items) // MAIL_ITEM.size)
        self.send(struct.pack("<HH", 0x09EB, 4 + len(head) + len(body) + len(items)) + head + body + items)

    def on_mail_take(self, packet):
        packet_id, mail_id, tab = MAIL_TAKE.unpack(packet)
        items = packet_id == 0x09F3
        self.log(f"mail take {'items' if items else 'money'} {mail_id} tab {tab}")
        letter = self._letter(mail_id)
        if items and letter and letter.item and not self.letter_items_taken:
            self.letter_items_taken = True
            self.send(MAIL_TAKE_RESULT.pack(0x09F4, mail_id, tab, 0))
            self.send(letter.item.added())
        else:
            # Nothing (more) to take: the failure result.
            self.send(MAIL_TAKE_RESULT.pack(0x09F4 if items else 0x09F2, mail_id, tab, 1))

    def on_mail_write(self, packet):
        _, name = MAIL_NAME.unpack(packet)
        receiver = _text(name, self.codepage)
        self.log(f"mail write to {receiver}")
        self.send(MAIL_WRITE_OPEN.pack(0x0A12, name, 1))

    def on_mail_receiver(self, packet):
        _, name = MAIL_NAME.unpack(packet)
        receiver = _text(name, self.codepage)
        self.log(f"mail receiver {receiver}")
        partner = self.social.partner if self.social else None
        if partner and receiver == partner.name:
            self.send(MAIL_RECEIVER.pack(0x0A51, partner.char_id, 0, partner.level, self.name(partner.name)))
        else:
            self.send(MAIL_RECEIVER.pack(0x0A51, 0, 0, 0, name))

    def on_mail_write_closed(self, _packet):
        self.log("mail write closed")

    def on_mail_send(self, packet):
        if len(packet) < MAIL_SEND_HEAD.size:
            self.log("mail send dropped: shorter than its head")
            return
        _, _, receiver, _sender, money, title_length, body_length, receiver_id = MAIL_SEND_HEAD.unpack_from(packet)
        if MAIL_SEND_HEAD.size + title_length + body_length != len(packet):
            self.log("mail send dropped: its title and body lengths do not match the packet")
            self.send(struct.pack("<HB", 0x09ED, 1))
            return
        title = packet[MAIL_SEND_HEAD.size:MAIL_SEND_HEAD.size + title_length]
        body = packet[MAIL_SEND_HEAD.size + title_length:]
        self.log(f"mail send to {_text(receiver, self.codepage)} id {receiver_id} "
                 f"title {_text(title, self.codepage)} body {_text(body, self.codepage)} money {money}")
        self.send(struct.pack("<HB", 0x09ED, 0))

    def _letter(self, mail_id):
        letter = self.social.letter if self.social else None
        return letter if letter and letter.mail_id == mail_id else None
