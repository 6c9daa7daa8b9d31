"""The fight in the field: monsters that wander, fight back, die, drop an item and give
experience, by this server's own simple rule.

On the map-loaded notice of the fight's map the living monsters stand in view (0x0078, object type 5), the items
lying on the ground too (0x009D), and the character's hit points (0x00B0) and experience
(0x00B1) come. Every `wander_ms` each monster that is not fighting steps to the next cell of a
fixed round about its home (0x0086), never more than one cell from it, so a layer that puts its
homes one cell clear of anything blocked keeps them on free cells.

An attack request (0x0437, action 0 once or 7 until stopped) on a living monster within the
reach of a bare hand starts the fight; farther off it is refused as before (0x0139), and the
client walks up and asks again. Each swing is a damage notice (0x08C8) from the attacker to its
target: the attacker's n-th swing misses when n is a multiple of five less one, and otherwise
deals the low end of its attack plus a fixed share of its span (none, two thirds, a third, all,
in turn) less the target's defence, at least 1; a kind's `leaves` list instead gives the hit
points its swings leave the character with, in turn, while the list lasts (a blow that would leave
more is a miss). The character swings every `delay_ms` while the
attack lasts; a monster that was hit swings back every `delay_ms` of its kind while the
character stays within its reach. A monster at 0 hit points dies (0x0080, kind 1), stops
fighting, gives its experience (0x00B1 base and job), drops its item on the first free cell
around it (0x009E) and comes back at its home after `respawn_ms`. Experience past the next
level's raises the level (0x00B0, then the level effect 0x019B); a level L needs `base_next` x L
base experience (`job_next` x L for the job level). The character at 0 hit points dies (0x0080
with its own id), every fight stops and attacks are ignored until the restart request (0x00B2,
kind 0) is answered (0x00B3, result 0) and the character, healed, stands on the save cell
(0x0091). Kind 1 of the restart request gets result 1 (back to the character choice). A pick-up
request (0x0362) of an item on the ground takes it into the inventory (0x0A37, result 0) and off
the ground (0x00A1). Every step is logged: `attack ID`, `hit ID for D, H left`, `miss ID`,
`ID died`, `ID back`, `drop ITEM as OBJECT at X,Y`, `pick up OBJECT`, `level L`, `job level L`,
`player died`, `restart K`."""

import struct
from dataclasses import dataclass, field

import packets
import townshop
from records import Actor, fixed_text, pack_move

# Requests: the pick-up (object id) and the restart (0 to the save point, 1 to the character
# choice).
PICK_UP = struct.Struct("<HI")
RESTART = struct.Struct("<HB")
REQUESTS = {0x0362: PICK_UP.size, 0x00B2: RESTART.size}
ROUTES = {0x0362: "on_pick_up", 0x00B2: "on_restart"}

# Damage notice: an actor's action notice with a target.
DAMAGE = packets.ACTOR_ACTION
# Another actor's walk: id, move data, start tick.
ACTOR_MOVE = struct.Struct("<HI6sI")
# Vanish: id, kind (1 died).
VANISH = struct.Struct("<HIB")
DIED = 1
# Parameter (hit points, levels) and long parameter (experience): code, value.
PARAMETER = struct.Struct("<HHi")
HP, MAX_HP, BASE_LEVEL, JOB_LEVEL = 5, 6, 11, 55
BASE_EXP, JOB_EXP, BASE_NEXT, JOB_NEXT = 1, 2, 22, 23
# Effect of a kind on an actor: id, kind (0 base level, 1 job level).
EFFECT_KIND = struct.Struct("<HII")
# Items on the ground: lying in view (object id, item id, identified, x, y, count, sub-cell x,
# y), falling (object id, item id, identified, x, y, sub-cell x, y, count) and gone (object id).
ITEM_LYING = struct.Struct("<HIIBhhhBB")
ITEM_FALLS = struct.Struct("<HIIBhhBBh")
ITEM_GONE = struct.Struct("<HI")
# Where in its cell an item lies: the middle.
SUB_CELL = 6
RESTART_ANSWER = struct.Struct("<HB")

# The object type of a monster in the standing-actor packet.
MONSTER_OBJECT = 5
# The motion of being hit, which the client plays at its own speed.
HURT_MOTION_MS = 288
NORMAL_HIT = 0
MISS_EVERY = 5
SPAN_THIRDS = (0, 2, 1, 3)
# The round a wandering monster walks about its home, one cell a step.
WANDER_ROUND = ((1, 0), (1, 1), (0, 1), (0, 0), (-1, 0), (-1, -1), (0, -1), (0, 0))
# The cells around a dead monster its item may fall on, in the order they are tried.
AROUND = ((1, 0), (0, 1), (-1, 0), (0, -1), (1, 1), (-1, 1), (-1, -1), (1, -1))
REACH = 1
# Ground items get object ids of their own, clear of every actor id the scenarios use.
FIRST_ITEM_OBJECT = 0x7F000001
# The inventory index of the first item picked up; each other item id takes the next.
FIRST_PICKED_INDEX = 9
# Item types that are worn: each piece keeps an index of its own.
EQUIPMENT_TYPES = {4, 5}
TO_SAVE_POINT = 0


def _pair(values, name):
    if len(values) != 2 or not 0 <= values[0] <= values[1]:
        raise ValueError(f"fight: {name} must be [low, high] with 0 <= low <= high")
    return tuple(values)


@dataclass
class MonsterKind:
    """What all monsters of a kind share."""
    job: int
    name: str = ""
    hp: int = 1
    attack: list = field(default_factory=lambda: [1, 1])
    defence: int = 0
    delay_ms: int = 1500
    motion_ms: int = 500
    walk_ms: int = 200
    base_exp: int = 0
    job_exp: int = 0
    drop: int = 0
    drop_type: int = 0
    # The character's hit points after each of the kind's first swings, in place of their damage.
    leaves: list = field(default_factory=list)

    def __post_init__(self):
        self.attack = _pair(self.attack, f"kind {self.job} attack")
        if self.hp < 1 or self.delay_ms < 1 or self.walk_ms < 1:
            raise ValueError(f"fight: kind {self.job} needs hp, delay_ms and walk_ms of 1 or more")
        if not all(isinstance(hp, int) and hp >= 0 for hp in self.leaves):
            raise ValueError(f"fight: kind {self.job} leaves hit points of 0 or more")


@dataclass
class Monster:
    """One monster of the field: its id, its kind's name and its home cell."""
    actor_id: int
    kind: str
    x: int
    y: int


@dataclass
class Player:
    """The character's side of the fight. Its levels are the character's own."""
    hp: int = 100
    attack: list = field(default_factory=lambda: [8, 12])
    defence: int = 0
    delay_ms: int = 1000
    motion_ms: int = 500
    base_exp: int = 0
    job_exp: int = 0
    base_next: int = 100
    job_next: int = 80

    def __post_init__(self):
        self.attack = _pair(self.attack, "player attack")
        if self.hp < 1 or self.delay_ms < 1 or self.base_next < 1 or self.job_next < 1:
            raise ValueError("fight: the player needs hp, delay_ms, base_next and job_next of 1 or more")


@dataclass
class Fight:
    """The field's monsters and their kinds, the character's fight values and the save point."""
    kinds: dict = field(default_factory=dict)
    monsters: list = field(default_factory=list)
    # The map the monsters live on (without ".gat"); empty: whichever the character is on.
    map: str = ""
    player: dict = field(default_factory=dict)
    wander_ms: int = 4000
    respawn_ms: int = 10000
    save: dict = field(default_factory=dict)

    def __post_init__(self):
        self.kinds = {name: MonsterKind(**kind) for name, kind in self.kinds.items()}
        self.monsters = [Monster(**m) for m in self.monsters]
        self.player = Player(**self.player)
        ids = [m.actor_id for m in self.monsters]
        if len(set(ids)) != len(ids):
            raise ValueError("fight: two monsters share an actor id")
        for monster in self.monsters:
            if monster.kind not in self.kinds:
                raise ValueError(f"fight: monster {monster.actor_id} is of no kind given ({monster.kind!r})")
        if self.monsters and set(self.save) != {"map", "x", "y"}:
            raise ValueError("fight: save needs map, x and y")
        if self.wander_ms < 0 or self.respawn_ms < 1:
            raise ValueError("fight: wander_ms must be 0 (no wandering) or more, respawn_ms 1 or more")


def swing_damage(swing, attack, defence):
    """The damage of an attacker's swing number `swing` (from 0); 0 is a miss."""
    if swing % MISS_EVERY == MISS_EVERY - 1:
        return 0
    low, high = attack
    return max(1, low + (high - low) * SPAN_THIRDS[swing % len(SPAN_THIRDS)] // 3 - defence)


def damage_notice(source_id, target_id, tick, motion_ms, damage):
    return DAMAGE.pack(0x08C8, source_id, target_id, tick, motion_ms, HURT_MOTION_MS, damage, 0, 1, NORMAL_HIT, 0)


def parameter(code, value):
    return PARAMETER.pack(0x00B0, code, value)


def long_parameter(code, value):
    return PARAMETER.pack(0x00B1, code, value)


def distance(a, b):
    return max(abs(a[0] - b[0]), abs(a[1] - b[1]))


class MonsterState:
    """A monster as it is now: alive or not, its cell, its hit points and its fight."""

    def __init__(self, monster, kind):
        self.monster = monster
        self.kind = kind
        self.alive = True
        self.hp = kind.hp
        self.cell = (monster.x, monster.y)
        self.round = 0
        self.swings = 0
        self.fighting = False
        # Bumped whenever a fight ends, so the swings timed for it do nothing.
        self.fight_number = 0

    def actor(self):
        kind = self.kind
        return Actor(self.monster.actor_id, kind.job, *self.cell, object_type=MONSTER_OBJECT, speed=kind.walk_ms)


class FightPlayer:
    """Serves the scenario's fight on one map connection."""

    def __init__(self, handler, fight):
        self.handler = handler
        self.fight = fight
        self.monsters = {m.actor_id: MonsterState(m, fight.kinds[m.kind]) for m in fight.monsters}
        player = fight.player
        self.hp = player.hp
        self.base_exp = player.base_exp
        self.job_exp = player.job_exp
        self.swings = 0
        self.target = None
        self.continuous = False
        self.attack_number = 0
        self.dead = False
        # Object id -> [item id, item type, cell] of the items on the ground.
        self.items = {}
        self.next_object = FIRST_ITEM_OBJECT
        # Item id -> inventory index of what was picked up.
        self.picked = {}
        self.wandering = False

    @property
    def player(self):
        return self.fight.player

    @property
    def character(self):
        return self.handler.character

    def _on_field(self):
        return not self.fight.map or self.character.map == self.fight.map

    def owns(self, actor_id):
        return actor_id in self.monsters and self._on_field()

    def _send(self, packet):
        self.handler.send(packet)

    def _event(self, text):
        self.handler.event(text)

    def _own_id(self):
        return self.handler.character_account_id

    def _own_cell(self):
        return self.character.x, self.character.y

    def on_map_loaded(self):
        if not self.monsters or not self._on_field():
            return
        for state in self.monsters.values():
            if state.alive:
                self._send(state.actor().packet())
        for object_id, (item_id, _type, (x, y)) in self.items.items():
            self._send(ITEM_LYING.pack(0x009D, object_id, item_id, 1, x, y, 1, SUB_CELL, SUB_CELL))
        self._send(parameter(MAX_HP, self.player.hp))
        self._send(parameter(HP, self.hp))
        self._send_experience()
        if not self.wandering and self.fight.wander_ms:
            self.wandering = True
            self.handler.after(self.fight.wander_ms, self._wander)

    def _send_experience(self):
        character = self.character
        self._send(long_parameter(BASE_NEXT, self.player.base_next * character.base_level))
        self._send(long_parameter(JOB_NEXT, self.player.job_next * character.job_level))
        self._send(long_parameter(BASE_EXP, self.base_exp))
        self._send(long_parameter(JOB_EXP, self.job_exp))

    def _wander(self):
        for state in self.monsters.values():
            if not state.alive or state.fighting or not self._on_field():
                continue
            dx, dy = WANDER_ROUND[state.round]
            state.round = (state.round + 1) % len(WANDER_ROUND)
            to = (state.monster.x + dx, state.monster.y + dy)
            if to != state.cell:
                self._send(ACTOR_MOVE.pack(0x0086, state.monster.actor_id, pack_move(*state.cell, *to),
                                           self.handler.server_time_ms()))
                state.cell = to
        self.handler.after(self.fight.wander_ms, self._wander)

    # --- the character's attack

    def on_attack(self, target_id, action):
        state = self.monsters[target_id]
        self._event(f"attack {target_id}")
        if self.dead or not state.alive:
            return
        if distance(state.cell, self._own_cell()) > REACH:
            self._send(packets.attack_refused(target_id, state.cell, self._own_cell(), REACH))
            return
        already = self.target == target_id
        self.target = target_id
        self.continuous = action != 0
        if not already:
            self.attack_number += 1
            self._swing(self.attack_number)

    def on_stop_attack(self):
        self.target = None

    def on_moved(self):
        """A walk ends the character's attack; the client asks again once it stands."""
        self.target = None

    def _swing(self, number):
        if number != self.attack_number or self.target is None or self.dead:
            return
        state = self.monsters[self.target]
        if not state.alive or distance(state.cell, self._own_cell()) > REACH:
            self.target = None
            return
        damage = swing_damage(self.swings, self.player.attack, state.kind.defence)
        self.swings += 1
        state.hp = max(0, state.hp - damage)
        self._send(damage_notice(self._own_id(), state.monster.actor_id, self.handler.server_time_ms(),
                                 self.player.motion_ms, damage))
        if damage:
            self._event(f"hit {state.monster.actor_id} for {damage}, {state.hp} left")
        else:
            self._event(f"miss {state.monster.actor_id}")
        if state.hp == 0:
            self.target = None
            self._monster_dies(state)
            return
        if not state.fighting:
            state.fighting = True
            fight_number = state.fight_number
            self.handler.after(state.kind.delay_ms, lambda: self._monster_swings(state, fight_number))
        if self.continuous:
            self.handler.after(self.player.delay_ms, lambda: self._swing(number))
        else:
            self.target = None

    # --- the monsters' side

    def _monster_swings(self, state, number):
        if number != state.fight_number or not state.alive or self.dead:
            return
        if distance(state.cell, self._own_cell()) > REACH:
            self._end_fight(state)
            return
        leaves = state.kind.leaves
        if state.swings < len(leaves):
            damage = max(0, self.hp - leaves[state.swings])
        else:
            damage = swing_damage(state.swings, state.kind.attack, self.player.defence)
        state.swings += 1
        self.hp = max(0, self.hp - damage)
        self._send(damage_notice(state.monster.actor_id, self._own_id(), self.handler.server_time_ms(),
                                 state.kind.motion_ms, damage))
        self._send(parameter(HP, self.hp))
        self._event(f"{state.monster.actor_id} hits for {damage}, {self.hp} left" if damage
                    else f"{state.monster.actor_id} misses")
        if self.hp == 0:
            self._player_dies()
            return
        self.handler.after(state.kind.delay_ms, lambda: self._monster_swings(state, number))

    def _end_fight(self, state):
        state.fighting = False
        state.fight_number += 1

    def _monster_dies(self, state):
        monster_id = state.monster.actor_id
        state.alive = False
        self._end_fight(state)
        self._send(VANISH.pack(0x0080, monster_id, DIED))
        self._event(f"{monster_id} died")
        self._gain(state.kind)
        if state.kind.drop:
            self._drop(state)
        self.handler.after(self.fight.respawn_ms, lambda: self._come_back(state))

    def _come_back(self, state):
        state.alive = True
        state.hp = state.kind.hp
        state.cell = (state.monster.x, state.monster.y)
        state.round = 0
        if self._on_field():
            self._send(state.actor().packet())
        self._event(f"{state.monster.actor_id} back")

    def _gain(self, kind):
        character = self.character
        self.base_exp += kind.base_exp
        self.job_exp += kind.job_exp
        while self.base_exp >= self.player.base_next * character.base_level:
            self.base_exp -= self.player.base_next * character.base_level
            character.base_level += 1
            self._level_up(BASE_LEVEL, character.base_level, 0, f"level {character.base_level}")
        while self.job_exp >= self.player.job_next * character.job_level:
            self.job_exp -= self.player.job_next * character.job_level
            character.job_level += 1
            self._level_up(JOB_LEVEL, character.job_level, 1, f"job level {character.job_level}")
        self._send_experience()

    def _level_up(self, code, level, effect_kind, line):
        self._send(parameter(code, level))
        self._send(EFFECT_KIND.pack(0x019B, self._own_id(), effect_kind))
        self._event(line)

    def _drop(self, state):
        taken = {cell for _, _, cell in self.items.values()}
        taken |= {s.cell for s in self.monsters.values() if s.alive}
        taken.add(self._own_cell())
        x, y = state.cell
        cells = [(x + dx, y + dy) for dx, dy in AROUND]
        cell = next((c for c in cells if c not in taken), cells[0])
        object_id = self.next_object
        self.next_object += 1
        kind = state.kind
        self.items[object_id] = [kind.drop, kind.drop_type, cell]
        self._send(ITEM_FALLS.pack(0x009E, object_id, kind.drop, 1, *cell, SUB_CELL, SUB_CELL, 1))
        self._event(f"drop {kind.drop} as {object_id} at {cell[0]},{cell[1]}")

    def _player_dies(self):
        self.dead = True
        self.target = None
        for state in self.monsters.values():
            self._end_fight(state)
        self._send(VANISH.pack(0x0080, self._own_id(), DIED))
        self._event("player died")

    # --- the requests of this module

    def on_request(self, packet):
        getattr(self, ROUTES[struct.unpack_from("<H", packet)[0]])(packet)

    def on_name_request(self, packet):
        """Answers the name of a monster (0x0095); False for any other actor."""
        _, actor_id = townshop.NPC_ONLY.unpack(packet)
        if not self.owns(actor_id):
            return False
        state = self.monsters[actor_id]
        name = fixed_text(state.kind.name, 24, self.handler.scenario.codepage)
        self._send(townshop.ACTOR_NAME.pack(0x0095, actor_id, name))
        return True

    def on_pick_up(self, packet):
        _, object_id = PICK_UP.unpack(packet)
        self._event(f"pick up {object_id}")
        if object_id not in self.items or self.dead:
            return
        item_id, item_type, _cell = self.items.pop(object_id)
        index = (self.picked.get(item_id) or self._stack_elsewhere(item_id, item_type)
                 or FIRST_PICKED_INDEX + len(self.picked))
        self.picked[item_id] = index
        self._send(townshop.item_added(index, 1, townshop.Goods(item_id, 0, item_type)))
        self._send(ITEM_GONE.pack(0x00A1, object_id))

    def _stack_elsewhere(self, item_id, item_type):
        """The index where another layer put the same item, when it stacks; else None."""
        if item_type in EQUIPMENT_TYPES:
            return None
        held = {**self.handler.social.indexes(), **{i: held for i, (held, _) in self.handler.town.items.items()}}
        return next((index for index, other in held.items() if other == item_id), None)

    def on_restart(self, packet):
        _, kind = RESTART.unpack(packet)
        self._event(f"restart {kind}")
        if kind != TO_SAVE_POINT:
            self._send(RESTART_ANSWER.pack(0x00B3, 1))
            return
        self._send(RESTART_ANSWER.pack(0x00B3, 0))
        self.dead = False
        self.hp = self.player.hp
        self.target = None
        save = self.fight.save
        character = self.character
        if save:
            character.map, character.x, character.y = save["map"], save["x"], save["y"]
        self._send(packets.map_change(character.map, character.x, character.y, self.handler.scenario.codepage))
        self._send(parameter(HP, self.hp))
