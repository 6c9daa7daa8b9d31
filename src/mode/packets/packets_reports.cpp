/*
 * Prints server reports as chat lines: the ranking lists, points gained for a ranking, the
 * character's status numbers and the boss position or return time. Each handler reads fixed packet
 * offsets and formats the lines itself. Only the boss handler keeps state, the mark coordinates,
 * which it clears on each packet before deciding whether to set them again. The ranking handlers
 * choose their colours by ranking type, but treat an unknown type differently: the list still
 * prints in a plain style, while the points packet is ignored.
 */
#include "mode/game/gamemode.h"

#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "resource/textutil.h"

#include <map>
#include <string>

namespace {

constexpr const char* kRankSeparator = "===========================================";
// The offsets below depend on this count: ten names of 24 bytes from 4 end at 244, and ten 32-bit
// points from there end at 284, where the player's own points stand.
constexpr int kRankedNames = 10;
constexpr std::size_t kRankNamesAt = 4;
constexpr std::size_t kRankPointsAt = 244;
constexpr std::size_t kOwnRankPointsAt = 284;
constexpr std::uint32_t kReportWhite = 0xFFFFFF;
// The names fit these values only when red is the low byte: 0x00FFFF is then green plus red.
constexpr std::uint32_t kStatLineYellow = 0x00FFFF;
constexpr std::uint32_t kStatLineGreen = 0x00FF37;
constexpr std::size_t kBossNameAt = 19;
constexpr std::size_t kBossNameBytes = 51;

// How a ranking of one type is printed; a type not in the table takes the plain separator and
// colour 0 (which the chat window shows as white).
struct SRankStyle {
    const char* title = kRankSeparator;
    std::uint32_t frameColor = 0;
    std::uint32_t rowColor = 0;
};

// Returns a reference to function-local static data, so callers may hold it for as long as the
// program runs.
const SRankStyle& RankStyle(std::int16_t type)
{
    static const std::map<std::int16_t, SRankStyle> kStyles = {
        { 0, { "========== BLACKSMITH RANK ============", 0x9B9B9B, 0xCDCDCD } },
        { 1, { "=========== ALCHEMIST RANK =============", 0x9BCD9B, 0xCDFFCD } },
        { 2, { "============ TAEKWON RANK =============", 0xCD9B9B, 0xFFCDCD } },
        { 3, { "=========== KILLER RANK ==============", 0x9B9B9B, 0xCDCDCD } },
    };
    static const SRankStyle kPlain;
    const auto it = kStyles.find(type);
    return it != kStyles.end() ? it->second : kPlain;
}

const SGamePacketRow kReportRows[] = {
    { 0x097D, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvRankingList(p); } },
    { 0x097E, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvRankingPoint(p.I16(2), p.I32(4), p.I32(8)); } },
    { 0x0214, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvStatusReport(p); } },
    { 0x0293, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBossInfo(p); } },
};

} // namespace

std::span<const SGamePacketRow> ReportPacketRows()
{
    return kReportRows;
}

void CGameMode::OnRecvRankingList(const CPacketView& packet)
{
    const SRankStyle& style = RankStyle(packet.I16(2));
    // Hands the text on at once, which is why the single text buffer below can be reused for each
    // formatted line.
    const auto line
        = [this](const std::string& text, std::uint32_t color) { m_host.AddChatLineOfKind(text, color, 0); };
    std::string text;
    line(style.title, style.frameColor);
    for (int i = 0; i < kRankedNames; ++i) {
        // Names and points are two parallel arrays, not records. The third entry (i = 2) has its
        // name at 4 + 2 * 24 = 52 and its points at 244 + 2 * 4 = 252.
        const std::string name = packet.Name(kRankNamesAt + static_cast<std::size_t>(i) * CPacketView::kNameBytes);
        const std::int32_t points = packet.I32(kRankPointsAt + static_cast<std::size_t>(i) * 4);
        // The %-18s pads short names but does not cut long ones, so a longer name shifts the rest
        // of its line to the right.
        line(FormatStdString(text, "[ %2d ] %-18s  :  %4d POINT", i + 1, name.c_str(), points), style.rowColor);
    }
    line(kRankSeparator, style.frameColor);
    line(FormatStdString(text, "MY POINT    :  %4d POINT ", packet.I32(kOwnRankPointsAt)), style.rowColor);
    line(kRankSeparator, style.frameColor);
}

void CGameMode::OnRecvRankingPoint(std::int16_t type, std::int32_t gained, std::int32_t total)
{
    struct SRow {
        int msgId;
        std::uint32_t color;
    };
    // Indexed by ranking type, so the order matters. The colours repeat the row colours in
    // RankStyle for types 0 to 3 and need to change together with them.
    static constexpr SRow kRows[] = { { 901, 0xCDCDCD }, { 902, 0xCDFFCD }, { 926, 0xFFCDCD }, { 953, 0xCDCDCD } };
    // The type is signed and comes from the packet, so both ends are checked before it is used as
    // an index.
    if (type < 0 || type >= static_cast<std::int16_t>(std::size(kRows))) {
        return;
    }
    const SRow& row = kRows[type];
    m_host.AddChatLineOfKind(FormatMsg(row.msgId, gained, total), row.color, 0);
}

// Bytes 2 to 13 are six pairs, one per stat: the even offset goes to the first line and the odd
// one to the \"standard\" line, so STR comes from 2 and 3 and AGI from 4 and 5. From 14 on the
// values are 16-bit; the one at 36 is not printed, and the ASPD pair comes from 38 and 40.
void CGameMode::OnRecvStatusReport(const CPacketView& packet)
{
    std::string text;
    const auto u8 = [&packet](std::size_t offset) { return static_cast<int>(packet.U8(offset)); };
    const auto i16 = [&packet](std::size_t offset) { return static_cast<int>(packet.I16(offset)); };
    const auto line
        = [this](const std::string& text, std::uint32_t color) { m_host.AddChatLineOfKind(text, color, 0); };
    line(FormatStdString(text, "             STR=%3d      AGI=%3d      VIT=%3d      INT=%3d      DEX=%3d      LUK=%d",
             u8(2), u8(4), u8(6), u8(8), u8(10), u8(12)),
        kStatLineYellow);
    line(FormatStdString(text, "standard STR=%3d      AGI=%3d      VIT=%3d      INT=%3d      DEX=%3d      LUK=%2d",
             u8(3), u8(5), u8(7), u8(9), u8(11), u8(13)),
        kStatLineGreen);
    line(FormatStdString(text, "    attPower=%3d    refiningPow=%3d    MAXmatPow=%3d    MINmatPower=%3d       ASPD=%3d",
             i16(14), i16(16), i16(18), i16(20), i16(38)),
        kStatLineYellow);
    line(FormatStdString(text, "itemdefPow=%3d     plusdefPow=%3d    mdefPower=%3d    plusmdefPow=%3d    plusASPD=%3d",
             i16(22), i16(24), i16(26), i16(28), i16(40)),
        kStatLineGreen);
    line(FormatStdString(
             text, "hitSuccessVal=%3d    avoidSuccessVal=%3d    plusAvoidSuccessValue=%3d", i16(30), i16(32), i16(34)),
        kStatLineYellow);
}

void CGameMode::OnRecvBossInfo(const CPacketView& packet)
{
    // Cleared before the switch, so results 0 and 3 and unknown ones leave no old mark behind;
    // only 1 and 2 set a new position.
    bossMarkX = -1;
    bossMarkY = -1;
    const std::string bossName = packet.Text(kBossNameAt, kBossNameBytes);
    std::string text;
    switch (packet.U8(2)) {
    case 0:
        text = GetMsgString(1223);
        break;
    case 1:
        bossMarkX = packet.I32(3);
        bossMarkY = packet.I32(7);
        // Returns before the chat calls: this result moves the mark silently, while result 2 sets
        // the same fields and also announces the boss.
        return;
    case 2:
        bossMarkX = packet.I32(3);
        bossMarkY = packet.I32(7);
        text = FormatMsg(1225, bossName);
        break;
    case 3: {
        const std::uint16_t hours = packet.U16(11);
        const std::uint16_t minutes = packet.U16(13);
        // Exactly 0 hours and 1 minute takes a message without numbers. Other times print both, so
        // 0 hours and 5 minutes passes 0 and 5.
        text = hours == 0 && minutes == 1 ? FormatMsg(1261, bossName) : FormatMsg(1224, bossName, hours, minutes);
        break;
    }
    default:
        return;
    }
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLineOfKind(text, kReportWhite, 0);
    m_host.AddSecondChatLine(text, kReportWhite);
}
