/*
 * Shows incoming whispers, reports how the player's own whispers fared, and sends automatic away
 * replies. Each whisper is first offered to RouteWhisper; only if that declines does it become a
 * line in the main chat. Whispers with the admin flag also appear in a balloon at the top of the
 * screen, found again through a stored window serial. A result packet carries no name or text, so
 * its handler relies on lastWhisperName, lastWhisperText and the echo counter.
 */
#include "mode/game/gamemode.h"

#include "3dlib/renderer.h"
#include "actor/actorrecords.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "platform/clock.h"
#include "state/awayautoreply.h"
#include "state/clientstate.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/text/tagmgr.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"

#include <string>

namespace {

constexpr std::uint32_t kWhisperYellow = 0x00FFFF;
constexpr std::uint32_t kWhisperInColor = 0x222222;
constexpr std::uint32_t kWhisperOutColor = 0x7800;
constexpr int kWhisperLineMsg = 1;
constexpr int kWhisperSecondLineMsg = 19;
constexpr int kWhisperKind = 2;
constexpr int kWhisperAdminKind = 22;
constexpr int kWhisperSendMsg = 11;
constexpr int kBalloonSide = 8;
constexpr int kBalloonBytesPerLine = 72;
constexpr int kBalloonTop = 51;
constexpr std::size_t kWhisperTextAt = 32;
constexpr std::size_t kWhisperV2TextAt = 33;
// The sender's name field holds 24 bytes; its text is at most 23 characters, also when the
// field has no terminating zero.
constexpr std::size_t kWhisperNameChars = CPacketView::kNameBytes - 1;

const SGamePacketRow kWhisperRows[] = {
    { 0x0097,
        [](CGameMode& mode, const CPacketView& p) {
            // This layout has no character id, so 0 is passed and no code is shown. The name fills
            // 4 to 27, a 4-byte admin flag follows at 28 and the text starts at 32.
            mode.OnRecvWhisper(0, p.Text(4, kWhisperNameChars), p.TrailingText(kWhisperTextAt, true), p.U32(28) != 0);
        } },
    { 0x09DE,
        [](CGameMode& mode, const CPacketView& p) {
            // The id moves the name to 8 through 31, and the admin flag shrinks to one byte at 32,
            // which puts the text at 33.
            mode.OnRecvWhisper(p.U32(4), p.Text(8, kWhisperNameChars), p.TrailingText(kWhisperV2TextAt, true), p.U8(32) != 0);
        } },
    { 0x09DF, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvWhisperResult(p.U8(2), p.U32(3)); } },
};

// Item links ("<ITEML>") become text through the chat window when there is one.
std::string WhisperItemLinksToText(std::string_view text)
{
    if (text.find("<ITEML>") == std::string_view::npos) {
        return std::string(text);
    }
    // If the host returns no converted text, the raw text with its tags is used.
    return GetUIHost().ConvertTagText(text).value_or(std::string(text));
}

std::string WhisperCode(std::uint32_t charId, const char* open, const char* close)
{
    return charId == 0 ? std::string() : open + CClientState::MakeNumberCode(charId) + close;
}

} // namespace

std::span<const SGamePacketRow> WhisperPacketRows()
{
    return kWhisperRows;
}

void CGameMode::SendAwayReply(const std::string& name, std::string_view text)
{
    if (g_clientState.m_play.awayReply == 0) {
        return;
    }
    const std::string_view marker = GetMsgString(941);
    // Every reply begins with this marker, so a whisper that starts with it is taken as an
    // automatic reply and not answered; two away clients would otherwise answer each other without
    // end. The empty check matters because every text starts with an empty marker, which would
    // stop all replies.
    if (!marker.empty() && text.starts_with(marker)) {
        return;
    }
    // The message below carries only the name, so the reply text has to be in the chat before it
    // is sent.
    m_host.SetChatText(std::string(marker) + g_autoReplyText);
    SendMsg(kWhisperSendMsg, ToArg(name.c_str()), 0, 0, 0);
}

int CGameMode::CentredBalloonX(const UIWindow& balloon)
{
    const int screenWidth = g_Renderer ? g_Renderer->Width() : kLayoutWidth;
    // Centres the balloon on the real screen. With a layout width of 800, a screen of 1000 and a
    // balloon of 200, this gives 100 - 100 + 400 = 400, so its middle is at 500. Without a
    // renderer the first term is 0.
    return (screenWidth - kLayoutWidth) / 2 - balloon.GetWidth() / 2 + kLayoutWidth / 2;
}

UITransBalloonText* CGameMode::TopBalloon(std::uint32_t& serial, std::uint32_t& shownMs)
{
    // The time is renewed for a reused balloon as well as for a new one.
    shownMs = plat::Ms32();
    if (auto* balloon = dynamic_cast<UITransBalloonText*>(m_host.FindWindowBySerial(serial))) {
        return balloon;
    }
    auto made = std::make_unique<UITransBalloonText>();
    made->Create(kBalloonSide, kBalloonSide);
    // The plain pointer is taken before the move, after which the host owns the balloon. A serial
    // of 0 means it was not added, so the pointer must not be handed out.
    UITransBalloonText* balloon = made.get();
    // Under every other window: the balloons tell, they never cover what the player works in.
    serial = m_host.AddMadeWindow(std::move(made), true);
    return serial != 0 ? balloon : nullptr;
}

int CGameMode::BelowAnnouncementY()
{
    const UIWindow* announcement = m_host.FindWindowBySerial(announceBalloon);
    // An announcement at 51 with a height of 30 gives 98; without one the place is 51.
    return announcement ? announcement->GetY() + announcement->GetHeight() + 17 : kBalloonTop;
}

void CGameMode::ShowAnnouncementBalloon(std::string_view line)
{
    UITransBalloonText* balloon = TopBalloon(announceBalloon, announceBalloonTime);
    if (!balloon) {
        return;
    }
    // The text goes in before the move because the centring reads the balloon's width.
    balloon->SetText(line, kBalloonBytesPerLine);
    balloon->Move(CentredBalloonX(*balloon), kBalloonTop);
    balloon->SetTextColor(kWhisperYellow);
}

void CGameMode::OnRecvWhisper(std::uint32_t charId, const std::string& name, std::string_view text, bool admin)
{
    const SGameModeHooks& hooks = GameModeHooks();
    // Admin whispers pass the block, and an unset hook blocks no one.
    if (!admin && hooks.isWhisperBlocked && hooks.isWhisperBlocked(name)) {
        return;
    }
    // Once routed, the whisper gets no main chat line, no look-alike check and no log entry from
    // here; the away reply and the admin balloon still have to be done before returning.
    if (m_host.RouteWhisper(name, name + " : " + std::string(text), kWhisperInColor, charId)) {
        SendAwayReply(name, text);
        if (admin) {
            const std::string shown = WhisperItemLinksToText(CTagMgr::ConvertNaviLinkToText(text));
            ShowAnnouncementBalloon("[ " + name + " ] : " + shown);
        }
        return;
    }
    std::string line;
    // The order decides the label: a friend who is also an admin is shown as a friend. Only a name
    // that fails all three tests reaches the look-alike check, so real friends and guild members
    // raise no warning.
    if (g_clientState.IsFriendName(name)) {
        line = "[ Friend " + name + WhisperCode(charId, " (", ")") + " ] : ";
    } else if (admin) {
        line = "[ " + name + WhisperCode(charId, " (", ")") + " ] : ";
    } else if (g_clientState.IsGuildMemberName(name)) {
        line = "[ Member " + name + WhisperCode(charId, " (", ")") + " ] : ";
    } else {
        int warning = 0;
        if (g_clientState.IsLookAlikeFriend(name)) {
            warning = 917;
        } else if (g_clientState.IsLookAlikeGuildMember(name)) {
            warning = 919;
        }
        if (warning != 0) {
            m_host.SendChatLine(kWhisperLineMsg, GetMsgString(warning), kWhisperYellow, 0, {});
            m_host.SendChatLine(kWhisperSecondLineMsg, GetMsgString(warning), kWhisperYellow, 0, {});
        }
        line = "( From " + name + WhisperCode(charId, " [", "]") + " ) : ";
    }
    line += text;
    // A whisper under the player's own name gets no line, name entry or log entry here.
    if (name != g_clientState.GetCharName()) {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.SendChatLine(kWhisperLineMsg, line, kWhisperYellow, admin ? kWhisperAdminKind : kWhisperKind, name);
        m_host.AddWhisperName(name);
        if (admin) {
            ShowAnnouncementBalloon(CTagMgr::ConvertNaviLinkToText(WhisperItemLinksToText(line)));
        }
        WriteChatLogIfSaving(line);
    }
    SendAwayReply(name, text);
}

void CGameMode::OnRecvWhisperResult(std::uint8_t result, std::uint32_t charId)
{
    const std::string& partner = lastWhisperName;
    std::int8_t& echoes = g_clientState.m_play.whisperEchoes;
    const auto resultLine = [&](int msgId) { return "(" + partner + ")" + GetMsgString(msgId); };
    switch (result) {
    case 0: {
        const std::string own = g_clientState.GetCharName() + " : " + lastWhisperText;
        if (m_host.RouteWhisper(partner, own, kWhisperOutColor, charId)) {
            return;
        }
        const std::string code = CClientState::MakeNumberCode(charId);
        const bool known = g_clientState.IsFriendName(partner) || g_clientState.IsGuildMemberName(partner);
        const std::string line = known ? "[ To " + partner + " (" + code + ") ] : " + lastWhisperText
                                       : "( To " + partner + " (" + code + ") : " + lastWhisperText;
        // Each pending echo hides one result line: with a count of 2, the next two are hidden and
        // the third is shown. A success is logged either way, and a routed one returns above
        // without using up a count.
        if (echoes > 0) {
            --echoes;
        } else {
            m_host.SendManagerMsg(kChatShowMsg);
            m_host.SendChatLine(kWhisperLineMsg, line, kWhisperYellow, kWhisperKind, partner);
        }
        WriteChatLogIfSaving(line);
        return;
    }
    case 1:
        if (echoes > 0) {
            --echoes;
        } else {
            m_host.SendChatLine(kWhisperLineMsg, resultLine(148), kWhisperYellow, kWhisperKind, {});
        }
        return;
    case 2:
    case 3:
        // Result 2 gives message 149 and result 3 gives 150; neither touches the echo counter.
        m_host.SendChatLine(kWhisperLineMsg, resultLine(147 + result), kWhisperYellow, kWhisperKind, {});
        return;
    default: {
        // Unlisted results share text 148 with result 1, but are shown whatever the echo counter
        // says and are logged too.
        const std::string line = resultLine(148);
        m_host.SendChatLine(kWhisperLineMsg, line, kWhisperYellow, kWhisperKind, {});
        WriteChatLogIfSaving(line);
        return;
    }
    }
}
