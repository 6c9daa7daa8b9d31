/*
 * Turns the player's guild commands into server packets. SendGuildRequest picks the case by
 * message and reads its three values as numbers, texts or a pointer, depending on that message. It
 * returns true for each message it knows, even when the request was refused, and false otherwise.
 * Creation has its own chain of name checks in RequestGuildCreate, and the member login message
 * sends nothing but shows a chat line.
 */
#include "mode/game/gamemode.h"

#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "appmode/modemsg.h"
#include "gamedata/claninfomgr.h"
#include "gamedata/formatmsg.h"
#include "gamedata/guildinfo.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/fixedpacket.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::uint32_t kGuildNoticeColor = 0x6E96FF;
constexpr std::uint32_t kGuildRefusalColor = 0x0000FF;
constexpr std::uint32_t kGuildInfoColor = 0xFFFF00;
constexpr int kGuildNameMismatchMsg = 366;
constexpr int kGuildInvitedMsg = 382;
constexpr int kGuildLoginMsg = 485;
constexpr int kGuildLogoutMsg = 486;
constexpr int kGuildNameSpaceMsg = 2427;
constexpr const char* kGuildNameSpaceFallback = "Can NOT use space in Guild Name !!";
constexpr int kGuildNameForbiddenMsg = 3335;
constexpr int kGuildNameHashMsg = 1124;
constexpr int kGuildInClanMsg = 2605;
constexpr int kGuildHashRefusingService = 12;
constexpr int kGuildLoginChatKind = 4;
constexpr std::string_view kGuildWideSpace = "　";
// Each of these text limits is one byte less than the field it fills: 23 of 24, 39 of 40, 59 of 60
// and 119 of 120. The packet sizes follow, as in the notice: 6 + 60 + 120 = 186.
constexpr std::size_t kGuildNameBytes = 23;
constexpr std::size_t kGuildReasonBytes = 39;
constexpr std::size_t kGuildTaggedReasonBytes = 36;
constexpr std::size_t kGuildNoticeTitleBytes = 59;
constexpr std::size_t kGuildNoticeTextBytes = 119;
// What the charset tag takes from a text field's room.
constexpr std::size_t kGuildTagBytes = 3;

// A text for a guild text field: with the charset tag in front while multi-language input is
// on (the text then shortened by the tag's room), else the text cut to `maxBytes`.
std::string GuildFieldText(std::string_view text, std::size_t maxBytes)
{
    // Ends the text at its first zero byte; without one, find returns npos and the whole text is
    // kept.
    text = text.substr(0, text.find('\0'));
    if (g_Language && g_Language->IsMultiLanguageInput()) {
        // Limits count bytes, not characters. A field of 39 keeps 36 bytes of text behind the tag,
        // so maxBytes must be at least kGuildTagBytes.
        return g_Language->GetCharsetTag(false) + std::string(text.substr(0, maxBytes - kGuildTagBytes));
    }
    return std::string(text.substr(0, maxBytes));
}

// The own guild id, account id and character id, in the order the guild requests carry them.
void GuildWriteOwnIds(CPacketWriter& p, std::size_t offset)
{
    // Fills eight bytes, the account id and then the character id. At offset 6 that covers bytes 6
    // to 13, so a reason can follow at 14; the word at offset 2 is the caller's to write.
    p.U32(offset, static_cast<std::uint32_t>(g_clientState.m_accountId));
    p.U32(offset + 4, static_cast<std::uint32_t>(g_clientState.m_charId));
}

// An ordinary space counts anywhere in the name, the wide one only at its start or end. An empty
// name passes.
bool GuildSpaceInName(std::string_view name)
{
    return name.starts_with(kGuildWideSpace) || name.ends_with(kGuildWideSpace) || name.find(' ') != std::string_view::npos;
}

} // namespace

bool CGameMode::SendGuildRequest(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3)
{
    switch (message) {
    case GMSG_REQ_GUILD_BREAK:
        // Anyone but the guild master is ignored without a message.
        if (g_GuildInfo.m_isMaster != 0) {
            const std::string_view name = TextArg(value1);
            // The typed name serves as confirmation and must match the guild's exactly, including
            // case.
            if (name != g_GuildInfo.m_guildName) {
                ShowModeMsgBox(kGuildNameMismatchMsg);
            } else {
                SendFixedPacket(0x015D, 42, [&](CPacketWriter& p) { p.Text(2, name, kGuildReasonBytes); });
            }
        }
        return true;
    case GMSG_REQ_GUILD_LEAVE: {
        const std::string reason = GuildFieldText(TextArg(value1), kGuildReasonBytes);
        SendFixedPacket(0x0159, 54, [&](CPacketWriter& p) {
            p.U32(2, static_cast<std::uint32_t>(g_GuildInfo.m_guildId));
            GuildWriteOwnIds(p, 6);
            p.Text(14, reason, kGuildReasonBytes);
        });
        return true;
    }
    case GMSG_REQ_GUILD_EXPEL: {
        // The first value points to three words that are copied unchanged to offsets 2, 6 and 10,
        // so the caller must supply them in packet order. A null pointer, or a player with neither
        // mastership nor the expel right, ends the request silently.
        const auto* words = FromArg<const std::array<std::uint32_t, 3>>(value1);
        if ((g_GuildInfo.m_isMaster == 0 && g_GuildInfo.m_expelRight == 0) || !words) {
            return true;
        }
        const std::string reason = GuildFieldText(TextArg(value2), kGuildReasonBytes);
        SendFixedPacket(0x015B, 54, [&](CPacketWriter& p) {
            for (std::size_t n = 0; n < words->size(); ++n) {
                p.U32(2 + 4 * n, (*words)[n]);
            }
            p.Text(14, reason, kGuildReasonBytes);
        });
        return true;
    }
    case GMSG_REQ_GUILD_CREATE:
        RequestGuildCreate(TextArg(value1));
        return true;
    case GMSG_REQ_GUILD_INVITE: {
        // A member of a clan cannot be asked into a guild.
        const auto* actor = m_world
            ? dynamic_cast<const CGameActor*>(m_world->GetGameActorByAID(static_cast<std::uint32_t>(value1)))
            : nullptr;
        // The invited player must be present in the world as an actor; an id that is not found
        // sends nothing.
        if (actor && actor->m_clanFlag == 0) {
            SendFixedPacket(0x0168, 14, [&](CPacketWriter& p) {
                p.U32(2, static_cast<std::uint32_t>(value1));
                GuildWriteOwnIds(p, 6);
            });
        }
        return true;
    }
    case GMSG_REQ_GUILD_ALLY:
        SendFixedPacket(0x0170, 14, [&](CPacketWriter& p) {
            p.U32(2, static_cast<std::uint32_t>(value1));
            GuildWriteOwnIds(p, 6);
        });
        return true;
    case GMSG_REQ_GUILD_NOTICE: {
        const std::string title = GuildFieldText(TextArg(value2), kGuildNoticeTitleBytes);
        const std::string text = GuildFieldText(TextArg(value3), kGuildNoticeTextBytes);
        SendFixedPacket(0x016E, 186, [&](CPacketWriter& p) {
            p.U32(2, static_cast<std::uint32_t>(value1));
            p.Text(6, title, kGuildNoticeTitleBytes);
            p.Text(66, text, kGuildNoticeTextBytes);
        });
        return true;
    }
    case GMSG_REQ_GUILD_INVITE_NAME: {
        const std::string_view name = TextArg(value1);
        // Unlike the invitation by actor, this one tests the own guild and the invite right here,
        // as no actor is looked up.
        if (g_GuildInfo.m_guildId == 0 || g_GuildInfo.m_inviteRight == 0 || RefuseLongName(name)) {
            return true;
        }
        SendFixedPacket(0x0916, 26, [&](CPacketWriter& p) { p.Text(2, name, kGuildNameBytes); });
        // Shown as soon as the request is sent, without waiting for an answer.
        m_host.AddChatLine(FormatMsg(kGuildInvitedMsg, std::string(name)), kGuildInfoColor);
        return true;
    }
    case GMSG_GUILD_MEMBER_LOGIN:
        ShowGuildMemberLogin(TextArg(value1), value2);
        return true;
    default:
        return false;
    }
}

// The first check that fails ends the request, so their order decides which message the player
// sees. The name is sent as typed, without the charset tag that GuildFieldText may add.
void CGameMode::RequestGuildCreate(std::string_view name)
{
    if (GuildSpaceInName(name)) {
        const std::string text = GetMsgStringRaw(kGuildNameSpaceMsg);
        // The raw lookup shows whether the table has this text; if it yields a "NO MSG"
        // placeholder, the built-in English text is used.
        m_host.AddChatLine(text.starts_with("NO MSG") ? kGuildNameSpaceFallback : GetMsgString(kGuildNameSpaceMsg),
            kGuildNoticeColor);
        return;
    }
    if (HasMannerWord(name)) {
        m_host.AddChatLine(GetMsgString(kGuildNameForbiddenMsg), kGuildRefusalColor);
        return;
    }
    // The '#' is refused under this one service type only; elsewhere such a name goes on to the
    // remaining checks.
    if (GetServiceType() == kGuildHashRefusingService && name.find('#') != std::string_view::npos) {
        ShowModeMsgBox(kGuildNameHashMsg);
        return;
    }
    if (RefuseLongName(name)) {
        return;
    }
    if (g_ClanInfoMgr && g_ClanInfoMgr->m_inClan) {
        m_host.AddChatLine(GetMsgString(kGuildInClanMsg), kGuildRefusalColor);
        return;
    }
    SendFixedPacket(0x0165, 30, [&](CPacketWriter& p) {
        p.U32(2, static_cast<std::uint32_t>(g_clientState.m_charId));
        p.Text(6, name, kGuildNameBytes);
    });
}

void CGameMode::ShowGuildMemberLogin(std::string_view name, std::intptr_t loggedIn)
{
    // Shows nothing unless the player's login notice setting is 1, and ignores states other than 0
    // (logout) and 1 (login).
    if (g_clientState.m_cmdLoginOut != 1 || (loggedIn != 0 && loggedIn != 1)) {
        return;
    }
    m_host.AddChatLineOfKind(FormatMsg(loggedIn == 1 ? kGuildLoginMsg : kGuildLogoutMsg, std::string(name)),
        kGuildInfoColor, kGuildLoginChatKind);
}
