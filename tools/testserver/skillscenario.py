"""The skills scenario of the map server: the character's skills, its shortcut bank and the
answers to its use-skill requests.

On the map-loaded notice the client gets the skill list (0x010F) and the shortcut bank
(0x0B20) with each skill on its slot. A use-skill request on an actor (0x0438) or on a cell
(0x0AF4) is logged as "use skill ID level L target T" or "... cell X,Y" and answered as the
skill's entry says: an optional casting notice (0x013E) first, then the skill-use notice
(0x011A) or the ground notice (0x0117) with a ground unit (0x011F) that the server takes
away (0x0120) after the entry's time, and a status change (0x0196) that the server ends
after the entry's time."""

import struct
from dataclasses import dataclass

SKILL_USE_REQUEST = struct.Struct("<HHHI")
GROUND_SKILL_REQUEST = struct.Struct("<HHHHHB")
REQUESTS = {0x0438: SKILL_USE_REQUEST.size, 0x0AF4: GROUND_SKILL_REQUEST.size}

# Skill record of the list: id, target kind, level, SP cost, range, name[24], upgradable.
SKILL_RECORD = struct.Struct("<HIhhh24sB")
SHORTCUT_HEAD = struct.Struct("<HbH")
SHORTCUT_SLOT = struct.Struct("<BIH")
SHORTCUT_SLOTS = 38
SHORTCUT_SKILL = 1
# Skill use: skill id, level, target id, user id, result.
SKILL_USE = struct.Struct("<HHhIIB")
# Casting: user id, target id, x, y, skill id, element, cast time.
CASTING = struct.Struct("<HIIHHHII")
# Ground skill notice: skill id, user id, level, x, y, server time.
GROUND_NOTICE = struct.Struct("<HHIHHHI")
# Ground unit: unit id, owner id, x, y, unit kind, visible.
GROUND_UNIT = struct.Struct("<HIIHHBB")
# Ground unit gone: unit id.
GROUND_UNIT_GONE = struct.Struct("<HI")
# Status change: status type, actor id, on or off.
STATUS_CHANGE = struct.Struct("<HHIB")

TARGET_KINDS = {"enemy": 1, "ground": 2, "self": 4}


@dataclass
class Skill:
    """A skill of the character: its list record, its shortcut slot and how it is answered."""
    id: int
    kind: str
    level: int = 1
    slot: int = 0
    sp: int = 1
    range: int = 9
    cast_ms: int = 0
    element: int = 0
    unit_kind: int = 0
    unit_id: int = 0
    # Milliseconds until the ground unit is taken away (0: it stays).
    unit_ms: int = 0
    status: int = 0
    status_ms: int = 0

    def __post_init__(self):
        if self.kind not in TARGET_KINDS:
            raise ValueError(f"skill {self.id}: kind must be one of {', '.join(TARGET_KINDS)}")
        if not 0 <= self.slot < SHORTCUT_SLOTS:
            raise ValueError(f"skill {self.id}: slot must be 0 to {SHORTCUT_SLOTS - 1}")
        if self.kind == "ground" and not self.unit_id:
            raise ValueError(f"skill {self.id}: a ground skill needs a unit_id")


def skill_list(skills):
    body = b"".join(SKILL_RECORD.pack(s.id, TARGET_KINDS[s.kind], s.level, s.sp, s.range, b"", 0)
                    for s in skills)
    return struct.pack("<HH", 0x010F, 4 + len(body)) + body


def shortcut_bank(skills):
    slots = [SHORTCUT_SLOT.pack(0, 0, 0)] * SHORTCUT_SLOTS
    for s in skills:
        slots[s.slot] = SHORTCUT_SLOT.pack(SHORTCUT_SKILL, s.id, s.level)
    return SHORTCUT_HEAD.pack(0x0B20, 0, 0) + b"".join(slots)


def skill_use(skill_id, level, target_id, user_id):
    return SKILL_USE.pack(0x011A, skill_id, level, target_id, user_id, 1)


def casting(user_id, target_id, x, y, skill_id, element, cast_ms):
    return CASTING.pack(0x013E, user_id, target_id, x, y, skill_id, element, cast_ms)


def status_change(status, actor_id, on):
    return STATUS_CHANGE.pack(0x0196, status, actor_id, 1 if on else 0)


class SkillPlayer:
    """Serves the scenario's skills on one map connection."""

    def __init__(self, handler, skills):
        self.handler = handler
        self.skills = {s.id: s for s in skills}

    @property
    def account_id(self):
        return self.handler.character_account_id

    def on_map_loaded(self):
        if self.skills:
            # The end of the hold answers the map-loaded notice: until it comes the client's
            # hotkeys stay off.
            self.handler.send(struct.pack("<H", 0x0B1B))
            self.handler.send(skill_list(self.skills.values()))
            self.handler.send(shortcut_bank(self.skills.values()))

    def on_use_skill(self, packet):
        _, level, skill_id, target_id = SKILL_USE_REQUEST.unpack(packet)
        self.handler.event(f"use skill {skill_id} level {level} target {target_id}")
        skill = self.skills.get(skill_id)
        if skill is None:
            return
        self._cast_then(skill, target_id, 0, 0, lambda: self._use(skill, level, target_id))

    def on_use_ground_skill(self, packet):
        _, level, skill_id, x, y, _flag = GROUND_SKILL_REQUEST.unpack(packet)
        self.handler.event(f"use skill {skill_id} level {level} cell {x},{y}")
        skill = self.skills.get(skill_id)
        if skill is None:
            return
        self._cast_then(skill, 0, x, y, lambda: self._use_on_ground(skill, level, x, y))

    def _cast_then(self, skill, target_id, x, y, then):
        if skill.cast_ms:
            self.handler.send(casting(self.account_id, target_id, x, y, skill.id, skill.element, skill.cast_ms))
            self.handler.after(skill.cast_ms, then)
        else:
            then()

    def _use(self, skill, level, target_id):
        self.handler.send(skill_use(skill.id, level, target_id, self.account_id))
        self._give_status(skill)

    def _use_on_ground(self, skill, level, x, y):
        handler = self.handler
        handler.send(GROUND_NOTICE.pack(0x0117, skill.id, self.account_id, level, x, y,
                                        handler.server_time_ms()))
        handler.send(GROUND_UNIT.pack(0x011F, skill.unit_id, self.account_id, x, y, skill.unit_kind, 1))
        if skill.unit_ms:
            handler.after(skill.unit_ms, lambda: self._take_unit(skill))
        self._give_status(skill)

    def _take_unit(self, skill):
        self.handler.send(GROUND_UNIT_GONE.pack(0x0120, skill.unit_id))
        self.handler.event(f"unit {skill.unit_id} gone")

    def _give_status(self, skill):
        if not skill.status:
            return
        self.handler.send(status_change(skill.status, self.account_id, True))
        self.handler.after(skill.status_ms, lambda: self._end_status(skill))

    def _end_status(self, skill):
        self.handler.send(status_change(skill.status, self.account_id, False))
        self.handler.event(f"status {skill.status} ended")
