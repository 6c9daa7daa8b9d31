/*
 * Carries out what the player picks from a context menu and turns skill uses into packets. A pick
 * is checked against the menu's entry list, then a switch on its kind sends a game message, writes
 * a packet, or opens or closes a window, mostly aimed at the stored menu target. Skills start from
 * a slot: depending on the skill's type they are used at once or put the mode into aiming, whose
 * state is kept in the skillAim fields. The request methods then apply the refusals (riding,
 * sitting, open windows, missing SP or cart), settle the level and send. Refusals are decided
 * before the packet is written, so a refused skill sends nothing.
 */
#include "mode/game/gamemode.h"

#include "3dlib/renderer.h"
#include "actor/actorhost.h"
#include "actor/aicommand.h"
#include "actor/gameactor.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "appmode/modemgr.h"
#include "appmode/modemsg.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/skillinfo.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/fixedpacket.h"
#include "mode/packets/handlerids.h"
#include "net/packetwriter.h"
#include "state/clientstate.h"
#include "ui/manager/windowids.h"
#include "ui/uicntwnd.h"
#include "ui/window/uiwindow.h"
#include "world/world.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// These read as 0xBBGGRR: the red one has only its lowest byte set.
constexpr std::uint32_t kMenuRedColor = 0x0000FF;
constexpr std::uint32_t kMenuWhiteColor = 0xFFFFFF;
constexpr std::uint32_t kAdoptionColor = 0x6E96FF;
constexpr std::uint32_t kCodeCopiedColor = 0x64FFFF;
constexpr int kSkillChatKind = 10;

constexpr int kMenuWnd = 18;
constexpr int kMenuStorageWnd = 33;
constexpr int kMenuNpcSayWnd = 16;
constexpr int kMenuNpcChooseWnd = 17;
constexpr int kMenuMailWnd = 264;
constexpr int kPetStatusWnd = 88;
constexpr int kCaptureWnd = 91;
constexpr int kChatBanRecordWnd = 103;
constexpr int kHomunStatusWnd = 113;
constexpr int kMercStatusWnd = 125;
constexpr int kMenuMyShopWnd = 45;
constexpr int kMenuChatRoomWnd = 28;
// The same number as kCountResultMsg: what a window message means depends on the window that
// receives it, so equal values here don't clash.
constexpr int kMenuTargetMsg = 80;
constexpr int kChatBanRecordMsg = 34;
constexpr int kCountResultMsg = 80;
constexpr int kCountTitleMsg = 29;
constexpr int kCountFirstMsg = 81;
constexpr int kCountWndWidth = 182;
constexpr int kCountWndHeight = 46;

constexpr int kFinishNpcTalkMsg = 1923;
constexpr int kFriendTagMsg = 102;
constexpr int kChatBanShortenMsg = 389;
constexpr int kChatBanLengthenMsg = 390;
constexpr int kMailOpenFeedMsg = 2985;
constexpr int kFeedQuestionMsg = 601;
constexpr int kPetTradingMsg = 3550;
constexpr int kHomunTradingMsg = 3551;
constexpr int kNoSkillRidingMsg = 1886;
constexpr int kNoSpMsg = 202;
constexpr int kNeedCartMsg = 660;
constexpr int kMannerWordMsg = 50;

constexpr int kSeatedActionKind = 6;
constexpr int kWaitCommand = 9;
constexpr std::uint16_t kSkill2036 = 2036;
// Counts text bytes only; the packet field is one byte wider.
constexpr std::size_t kGroundTextBytes = 20;

// The two id ranges match companion slots 0 and 1, as UseSkillSlot maps them. Such skills are cast
// by the companion, which is why riding and sitting don't block them.
bool IsCompanionSkill(int skillId)
{
    return CClientState::IsSkillId8000Range(skillId) || CClientState::IsSkillId8200Range(skillId);
}

} // namespace

// Clears keyed value 4, which RequestUseSkill reads after sending skill 2036 to decide whether an
// end packet follows. Refusal paths call this so that the mark doesn't carry over to a later use.
// Other skill ids leave the value alone.
void CGameMode::CancelSkill2036(int skillId)
{
    if (skillId == kSkill2036) {
        g_clientState.SetKeyedValue(4, 0);
    }
}

// Returns the target that RequestUseSkill stored the last time it sent skill 93.
std::uint32_t CGameMode::GetMonsterInfoTarget() const
{
    return g_clientState.m_play.lastSkill93Target;
}

// The menu window goes first, so it closes even when the pick is then turned down because the
// storage window is open or the index is out of range.
void CGameMode::PickMenuEntry(std::intptr_t index)
{
    m_host.DeleteWindow(kMenuWnd);
    // Unsigned, so that a negative index is out of range as well.
    if (m_host.HasWindow(kMenuStorageWnd) || static_cast<std::size_t>(index) >= menuEntries.size()) {
        return;
    }
    RunMenuKind(menuEntries[static_cast<std::size_t>(index)]);
}

// Kinds without a case are ignored. Most actions work from the stored target id; kinds 11 and 21
// use the stored name instead and so need no actor lookup.
void CGameMode::RunMenuKind(int kind)
{
    const std::uint32_t target = menuTargetId;
    const auto targetArg = static_cast<std::intptr_t>(target);
    switch (kind) {
    case 4:
        if (npcDialogOpen == 1 || m_host.HasWindow(kMenuNpcSayWnd) || m_host.HasWindow(kMenuNpcChooseWnd)) {
            m_host.AddChatLine(GetMsgString(kFinishNpcTalkMsg), kMenuWhiteColor);
        } else if (const CGameActor* own = OwnPlayer(); !own || own->m_option != 2) {
            SendMsg(GMSG_REQ_TRADE, targetArg);
        }
        break;
    case 5: {
        const std::string name = GetActorName(target);
        // The message carries a bare pointer into the local string, valid only until this case
        // ends. A receiver that needs the name later has to copy it.
        SendMsg(GMSG_REQ_PARTY_INVITE, reinterpret_cast<std::intptr_t>(name.c_str()));
        break;
    }
    case 10:
        m_host.SendNameRequest(GetActorName(target));
        break;
    case 11:
        m_host.FocusWhisperWindow(menuTargetName);
        break;
    case 12:
    case 13: {
        const std::string name = GetActorName(target);
        const std::array<std::string, 3> arguments { name, {}, {} };
        // Kinds 12 and 13 are a block and unblock pair sharing one path: the chat command works by
        // name, the optional hook also gets the name, and the blockedAids list is kept by id. All
        // three have to change together or they disagree about who is blocked.
        ExecuteChatCommand(kind == 12 ? 18 : 19, &arguments);
        auto& blocked = g_clientState.m_play.blockedAids;
        const auto& hook = kind == 12 ? GameModeHooks().addWhisperBlock : GameModeHooks().removeWhisperBlock;
        if (hook) {
            hook(name);
        }
        if (kind == 12) {
            blocked.push_back(target);
        } else if (const auto it = std::ranges::find(blocked, target); it != blocked.end()) {
            blocked.erase(it);
        }
        break;
    }
    case 20: {
        const std::string name = GetActorName(target);
        // The friend tag wins when the target is both a friend and a guild member; a target that
        // is neither gets a null tag.
        const char* tag = g_clientState.IsFriendName(name)             ? GetMsgString(kFriendTagMsg)
            : g_clientState.IsGuildMemberAid(static_cast<int>(target)) ? "GuildMember"
                                                                       : nullptr;
        const std::string code = ActorCharacterCode(target);
        m_host.OpenWhisperWindow(name, tag, code.c_str());
        break;
    }
    case 21:
        m_host.SendNameRequest(menuTargetName);
        break;
    case 22:
        SendMsg(GMSG_REQ_GUILD_INVITE, targetArg);
        break;
    case 23:
        // Shortening and lengthening a chat ban are gated by two different account checks, both
        // made on the player's own account id, not on the target.
        if (IsOperatorAid(static_cast<std::uint32_t>(g_clientState.m_accountId))) {
            OpenChatBanCountWnd(GMSG_CHAT_BAN_DECREASE, kChatBanShortenMsg);
        }
        break;
    case 24:
        if (IsPrivilegedAid(static_cast<std::uint32_t>(g_clientState.m_accountId))) {
            OpenChatBanCountWnd(GMSG_CHAT_BAN_INCREASE, kChatBanLengthenMsg);
        }
        break;
    case 25:
        SendMsg(GMSG_REQ_GUILD_ALLY, targetArg);
        break;
    case 26:
        SendMsg(GMSG_REQ_180, targetArg);
        break;
    case 28:
        SendMsg(GMSG_REQ_0CC, targetArg);
        break;
    case 29:
        if (m_host.HasWindow(kMenuMailWnd)) {
            m_host.AddChatLine(GetMsgString(kMailOpenFeedMsg), kMenuRedColor);
        } else {
            AskToFeed(false);
        }
        break;
    case 30:
    case 31:
    case 32:
        SendMsg(GMSG_REQ_PET_COMMAND, kind - 28);
        // Maps the menu kinds to pet commands 2, 3 and 4: kind 30 gives 30 - 28 = 2. Command 0
        // belongs to the status entry and command 1 to feeding.
        break;
    case 33:
        // The request goes out on every pick, including one that closes the status window.
        SendMsg(GMSG_REQ_PET_COMMAND, 0);
        ToggleWindow(kPetStatusWnd);
        break;
    case 34:
        if (g_Language) {
            char line[96];
            std::snprintf(line, sizeof line, "%s : %u (GID)", g_clientState.m_worldName.c_str(), target);
            // Clearing first makes the line replace what was typed instead of being added to it.
            g_Language->ClearInput();
            g_Language->InsertText(line);
        }
        break;
    case 35:
        m_host.MakeWindow(kChatBanRecordWnd);
        m_host.SendWindowMsg(kChatBanRecordWnd, kChatBanRecordMsg, targetArg);
        break;
    case 36:
        SendMsg(GMSG_REQ_1F9, targetArg);
        break;
    case 37:
        SendMsg(GMSG_REQ_HOMUN_MENU, 0);
        ToggleWindow(kHomunStatusWnd);
        break;
    case 38:
        AskToFeed(true);
        break;
    case 39:
        CommandCompanionToWait(0);
        if (m_world) {
            m_world->ClearRecordList();
        }
        break;
    case 40:
        SendMsg(GMSG_REQ_MERC_COMMAND, 1);
        ToggleWindow(kMercStatusWnd);
        break;
    case 41:
        CommandCompanionToWait(1);
        break;
    case 42:
        // The id sits at offset 2 and takes four bytes, which gives the length of 6. The other
        // single-target packets here have the same layout.
        SendFixedPacket(0x02D6, 6, [&](CPacketWriter& p) { p.U32(2, target); });
        break;
    case 44:
        if (IsPrivilegedAid(static_cast<std::uint32_t>(g_clientState.m_accountId))) {
            SendFixedPacket(0x07F5, 6, [&](CPacketWriter& p) { p.U32(2, target); });
        }
        break;
    case 57:
        // The code is empty when the target is gone or isn't of object kind 0, so the clipboard
        // and the chat stay untouched then. The chat line appears only after the copy succeeded.
        if (const std::string code = ActorCharacterCode(target);
            !code.empty() && g_Language && g_Language->SetClipboardText(code)) {
            m_host.SendManagerMsg(kChatShowMsg);
            m_host.AddChatLine("C-Code copied to clipboard", kCodeCopiedColor);
        }
        break;
    case 58: {
        const std::string name = GetActorName(target);
        SendMsg(GMSG_REQ_CHECK_NAME, reinterpret_cast<std::intptr_t>(name.c_str()));
        break;
    }
    case 65:
        SendFixedPacket(0x0AF9, 6, [&](CPacketWriter& p) { p.U32(2, target); });
        break;
    default:
        break;
    }
}

void CGameMode::ToggleWindow(int id)
{
    if (m_host.HasWindow(id)) {
        m_host.DeleteWindow(id);
    } else {
        m_host.MakeWindow(id);
    }
}

// Builds the number window by hand, since it needs the message for its result, a title and a
// starting value of 1 before use.
void CGameMode::OpenChatBanCountWnd(int resultMsg, int titleMsgId)
{
    auto window = std::make_unique<UICntWnd>();
    window->Create(kCountWndWidth, kCountWndHeight);
    const int screenWidth = g_Renderer ? g_Renderer->Width() : 640;
    // Keeps the window at x 200 of a 640 wide area centred on the screen: at width 1024 that is
    // (1024 - 640) / 2 + 200 = 392. Without a renderer the width counts as 640 and x is 200.
    window->Move((screenWidth - 640) / 2 + 200, m_host.ScaleToScreenHeight(200));
    // Taken before the move below empties the unique_ptr. It may be used only once the host has
    // accepted the window, hence the return on 0.
    UICntWnd* count = window.get();
    if (m_host.AddMadeWindow(std::move(window), false) == 0) {
        return;
    }
    count->SendMsg(nullptr, kCountResultMsg, resultMsg, 0, 0, 0);
    count->SendMsg(nullptr, kCountTitleMsg, reinterpret_cast<std::intptr_t>(GetMsgString(titleMsgId)), 0, 0, 0);
    count->SendMsg(nullptr, kCountFirstMsg, 1, 0, 0, 0);
}

// Only asks; the feeding request is sent from the callback after the player confirms. Without a
// confirmation hook nothing is sent.
void CGameMode::AskToFeed(bool homunculus)
{
    const auto& confirm = GameModeHooks().confirm;
    if (!confirm) {
        std::fprintf(stderr, "quenmark: the confirmation box does not exist; nothing is fed\n");
        return;
    }
    // The answer comes later, perhaps after a map change replaced this mode: it asks the mode
    // manager for the game mode that is current then.
    CModeMgr* modeMgr = &m_modeMgr;
    confirm(kFeedQuestionMsg, [modeMgr, homunculus] {
        auto* mode = dynamic_cast<CGameMode*>(modeMgr->GetMode(CModeMgr::kGameMode));
        if (!mode) {
            return;
        }
        // Tested when the answer arrives, not when the question is asked, because an exchange may
        // have opened in between.
        if (mode->exchangeOpen != 0) {
            mode->m_host.AddChatLine(GetMsgString(homunculus ? kHomunTradingMsg : kPetTradingMsg), kMenuRedColor);
            return;
        }
        mode->SendMsg(homunculus ? GMSG_REQ_HOMUN_MENU : GMSG_REQ_PET_COMMAND, 1);
    });
}

// The kind selects both the companion id and the AI host slot on its actor, so the two must stay
// in step. Does nothing when there is no companion, its actor isn't found or that slot is empty.
void CGameMode::CommandCompanionToWait(int kind)
{
    const int companionId = g_clientState.CompanionId(kind);
    // The -1 for "no companion" has to be caught before the cast, which would turn it into the id
    // 0xFFFFFFFF.
    CGameActor* companion = companionId == -1 ? nullptr : ViewedActor(static_cast<std::uint32_t>(companionId));
    if (!companion || !companion->m_aiHost[static_cast<std::size_t>(kind)]) {
        return;
    }
    SAiCommand command;
    command.type = kWaitCommand;
    companion->SetAIMsg(command.ToMessage(), kind);
}

// Gives an empty string for an unknown actor or one whose object kind isn't 0; callers use that as
// "no code".
std::string CGameMode::ActorCharacterCode(std::uint32_t id) const
{
    const CGameActor* actor = AnyActor(id);
    if (!actor || actor->ObjectKind() != 0) {
        return {};
    }
    return CClientState::MakeNumberCode(actor->CharId());
}

// Returns true when the skill is refused, with the chat line already posted, so callers just stop.
// A negative chatKind picks the plain chat line, other values a line of that kind. With no own
// player nothing is refused.
bool CGameMode::RefuseWhileRiding(int skillId, int chatKind)
{
    const CGameActor* own = OwnPlayer();
    if (!own || own->GetRiding() == 0 || IsCompanionSkill(skillId)) {
        return false;
    }
    if (chatKind < 0) {
        m_host.AddChatLine(GetMsgString(kNoSkillRidingMsg), kMenuRedColor);
    } else {
        m_host.AddChatLineOfKind(GetMsgString(kNoSkillRidingMsg), kMenuRedColor, chatKind);
    }
    return true;
}

// Checks run from general to specific: open windows and riding, then the special ids that have
// their own packet or window, then level, sitting, SP and cart. A skipRiding other than 0 leaves
// out only the riding check.
void CGameMode::RequestUseSkill(
    std::intptr_t skillId, std::intptr_t targetId, std::intptr_t level, std::intptr_t skipRiding)
{
    const int skill = static_cast<int>(skillId);
    const auto target = static_cast<std::uint32_t>(targetId);
    if (m_host.HasWindow(kCollectionWnd)) {
        CancelSkill2036(skill);
        return;
    }
    if (skipRiding == 0 && RefuseWhileRiding(skill, kSkillChatKind)) {
        CancelSkill2036(skill);
        return;
    }
    // Recorded after the first refusals but before the later ones, so a use that is turned down
    // for SP or a missing cart is still recorded.
    RecordReplaySkillUse(GMSG_REQ_USE_SKILL, skill, target, static_cast<int>(level));
    const auto ownAid = static_cast<std::uint32_t>(g_clientState.m_accountId);
    switch (skill) {
    case 10000:
        // An id with no known actor passes and opens the window; the player's own id and actors of
        // object kind 0 don't.
        if (const CGameActor* actor = AnyActor(target); target != ownAid && !(actor && actor->ObjectKind() == 0)) {
            m_host.MakeWindow(kCaptureWnd);
            m_host.SendWindowMsg(kCaptureWnd, kMenuTargetMsg, 0, targetId);
        }
        return;
    case 20000:
        SendFixedPacket(0x01E5, 6, [&](CPacketWriter& p) { p.U32(2, target); });
        return;
    case 20001:
        m_host.AddChatLine("[ (val1 == 20001) ]", kAdoptionColor);
        SendFixedPacket(0x01F9, 6, [&](CPacketWriter& p) { p.U32(2, target); });
        return;
    case 40000:
        if (target != ownAid) {
            m_host.MakeWindow(kCollectionWnd);
            m_host.SendWindowMsg(kCollectionWnd, kMenuTargetMsg, 0, targetId);
        }
        return;
    default:
        break;
    }
    if (m_host.HasWindow(kMenuMyShopWnd)) {
        return;
    }
    // Without a level the learnt one counts, else the level an item grants the skill at.
    int useLevel = static_cast<int>(level);
    // Level 0 asks for the learnt level; if that is 0 too, the item's level is taken. With 0
    // passed, 0 learnt and 3 from an item, 3 is sent. A negative level skips the learnt one and
    // goes straight to the item's.
    if (useLevel == 0) {
        useLevel = g_clientState.GetSkillInfo(skill).m_level;
    }
    if (useLevel <= 0) {
        useLevel = std::max(g_clientState.GetItemSkillInfo(skill).m_level, 0);
    }
    const CGameActor* own = OwnPlayer();
    // Sitting stops only the player's own skills, while an open chat room window stops companion
    // skills as well.
    if ((!IsCompanionSkill(skill) && own && own->m_actionKind == kSeatedActionKind)
        || m_host.HasWindow(kMenuChatRoomWnd)) {
        CancelSkill2036(skill);
        return;
    }
    const auto refuse
        = [this](int msgId) { m_host.AddChatLineOfKind(GetMsgString(msgId), kMenuRedColor, kSkillChatKind); };
    const bool hasCart = g_clientState.HasCart();
    if (skill == 154 || skill == 41) {
        // Skill 154 needs 40 SP and skill 41 needs 30; having exactly that much is enough. SP is
        // tested before the cart, so a player lacking both sees only the SP line.
        if (g_clientState.m_own.m_sp < (skill == 154 ? 40 : 30)) {
            refuse(kNoSpMsg);
            return;
        }
        if (!hasCart) {
            refuse(kNeedCartMsg);
            return;
        }
        if (skill == 154) {
            // There is no return here: the request packet for skill 154 is still sent below.
            m_host.MakeWindow(kCartChoiceWnd);
        }
    }
    if (skill == kSkill2036) {
        // Both go directly with their own lengths.
        CPacketWriter use(0x0B10, 10);
        // Here the skill id comes before the level, the reverse of the general packet below. The
        // last field ends at 6 + 4 = 10, the length given.
        use.U16(2, kSkill2036);
        use.U16(4, static_cast<std::uint16_t>(useLevel));
        use.U32(6, target);
        m_host.SendPacket(use.Take());
        // A set value 4 means this use also ends the skill: the end packet follows and the value
        // is cleared. Otherwise the second word moves into the first and keyed value 2 counts one
        // more use.
        if (g_clientState.GetKeyedValue(4) != 0) {
            CPacketWriter end(0x0B11, 4);
            end.U16(2, kSkill2036);
            m_host.SendPacket(end.Take());
            g_clientState.SetKeyedValue(4, 0);
        } else {
            auto& words = g_clientState.m_play.skill2036Words;
            words[0] = words[1];
            g_clientState.SetKeyedValue(2, g_clientState.GetKeyedValue(2) + 1);
        }
        // Leaving here keeps the general packet from sending the same use a second time.
        return;
    }
    SendFixedPacket(0x0438, 10, [&](CPacketWriter& p) {
        p.U16(2, static_cast<std::uint16_t>(useLevel));
        p.U16(4, static_cast<std::uint16_t>(skill));
        p.U32(6, target);
    });
    // Stored only once the request has gone out, so a refused use keeps the earlier target.
    if (skill == 93) {
        g_clientState.m_play.lastSkill93Target = target;
    }
}

// A request level of 0 stands for the learnt level. The flag fills the single byte at offset 10,
// which makes the length 11.
void CGameMode::RequestGroundSkill(const SGroundSkillRequest* request, std::intptr_t flag)
{
    if (!request || RefuseWhileRiding(request->skillId, -1)) {
        return;
    }
    const int level
        = request->level != 0 ? request->level : g_clientState.GetSkillInfoGeneral(request->skillId).m_level;
    SendFixedPacket(0x0AF4, 11, [&](CPacketWriter& p) {
        p.U16(2, static_cast<std::uint16_t>(level));
        p.U16(4, static_cast<std::uint16_t>(request->skillId));
        p.U16(6, static_cast<std::uint16_t>(request->cellX));
        p.U16(8, static_cast<std::uint16_t>(request->cellY));
        p.U8(10, static_cast<std::uint8_t>(flag));
    });
}

// Sets up aiming without sending anything to the server. With a null skill only the aim kind
// changes and the other skillAim fields keep their old values.
void CGameMode::BeginSkillTargeting(std::intptr_t aimKind, const SSkillInfo* skill, std::intptr_t level)
{
    if (m_host.HasWindow(kCollectionWnd) || m_host.HasWindow(kMenuMyShopWnd)) {
        return;
    }
    skillAimKind = static_cast<std::int32_t>(aimKind);
    if (!skill) {
        return;
    }
    skillAimId = skill->m_skillId;
    skillAimRange = skill->m_range;
    // Only skills with a selectable level take the caller's; for the rest the learnt level applies
    // and the argument is ignored.
    skillAimLevel = IsLevelUseSkill(skill->m_skillId) ? static_cast<std::int32_t>(level)
                                                      : g_clientState.GetSkillInfo(skill->m_skillId).m_level;
    skillAimFriendSkill = IsFriendTargetSkill(skill->m_skillId) ? 1 : 0;
}

// Keeps the aimed level between 1 and the learnt one. With 5 learnt, a step of 1 from 5 stays at
// 5, and a step of -1 from 1 stays at 1. Skills not learnt or without a selectable level are left
// as they are.
void CGameMode::StepSkillAimLevel(std::intptr_t step)
{
    const int learned = g_clientState.GetSkillInfoGeneral(skillAimId).m_level;
    if (!IsLevelUseSkill(skillAimId) || learned <= 0) {
        return;
    }
    // Added in 64 bits so that a large step can't overflow the 32-bit level before it is clamped.
    const auto level = static_cast<std::int64_t>(skillAimLevel) + step;
    skillAimLevel = level > learned ? learned : level <= 0 ? 1 : static_cast<std::int32_t>(level);
}

// Does nothing during replay playback. Any earlier aiming is cancelled before the new skill is
// looked at, so an unhandled type still ends it.
void CGameMode::UseSkillSlot(const SSkillInfo* skill, std::intptr_t level, std::intptr_t skipRiding)
{
    if (IsReplayPlayback() || !skill) {
        return;
    }
    if (skipRiding == 0 && RefuseWhileRiding(skill->m_skillId, -1)) {
        CancelSkill2036(skill->m_skillId);
        return;
    }
    SendMsg(GMSG_CANCEL_SKILL_TARGETING);
    const auto skillArg = reinterpret_cast<std::intptr_t>(skill);
    // The types look like bits but are compared whole: a value of 3 would match no case and start
    // nothing. Five of them map to an aim kind; type 4 needs no aiming and is used at once.
    switch (skill->m_type) {
    case 1:
        SendMsg(GMSG_BEGIN_SKILL_TARGETING, 2, skillArg, level);
        break;
    case 2:
        SendMsg(GMSG_BEGIN_SKILL_TARGETING, 1, skillArg, level);
        break;
    case 8:
        SendMsg(GMSG_BEGIN_SKILL_TARGETING, 3, skillArg, level);
        break;
    case 16:
        SendMsg(GMSG_BEGIN_SKILL_TARGETING, 4, skillArg, level);
        break;
    case 32:
        SendMsg(GMSG_BEGIN_SKILL_TARGETING, 5, skillArg, level);
        break;
    case 4: {
        const int id = skill->m_skillId;
        // The target is the caster itself: companion 0 or 1 for their id ranges, else the player.
        const int target = CClientState::IsSkillId8000Range(id) ? g_clientState.CompanionId(0)
            : CClientState::IsSkillId8200Range(id)              ? g_clientState.CompanionId(1)
                                                                : g_clientState.m_accountId;
        // skipRiding is passed along so that the riding check in RequestUseSkill reaches the same
        // decision as the one above.
        SendMsg(GMSG_REQ_USE_SKILL, id, static_cast<std::uint32_t>(target), level, skipRiding);
        SendMsg(GMSG_BEGIN_SKILL_TARGETING, 0);
        break;
    }
    default:
        break;
    }
}

void CGameMode::RequestGroundSkillText(const SGroundSkillTextRequest* request)
{
    if (!request) {
        return;
    }
    // Tests the whole text before it is cut, so a word beyond the 20th byte also causes refusal.
    if (HasMannerWord(request->text)) {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLine(GetMsgString(kMannerWordMsg), kMenuRedColor);
        return;
    }
    const int level
        = request->level != 0 ? request->level : g_clientState.GetSkillInfoGeneral(request->skillId).m_level;
    // Cut at a character boundary so that no half character goes out.
    const std::string text = CutAtCharacter(request->text, kGroundTextBytes);
    SendFixedPacket(0x0367, 31, [&](CPacketWriter& p) {
        p.U16(2, static_cast<std::uint16_t>(level));
        p.U16(4, static_cast<std::uint16_t>(request->skillId));
        p.U16(6, static_cast<std::uint16_t>(request->cellX));
        p.U16(8, static_cast<std::uint16_t>(request->cellY));
        // The field is 21 bytes for at most 20 bytes of text, which leaves room for a closing
        // zero; 10 + 21 gives the length of 31.
        p.Text(10, text, kGroundTextBytes + 1);
    });
}
