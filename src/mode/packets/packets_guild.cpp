/*
 * Decodes the packets that fill the player's guild record: guild figures, members, positions,
 * emblem, notice and chat. The row table maps a packet id to a small lambda, which calls a
 * CGameMode handler; the handler reads fields at fixed offsets, writes them into the shared
 * g_GuildInfo and, where a page shows that data, ends in RefreshGuildPages. The named and the
 * id-only member records go through one decoding loop and meet in ApplyGuildMemberList or
 * ApplyGuildMemberJoined. Order matters: OnRecvMyGuildBasicInfo sets the member page's request
 * flag, and member additions are dropped until that flag is set.
 */
#include "mode/game/gamemode.h"

#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appmode/modemsg.h"
#include "gamedata/guildhooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/guildmgr.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/guildmemberrecord.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "ui/window/uitags.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Member records: the long one ends in the 24-byte name, the short one (by character id)
// stops after the memo.
constexpr std::size_t kGuildMemberBytes = 104;
constexpr std::size_t kGuildMemberShortBytes = 80;
// The name starts where the short record ends: 80 shared bytes plus 24 for the name give the long
// record's 104.
constexpr std::size_t kGuildMemberNameAt = 80;
// The memo starts at byte 30 of the record, so 30 + 50 = 80 closes the part both layouts share.
constexpr std::size_t kGuildMemoBytes = 50;
// A packet with a single member has its record at byte 2; the list packets start theirs at
// kListHeadBytes instead.
constexpr std::size_t kGuildRecordAt = 2;
// Four 32-bit fields, no name; GuildPositionFields reads them at 0, 4, 8 and 12.
constexpr std::size_t kGuildPositionBytes = 16;
// A 32-bit position id followed by a 24-byte name.
constexpr std::size_t kGuildPositionNameBytes = 28;
// The 16-byte position record followed by a 24-byte name, so 16 + 24 = 40.
constexpr std::size_t kGuildPositionChangeBytes = 40;
constexpr std::size_t kGuildMemberPositionBytes = 12;
// The image bytes follow the guild id at 4 and the version at 8.
constexpr std::size_t kGuildEmblemDataAt = 12;
constexpr std::size_t kGuildTerritoryBytes = 16;
constexpr std::size_t kGuildTerritoryBytesV2 = 20;
// The notice fields are 60 and 120 bytes; their last byte is never part of the text.
constexpr std::size_t kGuildSubjectBytes = 59;
constexpr std::size_t kGuildBodyBytes = 119;
// Longest chat text in bytes, counted after the packet head. A longer message is dropped whole,
// not cut.
constexpr std::size_t kGuildChatLongest = 361;
constexpr std::uint32_t kGuildNoticeLineColor = 0x80FFFF;
constexpr std::uint32_t kGuildChatColor = 0xB4FFB4;
constexpr int kGuildChatKind = 4;
constexpr int kGuildNamelessMsg = 581;
constexpr int kGuildInfoPageWnd = 60;
constexpr int kGuildMemberPageWnd = 61;
constexpr int kGuildInfoPageRedrawMsg = 60;
constexpr int kGuildMasterButtonsMsg = 106;
// Position id 0 belongs to the guild master, so giving it to a member also changes the guild's
// master.
constexpr std::int32_t kGuildMasterPosition = 0;

// Rows for fixed layouts are wrapped in WholeOnly, while packets with a variable tail are entered
// bare. The list handlers among those bound their loops with RecordCount and the chat handler
// checks the size itself, so a new bare row needs a bound of its own. The lambdas capture nothing;
// the mode comes in as an argument.
const SGamePacketRow kGuildRecordRows[] = {
    { 0x0150, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildInfo(p); }> },
    { 0x0A84, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildInfoV2(p); }> },
    { 0x016C, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvMyGuildBasicInfo(p.I32(2), p.I32(6), p.U32(10), p.U8(14));
      }> },
    { 0x0154, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildMemberList(p); } },
    { 0x0A86, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildMemberListV2(p); } },
    { 0x0182, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildMemberAdd(p); }> },
    { 0x0A85, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildMemberAddV2(p); }> },
    { 0x016D, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvGuildMemberStatus(p.I32(2), p.U32(6), p.I32(10));
      }> },
    { 0x01F2, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildMemberStatusV2(p); }> },
    { 0x0160, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildPositionList(p); } },
    { 0x0166, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildPositionNames(p); } },
    { 0x0174, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildPositionChange(p); } },
    { 0x0156, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildMemberPositionChange(p); } },
    { 0x0152, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildEmblem(p); } },
    { 0x016F, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          // The subject field takes 60 bytes from offset 2, so the body starts at 62 although only
          // 59 bytes of the subject are read.
          mode.OnRecvGuildNotice(p.Text(2, kGuildSubjectBytes), p.Text(62, kGuildBodyBytes));
      }> },
    { 0x017F, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildChat(p); } },
};

// The parameter is a copy that is filtered in place and handed back, so the caller's string stays
// as it was.
std::string GuildFilteredText(std::string text)
{
    FilterMannerWords(text);
    return text;
}

// The fields both member record layouts share; the name is the caller's.
SGuildMemberInfo GuildMemberFields(const CPacketView& record)
{
    // The head reader covers what lies before byte 30. It is shared with the compact log-in
    // record, which has a time at byte 30 where these layouts have the memo.
    SGuildMemberInfo member = ReadGuildMemberHead(record);
    member.memo = record.Text(30, kGuildMemoBytes);
    return member;
}

// Needs the full 104-byte record, since the name is read from byte 80, just past the end of a
// short one.
SGuildMemberInfo GuildNamedMember(const CPacketView& record)
{
    SGuildMemberInfo member = GuildMemberFields(record);
    member.name = record.Name(kGuildMemberNameAt);
    return member;
}

SGuildMemberInfo GuildMemberByCharId(const CPacketView& record)
{
    // The fields come first because the name lookup needs the character id they hold.
    SGuildMemberInfo member = GuildMemberFields(record);
    member.name = CGameMode::GuildMemberName(member.charId);
    return member;
}

// The decoder comes as a function pointer so that both layouts share one loop. recordBytes must be
// the size that decoder expects: with 104, record 2 starts 208 bytes after the list head.
std::vector<SGuildMemberInfo> GuildMemberRecords(
    const CPacketView& packet, std::size_t recordBytes, SGuildMemberInfo (*decode)(const CPacketView&))
{
    std::vector<SGuildMemberInfo> members;
    const std::size_t count = packet.RecordCount(kListHeadBytes, recordBytes);
    members.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        // The decoder gets a view of this one record, so its offsets count from the record's start
        // and not from the packet's.
        members.push_back(decode(CPacketView(packet.Field(kListHeadBytes + n * recordBytes, recordBytes))));
    }
    return members;
}

// A position record (id, rights word, ranking, tax rate) under the given name. The rights
// word carries invite in bit 0, expel in bit 4 and the third right in bit 8.
SGuildPositionInfo GuildPositionFields(const CPacketView& record, std::string title)
{
    SGuildPositionInfo position;
    position.positionId = record.I32(0);
    const std::uint32_t rights = record.U32(4);
    position.rankOrder = record.I32(8);
    position.tributePercent = record.I32(12);
    position.inviteRight = static_cast<int>(rights & 0x01);
    // The shift binds tighter than the mask, so this reads bit 4. A rights word of 0x110 gives
    // invite 0, expel 1 and the third right 1.
    position.expelRight = static_cast<int>(rights >> 4 & 0x01);
    position.storageRight = static_cast<int>(rights >> 8 & 0x01);
    position.title = std::move(title);
    return position;
}

} // namespace

// The span points at a table with static lifetime, so it can be kept for as long as the program
// runs.
std::span<const SGamePacketRow> GuildRecordPacketRows()
{
    return kGuildRecordRows;
}

void CGameMode::RefreshGuildPages()
{
    // The hook may be unset. The record is then still up to date, but nothing is told to redraw.
    if (const auto refresh = GuildHooks().refreshGuildWnds) {
        refresh();
    }
}

// The own name comes from the client state, so it does not depend on the name dictionary; other
// members go through GuildNameByCharId.
std::string CGameMode::GuildMemberName(int charId)
{
    if (charId == g_clientState.m_charId) {
        return g_clientState.GetCharName();
    }
    return GuildNameByCharId(charId);
}

std::string CGameMode::GuildNameByCharId(int charId)
{
    std::string name = GetPlayerNameByCharId(static_cast<std::uint32_t>(charId));
    // An unknown name becomes the nameless message plus its tag, which spares callers a check for
    // an empty name. The result is therefore display text and may not be a real character name.
    if (name.empty()) {
        name = GetMsgString(kGuildNamelessMsg);
        name += kTagNameless;
    }
    return name;
}

void CGameMode::ApplyGuildFigures(const CPacketView& packet)
{
    CGuildInfo& guild = g_GuildInfo;
    guild.m_guildId = packet.I32(2);
    guild.m_level = packet.I32(6);
    guild.m_maxMemberCount = packet.I32(14);
    guild.m_averageLevel = packet.I32(18);
    guild.m_exp = packet.I32(22);
    guild.m_nextLevelExp = packet.I32(26);
    guild.m_guildValues = { packet.I32(30), packet.I32(34), packet.I32(38) };
    // The emblem version is kept by the guild manager under the guild id, not in the guild record.
    // Without a manager it is skipped and the other figures still apply.
    if (g_GuildMgr) {
        g_GuildMgr->SetEmblemVersion(guild.m_guildId, packet.I32(42));
    }
    RefreshGuildPages();
}

void CGameMode::OnRecvGuildInfo(const CPacketView& packet)
{
    ApplyGuildInfo(packet, false, kGuildTerritoryBytes);
}

// The master comes by character id; only a match with the own name makes the player the
// master, another name leaves the flag as it was.
void CGameMode::OnRecvGuildInfoV2(const CPacketView& packet)
{
    CGuildInfo& guild = g_GuildInfo;
    const std::int32_t masterCharId = packet.I32(90);
    guild.m_masterName = GuildNameByCharId(masterCharId);
    guild.m_guildName = GuildFilteredText(packet.Name(46));
    if (guild.m_masterName == g_clientState.GetCharName()) {
        guild.m_isMaster = 1;
    }
    guild.m_masterCharId = masterCharId;
    // The name at 46 takes 24 bytes and ends at 70; these 20 bytes end at 90, where the master's
    // character id starts.
    guild.m_managedTerritory = packet.Text(70, kGuildTerritoryBytesV2);
    guild.m_onlineMemberCount = packet.I32(10);
    // Called last because it ends by refreshing the pages, which should find the names, master and
    // online count already set.
    ApplyGuildFigures(packet);
}

void CGameMode::OnRecvMyGuildBasicInfo(
    std::int32_t guildId, std::int32_t emblemVersion, std::uint32_t rights, std::uint8_t isMaster)
{
    CGuildInfo& guild = g_GuildInfo;
    guild.m_guildId = guildId;
    // Same bit places as in a position record, but only the invite and expel bits are taken here.
    guild.m_inviteRight = static_cast<int>(rights & 0x01);
    guild.m_expelRight = static_cast<int>(rights >> 4 & 0x01);
    // Taken over as sent, so this packet can also clear the master flag, which OnRecvGuildInfoV2
    // only ever sets.
    guild.m_isMaster = isMaster;
    // The own actor may not exist at this point; the guild record is filled either way.
    if (CGameActor* player = OwnPlayer()) {
        player->SetGuildIdAndEmblem(guildId, emblemVersion);
    }
    // Each page is asked for once; the flags stay set until the guild record is reset.
    for (const std::size_t page : { CGuildInfo::kPageSkills, CGuildInfo::kPageMembers }) {
        if (!guild.IsPageRequested(page)) {
            // Marked before the request goes out, so a repeat of this packet asks for nothing
            // more. The members flag also opens the handlers for added members.
            guild.m_requestFlags[page] = 1;
            SendMsg(GMSG_REQ_GUILD_PAGE, static_cast<std::intptr_t>(page));
        }
    }
}

void CGameMode::ApplyGuildMemberList(const std::vector<SGuildMemberInfo>& members)
{
    CGuildInfo& guild = g_GuildInfo;
    // The count is the number of records received, whatever AddMember does with each of them.
    guild.m_memberCount = static_cast<int>(members.size());
    guild.ClearMembers();
    for (const SGuildMemberInfo& member : members) {
        guild.AddMember(member);
    }
    // Run once after the loop, when the whole list is in place, and before the refresh so that the
    // pages show the new shares.
    guild.UpdateMemberShares();
    RefreshGuildPages();
}

void CGameMode::ApplyGuildMemberJoined(const SGuildMemberInfo& member)
{
    // AddMember can refuse a member; shares and pages are then left alone because nothing changed.
    if (g_GuildInfo.AddMember(member)) {
        g_GuildInfo.UpdateMemberShares();
        RefreshGuildPages();
    }
}

void CGameMode::OnRecvGuildMemberList(const CPacketView& packet)
{
    ApplyGuildMemberList(GuildMemberRecords(packet, kGuildMemberBytes, &GuildNamedMember));
}

void CGameMode::OnRecvGuildMemberListV2(const CPacketView& packet)
{
    ApplyGuildMemberList(GuildMemberRecords(packet, kGuildMemberShortBytes, &GuildMemberByCharId));
}

void CGameMode::OnRecvGuildMemberAdd(const CPacketView& packet)
{
    // Before the member page has been asked for there is no fetched list to extend, so the
    // addition is ignored.
    if (!g_GuildInfo.IsPageRequested(CGuildInfo::kPageMembers)) {
        return;
    }
    const SGuildMemberInfo member = GuildNamedMember(CPacketView(packet.Field(kGuildRecordAt, kGuildMemberBytes)));
    // This record carries a name, so it is put in the dictionary, where later packets that bring
    // only a character id can find it.
    if (g_PlayerNameDictionary) {
        g_PlayerNameDictionary->AddName(static_cast<std::uint32_t>(member.charId), member.name);
    }
    ApplyGuildMemberJoined(member);
}

// The short record has no name to teach the dictionary; the decoder looks one up by character id
// instead.
void CGameMode::OnRecvGuildMemberAddV2(const CPacketView& packet)
{
    if (g_GuildInfo.IsPageRequested(CGuildInfo::kPageMembers)) {
        ApplyGuildMemberJoined(
            GuildMemberByCharId(CPacketView(packet.Field(kGuildRecordAt, kGuildMemberShortBytes))));
    }
}

void CGameMode::OnRecvGuildMemberStatus(std::int32_t accountId, std::uint32_t charId, std::int32_t online)
{
    // The member is found by account id here, while the announcement is worded from the character
    // id.
    g_GuildInfo.SetMemberStateByAccount(accountId, online);
    AnnounceGuildMemberStatus(accountId, charId, online);
}

void CGameMode::OnRecvGuildMemberStatusV2(const CPacketView& packet)
{
    const std::int32_t online = packet.I32(10);
    // The character id at 6 is read signed for the record and unsigned for the name lookup below;
    // the bits are the same.
    g_GuildInfo.UpdateMemberState(online, packet.I32(6), packet.I16(14), packet.I16(16), packet.I16(18));
    AnnounceGuildMemberStatus(packet.I32(2), packet.U32(6), online);
}

// A member whose name the dictionary does not hold yet is announced with the nameless text while
// the dictionary asks the server for the name.
void CGameMode::AnnounceGuildMemberStatus(std::int32_t accountId, std::uint32_t charId, std::int32_t online)
{
    const std::string name = GetPlayerNameByCharId(charId);
    if (!name.empty()) {
        SendMsg(GMSG_GUILD_MEMBER_LOGIN, ToArg(name.c_str()), online);
    }
    // Kept outside the name check, so a member who goes offline loses the marker even when no name
    // was found. The cast through an unsigned type stops sign extension: an id of -1 travels as
    // 0xFFFFFFFF, not as a 64-bit -1.
    if (online == 0) {
        SendMsg(GMSG_ERASE_GUILD_MARKER, static_cast<std::intptr_t>(static_cast<std::uint32_t>(accountId)));
    }
}

void CGameMode::OnRecvGuildPositionList(const CPacketView& packet)
{
    CGuildInfo& guild = g_GuildInfo;
    // The list replaces the stored positions as a whole, so an empty list leaves none.
    guild.m_positions.clear();
    const std::size_t count = packet.RecordCount(kListHeadBytes, kGuildPositionBytes);
    for (std::size_t n = 0; n < count; ++n) {
        const CPacketView record(packet.Field(kListHeadBytes + n * kGuildPositionBytes, kGuildPositionBytes));
        // The 16-byte record has no name, so the title is taken from the guild record by position
        // id.
        guild.m_positions.push_back(GuildPositionFields(record, guild.PositionTitle(record.I32(0))));
    }
    // The list's own sort is stable, so equal ids keep the order they came in.
    guild.m_positions.sort([](const SGuildPositionInfo& a, const SGuildPositionInfo& b) {
        return a.positionId < b.positionId;
    });
    RefreshGuildPages();
}

void CGameMode::OnRecvGuildPositionNames(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kListHeadBytes, kGuildPositionNameBytes);
    for (std::size_t n = 0; n < count; ++n) {
        const CPacketView record(
            packet.Field(kListHeadBytes + n * kGuildPositionNameBytes, kGuildPositionNameBytes));
        // Names are set one id at a time and nothing is cleared first, unlike the position list
        // above.
        g_GuildInfo.SetPositionName(record.I32(0), GuildFilteredText(record.Name(4)));
    }
    RefreshGuildPages();
}

void CGameMode::OnRecvGuildPositionChange(const CPacketView& packet)
{
    CGuildInfo& guild = g_GuildInfo;
    // A change is only applied once the positions page has been asked for; earlier ones are
    // dropped.
    if (!guild.IsPageRequested(CGuildInfo::kPagePositions)) {
        return;
    }
    const std::size_t count = packet.RecordCount(kListHeadBytes, kGuildPositionChangeBytes);
    for (std::size_t n = 0; n < count; ++n) {
        const CPacketView record(
            packet.Field(kListHeadBytes + n * kGuildPositionChangeBytes, kGuildPositionChangeBytes));
        std::string title = GuildFilteredText(record.Name(16));
        // The title is copied here and moved away in the next call. Swapping the two would pass on
        // a moved-from string.
        guild.SetPositionName(record.I32(0), title);
        guild.UpdatePosition(GuildPositionFields(record, std::move(title)));
    }
    RefreshGuildPages();
}

void CGameMode::OnRecvGuildMemberPositionChange(const CPacketView& packet)
{
    CGuildInfo& guild = g_GuildInfo;
    const std::size_t count = packet.RecordCount(kListHeadBytes, kGuildMemberPositionBytes);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kListHeadBytes + n * kGuildMemberPositionBytes;
        const std::int32_t charId = packet.I32(at + 4);
        const std::int32_t positionId = packet.I32(at + 8);
        guild.SetMemberPosition(packet.I32(at), charId, positionId);
        // The new master's character id is recorded along with the position, so the two stay in
        // step.
        if (positionId == kGuildMasterPosition) {
            guild.SetMasterCharId(charId);
        }
    }
    // Sent after the loop, so the page updates its master buttons from the final positions; a
    // closed page gets no message.
    if (m_host.HasWindow(kGuildMemberPageWnd)) {
        m_host.SendWindowMsg(kGuildMemberPageWnd, kGuildMasterButtonsMsg);
    }
    RefreshGuildPages();
}

// The packet carries the emblem in its file form, already compressed, so it is written as it
// came; only the downloaded records are compressed before they are written.
void CGameMode::OnRecvGuildEmblem(const CPacketView& packet)
{
    const std::int32_t guildId = packet.I32(4);
    const std::int32_t version = packet.I32(8);
    // Id 0 means no guild, as after an expulsion. Without the first test, an emblem for id 0 would
    // count as the own one while the player has no guild.
    const bool ownGuild = guildId != 0 && guildId == g_GuildInfo.m_guildId;
    // Saved for other guilds too, and before the actor is given the new version, so the file is
    // written by the time it is wanted.
    g_clientState.SaveEmblemFile(packet.Tail(kGuildEmblemDataAt), guildId, version);
    if (!ownGuild) {
        return;
    }
    if (CGameActor* player = OwnPlayer()) {
        player->SetGuildIdAndEmblem(guildId, version);
    }
    if (m_host.HasWindow(kGuildInfoPageWnd)) {
        m_host.SendWindowMsg(kGuildInfoPageWnd, kGuildInfoPageRedrawMsg);
    }
}

// The notice is stored as it came while guild messages are off; shown, it is stored filtered.
void CGameMode::OnRecvGuildNotice(std::string subject, std::string text)
{
    CGuildInfo& guild = g_GuildInfo;
    if (g_clientState.m_cmdLoginOut == 1) {
        // Going over pointers filters the two strings themselves, which are the ones stored below,
        // and prints the subject ahead of the body.
        for (std::string* part : { &subject, &text }) {
            FilterMannerWords(*part);
            // Checked after filtering, so an empty part prints no bare brackets.
            if (!part->empty()) {
                m_host.AddChatLineOfKind("[ " + *part + " ]", kGuildNoticeLineColor, 0);
            }
        }
    }
    guild.m_noticeSubject = std::move(subject);
    guild.m_noticeText = std::move(text);
}

void CGameMode::OnRecvGuildChat(const CPacketView& packet)
{
    // The first test has to come first: sizes are unsigned, and the subtraction would wrap for a
    // packet shorter than the head. Texts of 1 to 361 bytes pass; an empty one or one of 362 is
    // dropped.
    if (packet.Size() <= kListHeadBytes || packet.Size() - kListHeadBytes > kGuildChatLongest) {
        return;
    }
    const std::string text = GuildFilteredText(packet.TrailingText(kListHeadBytes, true));
    // The setting silences the chat line and the chat log together.
    if (g_clientState.m_cmdNoTalkMsg2 == 0) {
        m_host.AddChatLineOfKind(text, kGuildChatColor, kGuildChatKind);
        WriteChatLogIfSaving(text);
    }
}
