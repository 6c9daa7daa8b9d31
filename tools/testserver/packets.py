"""Layouts of the packets the server sends and reads, typed from the protocol tables.

Builders return whole packets (id included). Readers take a framed packet of the
length the framing table checked and return plain tuples.
"""

import struct

from records import fixed_text, ipv4_bytes

# --- what the client sends, by listener: id -> fixed length, or -minimum for a
# variable packet that carries its 16-bit total length at offset 2.
ACCOUNT_REQUESTS = {0x0064: 55, 0x01DB: 2, 0x01DD: 47, 0x01FA: 48, 0x027C: 60,
                    0x0825: -92, 0x01BF: 3}
OTP_REQUESTS = {0x0ACF: 68, 0x0AD0: 11}
CHAR_REQUESTS = {0x0065: 17, 0x0A39: 36, 0x0066: 3, 0x0187: 6, 0x09A1: 2,
                 0x0829: 12, 0x01FB: 56}
MAP_ENTRY_REQUESTS = {0x0436: 19}
# In the world: the map-loaded notice, the quick-list request, the map-properties receipt, the
# tick request, public chat and the move request.
MAP_GAME_REQUESTS = {0x007D: 2, 0x08C9: 2, 0x0447: 2, 0x0360: 6, 0x00F3: -4, 0x035F: 5}
# The request to leave the game: a 16-bit 0.
MAP_GAME_REQUESTS[0x018A] = 4
# An action on an actor (target id, action) and the request to stop attacking (id only).
MAP_GAME_REQUESTS[0x0437] = 7
MAP_GAME_REQUESTS[0x0118] = 2
# Asked at every map entry: a guild page (page number) and, on the first map, a bare 0x01C0;
# this server has no guild and answers neither.
MAP_GAME_REQUESTS[0x014F] = 6
MAP_GAME_REQUESTS[0x01C0] = 2
ACTION = struct.Struct("<HIB")
# The actions that attack: once, and on until the client asks to stop.
ATTACK_ACTIONS = (0, 7)
# The actions that sit down and stand up; the notice of either carries it as its action type.
SIT_DOWN, STAND_UP = 2, 3
# An actor's action notice (0x08C8): source id, target id, start tick, attack motion, attacked
# motion, damage, flag, count, action type, second damage.
ACTOR_ACTION = struct.Struct("<HIIIiiiBhBi")
# Attack failed for the distance: target id, target cell x, y, own cell x, y, attack range.
TARGET_OUT_OF_RANGE = struct.Struct("<Hihhhhh")

# Plain login: version, name[24], password field[24], client type.
PLAIN_LOGIN = struct.Struct("<HI24s24sB")
# Digest login: version, name[24], digest[16], client type (+1 index, +13 spare).
DIGEST_LOGIN = struct.Struct("<HI24s16sB")
# Token login head: length, version, client type, name[51], hardware address[17], IPv4[15].
TOKEN_LOGIN = struct.Struct("<HHIB51s17s15s")
# One-time-password login: "0011", name[25], enciphered password[32], account kind[5].
OTP_LOGIN = struct.Struct("<H4s25s32s5s")
OTP_CODE = struct.Struct("<H9s")
# Character server login: account id, login code 1, login code 2, 2 zero, sex.
CHAR_LOGIN = struct.Struct("<HIII2xB")
# Character creation: name[24], slot, look 8, look 1, job (i32), sex.
CHAR_CREATE = struct.Struct("<H24sBHHiB")
CHAR_SELECT = struct.Struct("<HB")
KEEP_ALIVE = struct.Struct("<HI")
# Deletion: character id and a 6- or 50-byte text (the long form ends in a zero byte).
DELETE_SHORT = struct.Struct("<HI6s")
DELETE_LONG = struct.Struct("<HI50sx")
# Map server entry: account id, character id, login code 1, client time, sex.
MAP_ENTER = struct.Struct("<HIIIIB")

# Accept head: length, code 1, account id, code 2, last IPv4, last time[26], sex.
ACCEPT_HEAD = struct.Struct("<HHIIII26sB")
ACCEPT_TOKEN_TAIL = struct.Struct("<16sB")
REFUSAL_8 = struct.Struct("<HB20s")
REFUSAL_32 = struct.Struct("<HI20s")
# Billing block: one byte, three 32-bit values in network order, seven spare bytes.
BILLING_BLOCK = struct.Struct(">BIII7x")
ZONE_ADDRESS = struct.Struct("<HI16s4sH")
ZONE_ADDRESS_TEXT = struct.Struct("<HI16s4sH128s")
MAP_ACCEPT = struct.Struct("<HI3s2x")
MAP_ACCEPT_EXTRA = struct.Struct("<HI3s2xBx")
SECURITY_STATE = struct.Struct("<HIIH")
PAGED_HEAD = struct.Struct("<HH5s20s")
ID_AND_U8 = struct.Struct("<HB")
ID_AND_U32 = struct.Struct("<HI")
ID_AND_LENGTH = struct.Struct("<HH")
OTP_RESULT = struct.Struct("<HHI")

LAST_LOGIN_ADDRESS = "127.0.0.1"
ACCEPT_WITH_TOKEN = 0x0AC4
REFUSED = 0x006A
REFUSED_32 = 0x083E
CHALLENGE = 0x01DC
ACCOUNT_QUESTION = 0x01BE


def variable(packet_id, body):
    return ID_AND_LENGTH.pack(packet_id, 4 + len(body)) + body


def challenge(data):
    return variable(CHALLENGE, data)


def accept(packet_id, session, last_time, sex_byte, web_token, flag, servers):
    head_size = ACCEPT_HEAD.size + (ACCEPT_TOKEN_TAIL.size if packet_id == ACCEPT_WITH_TOKEN else 0)
    head = ACCEPT_HEAD.pack(packet_id, head_size + len(servers), session.code1,
                            session.account_id, session.code2,
                            struct.unpack("<I", ipv4_bytes(LAST_LOGIN_ADDRESS))[0], last_time, sex_byte)
    if packet_id == ACCEPT_WITH_TOKEN:
        head += ACCEPT_TOKEN_TAIL.pack(web_token, flag)
    return head + servers


def refusal(code, text, wide, codepage):
    field = text.encode(codepage)[:19].ljust(20, b"\0")
    if wide:
        return REFUSAL_32.pack(REFUSED_32, code, field)
    return REFUSAL_8.pack(REFUSED, code, field)


def billing_block(values):
    return BILLING_BLOCK.pack(0, *values) if values else bytes(BILLING_BLOCK.size)


def char_list(billing, records):
    return variable(0x006B, billing + bytes(3) + b"".join(records))


def char_list_records(records):
    return variable(0x0448, b"".join(records))


def paged_head(slot_counts, billing):
    return PAGED_HEAD.pack(0x082D, PAGED_HEAD.size, bytes(slot_counts), billing)


def page_count(count):
    return ID_AND_U32.pack(0x09A0, count)


def page(records):
    return variable(0x099D, b"".join(records))


def security_state(value1, value2, state):
    return SECURITY_STATE.pack(0x08B9, value1, value2, state)


def id_and_code(packet_id, code):
    return ID_AND_U8.pack(packet_id, code)


def created(record):
    return struct.pack("<H", 0x006D) + record


def deleted():
    return struct.pack("<H", 0x006F)


def zone_address(char_id, map_gat, address, port, with_text, codepage):
    ip = ipv4_bytes(address)
    name = map_gat.encode(codepage).ljust(16, b"\0")
    if with_text:
        text = f"{address}:{port}".encode(codepage).ljust(128, b"\0")
        return ZONE_ADDRESS_TEXT.pack(0x0AC5, char_id, name, ip, port, text)
    return ZONE_ADDRESS.pack(0x0071, char_id, name, ip, port)


def map_accept(server_time_ms, position, extra_byte=None):
    if extra_byte is None:
        return MAP_ACCEPT.pack(0x0073, server_time_ms, position)
    return MAP_ACCEPT_EXTRA.pack(0x02EB, server_time_ms, position, extra_byte)


# The list of kind 0 (the inventory and what is worn): its start empties what the client held,
# its end (result 0) closes it.
INVENTORY_LIST_KIND = 0
INVENTORY_LIST_END = struct.Struct("<HBB")


def inventory_list_start():
    return variable(0x0B08, bytes([INVENTORY_LIST_KIND]))


def inventory_list_end():
    return INVENTORY_LIST_END.pack(0x0B0B, INVENTORY_LIST_KIND, 0)


def own_move(start_tick_ms, move_data):
    return struct.pack("<HI", 0x0087, start_tick_ms) + move_data


MAP_CHANGE = struct.Struct("<H16sHH")


def map_change(map_name, x, y, codepage):
    """0x0091: the character now stands on another map's cell; the name carries ".gat"."""
    return MAP_CHANGE.pack(0x0091, fixed_text(map_name + ".gat", 16, codepage), x, y)


def server_tick(server_time_ms):
    return ID_AND_U32.pack(0x007F, server_time_ms)


def own_chat(text):
    return variable(0x008E, text)


def sat_or_stood(actor_id, tick, action):
    """0x08C8: the actor sat down or stood up (SIT_DOWN or STAND_UP), with no target and no
    damage."""
    return ACTOR_ACTION.pack(0x08C8, actor_id, 0, tick, 0, 0, 0, 0, 0, action, 0)


def attack_refused(target_id, target_cell, own_cell, attack_range):
    """0x0139: the attack failed; the client puts both where the cells say, takes the range as
    its own and goes for the target again."""
    return TARGET_OUT_OF_RANGE.pack(0x0139, target_id, *target_cell, *own_cell, attack_range)


def quit_answer(result):
    """0x018B: 0 lets the client leave, 1 refuses."""
    return struct.pack("<Hh", 0x018B, result)


def otp_result(result, token):
    return OTP_RESULT.pack(0x0AD1, OTP_RESULT.size + len(token), result) + token
