"""Fixed wire records: the packed position, the server record, the character record
and the standing-actor record. Each layout is typed field by field at its offsets."""

import struct
from dataclasses import dataclass, field

# 155-byte character record: id, base exp (u64), money, job exp (u64), job level,
# status A, B, option bits, C, D, status points, HP, max HP, SP, max SP, status E,
# job, look 1, look 2, look 3, base level, skill points, looks 4-9, name[24],
# six stats, slot, flag, 2 unread, map[16], deletion time, status F, 8 unread, sex.
CHARACTER_RECORD = struct.Struct("<IQIQIIIIIIhIIhhhhhhhhhhhhhhh24s6sBB2x16sII8xB")

# 160-byte server record: IPv4, port (signed 16), name[20], load, kind, new flag,
# address text[128].
SERVER_RECORD = struct.Struct("<4sh20sHHH128s")

# 55-byte standing actor (oldest era): id, object type, actor id, speed, body
# condition, ailments, option, job, head, weapon, accessory, old shield,
# accessory 2, accessory 3, head palette, body palette, head direction, guild id,
# emblem version, conduct, effect state, extra flag, sex, packed position, area
# width, area height, stance, level.
ACTOR_STANDING = struct.Struct("<HBIhhhhhhhhhhhhhhihhhBB3sBBBh")

MAX_CELL = 1023


def pack_position(x, y, direction):
    """Three bytes: x in 10 bits, y in 10 bits, direction in 4 bits, big-endian bit order."""
    if not (0 <= x <= MAX_CELL and 0 <= y <= MAX_CELL and 0 <= direction <= 7):
        raise ValueError(f"position out of range: {x}, {y}, {direction}")
    return bytes((x >> 2, ((x & 3) << 6) | (y >> 4), ((y & 0x0F) << 4) | direction))


def pack_move(src_x, src_y, dst_x, dst_y, sub_x=8, sub_y=8):
    """Six bytes: source and destination cells in 10 bits each and the sub-cell offsets of
    the source in 4 bits each (8 is the cell's centre), big-endian bit order."""
    for value in (src_x, src_y, dst_x, dst_y):
        if not 0 <= value <= MAX_CELL:
            raise ValueError(f"cell out of range: {value}")
    return bytes((src_x >> 2, ((src_x & 3) << 6) | (src_y >> 4), ((src_y & 0x0F) << 4) | (dst_x >> 6),
                  ((dst_x & 0x3F) << 2) | (dst_y >> 8), dst_y & 0xFF, (sub_x << 4) | sub_y))


def unpack_position(data):
    b0, b1, b2 = data[:3]
    return (b0 << 2) | (b1 >> 6), ((b1 & 0x3F) << 4) | (b2 >> 4), b2 & 0x0F


def fixed_text(text, size, codepage):
    """A text zero-padded to `size` bytes; too long is an error, never cut silently."""
    data = text.encode(codepage)
    if len(data) > size:
        raise ValueError(f"text {text!r} is longer than {size} bytes")
    return data.ljust(size, b"\0")


def ipv4_bytes(address):
    return bytes(int(part) for part in address.split("."))


def signed16(port):
    return port - 0x10000 if port > 0x7FFF else port


@dataclass
class Character:
    """A character as the server keeps it; the record's wire fields plus its cell."""
    char_id: int
    slot: int
    name: str
    job: int = 0
    looks: list = field(default_factory=lambda: [0] * 9)
    map: str = "town01"
    x: int = 50
    y: int = 50
    direction: int = 0
    base_level: int = 1
    job_level: int = 1
    sex: int = 0
    hp: int = 40
    sp: int = 11
    stats: list = field(default_factory=lambda: [1] * 6)
    deletion_time: int = 0

    def to_json(self):
        return dict(self.__dict__)

    @classmethod
    def from_json(cls, data):
        character = cls(**data)
        if len(character.looks) != 9 or len(character.stats) != 6:
            raise ValueError(f"character {character.name!r}: 9 looks and 6 stats expected")
        return character

    def record(self, codepage, sex_override=None):
        looks = self.looks
        return CHARACTER_RECORD.pack(
            self.char_id, 0, 0, 0, self.job_level, 0, 0, 0, 0, 0, 0,
            self.hp, self.hp, self.sp, self.sp, 0, self.job,
            looks[0], looks[1], looks[2], self.base_level, 0,
            looks[3], looks[4], looks[5], looks[6], looks[7], looks[8],
            fixed_text(self.name, 24, codepage), bytes(self.stats), self.slot, 0,
            fixed_text(self.map + ".gat", 16, codepage), self.deletion_time, 0,
            self.sex if sex_override is None else sex_override)


@dataclass
class ServerEntry:
    """One line of the server list."""
    name: str = "Local"
    load: int = 0
    kind: int = 0
    new: int = 0
    with_address: bool = False

    def record(self, address, port, codepage):
        text = f"{address}:{port}" if self.with_address else ""
        return SERVER_RECORD.pack(ipv4_bytes(address), signed16(port),
                                  fixed_text(self.name, 20, codepage),
                                  self.load, self.kind, self.new,
                                  fixed_text(text, 128, codepage))


# The job number of a warp portal; the client shows a portal through its effect, not a sprite.
WARP_JOB = 45
# The object type of non-player characters in the standing-actor packet.
NPC_OBJECT_TYPE = 6


@dataclass
class Warp:
    """A warp portal on a map: a walk that ends on its cell or next to it takes the
    character to a cell of another map (or of the same one)."""
    map: str
    x: int
    y: int
    to: str
    to_x: int
    to_y: int
    actor_id: int

    def actor(self):
        return Actor(actor_id=self.actor_id, job=WARP_JOB, x=self.x, y=self.y, object_type=NPC_OBJECT_TYPE)

    def reaches(self, map_name, x, y):
        return map_name == self.map and abs(x - self.x) <= 1 and abs(y - self.y) <= 1


@dataclass
class Actor:
    """A standing object shown to the client when its map is loaded."""
    actor_id: int
    job: int
    x: int
    y: int
    direction: int = 0
    object_type: int = 1
    head: int = 0
    sex: int = 0
    level: int = 1
    speed: int = 150

    def packet(self):
        return ACTOR_STANDING.pack(
            0x0078, self.object_type, self.actor_id, self.speed, 0, 0, 0, self.job,
            self.head, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, self.sex,
            pack_position(self.x, self.y, self.direction), 0, 0, 0, self.level)
