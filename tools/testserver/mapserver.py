"""The map server: the entry check and accept, then a little of the world.

After the accept the handler table grows: the map-loaded notice gets the own
character's figures (entrystatus.py), on a connection's first map the (empty)
inventory list, and the actors in view; the tick request gets the server tick, a
move request gets the own character's walk from its cell to the asked one (a walk
that ends at a warp portal then takes it to the portal's map), and public chat is
echoed. Only the scenario's monsters fight (fightscenario.py): an attack on another
actor in view (0x0437) is refused as a server refuses an attack it will not make
(0x0139); a request to sit down or stand up (0x0437, action 2 or 3) is told back as the
character's action (0x08C8), unless it lies dead. The quick-list request and the map-properties receipt are taken without an
answer. Other ids are logged and dropped rather than ending the session, so a
development client can keep playing against it."""

import struct

import entrystatus
import packets
import skillscenario
import townshop
import socialscenario
import fightscenario
from framer import Framer, ProtocolError
from handler import Handler, packet_id_of
from records import pack_move, pack_position, unpack_position


class MapHandler(Handler):
    requests = packets.MAP_ENTRY_REQUESTS
    routes = {0x0436: "on_enter"}
    game_requests = {**packets.MAP_GAME_REQUESTS, **skillscenario.REQUESTS}
    game_requests.update(socialscenario.REQUESTS)
    game_routes = {0x007D: "on_map_loaded", 0x08C9: "on_taken", 0x0447: "on_taken",
                   0x0360: "on_tick_request", 0x00F3: "on_public_chat", 0x035F: "on_move_request",
                   0x0438: "on_use_skill", 0x0AF4: "on_use_ground_skill"}
    game_routes[0x018A] = "on_quit_request"
    game_routes.update({0x0437: "on_action", 0x0118: "on_stop_attack"})
    game_routes.update({0x014F: "on_taken", 0x01C0: "on_taken"})
    game_requests = {**game_requests, **townshop.REQUESTS}
    game_routes = {**game_routes, **{i: "on_town_request" for i in townshop.ROUTES}}
    game_requests = {**game_requests, **fightscenario.REQUESTS}
    game_routes = {**game_routes, **{i: "on_fight_request" for i in fightscenario.ROUTES}}
    game_routes[0x0368] = "on_name_request"

    def __init__(self, server, conn):
        super().__init__(server, conn)
        self.entered = False
        self.accepted = False
        self.expected_rest = self.scenario.expect_after_accept
        self.character = None
        self.character_account_id = 0
        self.skills = skillscenario.SkillPlayer(self, self.scenario.skills)
        self.town = townshop.TownShop(self, self.scenario.town)
        self.social = socialscenario.SocialPlayer(self, self.scenario.social)
        self.fight = fightscenario.FightPlayer(self, self.scenario.fight)
        # Id -> the actor in view on the character's map, each with its cell.
        self.in_view = {}
        self.inventory_listed = False
        # The request to leave the game was granted on this connection.
        self.left = False

    def on_bytes(self, data):
        if self.entered and not self.accepted:
            raise ProtocolError("bytes arrived before the delayed accept")
        if self.accepted:
            self._compare_expected(data)

    def _compare_expected(self, data):
        if self.expected_rest:
            part = self.expected_rest[:len(data)]
            if data[:len(part)] != part:
                raise ProtocolError("the packets after the accept differ from the expected bytes")
            self.expected_rest = self.expected_rest[len(part):]
            if not self.expected_rest:
                self.server.transcript.event(self.conn.role, "the packets after the accept arrived as expected")

    def next_packet(self, buffer):
        if self.entered and not self.accepted and buffer:
            raise ProtocolError("bytes arrived before the delayed accept")
        if not self.accepted:
            return super().next_packet(buffer)
        try:
            return self.framer.next_packet(buffer)
        except ProtocolError as error:
            self.server.transcript.packet(self.conn.role, "in", bytes(buffer), "raw")
            self.server.transcript.event(self.conn.role, f"dropped: {error}")
            buffer.clear()
            return None

    def on_packet(self, packet):
        if self.accepted and packet_id_of(packet) in socialscenario.SocialPlayer.routes:
            self.social.on_packet(packet_id_of(packet), packet)
        elif self.accepted:
            getattr(self, self.game_routes[packet_id_of(packet)])(packet)
        else:
            super().on_packet(packet)

    def on_enter(self, packet):
        if self.entered:
            raise ProtocolError("a second entry request")
        self.entered = True
        _, account_id, char_id, code1, _client_time, _sex = packets.MAP_ENTER.unpack(packet)
        session = self.server.sessions.find(account_id)
        account = self.server.store.by_id(account_id)
        self.character = account.character_by_id(char_id) if account else None
        self.character_account_id = account_id
        if (session is None or session.code1 != code1 or session.char_id != char_id
                or self.character is None):
            self.send(packets.id_and_code(0x0081, self.scenario.map["refusal_reason"]))
            self.server.fail(self.conn, "the entry does not match a session of this run")
            return
        delay = self.scenario.map["accept_delay_ms"]
        if delay:
            self.server.after(self.conn, delay, self._accept)
        else:
            self._accept()

    def _accept(self):
        if self.conn.closed or self.conn.closing:
            return
        character = self.character
        position = pack_position(character.x, character.y, character.direction)
        map_settings = self.scenario.map
        extra = map_settings["accept_value"] if map_settings["accept"] == "0x02EB" else None
        self.server.send_joined(self.conn, packets.map_accept(self.server.server_time_ms(), position, extra),
                                self.scenario.after_accept)
        self.accepted = True
        self.framer = Framer(self.game_requests)
        self._compare_expected(bytes(self.conn.inbuf))
        self.reach("map_accepted")

    def on_map_loaded(self, _packet):
        for packet in entrystatus.packets(self.character):
            self.send(packet)
        # A connection's first map gets the character's inventory list, as a real server sends
        # it: this server keeps no inventory, so the list is empty, and the layers add theirs.
        if not self.inventory_listed:
            self.inventory_listed = True
            self.send(packets.inventory_list_start())
            self.send(packets.inventory_list_end())
        for actor in self.scenario.actors:
            self.send(actor.packet())
        for warp in self.scenario.warps:
            if warp.map == self.character.map:
                self.send(warp.actor().packet())
        self.skills.on_map_loaded()
        self.town.on_map_loaded()
        keeper = self.town.keeper()
        self.in_view = {actor.actor_id: actor for actor in self.scenario.actors + ([keeper] if keeper else [])}
        self.social.on_map_loaded()
        self.fight.on_map_loaded()
        self.reach("map_loaded")

    def on_tick_request(self, _packet):
        self.send(packets.server_tick(self.server.server_time_ms()))

    def on_taken(self, _packet):
        """Needs no answer from this server."""

    def on_move_request(self, packet):
        # The walk goes straight from the character's cell; this server knows no map, so it
        # neither checks the cells nor plans a path.
        character = self.character
        x, y, _ = unpack_position(packet[2:5])
        self.send(packets.own_move(self.server.server_time_ms(), pack_move(character.x, character.y, x, y)))
        character.x, character.y = x, y
        self.fight.on_moved()
        self.reach("map_moved")
        for warp in self.scenario.warps:
            if warp.reaches(character.map, x, y):
                self.send(packets.map_change(warp.to, warp.to_x, warp.to_y, self.scenario.codepage))
                character.map, character.x, character.y = warp.to, warp.to_x, warp.to_y
                self.reach("map_warped")
                return

    def on_action(self, packet):
        _, target_id, action = packets.ACTION.unpack(packet)
        self.event(f"action {action} on {target_id}")
        if action in packets.ATTACK_ACTIONS and self.fight.owns(target_id):
            self.fight.on_attack(target_id, action)
            return
        if action in (packets.SIT_DOWN, packets.STAND_UP):
            # The character lying dead neither sits nor stands until it is back on its feet.
            if not self.fight.dead:
                self.send(packets.sat_or_stood(self.character_account_id, self.server_time_ms(), action))
            return
        target = self.in_view.get(target_id)
        if action in packets.ATTACK_ACTIONS and target is not None:
            character = self.character
            self.send(packets.attack_refused(target_id, (target.x, target.y), (character.x, character.y),
                                             entrystatus.BARE_HANDED_RANGE))

    def on_stop_attack(self, _packet):
        self.event("stop attack")
        self.fight.on_stop_attack()

    def on_use_skill(self, packet):
        self.skills.on_use_skill(packet)

    def on_use_ground_skill(self, packet):
        self.skills.on_use_ground_skill(packet)

    def on_town_request(self, packet):
        self.town.on_request(packet)

    def on_name_request(self, packet):
        if not self.fight.on_name_request(packet):
            self.town.on_request(packet)

    def on_fight_request(self, packet):
        self.fight.on_request(packet)

    def event(self, text):
        self.server.transcript.event(self.conn.role, text)

    def after(self, delay_ms, action):
        self.server.after(self.conn, delay_ms, lambda: None if self.conn.closed or self.conn.closing else action())

    def server_time_ms(self):
        return self.server.server_time_ms()

    def on_public_chat(self, packet):
        self.send(packets.own_chat(packet[4:]))
        self.social.on_public_chat()

    def on_quit_request(self, packet):
        """The request to leave the game is always granted."""
        self.event(f"quit request {struct.unpack_from('<H', packet, 2)[0]}")
        self.send(packets.quit_answer(0))
        self.left = True
        self.reach("map_quit")

    def on_close(self):
        if self.accepted and self.expected_rest:
            self.server.fail(self.conn, "the connection closed before the expected packets arrived")
        if self.left:
            self.reach("map_left")
        self.reach("map_closed")
