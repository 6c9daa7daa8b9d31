#pragma once

#include <array>
#include <cstdint>
#include <string>

// The messages of the game mode's message entry (CGameMode::SendMsg). The numbers are fixed:
// actors, windows and chat commands below the game mode send them as numbers. Values are
// numbers, ids, or the addresses of texts and records valid only for the call.
enum GameModeMsg : int {
    GMSG_CONNECTION_LOST = 1,
    GMSG_POINTER_SET_POS = 4, // ground x, ground z (integers), value
    GMSG_POINTER_SET_STATE = 5, // state
    GMSG_SEND_PUBLIC_CHAT = 6,
    GMSG_SEND_BROADCAST = 7,
    GMSG_GET_WORLD_NAME = 9, // answers the address of the world name
    GMSG_REQ_CONTACT_NPC = 10,
    GMSG_SEND_WHISPER = 11,
    GMSG_SET_ACTOR_CELL = 12, // actor id, x, y
    GMSG_ERASE_ACTOR_CELL = 13, // actor id
    GMSG_REQ_0CC = 14,
    GMSG_REQ_0CE = 15,
    GMSG_REQ_NPC_NEXT = 22,
    GMSG_REQ_NPC_CHOICE = 23,
    GMSG_REQ_RESTART = 25,
    GMSG_SET_AUTO_ACTION = 26, // auto action (0 also forgets the pressed and target actors)
    GMSG_REQ_0BA = 29,
    GMSG_REQ_STAT_UP = 30,
    GMSG_REQ_EMOTION = 31,
    GMSG_REQ_USER_COUNT = 32,
    GMSG_EMOTION_DONE = 33,
    GMSG_NOP_36 = 36,
    GMSG_REQ_SHOP_BUY_MODE = 37,
    GMSG_REQ_SHOP_SELL_MODE = 38,
    GMSG_CLOSE_TRADE_WINDOWS = 40,
    GMSG_TOGGLE_PLAYER_GAUGE = 41,
    GMSG_RUN_CHAT_COMMAND = 42,
    GMSG_REQ_CHATROOM_JOIN = 45, // room id, password or null
    GMSG_REQ_CHATROOM_ROLE = 46,
    GMSG_REQ_CHATROOM_KICK = 47,
    GMSG_REQ_CHATROOM_LEAVE = 48,
    GMSG_REQ_TRADE_REPLY = 50, // answer (packet 0x00E6)
    GMSG_REQ_TRADE_LOCK = 52,
    GMSG_REQ_TRADE_CANCEL = 53,
    GMSG_REQ_TRADE_COMMIT = 54,
    GMSG_SET_PARTY_MARKER = 63,
    GMSG_ERASE_PARTY_MARKER = 64,
    GMSG_CLEAR_PARTY_MARKERS = 65,
    GMSG_SEND_PARTY_CHAT = 66,
    GMSG_REQ_SKILL_UP = 67,
    GMSG_REQ_USE_SKILL = 69,
    GMSG_REQ_USE_GROUND_SKILL = 70,
    GMSG_REQ_118 = 73,
    GMSG_REQ_WARP_CHOICE = 74,
    GMSG_REQ_11D = 75,
    GMSG_REQ_B35 = 80,
    GMSG_REQ_VENDING_CLOSE = 81,
    GMSG_REQ_VENDING_LIST = 84,
    GMSG_NOP_85 = 85,
    GMSG_SHOUT_SKILL_NAME = 86,
    GMSG_FORWARD_128 = 88,
    GMSG_REQ_NPC_CLOSE = 89,
    GMSG_TOGGLE_BGM = 90,
    GMSG_REQ_GM_TEXT = 91,
    GMSG_REQ_MAP_MOVE = 92,
    GMSG_REQ_102 = 96,
    GMSG_NOP_98 = 98,
    GMSG_REQ_NPC_NUMBER = 99,
    GMSG_SHOW_ILLUST = 100,
    GMSG_SET_MENU_TARGET_NAME = 101,
    GMSG_REQ_GUILD_INFO = 105,
    GMSG_REQ_GUILD_PAGE = 107,
    GMSG_REQ_GUILD_157 = 109,
    GMSG_REQ_GUILD_JOIN_REPLY = 114,
    GMSG_REQ_F3_EMPTY = 116,
    GMSG_REQ_CHAT_BAN = 117,
    GMSG_REQ_GUILD_ALLY_REPLY = 120,
    GMSG_REQ_IDENTIFY = 121,
    GMSG_VIEW_SHAKE = 122,
    GMSG_REQ_INSERT_CARD = 124,
    GMSG_REQ_180 = 125,
    GMSG_REQ_183 = 127,
    GMSG_REQ_18A = 128,
    GMSG_SEND_GUILD_CHAT = 129,
    GMSG_VIEW_SET_SHAKE = 135,
    GMSG_REQ_PICKUP = 136,
    GMSG_REQ_ACTION = 137,
    GMSG_REQ_MOVE = 138,
    GMSG_REQ_CHANGE_DIR = 139,
    GMSG_GUILD_MEMBER_LOGIN = 140,
    GMSG_RETURN_TO_LOGIN = 141,
    GMSG_REQ_19D = 144,
    GMSG_REQ_PET_RENAME = 145,
    GMSG_REQ_PET_EGG_SELECT = 146,
    GMSG_REQ_1A8 = 147,
    GMSG_REQ_PET_EMOTION = 148,
    GMSG_CHAT_BAN_DECREASE = 151,
    GMSG_CHAT_BAN_INCREASE = 152,
    GMSG_REQ_MAKE_ARROW = 153,
    GMSG_REQ_SELECT_CART = 154, // cart kind, new-style value (0: old request)
    GMSG_REQ_1BB = 156,
    GMSG_REQ_1BD = 158,
    GMSG_NOP_159 = 159,
    GMSG_NOP_160 = 160,
    GMSG_REQ_1C0 = 161,
    GMSG_REQ_SELECT_SPELL = 163,
    GMSG_SAY_RANDOM_LINE = 165,
    GMSG_NOP_166 = 166,
    GMSG_REQ_1E7 = 169,
    GMSG_SET_GUILD_MARKER = 170,
    GMSG_ERASE_GUILD_MARKER = 171,
    GMSG_CLEAR_GUILD_MARKERS = 172,
    GMSG_REQ_WEAPON_REFINE = 182,
    GMSG_HOMUN_AI_COMMAND_9 = 189,
    GMSG_REQ_25B = 207,
    GMSG_CLOSE_VENDING_WINDOWS = 245,
    GMSG_REQ_279 = 246,
    GMSG_REQ_292 = 250,
    GMSG_REQ_EQUIP_WINDOW_OPTION = 253,
    GMSG_SEND_CHAT_2DB = 254,
    GMSG_REQ_443 = 256,
    GMSG_REQ_PARTY_OPTION = 259,
    GMSG_REQ_PARTY_LEADER = 260,
    GMSG_OPEN_WINDOW_168 = 261,
    GMSG_OPEN_WINDOW_169 = 267,
    GMSG_REQ_BUYING_CLOSE = 268,
    GMSG_REQ_BUYING_LIST = 270, // account id
    GMSG_REQ_8B5 = 280,
    GMSG_SET_PARTY_NAME = 283,
    GMSG_REQ_RANKING = 285,
    GMSG_SEND_CLAN_CHAT = 287,
    GMSG_REQ_9B4 = 288,
    GMSG_REQ_9D4 = 289,
    GMSG_REQ_9D8 = 290,
    GMSG_REQ_A03 = 291,
    GMSG_REQ_A06 = 292,
    GMSG_NOP_293 = 293,
    GMSG_REQ_A8C = 295,
    GMSG_REQ_A94 = 297,
    GMSG_REQ_A80 = 299,
    GMSG_REQ_MEMORIAL_COMMAND = 304,
    GMSG_REQ_B12 = 307,
    GMSG_REQ_B14 = 308,
    GMSG_REQ_B16 = 309,
    GMSG_REQ_B19 = 310,
    GMSG_REQ_B28 = 313,
    GMSG_REQ_B2C = 314,

    // Dragging and the item requests.
    GMSG_REQ_DROP_ITEM = 16, // item index, count
    GMSG_DROP_DRAGGED = 17, // mouse x, y: the drag is released over the world
    GMSG_END_DRAG = 18,
    GMSG_REQ_EQUIP = 19, // item index, location mask
    GMSG_REQ_UNEQUIP = 20, // slot, 0 worn set / else swap set; answers 1 when sent
    GMSG_DROP_DRAGGED_COUNT = 21, // count (the drop-count window's answer)
    GMSG_REQ_USE_ITEM = 27, // item index
    GMSG_REQ_EQUIP_NOCHECK = 87, // item index, location mask
    GMSG_BEGIN_NAMED_DRAG = 134, // item id text
    GMSG_REQ_SWAP_EQUIP = 300, // item index, location mask
    GMSG_REQ_SWAP_UNEQUIP = 301, // slot, 0 preview set / else preview swap set
    GMSG_REQ_SWAP_EQUIP_ALL = 302,

    // Context-menu choices and skills.
    GMSG_CONTEXT_MENU_PICK = 24, // entry index
    GMSG_CANCEL_SKILL_TARGETING = 71,
    GMSG_BEGIN_SKILL_TARGETING = 72, // aim kind, skill record, level
    GMSG_SKILL_LEVEL_UP = 93, // step
    GMSG_SKILL_LEVEL_DOWN = 94, // step
    GMSG_GET_SKILL_TARGET_KIND = 95,
    GMSG_GET_SKILL_TARGET_LEVEL = 97,
    GMSG_USE_SKILL_SLOT = 113, // skill record, level, skip the riding refusal
    GMSG_REQ_GROUND_SKILL_TEXT = 131, // ground-skill record with text
    // Requests the menu choices send (handled with the other map-server requests).
    GMSG_REQ_TRADE = 49, // account id
    GMSG_REQ_PARTY_INVITE = 59, // name
    GMSG_REQ_GUILD_INVITE = 115, // account id
    GMSG_REQ_GUILD_ALLY = 119, // account id
    GMSG_REQ_PET_COMMAND = 150, // command
    GMSG_REQ_1F9 = 179,
    GMSG_REQ_HOMUN_MENU = 184,
    GMSG_REQ_MERC_COMMAND = 186,
    GMSG_REQ_CHECK_NAME = 266, // name or null

    // Trade, storage and cart.
    GMSG_REQ_TRADE_ADD_ITEM = 51, // inventory index, count
    GMSG_REQ_STORAGE_PUT = 55, // inventory index, count
    GMSG_REQ_STORAGE_TAKE = 56, // storage index, count
    GMSG_REQ_STORAGE_CLOSE = 57,
    GMSG_REQ_CART_PUT = 76, // inventory index, count
    GMSG_REQ_CART_TAKE = 77, // cart index, count
    GMSG_REQ_STORAGE_TO_CART = 78, // storage index, count
    GMSG_REQ_CART_TO_STORAGE = 79, // cart index, count
    // Party.
    GMSG_BEGIN_PARTY_CREATE = 58, // party name
    GMSG_REQ_PARTY_INVITE_REPLY = 60, // party id, answer, open the party window
    GMSG_REQ_PARTY_LEAVE = 61,
    GMSG_REQ_PARTY_EXPEL = 62, // member name
    GMSG_REQ_PARTY_CREATE = 168, // (unused), two options
    // Guild.
    GMSG_REQ_GUILD_BREAK = 106, // guild name
    GMSG_REQ_GUILD_LEAVE = 110, // reason
    GMSG_REQ_GUILD_EXPEL = 111, // three 32-bit words, reason
    GMSG_REQ_GUILD_CREATE = 112, // guild name
    GMSG_REQ_GUILD_NOTICE = 118, // guild id, title, text
    GMSG_REQ_GUILD_INVITE_NAME = 284, // character name
    // Items, crafting and the shortcut slots.
    GMSG_REQ_USE_CARD = 123, // inventory index
    GMSG_REQ_MAKE_ITEM = 130, // item id, three material records (SItemInfo[3])
    GMSG_REQ_843 = 155, // number text
    GMSG_REQ_842 = 157, // number text
    GMSG_REQ_NPC_TEXT = 164, // NPC id, text, text (taken before the first)
    GMSG_REQ_REPAIR = 174, // SRepairRecord or -1
    GMSG_REQ_ACE = 303, // record whose word at byte 8 is sent
    GMSG_REQ_SAVE_SLOT = 311, // slot, set
    GMSG_REQ_B34 = 315, // character name
    // Pets and companions.
    GMSG_REQ_197 = 142,
    GMSG_REQ_198 = 143,
    GMSG_REQ_PET_CATCH = 149, // target id
    GMSG_REQ_HOMUN_RENAME = 185, // name
    // Family, friends and other players.
    GMSG_REQ_COUPLE_REPLY = 167, // (unused), answer
    GMSG_REQ_BABY_REPLY = 173, // (unused), answer
    GMSG_REQ_FRIEND_REPLY = 175, // three words; the third opens the messenger window
    GMSG_REQ_FRIEND_REMOVE = 176,
    GMSG_REQ_213 = 177, // SNameField
    GMSG_REQ_212 = 178, // SNameField
    GMSG_REQ_STAR_PLACE = 190,
    GMSG_REQ_273 = 197, // value, SNameField
    GMSG_REQ_244 = 198,
    // Mail.
    GMSG_REQ_23F = 191,
    GMSG_REQ_246 = 193,
    GMSG_REQ_MAIL_READ = 194, // 64-bit mail id, value
    GMSG_REQ_MAIL_A04 = 195, // value, page value
    GMSG_REQ_MAIL_DELETE = 196, // 64-bit mail id, value

    // The list requests.
    GMSG_REQ_SHOP_BUY = 34,
    GMSG_REQ_SHOP_SELL = 35,
    GMSG_REQ_CHATROOM_CREATE = 43, // SChatRoomInfo
    GMSG_REQ_CHATROOM_CHANGE = 44, // SChatRoomInfo
    GMSG_REQ_VENDING_OPEN = 82, // title, 1 to open
    GMSG_REQ_VENDING_BUY = 83, // vendor account id, shop id
    GMSG_REQ_EMBLEM_UPLOAD = 102, // bytes, byte count
    GMSG_REQ_GUILD_POSITION_CHANGES = 103,
    GMSG_REQ_GUILD_POSITION_INFO = 104,
    GMSG_REQ_MAIL_SEND = 192, // SMailSendRecord
    GMSG_REQ_POINT_SHOP_BUY = 249, // points
    GMSG_REQ_CASH_BUY = 262,
    GMSG_REQ_CASH_BUY2 = 263,
    GMSG_REQ_BUYING_SELL = 264, // account id
    GMSG_REQ_BUYING_SELL_NONE = 265, // account id
    GMSG_REQ_BUYING_OPEN = 269, // title, 1 to open, money limit
    GMSG_REQ_BUYING_STORE_SELL = 271, // buyer account id, store id
    GMSG_REQ_VENDING_OPEN2 = 294, // title
    GMSG_REQ_BUYING_OPEN2 = 296, // title, money limit
    GMSG_REQ_BARTER_BUY = 306,

    // Replay recording and playback.
    GMSG_REPLAY_RECORD_START = 272,
    GMSG_REPLAY_RECORD_STOP = 273,
    GMSG_REPLAY_PAUSE = 274,
    GMSG_REPLAY_RESUME = 275,
    GMSG_REPLAY_QUIT_TO_LOGIN = 276,
    GMSG_REPLAY_FASTER = 277,
    GMSG_REPLAY_SLOWER = 278,
    GMSG_REPLAY_STOP_TO_LOGIN = 279,
};

// The record of GMSG_REQ_CONTACT_NPC, read during the call.
struct SContactNpcRequest {
    std::uint32_t id = 0;
    std::uint32_t npcClass = 0;
    std::uint8_t kind = 0;
};

// The record of GMSG_REQ_GROUND_SKILL_TEXT, read during the call: a ground skill with a text
// (level 0: the skill's own level).
struct SGroundSkillTextRequest {
    std::int32_t skillId = 0;
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::int32_t level = 0;
    std::string text;
};

// A name passed in its fixed 24-byte field (GMSG_REQ_213, GMSG_REQ_212, GMSG_REQ_273): the
// field is sent as it stands, so the size travels with the type.
using SNameField = std::array<char, 24>;

// The record of GMSG_REQ_REPAIR: the 23 bytes the repair window keeps for the item.
using SRepairRecord = std::array<std::uint8_t, 23>;

// The record of GMSG_REQ_MAIL_SEND, filled by the mail-compose window and read during the call.
struct SMailSendRecord {
    std::uint32_t receiverId = 0;
    std::string receiverName;
    std::string title;
    std::string body;
    std::int32_t money = 0;
};
