"""The town's shop keeper on the map server: a talk of two pages and a menu, its shop, the
money and the items bought, and wearing them.

On the map-loaded notice the keeper stands in view (0x0078) and the character's money comes
(0x00B1, value 20). The pointer resting on the keeper asks its name (0x0368, answered with
0x0095); the turn towards it (0x0361) is taken without an answer. Contacting the keeper (0x0090) shows the first page (0x00B4) with its next
button (0x00B5); the next request (0x00B9) shows the second page and the menu (0x00B7). The
menu's shop choice (0x00B8) opens the buy-or-sell choice (0x00C4), another choice ends the talk
(0x00B6). Answering buy (0x00C5, deal 0) gets the goods list (0x00C6); a buy list (0x00C8) gets the
result (0x00CA), each item added (0x0A37) and the money left, or result 1 when the money is
short. Wearing an item held (0x0998) gets the wear result (0x0999) and the character's look
change (0x01D7). Every request is logged with its fields."""

import struct
from dataclasses import dataclass, field

from records import Actor, fixed_text

# Requests: contact (id, kind), next (id), menu choice (id, choice), close (id), buy or sell
# (id, 0 to buy, 1 to sell), buy list (records of count and item id), wear (index, location).
CONTACT = struct.Struct("<HIB")
NPC_ONLY = struct.Struct("<HI")
MENU_CHOICE = struct.Struct("<HIB")
SHOP_MODE = struct.Struct("<HIB")
BUY_RECORD = struct.Struct("<HI")
WEAR_REQUEST = struct.Struct("<HHI")
# The name request (id) of the pointer resting on an actor, and the turn (head, body) towards
# what was clicked.
TURN = struct.Struct("<HHB")
# The close of the shop windows (id only).
REQUESTS = {0x09D4: 2, 0x0368: NPC_ONLY.size, 0x0361: TURN.size, 0x0090: CONTACT.size, 0x00B9: NPC_ONLY.size, 0x00B8: MENU_CHOICE.size,
            0x0146: NPC_ONLY.size, 0x00C5: SHOP_MODE.size, 0x00C8: -4, 0x0998: WEAR_REQUEST.size}
ROUTES = {0x09D4: "on_shop_closed", 0x0368: "on_name_request", 0x0361: "on_turn", 0x0090: "on_contact", 0x00B9: "on_next", 0x00B8: "on_choice", 0x0146: "on_close",
          0x00C5: "on_shop_mode", 0x00C8: "on_buy", 0x0998: "on_wear"}

# Actor name: id, name[24].
ACTOR_NAME = struct.Struct("<HI24s")
# Goods record: price, discount price, item type, item id.
GOODS_RECORD = struct.Struct("<IIBI")
# Long parameter: value id, value.
LONG_PARAMETER = struct.Struct("<HHi")
MONEY_VALUE = 20
# Item added: index, count, item id, identified, damaged, refine, cards[4], location, type,
# result, expiry, bind, options[25], flag, look.
ITEM_ADDED = struct.Struct("<HHHiBBB16siBBiH25sBH")
# Wear result: index, location, look, result.
WEAR_RESULT = struct.Struct("<HHIHB")
# Look change: actor id, look kind, value, second value.
LOOK_CHANGE = struct.Struct("<HIBii")
# The look kind each equip location changes: the weapon and the upper headgear.
LOOK_OF_LOCATION = {0x0002: 2, 0x0100: 4}
# The deal kind of the buy-or-sell answer that asks for the goods.
BUY = 0
# The object type of a non-player character.
NPC_OBJECT = 6
# The first index of the inventory's items.
FIRST_INDEX = 2
ADDED = 0
SHORT_OF_MONEY = 1


@dataclass
class Goods:
    """An item of the shop: its price, its type, where it is worn and the look it gives."""
    item_id: int
    price: int
    type: int = 0
    location: int = 0
    look: int = 0


@dataclass
class Town:
    """The shop keeper, its talk and its goods, and the character's money at entry."""
    npc_id: int = 0
    name: str = "Keeper"
    job: int = 0
    x: int = 0
    y: int = 0
    direction: int = 4
    pages: list = field(default_factory=list)
    menu: list = field(default_factory=list)
    shop_choice: int = 1
    money: int = 0
    goods: list = field(default_factory=list)
    # The map the keeper stands on; empty: every map.
    map: str = ""

    def __post_init__(self):
        self.goods = [Goods(**g) for g in self.goods]
        if self.npc_id and not self.pages:
            raise ValueError("the town's keeper needs a page to say")
        if self.menu and not 1 <= self.shop_choice <= len(self.menu):
            raise ValueError("town.shop_choice must name an entry of the menu (from 1)")
        for goods in self.goods:
            if goods.location and goods.location not in LOOK_OF_LOCATION:
                raise ValueError(f"item {goods.item_id}: location must be one of "
                                 + ", ".join(str(n) for n in LOOK_OF_LOCATION))


def variable(packet_id, body):
    return struct.pack("<HH", packet_id, 4 + len(body)) + body


def say(npc_id, text):
    return variable(0x00B4, struct.pack("<I", npc_id) + text + b"\0")


def menu(npc_id, entries):
    return variable(0x00B7, struct.pack("<I", npc_id) + b":".join(entries) + b"\0")


def goods_list(goods):
    return variable(0x00C6, b"".join(GOODS_RECORD.pack(g.price, g.price, g.type, g.item_id) for g in goods))


def item_added(index, count, goods):
    return ITEM_ADDED.pack(0x0A37, index, count, goods.item_id, 1, 0, 0, b"", goods.location, goods.type,
                           ADDED, 0, 0, b"", 0, 0)


def money(value):
    return LONG_PARAMETER.pack(0x00B1, MONEY_VALUE, value)


class TownShop:
    """Serves the scenario's shop keeper on one map connection."""

    def __init__(self, handler, town):
        self.handler = handler
        self.town = town
        self.money = town.money
        self.goods = {g.item_id: g for g in town.goods}
        # Index -> [item id, count] of what was bought.
        self.items = {}
        self.page = 0

    def on_request(self, packet):
        getattr(self, ROUTES[struct.unpack_from("<H", packet)[0]])(packet)

    def keeper(self):
        """The keeper as it stands in view, or None when the town has none."""
        town = self.town
        if not town.npc_id or (town.map and self.handler.character.map != town.map):
            return None
        return Actor(town.npc_id, town.job, town.x, town.y, town.direction, object_type=NPC_OBJECT)

    def on_map_loaded(self):
        town = self.town
        keeper = self.keeper()
        if keeper:
            self.handler.send(keeper.packet())
        if town.money or self.goods:
            self.handler.send(money(self.money))

    def _text(self, text):
        return text.encode(self.handler.scenario.codepage)

    def on_name_request(self, packet):
        _, actor_id = NPC_ONLY.unpack(packet)
        if actor_id == self.town.npc_id:
            name = fixed_text(self.town.name, 24, self.handler.scenario.codepage)
            self.handler.send(ACTOR_NAME.pack(0x0095, actor_id, name))

    def on_shop_closed(self, _packet):
        self.handler.event("shop closed")

    def on_turn(self, packet):
        """Needs no answer from this server."""

    def on_contact(self, packet):
        _, npc_id, kind = CONTACT.unpack(packet)
        self.handler.event(f"contact npc {npc_id} kind {kind}")
        if npc_id != self.town.npc_id:
            return
        self._page(0)

    def _page(self, number):
        town = self.town
        self.handler.send(say(town.npc_id, self._text(town.pages[number])))
        if number + 1 < len(town.pages):
            self.handler.send(NPC_ONLY.pack(0x00B5, town.npc_id))
        elif town.menu:
            self.handler.send(menu(town.npc_id, [self._text(entry) for entry in town.menu]))
        else:
            self.handler.send(NPC_ONLY.pack(0x00B6, town.npc_id))
        self.page = number

    def on_next(self, packet):
        _, npc_id = NPC_ONLY.unpack(packet)
        self.handler.event(f"npc next {npc_id}")
        if npc_id == self.town.npc_id and self.page + 1 < len(self.town.pages):
            self._page(self.page + 1)

    def on_choice(self, packet):
        _, npc_id, choice = MENU_CHOICE.unpack(packet)
        self.handler.event(f"npc choice {npc_id} {choice}")
        if npc_id != self.town.npc_id:
            return
        if choice == self.town.shop_choice:
            self.handler.send(NPC_ONLY.pack(0x00C4, npc_id))
        else:
            self.handler.send(NPC_ONLY.pack(0x00B6, npc_id))

    def on_close(self, packet):
        self.handler.event(f"npc close {NPC_ONLY.unpack(packet)[1]}")

    def on_shop_mode(self, packet):
        _, npc_id, deal = SHOP_MODE.unpack(packet)
        self.handler.event(f"shop {'buy' if deal == BUY else 'sell'} {npc_id}")
        if npc_id == self.town.npc_id and deal == BUY:
            self.handler.send(goods_list(self.town.goods))

    def on_buy(self, packet):
        body = packet[4:]
        if len(body) % BUY_RECORD.size:
            self.handler.event(f"buy list of {len(body)} bytes is not whole records")
            self.handler.send(struct.pack("<HB", 0x00CA, 2))
            return
        wanted = [BUY_RECORD.unpack_from(body, at) for at in range(0, len(body), BUY_RECORD.size)]
        for count, item_id in wanted:
            self.handler.event(f"buy {item_id} count {count}")
        if any(item_id not in self.goods or count == 0 for count, item_id in wanted):
            self.handler.send(struct.pack("<HB", 0x00CA, 2))
            return
        cost = sum(self.goods[item_id].price * count for count, item_id in wanted)
        if cost > self.money:
            self.handler.send(struct.pack("<HB", 0x00CA, SHORT_OF_MONEY))
            return
        self.money -= cost
        self.handler.send(struct.pack("<HB", 0x00CA, ADDED))
        for count, item_id in wanted:
            index = self._index_of(item_id)
            self.items[index][1] += count
            self.handler.send(item_added(index, count, self.goods[item_id]))
        self.handler.send(money(self.money))
        self.handler.event(f"money {self.money}")

    def _index_of(self, item_id):
        for index, (held, _) in self.items.items():
            if held == item_id:
                return index
        # The social layer's items keep their indexes: a bought item of the same kind joins
        # its stack, any other takes the next index that no layer uses.
        others = self.handler.social.indexes()
        index = next((i for i, held in others.items() if held == item_id and i not in self.items), None)
        if index is None:
            index = FIRST_INDEX
            while index in self.items or index in others:
                index += 1
        self.items[index] = [item_id, 0]
        return index

    def on_wear(self, packet):
        _, index, location = WEAR_REQUEST.unpack(packet)
        self.handler.event(f"wear index {index} location {location}")
        held = self.items.get(index)
        goods = self.goods.get(held[0]) if held else None
        if goods is None or not goods.location & location:
            self.handler.send(WEAR_RESULT.pack(0x0999, index, location, 0, 1))
            return
        self.handler.send(WEAR_RESULT.pack(0x0999, index, goods.location, goods.look, 0))
        self.handler.send(LOOK_CHANGE.pack(0x01D7, self.handler.character_account_id,
                                           LOOK_OF_LOCATION[goods.location], goods.look, 0))
