/*
 * Handles a mixed set of packets: experience, settings, shop actors, removals, map moves,
 * formatted lines, record times and skill aiming. The table passes single fields to CGameMode, or
 * the whole view where a packet is long or has a variable part. Several handlers build on others:
 * the larger settings packets call the smaller ones, and a map move is rewritten as another packet
 * and given to OnRecvMapChange. Results are kept in the client state, in notices or in fields of
 * the mode, and windows are refreshed after the values are stored.
 */
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/actorfactory.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/appearlayout.h"
#include "mode/packets/fixedpacket.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/window/uiwindow.h"
#include "world/world.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kExpBaseKind = 1;
constexpr std::uint16_t kExpJobKind = 2;
constexpr std::uint16_t kExpFifthKind = 20;
constexpr std::uint16_t kExpBaseNeededKind = 22;
constexpr std::uint16_t kExpJobNeededKind = 23;
constexpr int kExpGainBaseMsg = 3220;
constexpr int kExpGainJobMsg = 3227;
constexpr int kExpGainedMsg = 1615;
constexpr int kExpLostMsg = 1616;
constexpr std::uint32_t kExpGainColor = 0xBE58BE;
constexpr std::uint32_t kExpGainOtherColor = 0x00FFFF;
constexpr int kExpGainKind = 17;
constexpr std::uint32_t kSwitchLineColor = 0x64FFFF;
// The switch value is added to this number, so 0 shows message 1358 and 1 shows 1359. The second
// switch works the same way from its own number.
constexpr int kSwitchAFirstMsg = 1358;
constexpr int kSwitchBFirstMsg = 2978;
constexpr int kSwitchCFirstMsg = 2579;
constexpr int kSwitchDOnMsg = 3282;
constexpr int kSwitchDOffMsg = 3283;
constexpr int kSwitchRedrawMsg = 60;
constexpr int kActorLeftModeMsg = 13;
constexpr int kFormattedChannelMsg = 2962;
constexpr int kFormattedChannel = 21;
constexpr std::size_t kFormattedTextAt = 10;
// The id and two more bytes, then three 4-byte totals at 4, 8 and 12.
constexpr std::size_t kRecordTimesAt = 16;
// One byte for the kind and three 4-byte times.
constexpr std::size_t kRecordTimeBytes = 13;
constexpr int kRecordTimeHeadMsgs[] = { 1933, 1934, 1935 };
constexpr int kRecordTimeValuesMsg = 3032;
constexpr std::uint32_t kRecordTimeBalloonColor = 0xFFFF;
constexpr std::uint32_t kRecordTimeChatColor = 0x62B0FF;
constexpr std::size_t kRecordTimeRuleBytes = 66;
constexpr int kRecordTimeBalloonY = 51;
constexpr std::uint16_t kEchoAnswerPacket = 0x0A2A;
constexpr int kNotice1950Msg = 1950;
constexpr std::uint32_t kNotice1950Color = 0x0000FF;
constexpr std::uint16_t kMapChangePacket = 0x0091;
// Id 2, map name 16 and place 4 bytes.
constexpr std::size_t kMapChangeBytes = 22;
// One less than the 16 bytes of the name field, so its last byte stays zero.
constexpr std::size_t kMapMoveNameMaxBytes = 15;
constexpr std::int32_t kActorAimKind = 2;
// Shop actors stand facing this way.
constexpr std::int32_t kShopActorDir = 4;

// The last four rows read nothing from their packets. The row itself gives the skill id and range,
// such as 10000 and 5 for 0x019E.
const SGamePacketRow kOtherNoticeRows[] = {
    { 0x0ACB, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvExpValue(p.U16(2), p.I64(4)); } },
    { 0x0ACC,
        [](CGameMode& mode, const CPacketView& p) {
            mode.OnRecvExpGain(p.U32(2), p.I32(6), p.I32(10), p.U16(14), p.U16(16));
        } },
    { 0x0A95, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvConfigSwitches(p.U8(2), p.U8(3)); } },
    { 0x0AA8, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvConfigSwitches3(p.U8(2), p.U8(3), p.U8(4)); } },
    { 0x0ADC,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvConfigSwitches4(p.U8(2), p.U8(3), p.U8(4), p.U8(5)); } },
    { 0x0A8A, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorRemoved(p.U32(2)); } },
    { 0x0A89, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvShopActor(p, false); } },
    { 0x0B05, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvShopActor(p, true); } },
    { 0x0ABD,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvSkillValues(p.I32(2), p.I16(6), p.I16(8)); } },
    { 0x0B30, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvObjectsRemoved(p); } },
    { 0x0A4B, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMapMove(p); } },
    { 0x0A4C, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMapServerMoveV2(p); } },
    { 0x0A6F, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvFormattedMessage(p); } },
    { 0x08CB, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvRecordTimes(p); } },
    { 0x097B, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvRecordTimes(p); } },
    { 0x0A29, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvEcho(p.U32(2)); } },
    { 0x01E6, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvShoutName(p.Name(2)); } },
    { 0x0ADE, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvLimitValue(p.I32(2)); } },
    { 0x096B, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvStateReset(p.U8(2)); } },
    { 0x08CE, [](CGameMode& mode, const CPacketView&) { mode.OnRecvNotice1950(); } },
    { 0x019E, [](CGameMode& mode, const CPacketView&) { mode.OnRecvPendingNotice(10000, 5); } },
    { 0x01E4, [](CGameMode& mode, const CPacketView&) { mode.OnRecvPendingNotice(20000, 5); } },
    { 0x01F8, [](CGameMode& mode, const CPacketView&) { mode.OnRecvPendingNotice(20001, 5); } },
    { 0x08B4, [](CGameMode& mode, const CPacketView&) { mode.OnRecvPendingNotice(40000, 1); } },
};

std::uint32_t LowHalf(std::int64_t value)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
}

// Shifted as an unsigned value, so a negative number gives its plain upper bits. For
// 0x0000000100000002 the high half is 1 and the low half is 2.
std::uint32_t HighHalf(std::int64_t value)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32);
}

// The values of a record-time line: milliseconds shown as seconds, in single precision as the
// server's tools compute them.
double RecordSeconds(std::int32_t ms)
{
    return static_cast<double>(static_cast<float>(ms) * 0.001f);
}

// The times of one record. They spread over the three lines: a goes to the first, c to the second
// and b to the third.
struct SRecordTime {
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
};

} // namespace

std::span<const SGamePacketRow> OtherNoticePacketRows()
{
    return kOtherNoticeRows;
}

// The gain line of a base experience change is asked only for job state 2, which no account
// has, so a change is stored without one.
void CGameMode::OnRecvExpValue(std::uint16_t kind, std::int64_t value)
{
    SOwnStatusValues& own = g_clientState.m_own;
    std::int64_t* stored = nullptr;
    // The kind only selects where the value goes. An unknown kind leaves the pointer null and
    // stores nothing, though the gauges below are still set from the present values.
    switch (kind) {
    case kExpBaseKind:
        stored = &own.m_param1;
        break;
    case kExpJobKind:
        stored = &own.m_param2;
        break;
    case kExpBaseNeededKind:
        stored = &own.m_param22;
        break;
    case kExpJobNeededKind:
        stored = &own.m_param23;
        break;
    case kExpFifthKind:
        // The flag is cleared before the items are returned, so they are returned once for each
        // time it was set.
        if (heldItemsFlag != 0) {
            heldItemsFlag = 0;
            g_clientState.ReturnHeldItems();
        }
        stored = &notices.expValue20;
        break;
    default:
        break;
    }
    if (stored) {
        *stored = value;
        g_clientState.RefreshItemWnd();
    }
    // The cast gives null if the window is closed or has no gauges. The values are 64 bits wide
    // and are passed as halves, the low one first.
    if (auto* gauges = dynamic_cast<IExpGauges*>(m_host.GetWindow(kBasicInfoWnd))) {
        gauges->SetBaseExp(
            LowHalf(own.m_param1), HighHalf(own.m_param1), LowHalf(own.m_param22), HighHalf(own.m_param22));
        gauges->SetJobExp(
            LowHalf(own.m_param2), HighHalf(own.m_param2), LowHalf(own.m_param23), HighHalf(own.m_param23));
    }
}

void CGameMode::OnRecvExpGain(
    std::uint32_t actorId, std::int32_t x, std::int32_t y, std::uint16_t kind, std::uint16_t colorKind)
{
    // Gains of other actors, and a gain where both values are 0, write no line.
    if (actorId != static_cast<std::uint32_t>(g_clientState.m_accountId) || (x == 0 && y == 0)) {
        return;
    }
    std::string text;
    if (kind == 1) {
        text = FormatMsg(kExpGainBaseMsg, x, y);
    } else if (kind == 2) {
        text = FormatMsg(kExpGainJobMsg, x, y);
    }
    // The sign of y picks the ending: -20 gives the lost text, 0 or more the gained text. For a
    // kind other than 1 or 2 this ending is the whole line.
    text += GetMsgString(y < 0 ? kExpLostMsg : kExpGainedMsg);
    m_host.AddChatLineOfKind(text, colorKind == 1 ? kExpGainColor : kExpGainOtherColor, kExpGainKind);
}

void CGameMode::OnRecvConfigSwitches(std::uint8_t a, std::uint8_t b)
{
    g_clientState.m_equipOpenSwitch = a;
    m_host.AddChatLine(GetMsgString(kSwitchAFirstMsg + a), kSwitchLineColor);
    // Sent after the switch is stored, so the window redraws with the new value.
    if (m_host.HasWindow(kEquipWnd)) {
        m_host.SendWindowMsg(kEquipWnd, kSwitchRedrawMsg);
    }
    g_clientState.m_secondSettingSwitch = b;
    m_host.AddChatLine(GetMsgString(kSwitchBFirstMsg + b), kSwitchLineColor);
}

// Uses the two-switch handler for the first two values, so their lines come before the third one.
void CGameMode::OnRecvConfigSwitches3(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    OnRecvConfigSwitches(a, b);
    g_clientState.m_petAutoFeed = c == 1 ? 1 : 0;
    // The order of these messages is reversed: 1 shows message 2579 and 0 shows 2580.
    m_host.AddChatLine(GetMsgString(kSwitchCFirstMsg + (c ^ 1)), kSwitchLineColor);
}

void CGameMode::OnRecvConfigSwitches4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    OnRecvConfigSwitches3(a, b, c);
    // Only the value 1 turns the feature on; any other value is stored as 0.
    g_clientState.m_homunAutoFeed = d == 1 ? 1 : 0;
    m_host.AddChatLine(GetMsgString(d == 1 ? kSwitchDOnMsg : kSwitchDOffMsg), kSwitchLineColor);
}

// Shows a shop as an actor. One that is in view is updated in place, otherwise a new one is made
// and added to the world. Both packet forms share their offsets up to the name; the extended one
// adds a costume at 61, right behind the 24-byte name that starts at 37.
void CGameMode::OnRecvShopActor(const CPacketView& packet, bool extended)
{
    SActorEntryRecord record;
    record.gid = packet.I32(2);
    record.job = packet.I32(6);
    // Needs record.job, so the job has to be read first.
    record.sex = GetSexForJob(record.job, packet.U8(14));
    record.cellX = packet.I16(10);
    record.cellY = packet.I16(12);
    record.dir = kShopActorDir;
    record.appearValue = packet.U16(15);
    record.look.weapon = packet.I32(17);
    record.look.leftHand = packet.I32(21);
    record.look.bottom = packet.U16(25);
    record.look.top = packet.U16(27);
    record.look.middle = packet.U16(29);
    record.look.headPalette = packet.U16(31);
    record.look.bodyPalette = packet.U16(33);
    record.look.robe = packet.U16(35);
    if (extended) {
        record.look.costume = packet.U16(61);
    }
    const auto id = static_cast<std::uint32_t>(record.gid);
    if (!m_world) {
        return;
    }
    // The name is kept for a shop in view or admitted into it.
    const auto keepName = [&] {
        // An empty name is skipped, so it does not wipe a name that is already known.
        if (const std::string name = packet.Name(37); !name.empty()) {
            m_nameCards.SetName(id, name);
        }
    };
    auto* actor = dynamic_cast<CGameActor*>(m_world->GetGameActorByAID(id));
    if (actor) {
        keepName();
        actor->SendMsg(nullptr, AMSG_PC_PLACE, ToArg(&record), 0, 0, 0);
    } else {
        // A full view or a missing factory ends the handler before keepName runs, so a shop that
        // was not admitted leaves no name card behind.
        if (!HasRoomForActor()) {
            return;
        }
        const SActorFactory& factory = ActorFactory();
        std::unique_ptr<CGameActor> made = factory.createPc ? factory.createPc() : nullptr;
        if (!made) {
            return;
        }
        keepName();
        // Set before the actor is handed over, so it enters the world under its id.
        made->m_gid = record.gid;
        // The world owns the actor from here on and the local pointer is empty, so the code
        // continues with the one AddActor returns.
        actor = static_cast<CGameActor*>(m_world->AddActor(std::move(made)));
        // The record is a local variable, so its address is valid only while this message is
        // handled.
        actor->SendMsg(nullptr, AMSG_PC_APPEAR, ToArg(&record), 0, 0, 0);
    }
    actor->m_stallOpen = 1;
}

void CGameMode::OnRecvSkillValues(std::int32_t skillId, std::int16_t value1, std::int16_t value2)
{
    g_clientState.SetSkillValues(skillId, value1, value2);
    g_clientState.RefreshMessengerAndMembers();
}

// Unlike a vanish notice, this neither removes the name card nor tells the messenger window.
void CGameMode::OnRecvActorRemoved(std::uint32_t id)
{
    RemoveViewedActor(id, false);
}

// An id names an actor first, else a ground item (with the minimap mark of that number, which
// only an id below 256 can name), else a skill object.
void CGameMode::OnRecvObjectsRemoved(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kListHeadBytes, 4);
    for (std::size_t n = 0; n < count && m_world; ++n) {
        const std::uint32_t id = packet.U32(kListHeadBytes + 4 * n);
        // The first removal that succeeds ends the search, so one entry removes at most one
        // object, even if its number is in use for several kinds.
        if (m_world->RemoveActor(id)) {
            SendMsg(kActorLeftModeMsg, static_cast<std::intptr_t>(id));
        } else if (m_world->RemoveItem(id)) {
            // Without this test the cast would wrap: id 257 would become 1 and remove the mark of
            // another item.
            if (id <= std::numeric_limits<std::uint8_t>::max()) {
                RemoveBlinkMark(static_cast<std::uint8_t>(id));
            }
        } else {
            m_world->RemoveSkill(id);
        }
    }
}

// Rewrites the packet in the 22-byte form of 0x0091, so both kinds of map change share one
// handler. The flag for 16-byte map names is set first, before that handler runs.
void CGameMode::OnRecvMapMove(const CPacketView& packet)
{
    notices.sixteenByteMapNames = 1;
    std::array<std::uint8_t, kMapChangeBytes> record {};
    // The id is stored low byte first: 0x91, then 0x00.
    record[0] = static_cast<std::uint8_t>(kMapChangePacket & 0xFF);
    record[1] = static_cast<std::uint8_t>(kMapChangePacket >> 8);
    const std::span<const std::uint8_t> name = packet.Field(2, kMapMoveNameMaxBytes);
    // At most 15 bytes land at 2 to 16. Byte 17 keeps the zero it was created with and ends the
    // name.
    std::copy(name.begin(), name.end(), record.begin() + 2);
    const std::span<const std::uint8_t> place = packet.Field(18, 4);
    std::copy(place.begin(), place.end(), record.begin() + 18);
    OnRecvMapChange(CPacketView(record));
}

void CGameMode::OnRecvMapServerMoveV2(const CPacketView& packet)
{
    notices.sixteenByteMapNames = 1;
    OnRecvMapServerMove(packet.MapName(2), packet.I16(18), packet.I16(20), packet.Array<4>(22), packet.U16(26), {});
}

// The server chooses both the message and its argument; the argument is only ever a value.
void CGameMode::OnRecvFormattedMessage(const CPacketView& packet)
{
    const std::uint16_t msgId = packet.U16(4);
    const std::string text = FormatMsg(msgId, packet.TrailingText(kFormattedTextAt, true));
    // If the message gives no text, no empty line is written.
    if (!text.empty()) {
        m_host.AddChatLineOfKind(text, packet.U32(6), msgId == kFormattedChannelMsg ? kFormattedChannel : 0);
    }
}

// The count comes from the length, so a packet shorter than its fixed fields holds no record
// and shows nothing.
void CGameMode::OnRecvRecordTimes(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kRecordTimesAt, kRecordTimeBytes);
    if (count == 0) {
        return;
    }
    // Indexed by kind, so it has four slots although slot 1 is never filled. A kind that is
    // missing from the packet stays 0 and is shown as 0 seconds; if a kind comes twice, the last
    // one counts.
    std::array<SRecordTime, 4> byKind {};
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kRecordTimesAt + n * kRecordTimeBytes;
        const std::uint8_t kind = packet.U8(at);
        // Also keeps the index in range, since the kind is a byte and could be as high as 255.
        if (kind == 0 || kind == 2 || kind == 3) {
            byKind[kind] = { packet.I32(at + 1), packet.I32(at + 5), packet.I32(at + 9) };
        }
    }
    const std::string& unit = notices.unitText;
    // The second line takes the total at 12 with the c values, and the third takes the total at 8
    // with the b values. Each total has to stay with its letter, so do not sort the offsets.
    const std::array<std::string, 3> lines = {
        GetMsgString(kRecordTimeHeadMsgs[0])
            + FormatMsg(kRecordTimeValuesMsg, RecordSeconds(packet.I32(4)), RecordSeconds(byKind[0].a),
                RecordSeconds(byKind[3].a), unit, RecordSeconds(byKind[2].a)),
        GetMsgString(kRecordTimeHeadMsgs[1])
            + FormatMsg(kRecordTimeValuesMsg, RecordSeconds(packet.I32(12)), RecordSeconds(byKind[0].c),
                RecordSeconds(byKind[3].c), unit, RecordSeconds(byKind[2].c)),
        GetMsgString(kRecordTimeHeadMsgs[2])
            + FormatMsg(kRecordTimeValuesMsg, RecordSeconds(packet.I32(8)), RecordSeconds(byKind[0].b),
                RecordSeconds(byKind[3].b), unit, RecordSeconds(byKind[2].b)),
    };
    // Without a balloon the lines still go to the chat. The balloon is centred after the last line
    // is added, so its position fits the full text.
    if (UITransBalloonText* balloon = TopBalloon(timedBalloon, timedBalloonTime)) {
        balloon->SetStringList(lines[0], kRecordTimeBalloonColor);
        balloon->AddStringItem(lines[1], kRecordTimeBalloonColor);
        balloon->AddStringItem(lines[2], kRecordTimeBalloonColor);
        balloon->Move(CentredBalloonX(*balloon), kRecordTimeBalloonY);
    }
    const std::string rule(kRecordTimeRuleBytes, '=');
    m_host.AddChatLineOfKind(rule, kRecordTimeChatColor, 0);
    for (const std::string& line : lines) {
        m_host.AddChatLineOfKind(line, kRecordTimeChatColor, 0);
    }
    m_host.AddChatLineOfKind(rule, kRecordTimeChatColor, 0);
}

// Sends the value back unchanged in a 6-byte packet: 2 bytes of id and the 4 bytes of the value at
// offset 2.
void CGameMode::OnRecvEcho(std::uint32_t value)
{
    SendFixedPacket(kEchoAnswerPacket, 6, [value](CPacketWriter& p) { p.U32(2, value); });
}

void CGameMode::OnRecvShoutName(std::string name)
{
    coupleName = std::move(name);
}

// The limit is the weight-warning percentage that the weight notices and the weight display
// compare with.
void CGameMode::OnRecvLimitValue(std::int32_t limit)
{
    // Zero or a negative limit is ignored and the earlier percentage stays.
    if (limit > 0) {
        g_clientState.m_play.weightWarnPercent = limit;
    }
}

void CGameMode::OnRecvStateReset(std::uint8_t state)
{
    // States 1 and 2 leave the stored state alone; any other value, 0 included, resets it.
    if (state != 1 && state != 2) {
        notices.state = 0;
    }
}

void CGameMode::OnRecvNotice1950()
{
    m_host.AddChatLineOfKind(GetMsgString(kNotice1950Msg), kNotice1950Color, 0);
}

// Puts the mode into aiming at an actor with the given skill and range. Nothing is sent or shown
// here, and an aim that was already set is overwritten. The level is 0 because these notices carry
// none.
void CGameMode::OnRecvPendingNotice(std::int32_t skillId, std::int32_t range)
{
    skillAimKind = kActorAimKind;
    skillAimId = skillId;
    skillAimRange = range;
    skillAimLevel = 0;
}
