/*
 * Saves the state of the running game as tagged blocks for a replay and brings it back from them.
 * Each Write method fills one block through MakeModeBlock; each Restore method reads one through
 * WalkModeBlock, and passes on its result, -1 or the offset reached. Actors, ground items and
 * skill units are stored as the packets a server would send, so restoring them mostly means
 * checking the packet and running the pump's own handler. Writer and reader must agree on tags,
 * packet ids and record order.
 */
#include "mode/game/gamemode.h"

#include "actor/gameactor.h"
#include "actor/item.h"
#include "actor/skill.h"
#include "gamedata/guildinfo.h"
#include "gamedata/guildmgr.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/packetview.h"
#include "net/packetlengthtable.h"
#include "net/packetwriter.h"
#include "nlib/bytereader.h"
#include "nlib/replayblock.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "state/ownstatuslist.h"
#include "ui/controls/uimerchantshoptitle.h"
#include "ui/controls/uistatictext.h"
#include "ui/window/uiwindow.h"
#include "world/world.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace {

// Start tags of the mode's blocks; each ends with its start tag + 1.
constexpr std::uint16_t kBlockStatusTag = 19000;
constexpr std::uint16_t kBlockCardsTag = 13000;
constexpr std::uint16_t kBlockDialogTag = 14000;
constexpr std::uint16_t kBlockItemTag = 15000;
constexpr std::uint16_t kBlockActorTag = 10000;
constexpr std::uint16_t kBlockSkillTag = 17000;
// Content records.
constexpr std::uint16_t kBlockStatusRecord = 19011;
// Content tags begin at 13002 because 13001, the start tag + 1, closes the block. A content record
// with that number would end the walk early.
constexpr std::uint16_t kBlockEmblemRecord = 13002;
constexpr std::uint16_t kBlockNameCardRecord = 13003;
constexpr std::uint16_t kBlockGuildIdRecord = 13004;
constexpr std::uint16_t kBlockEmblemVersionRecord = 13005;
constexpr std::uint16_t kBlockDialogRecord = 14011;
constexpr std::uint16_t kBlockItemRecord = 207;
constexpr std::uint16_t kBlockSkillRecord = 205;
constexpr std::uint16_t kBlockSkillTextRecord = 206;
constexpr std::uint16_t kBlockChatRoomRecord = 201;
constexpr std::uint16_t kBlockShopSignRecord = 202;
constexpr std::uint16_t kBlockCastBarRecord = 203;
constexpr std::uint16_t kBlockBuySignRecord = 204;
constexpr std::uint16_t kBlockWalkingRecord = 214;
constexpr std::uint16_t kBlockStandingRecord = 217;
// The packets those records hold.
constexpr std::uint16_t kBlockGroundItemPacket = 0x009D;
constexpr std::uint16_t kBlockSkillPacket = 0x011F;
constexpr std::uint16_t kBlockSkillTextPacket = 0x01C9;
constexpr std::uint16_t kBlockChatRoomPacket = 0x00D7;
constexpr std::uint16_t kBlockShopSignPacket = 0x0131;
constexpr std::uint16_t kBlockCastBarPacket = 0x02F0;
constexpr std::uint16_t kBlockBuySignPacket = 0x0814;
constexpr std::uint16_t kBlockWalkingPacket = 0x09FD;
constexpr std::uint16_t kBlockStandingPacket = 0x09FF;
constexpr std::size_t kBlockItemBytes = 19;
constexpr std::size_t kBlockSkillBytes = 16;
// The bytes before the title: id 2, length 2, actor id 4, room id 4, limit 2, count 2 and flag 1
// make 17.
constexpr std::size_t kBlockChatRoomHead = 17;
constexpr std::size_t kBlockSignBytes = 86;
constexpr std::size_t kBlockSignTitleBytes = 80;
constexpr std::size_t kBlockCastBarBytes = 10;
// Five 32-bit fields without a packet id in front.
constexpr std::size_t kBlockStatusBytes = 20;
// An end time kept as it is: the status lasts until the server ends it.
constexpr std::int32_t kBlockLastingEnd = 999999;
constexpr int kBlockWalkingAction = 1;
// The actor's windows over its head.
constexpr std::size_t kBlockChatRoomWnd = 0;
constexpr std::size_t kBlockShopSignWnd = 1;
constexpr std::size_t kBlockCastBarWnd = 2;
constexpr std::size_t kBlockBuySignWnd = 3;
// The count in an item's display name stands before its last three characters.
constexpr std::size_t kBlockCountTail = 3;
constexpr std::size_t kBlockCountDigits = 5;

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Lowest byte first: 0x12345678 becomes 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(std::uint8_t(value >> shift));
    }
}

// A block: its start record, what `fill` adds, its end record.
template <class Fill> std::vector<std::uint8_t> MakeModeBlock(std::uint16_t startTag, Fill fill)
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, startTag, {});
    // `fill` may return early, as the writers do without a world. The end record still follows, so
    // the result is a well-formed empty block.
    fill(out);
    MakeReplayBlock(out, std::uint16_t(startTag + 1), {});
    return out;
}

void PutU32Record(std::vector<std::uint8_t>& out, std::uint16_t tag, std::uint32_t value)
{
    std::vector<std::uint8_t> payload;
    PutU32(payload, value);
    MakeReplayBlock(out, tag, payload);
}

// The amount of an item whose record did not keep one: the number before the last three
// characters of its display name, back to a space; at most five digits.
std::uint16_t CountFromItemName(std::string_view name)
{
    if (name.size() <= kBlockCountTail) {
        return 0;
    }
    // "Potion 25 ea" loses " ea", the last space is then the one before 25, and the result is 25.
    // Without a space the whole head is tried.
    const std::string_view head = name.substr(0, name.size() - kBlockCountTail);
    const std::size_t space = head.rfind(' ');
    std::string_view digits = space == std::string_view::npos ? head : head.substr(space + 1);
    digits = digits.substr(0, kBlockCountDigits);
    std::uint32_t count = 0;
    // Parsing stops at the first character that is not a digit and leaves count at 0 when there is
    // none. Five digits can reach 99999, so the result is held at 65535 instead of wrapping.
    std::from_chars(digits.data(), digits.data() + digits.size(), count);
    return std::uint16_t(std::min<std::uint32_t>(count, std::numeric_limits<std::uint16_t>::max()));
}

// The title an actor's vending or buying board shows.
std::string SignTitle(UIWindow* window)
{
    // A cast from null gives null, so a missing window, a window of another type and a board
    // without a title control all end as an empty title.
    const auto* board = dynamic_cast<UIMerchantShopTitle*>(window);
    const UIStaticText* title = board ? board->GetTitleControl() : nullptr;
    return title ? title->GetFullText() : std::string();
}

// Vending and buying signs share one layout, actor id at 2 and title from 6 to 85, and differ only
// in the packet id.
std::vector<std::uint8_t> SignRecord(std::uint16_t id, std::uint32_t gid, std::string_view title)
{
    CPacketWriter p(id, kBlockSignBytes);
    p.U32(2, gid);
    p.Text(6, title, kBlockSignTitleBytes);
    return p.Take();
}

// One record of a block as a reader walks it: its tag and its payload inside the block.
struct SBlockRecord {
    std::uint16_t tag = 0;
    // A view into the block, not a copy: it is valid only as long as the block's bytes are.
    std::span<const std::uint8_t> payload;
};

// Walks the records of a block after its start record; `apply` answers false to stop. Gives -1
// when the block does not begin with the start tag, else the offset past the end record's
// header, or where the walk stopped (a record that would reach past the block ends it).
template <class Apply>
std::int32_t WalkModeBlock(std::span<const std::uint8_t> block, std::uint16_t startTag, Apply apply)
{
    // The result is a signed 32-bit offset with -1 reserved for failure, so a block whose size
    // would not fit is refused at the start.
    if (block.size() > std::size_t(std::numeric_limits<std::int32_t>::max())) {
        return -1;
    }
    NByteReader reader(block);
    if (reader.ReadU16() != startTag || reader.Failed()) {
        return -1;
    }
    // The start record's own payload, whatever it says, is stepped over.
    if (!reader.Skip(reader.ReadU32()) || reader.Failed()) {
        return std::int32_t(block.size());
    }
    // A record header is a 16-bit tag and a 32-bit payload length. Fewer bytes than a header at
    // the end of the block finish the walk without an error.
    while (reader.Has(SReplayBlockHeader::kBytes)) {
        const std::uint16_t tag = reader.ReadU16();
        const std::uint32_t length = reader.ReadU32();
        // Only the end record's header counts. A block with one 4-byte record is 6 + (6 + 4) + 6 =
        // 22 bytes long, and the walk returns 22.
        if (tag == startTag + 1) {
            return std::int32_t(reader.Position());
        }
        const std::size_t at = reader.Position();
        // A length that runs past the block makes the read fail. `apply` never sees the cut
        // record, and the offset returned is where its payload would have begun.
        const std::span<const std::uint8_t> payload = reader.ReadSpan(length);
        if (reader.Failed()) {
            return std::int32_t(at);
        }
        // The stored length carries the walk over each record, whatever `apply` makes of it, so a
        // tag the caller does not know is passed by and the records after it are still read.
        apply(SBlockRecord { tag, payload });
    }
    return std::int32_t(reader.Position());
}

// The packet ids a record of a block may hold, by tag.
struct SStoredRecordIds {
    std::uint16_t tag;
    std::array<std::uint16_t, 3> ids; // 0: none
};
// Block 14 (older recordings use all of them).
constexpr SStoredRecordIds kActorRecordIds[] = {
    { kBlockShopSignRecord, { kBlockShopSignPacket, 0, 0 } },
    { kBlockBuySignRecord, { kBlockBuySignPacket, 0, 0 } },
    { 208, { 0x02EC, 0x07F7, 0x0856 } },
    { 210, { 0x07F9, 0x0857, 0 } },
    { 212, { 0x0914, 0, 0 } },
    { 213, { 0x09DB, 0, 0 } },
    { kBlockWalkingRecord, { kBlockWalkingPacket, 0, 0 } },
    { 215, { 0x0915, 0, 0 } },
    { 216, { 0x09DD, 0, 0 } },
    { kBlockStandingRecord, { kBlockStandingPacket, 0, 0 } },
};
// Block 15: the items on the ground.
constexpr SStoredRecordIds kItemRecordIds[] = {
    { kBlockItemRecord, { kBlockGroundItemPacket, 0, 0 } },
};
// Block 16: the ground skill units (206, units with a text, only in older recordings).
constexpr SStoredRecordIds kSkillRecordIds[] = {
    { kBlockSkillRecord, { kBlockSkillPacket, 0, 0 } },
    { kBlockSkillTextRecord, { kBlockSkillTextPacket, 0, 0 } },
};

// A stored packet is what a received one would be: its id is one its tag holds and its
// length is what the packet length table asks (its own length field for a variable one).
bool IsStoredPacket(std::span<const std::uint8_t> payload, const std::array<std::uint16_t, 3>& ids)
{
    const CPacketView packet(payload);
    const std::uint16_t id = packet.U16(0);
    // An id of 0 has to be refused before the search, because unused slots in `ids` hold 0 and
    // would match it.
    if (payload.size() < 2 || id == 0 || std::find(ids.begin(), ids.end(), id) == ids.end()) {
        return false;
    }
    const SPacketInfo info = CPacketLengthTable::GetInfo(id);
    // Kind 1 is a fixed length. Kind 0 carries its length at offset 2, which must equal the
    // payload size exactly, so neither missing nor extra bytes pass. Other kinds are refused.
    if (info.kind == 1) {
        return payload.size() == std::size_t(info.length);
    }
    return info.kind == 0 && payload.size() >= 4 && packet.U16(2) == payload.size();
}

// Hands a record's stored packet to the pump's handler of its id, when its tag holds that id.
void RunStoredRecord(CGamePacketPump& packets, const SBlockRecord& record, std::span<const SStoredRecordIds> table)
{
    for (const SStoredRecordIds& entry : table) {
        // Each tag stands once in its table, so a record runs at most one handler. A record with
        // an unlisted tag or an unfitting packet is dropped without stopping the restore.
        if (entry.tag == record.tag && IsStoredPacket(record.payload, entry.ids)) {
            const CPacketView packet(record.payload);
            packets.RunHandler(packet.U16(0), packet);
        }
    }
}

// Writes a replay's emblem file into the emblem folder unless one of that name is there: the
// name must be one plain file name, and the file goes in whole or not at all.
void StoreReplayEmblem(std::string_view name, std::span<const std::uint8_t> bytes)
{
    // A name that SafeComponent would change is dropped, not stored under the changed name. Size
    // is checked against the emblem buffer before the disk is touched.
    if (name.empty() || plat::SafeComponent(name) != name || bytes.size() > CGuildMgr::kEmblemBufferBytes) {
        return;
    }
    const std::string path = std::string(CGuildMgr::kEmblemFolder) + "\\" + std::string(name);
    if (plat::ResolvePath(path, plat::PathUse::Read)) {
        return;
    }
    // The bytes go to a neighbouring ".part" file first, so a write that breaks off never leaves a
    // partial emblem under the final name, where the check above would take it for a finished one.
    const std::string temporary = path + ".part";
    if (!plat::WriteWholeFile(temporary, bytes)) {
        return;
    }
    // The rename never replaces a file that appeared meanwhile.
    if (!plat::RenamePath(temporary, path)) {
        plat::DeleteFile(temporary);
    }
}

} // namespace

std::vector<std::uint8_t> CGameMode::WriteReplayStatusBlock() const
{
    return MakeModeBlock(kBlockStatusTag, [](std::vector<std::uint8_t>& out) {
        // Read once, so that all entries are measured against the same moment.
        const std::uint32_t now = plat::Ms32();
        for (const SOwnStatusEntry& entry : g_ownStatusList.Entries()) {
            // An icon that no status stands behind has no end time: its record carries 0.
            std::int32_t end = 0;
            if (entry.IsLasting()) {
                end = kBlockLastingEnd;
            } else if (!entry.iconOnly) {
                // Despite its name this is the time left: start 10000, length 60000 and now 25000
                // give 45000. The unsigned sum wraps, so a clock that has passed its 32-bit limit
                // still gives the right difference; a status already past its end comes out
                // negative.
                end = std::int32_t(entry.timer.startMs + entry.timer.lengthMs - now);
            }
            // The writer serves as a plain byte buffer here: the status id at offset 0 covers the
            // place of the packet id.
            CPacketWriter record(0, kBlockStatusBytes);
            record.U32(0, entry.id);
            record.U32(4, std::uint32_t(end));
            record.U32(8, entry.key);
            record.U32(12, entry.totalMs);
            record.U32(16, entry.remainingMs);
            MakeReplayBlock(out, kBlockStatusRecord, record.Take());
        }
    });
}

std::vector<std::uint8_t> CGameMode::WriteReplayCardsAndEmblems()
{
    return MakeModeBlock(kBlockCardsTag, [this](std::vector<std::uint8_t>& out) {
        std::vector<std::uint8_t> cards;
        if (m_nameCards.Serialize(cards) > 0) {
            MakeReplayBlock(out, kBlockNameCardRecord, cards);
        }
        // One list for the whole recording: a guild's emblem is packed once, however many of
        // its members are in view.
        std::vector<std::string> packed;
        std::vector<std::uint8_t> emblem;
        const CGameActor* own = OwnPlayer();
        const int guildId = own ? own->GetGuildId() : 0;
        const int version = g_GuildMgr ? g_GuildMgr->GetEmblemVersion(guildId) : 0;
        // The own emblem comes before the ids, so on restore its file has been dealt with by the
        // time the player is given the guild and version.
        if (PackGuildEmblemFile(emblem, packed, guildId)) {
            MakeReplayBlock(out, kBlockEmblemRecord, emblem);
        }
        // Must stay ahead of the version record: the reader only remembers the guild id and
        // applies both when the version arrives.
        PutU32Record(out, kBlockGuildIdRecord, std::uint32_t(guildId));
        PutU32Record(out, kBlockEmblemVersionRecord, std::uint32_t(version));
        if (!m_world) {
            return;
        }
        for (CGameObject* object : m_world->Actors()) {
            const auto* actor = dynamic_cast<const CGameActor*>(object);
            if (actor && PackGuildEmblemFile(emblem, packed, actor->GetGuildId())) {
                MakeReplayBlock(out, kBlockEmblemRecord, emblem);
            }
        }
    });
}

std::vector<std::uint8_t> CGameMode::WriteReplayDialogBlock() const
{
    return MakeModeBlock(kBlockDialogTag,
        [this](std::vector<std::uint8_t>& out) { PutU32Record(out, kBlockDialogRecord, std::uint32_t(npcDialogOpen)); });
}

std::vector<std::uint8_t> CGameMode::WriteReplayItemBlock() const
{
    return MakeModeBlock(kBlockItemTag, [this](std::vector<std::uint8_t>& out) {
        if (!m_world) {
            return;
        }
        for (CGameObject* object : m_world->Items()) {
            const auto* item = dynamic_cast<const CItem*>(object);
            if (!item) {
                continue;
            }
            std::int32_t cellX = 0;
            std::int32_t cellY = 0;
            std::int32_t subX = 0;
            std::int32_t subY = 0;
            // Ground position is taken from components 0 and 2. The cell goes into the packet
            // along with the offset inside it, so the item can lie where it lay and not just in
            // the same cell.
            WorldToCellSub(item->m_pos[0], item->m_pos[2], cellX, cellY, subX, subY);
            const std::int32_t amount = item->m_amount > 0 ? item->m_amount : CountFromItemName(item->m_name);
            CPacketWriter p(kBlockGroundItemPacket, kBlockItemBytes);
            p.U32(2, std::uint32_t(item->m_itemObjectId));
            p.U32(6, std::uint32_t(item->m_itemId));
            p.U8(10, item->m_identified);
            p.U16(11, std::uint16_t(cellX));
            p.U16(13, std::uint16_t(cellY));
            // Held at the field's limit: 70000 is stored as 65535, where a bare cast would give
            // 4464.
            p.U16(15, std::uint16_t(std::min<std::int32_t>(amount, std::numeric_limits<std::uint16_t>::max())));
            p.U8(17, std::uint8_t(subX));
            p.U8(18, std::uint8_t(subY));
            MakeReplayBlock(out, kBlockItemRecord, p.Take());
        }
    });
}

std::vector<std::uint8_t> CGameMode::WriteReplayActorBlock()
{
    return MakeModeBlock(kBlockActorTag, [this](std::vector<std::uint8_t>& out) {
        if (!m_world) {
            return;
        }
        for (CGameObject* object : m_world->Actors()) {
            const auto* actor = dynamic_cast<const CGameActor*>(object);
            if (!actor) {
                continue;
            }
            const bool walking = actor->m_actionKind == kBlockWalkingAction;
            // Tag and packet id have to be picked together, since the reader accepts each tag only
            // with its own id. The actor's record also goes ahead of its signs, so a reader meets
            // the actor before the records that name its gid.
            MakeReplayBlock(out, walking ? kBlockWalkingRecord : kBlockStandingRecord,
                BuildActorEntryPacket(*actor, walking ? kBlockWalkingPacket : kBlockStandingPacket));
            const auto gid = std::uint32_t(actor->m_gid);
            const auto window = [&](std::size_t entry) {
                const std::uint32_t serial = actor->m_overheadWnd[entry];
                // Serial 0 means no window. A serial whose window has closed since gives null as
                // well, and then no record is written.
                return serial != 0 ? m_host.FindWindowBySerial(serial) : nullptr;
            };
            const auto room = chatRoomSigns.find(gid);
            // Both are needed: the window shows that the sign is up, while the room's data comes
            // from chatRoomSigns.
            if (window(kBlockChatRoomWnd) && room != chatRoomSigns.end()) {
                const std::string& title = room->second.title;
                CPacketWriter p(kBlockChatRoomPacket, kBlockChatRoomHead + title.size());
                // The length field counts the head too: a 5-byte title gives 17 + 5 = 22, the full
                // payload size. The title has no terminator, so its end follows from this number.
                p.U16(2, std::uint16_t(kBlockChatRoomHead + title.size()));
                p.U32(4, gid);
                p.U32(8, std::uint32_t(room->second.roomId));
                p.U16(12, std::uint16_t(room->second.memberLimit));
                p.U16(14, std::uint16_t(room->second.memberCount));
                p.U8(16, std::uint8_t(room->second.kindFlag));
                p.Text(kBlockChatRoomHead, title, title.size());
                MakeReplayBlock(out, kBlockChatRoomRecord, p.Take());
            }
            if (UIWindow* sign = window(kBlockShopSignWnd)) {
                MakeReplayBlock(out, kBlockShopSignRecord, SignRecord(kBlockShopSignPacket, gid, SignTitle(sign)));
            }
            if (window(kBlockCastBarWnd)) {
                CPacketWriter p(kBlockCastBarPacket, kBlockCastBarBytes);
                // The bar's whole span, not what is left of it, in full seconds: 10000 to 14500
                // gives 4500 / 1000 = 4.
                p.U32(6, (actor->m_barEndTime - actor->m_barStartTime) / 1000);
                MakeReplayBlock(out, kBlockCastBarRecord, p.Take());
            }
            if (UIWindow* sign = window(kBlockBuySignWnd)) {
                MakeReplayBlock(out, kBlockBuySignRecord, SignRecord(kBlockBuySignPacket, gid, SignTitle(sign)));
            }
        }
    });
}

std::vector<std::uint8_t> CGameMode::WriteReplaySkillObjectBlock() const
{
    return MakeModeBlock(kBlockSkillTag, [this](std::vector<std::uint8_t>& out) {
        if (!m_world) {
            return;
        }
        for (CGameObject* object : m_world->Skills()) {
            const auto* skill = dynamic_cast<const CSkill*>(object);
            if (!skill) {
                continue;
            }
            std::int32_t cellX = 0;
            std::int32_t cellY = 0;
            WorldToCell(skill->m_pos[0], skill->m_pos[2], cellX, cellY);
            // Units are written in this one form, under tag 205; the text form that the reader
            // also takes is not produced here.
            CPacketWriter p(kBlockSkillPacket, kBlockSkillBytes);
            p.U32(2, std::uint32_t(skill->m_unitId));
            p.U32(6, skill->m_creatorId);
            p.U16(10, std::uint16_t(cellX));
            p.U16(12, std::uint16_t(cellY));
            p.U8(14, std::uint8_t(skill->GetDisplayJob()));
            p.U8(15, 1);
            MakeReplayBlock(out, kBlockSkillRecord, p.Take());
        }
    });
}

std::int32_t CGameMode::RestoreReplayCardsAndEmblems(std::span<const std::uint8_t> block)
{
    // Declared outside the callback so that it lasts from the guild id record to the version
    // record. It stays 0 if no valid id came first.
    std::uint32_t guildId = 0;
    return WalkModeBlock(block, kBlockCardsTag, [&](const SBlockRecord& record) {
        NByteReader reader(record.payload);
        switch (record.tag) {
        case kBlockEmblemRecord: {
            // The payload is a 32-bit name length, the name, then the file up to the end. With 112
            // bytes and a name of 8, the file is 112 - 4 - 8 = 100 bytes. A name length beyond the
            // payload fails the read and nothing is stored.
            const std::uint32_t nameBytes = reader.ReadU32();
            const std::span<const std::uint8_t> name = reader.ReadSpan(nameBytes);
            if (!reader.Failed()) {
                StoreReplayEmblem(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()),
                    reader.ReadSpan(reader.Remaining()));
            }
            break;
        }
        case kBlockNameCardRecord:
            m_nameCards.Deserialize(record.payload);
            break;
        case kBlockGuildIdRecord:
            if (record.payload.size() == 4) {
                guildId = reader.ReadU32();
            }
            break;
        case kBlockEmblemVersionRecord:
            if (record.payload.size() == 4) {
                const auto version = std::int32_t(reader.ReadU32());
                // Without an own player the actor part is left out, but the guild info still takes
                // the id.
                if (CGameActor* own = OwnPlayer()) {
                    own->SetGuildIdAndEmblem(std::int32_t(guildId), version);
                }
                g_GuildInfo.m_guildId = std::int32_t(guildId);
            }
            break;
        default:
            break;
        }
    });
}

std::int32_t CGameMode::RestoreReplayActorBlock(std::span<const std::uint8_t> block)
{
    return WalkModeBlock(block, kBlockActorTag, [this](const SBlockRecord& record) {
        // Chat rooms and cast bars go to the mode's own replay methods, not to the pump's
        // handlers. They are absent from kActorRecordIds, so their packet check is made here and
        // they return before the table is used.
        if (record.tag == kBlockChatRoomRecord) {
            if (IsStoredPacket(record.payload, { kBlockChatRoomPacket, 0, 0 })) {
                OnReplayChatRoomTitle(record.payload);
            }
            return;
        }
        if (record.tag == kBlockCastBarRecord) {
            if (IsStoredPacket(record.payload, { kBlockCastBarPacket, 0, 0 })) {
                OnReplayProgressBar(record.payload);
            }
            return;
        }
        RunStoredRecord(m_packets, record, kActorRecordIds);
    });
}

std::int32_t CGameMode::RestoreReplayItemBlock(std::span<const std::uint8_t> block)
{
    return WalkModeBlock(block, kBlockItemTag,
        [this](const SBlockRecord& record) { RunStoredRecord(m_packets, record, kItemRecordIds); });
}

std::int32_t CGameMode::RestoreReplaySkillObjectBlock(std::span<const std::uint8_t> block)
{
    return WalkModeBlock(block, kBlockSkillTag,
        [this](const SBlockRecord& record) { RunStoredRecord(m_packets, record, kSkillRecordIds); });
}

std::int32_t CGameMode::RestoreReplayDialogBlock(std::span<const std::uint8_t> block)
{
    return WalkModeBlock(block, kBlockDialogTag, [this](const SBlockRecord& record) {
        // Only a payload of exactly four bytes is taken; otherwise the dialog state stays as it
        // was.
        if (record.tag == kBlockDialogRecord && record.payload.size() == 4) {
            npcDialogOpen = static_cast<std::int32_t>(NByteReader(record.payload).ReadU32());
        }
    });
}
