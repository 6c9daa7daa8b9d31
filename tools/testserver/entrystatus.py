"""The own character's figures that the map server sends on each map-loaded notice.

A map server keeps the client's copy of the character's numbers: at every entry it sends the
status block (0x00BD: the points left for raising the stats, the six stats with their raising
costs and the fourteen values derived from them), each stat's base value and bonus (0x0141),
the attack range (0x013A), and the maximum weight and the weight (0x00B0 codes 25 and 24, in
tenths). The levels, hit and spell points, experience and money are not sent here: the
character record gave the client those, and a parameter packet of a level announces a level
gained (a sound, an effect, a window), which an entry is not. What a layer keeps itself it
sends after these (the fight's hit points and experience, the town's money).

The numbers are this server's own simple rules: no status points left, a stat's raising cost of
2 plus a tenth of the stat, derived values from the stats and the level, a bare hand's range,
and a maximum weight of 2000 plus 30 per point of strength. The server knows no item weights, so
the weight carried is 0."""

import struct

STATUS_BLOCK = struct.Struct("<Hh12B14h")
STAT_BONUS = struct.Struct("<Hiii")
ATTACK_RANGE = struct.Struct("<HH")
PARAMETER = struct.Struct("<HHi")

WEIGHT, MAX_WEIGHT = 24, 25
FIRST_STAT = 13
BARE_HANDED_RANGE = 1
# The delay between two attacks in milliseconds, which the status window shows as a speed.
ATTACK_DELAY_MS = 500


def max_weight(character):
    return 2000 + 30 * character.stats[0]


def raise_cost(stat):
    return 2 + stat // 10


def derived_values(character):
    """Types 41 to 54: attack and its bonus, spell attack (low, high), defence and its bonus,
    spell defence and its bonus, hit, flee and its bonus, critical, the attack delay, and one
    value this server leaves at 0."""
    strength, agility, vitality, intelligence, dexterity, luck = character.stats
    level = character.base_level
    return (strength + level, 0, intelligence, intelligence + intelligence // 5, vitality, 0, intelligence, 0,
            dexterity + level, agility + level, 1 + luck // 10, 1 + luck // 3, ATTACK_DELAY_MS, 0)


def packets(character):
    """The packets in the order the server sends them."""
    stats = character.stats
    pairs = [value for stat in stats for value in (stat, raise_cost(stat))]
    out = [STATUS_BLOCK.pack(0x00BD, 0, *pairs, *derived_values(character))]
    out += [STAT_BONUS.pack(0x0141, FIRST_STAT + i, stat, 0) for i, stat in enumerate(stats)]
    out.append(ATTACK_RANGE.pack(0x013A, BARE_HANDED_RANGE))
    out.append(PARAMETER.pack(0x00B0, MAX_WEIGHT, max_weight(character) * 10))
    out.append(PARAMETER.pack(0x00B0, WEIGHT, 0))
    return out
