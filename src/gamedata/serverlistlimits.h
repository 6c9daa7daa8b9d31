#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The most entries each list that a map server fills may hold, in one place. A server may send
// any number of records, and a list that keeps every one grows until the memory or the frame
// time runs out; each bound sits well above what a real game shows, and each list says in its
// own header what happens at the bound (an entry refused, or the oldest dropped).

// Whether a keyed table (a map or a set) held at `bound` entries takes the key: it holds the key
// already, or it has room for one more.
template <class Table, class Key> bool HasRoomFor(const Table& table, const Key& key, std::size_t bound)
{
    return table.size() < bound || table.contains(key);
}

// How many more entries a list of `size` held at `bound` entries takes.
inline std::size_t RoomLeft(std::size_t size, std::size_t bound)
{
    return bound - std::min(size, bound);
}

// The roulette's prize table: one prize-list packet carries the whole table, 42 entries.
inline constexpr std::size_t kMaxRoulettePrizes = 42;

// Rows of each sales log window (the own shop's and the buying store's). The log keeps every
// trade until it is closed; a full shop that sells one piece at a time for a whole day stays
// far below this, which only stops a server that floods trade reports.
inline constexpr std::size_t kMaxSaleLogRows = 10000;

// Records of the goods lists that one packet fills whole: the goods of an NPC, market, special
// or point shop, the items offered to a shop for sale and a barter market's goods. Each list
// packet empties its list first, so a list holds no more than one packet carries: at most 5,040
// goods of 13 bytes after the 4-byte head of a packet of 65,535 bytes. A record past the bound is
// refused, while a record that merges into a kept one still counts.
inline constexpr std::size_t kMaxShopPacketRecords = (0xFFFF - 4) / 13;

// Records of the players' shop lists (another player's vending shop or buying store, the own
// vending shop), far above the dozen slots a player's shop has. A record past the bound is
// refused, while a record that merges into a kept one still counts.
inline constexpr std::size_t kMaxShopListEntries = 500;

// Rows of the result window that lists the items a stocked purchase brought: as many as the
// larger of its two result packets carries, 6,552 items of 10 bytes after a 6-byte head in a
// packet of 65,535 bytes. A row past the bound is refused.
inline constexpr std::size_t kMaxPurchaseResultRows = (0xFFFF - 6) / 10;

// Mails of each mailbox tab.
inline constexpr std::size_t kMaxMailsPerTab = 1000;

// The own character's ongoing quests.
inline constexpr std::size_t kMaxOngoingQuests = 1000;

// Achievement records of the own character, one per id the server reports, far above the
// achievements the game's tables list. A record of a further new id is refused; known ids
// still change.
inline constexpr std::size_t kMaxAchievementRecords = 20000;

// Records of the shortcut cool-down list: what one cool-down list packet of 65,535 bytes carries
// at most (the older list's 6-byte records after its 4-byte head), so that a whole list keeps
// every record, while the older lists, which append, drop their oldest records past it.
inline constexpr std::size_t kMaxShortcutCooldowns = (0xFFFF - 4) / 6;

// Skills of each skill list a server fills (own, homunculus, mercenary, guild, the own skills in
// no tab, and the skills items grant).
inline constexpr std::size_t kMaxSkillListEntries = 2048;

// The disk room of the guild emblem folder, which keeps every guild's newest file across
// sessions: only once its files take more than this do the oldest files of other guilds go.
// Each file counts as whole 4 KiB blocks, as the disk stores it, so the budget also bounds the
// files: 65,536 of the emblems real guilds have (a 24 x 24 picture, a block each), far above
// the guilds of any server, and still 4,096 of the largest a server may send (under 64 KiB).
inline constexpr std::uint64_t kMaxEmblemFolderBytes = std::uint64_t { 256 } << 20;

// Guilds the emblem manager knows in a session, each with its emblem version, and the entries of
// its caches (the names of emblems found missing or broken, the emblems found for the windows):
// as many as the emblem folder keeps files of real guilds, far above the guilds of any server.
// A further new guild is not kept (its emblem shows blank); a full cache starts over.
inline constexpr std::size_t kMaxKnownGuilds = 65536;

// Stacks of an item merge list: it names stacks of the own inventory, which holds 100 and the
// server's expansion.
inline constexpr std::size_t kMaxMergeListEntries = 512;

// Members of the own party: above the forty the messenger's group window has gauges for (a real
// party holds a dozen); each has a window of its own beside the party window (a picture drawn on
// the device with its textures). A further new member is refused.
inline constexpr std::size_t kMaxPartyMembers = 48;

// Entries of each pick-from-list dialog a server fills: items to identify, to put a card in, to
// make, to repair or to refine, pet eggs to hatch, skills for an automatic spell. Each names an
// inventory stack, an item the player can make or a skill of the own character.
inline constexpr std::size_t kMaxPickListEntries = 512;

// Friends of the own character (a real friend list holds a few dozen). A further new friend is
// refused, and the part of a friend list past the bound is not read.
inline constexpr std::size_t kMaxFriends = 200;

// Stacks of each item list a server fills: the inventory (100 and the server's expansion), the
// cart and the storage (a few hundred). A stack of a new index past the bound is refused.
inline constexpr std::size_t kMaxItemListEntries = 1000;

// Actors of the map (players, monsters, non-player characters, companions, shops): the server
// names only those in sight, and a crowded town shows a few hundred (a siege perhaps two
// thousand). A further new actor is refused until one leaves; each carries its statuses'
// effects, its gauges and its emblem, and each logic step walks them all.
inline constexpr std::size_t kMaxMapActors = 2048;

// Actors whose delay the server announced, one pair each, kept for the session: a map shows at
// most kMaxMapActors at once, but monsters come back with new ids and the server names ids not
// in view too. A further new actor drops the oldest pair.
inline constexpr std::size_t kMaxActorDelays = 2 * kMaxMapActors;

// Chat rooms the map's room tables remember (the owner of each room id, the sign over each
// owner): a map shows at most kMaxMapActors owners at once, but rooms that leave the view are
// never said to be gone, and every unknown id a room-gone notice names is entered too. A further
// new room drops the lowest entry (room ids count upward, so the oldest room).
inline constexpr std::size_t kMaxChatRooms = 2 * kMaxMapActors;

// Items lying on the map's ground: the server names only those in sight, a few dozen after a
// big fight (a few hundred where players drop loot for sale). A further new item is refused
// until one is taken; each is a sprite the logic step walks and the ground draws.
inline constexpr std::size_t kMaxGroundItems = 4096;

// Names of the player-name dictionary, kept for the whole session: the players seen in view,
// the guild's members, the names a window asked for (a day in crowded towns meets a few
// thousand). Reaching the bound empties the dictionary, which asks the server again for each
// name as it is needed.
inline constexpr std::size_t kMaxPlayerNames = 32768;

// Character ids waiting for their names, in the dictionary's request queue (one request goes out
// a frame) and in the client state's list of crafters that chat links show as nameless. The chat
// boxes hold a few hundred lines, so a few hundred crafters wait at most; other players' links
// may name any id, though, and an id the server never answers waits for good. Reaching the bound
// empties the waiting ids: the next re-layout of the chat boxes and the next name asked for queue
// again those still needed.
inline constexpr std::size_t kMaxPendingNameIds = 4096;

// Skill objects on the map's ground (ground skill units and graffiti): the server names only
// those in sight, a few hundred where a siege's area skills overlap (one unit per cell they
// cover). A further new one is refused until one goes; each carries its effects, and each logic
// step walks them all.
inline constexpr std::size_t kMaxGroundSkillUnits = 2048;

// Sounds a server's scripts repeat at once (a scene plays a handful and stops them when it ends);
// each is played again in its turn every frame. A further one drops the oldest.
inline constexpr std::size_t kMaxTimedSounds = 64;

// Results of the store search, which a server sends ten a page while the player pages on (a real
// search stops after a few dozen pages). The results past the bound are not kept.
inline constexpr std::size_t kMaxStoreSearchResults = 1000;

// Guild emblems waiting for their download, one leaving a frame (a crowded town shows a few
// hundred guilds). A further one is refused; the window that wants it asks again the next time it
// draws.
inline constexpr std::size_t kMaxPendingEmblemRequests = 1024;

// Members of the own guild: as many as the compact member list carries, 1,927 records of 34
// bytes after its 4-byte head, so every member list is kept whole (a real guild holds a few
// dozen). A member that joins past the bound is not listed.
inline constexpr std::size_t kMaxGuildMembers = (0xFFFF - 4) / 34;

// Allied and hostile guilds of the own guild: as many as the relation list carries, 2,047
// records of 32 bytes (a real guild has a handful). A relation added past the bound is not kept.
inline constexpr std::size_t kMaxGuildRelations = (0xFFFF - 4) / 32;

// Players expelled from the own guild: as many as the shorter expelled list carries, 1,489
// records of 44 bytes. An expulsion past the bound drops the oldest entry.
inline constexpr std::size_t kMaxGuildExpelled = (0xFFFF - 4) / 44;

// Position names of the own guild, by position id: as many as the position-name list carries,
// 2,340 records of 28 bytes (a real guild has twenty positions). A new id past the bound gets no
// entry, and shows an empty title as an id without a name does.
inline constexpr std::size_t kMaxGuildPositionNames = (0xFFFF - 4) / 28;

// Marks of each of the minimap's tables: party members, guild members and the non-player
// characters with a quest icon, each by its id. Above the members a guild's list carries
// (kMaxGuildMembers) and the few hundred characters of a crowded map; each mark is drawn every
// frame. A mark of a further id is not kept; the ids kept still move.
inline constexpr std::size_t kMaxMinimapMarks = 2048;

// Rows of each list of party advertisements (those shown, those held back while the server has
// further pages): a real server lists a few hundred advertisements, while this keeps three of the
// longest search answers (1,365 records of 48 bytes each). A row of a further key is dropped.
inline constexpr std::size_t kMaxPartyBookingEntries = 4096;

// Items of each cash shop tab: as many as one tab list packet carries, 8,190 records of 8 bytes
// after its 8-byte head, while a real shop lists a few hundred a tab. The lists take every packet
// until a shop packet empties them; the records past the bound are not kept.
inline constexpr std::size_t kMaxCashShopTabItems = (0xFFFF - 8) / 8;

// Members of the chat room the player is in: as many as the member list that opens a room
// carries, 2,340 records of 28 bytes after its 8-byte head (a real room holds twenty at most).
// A further name is not a member until one leaves.
inline constexpr std::size_t kMaxChatRoomMembers = (0xFFFF - 8) / 28;

// Rows of a text viewer that a server fills text by text: an NPC's dialog until its next page,
// the bargain-sale tool's log. An NPC page shows a few dozen rows and the log a few a sale; a
// text that comes while a viewer holds this many rows empties the viewer first, so the newest
// text shows.
inline constexpr std::size_t kMaxTextViewerRows = 4096;
