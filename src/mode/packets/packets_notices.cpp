/*
 * Turns notices about actors, fight ranks, NPC chat and quest marks into changes of the world, the
 * windows and the client state. NoticePacketRows hands out a table whose lambdas read fields at
 * fixed offsets and pass plain values to CGameMode, while the NPC chat handler reads the packet
 * itself. Handlers find an actor through ViewedActor and must cope with null, since a notice can
 * name an id that is not in view. Vanish notices branch on their reason, and a death goes on to
 * OnActorDied, which also deals with the death of the own character. Quest marks are stored first
 * and then resent as a whole to the minimap.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "appbase/soundmgr.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/actorstephooks.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "world/world.h"

#include <string>

namespace {

constexpr int kActorLeftMsg = 13; // game mode: an actor left the view
constexpr int kCloseOtherShopMsg = 245;
constexpr int kMessengerRemoveMsg = 6;
constexpr int kOtherShopWnd = 43;
constexpr int kEscMenuWnd = 155;
// The windows that close when the own character dies.
constexpr int kDeathClosedWnds[] = { 48, 16, 17, 25, 22, 23, 24 };
constexpr int kDeathBoxService = 4;
constexpr int kDeathBoxMsg = 695;
constexpr int kPetSituationOwnDeath = 3;
constexpr int kLogoutEffect = 314;
constexpr int kLogoutEffectLifeMs = 600;
constexpr int kMoveAwayEffect = 304;
constexpr int kMoveAwayEffectLifeMs = 300;
constexpr int kMonsterJob565 = 565;
constexpr int kPrivilegedState = 7;
constexpr int kRankEffect = 159;
// The last rank that is shown: 10 still gets the effect, 11 does not.
constexpr int kRankShown = 10;
constexpr int kRankEnteredMsg = 582;
constexpr int kRankLeftMsg = 583;
constexpr std::uint32_t kRankLineColor = 0x00FFFF;
constexpr const char* kRankChangeWave = "effect\\number_change.wav";
constexpr int kConductKind = 4;
constexpr std::size_t kNpcChatMaxBytes = 255;
constexpr int kMinimapWnd = 273;
constexpr int kMinimapQuestMarkMsg = 468;
constexpr int kMinimapQuestMarksClearMsg = 469;
// A quest mark of this kind has no cell, whatever coordinates came with it.
constexpr std::uint16_t kNoPlaceKind = 9999;

// Offsets count from the start of the packet, whose first two bytes are the id, so the first field
// is at 2. The row for 0x01B0 skips the byte at 6 and reads the job from 7.
const SGamePacketRow kNoticeRows[] = {
    { 0x0080, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorVanish(p.U32(2), p.U8(6)); } },
    { 0x019A, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvFightRank(p.U32(2), p.I32(6), p.I32(10)); } },
    { 0x01AB, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorConduct(p.U32(2), p.U16(6), p.I32(8)); } },
    { 0x01B0, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorJobChange(p.U32(2), p.I32(7)); } },
    { 0x02C1, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvNpcColourChat(p); } },
    { 0x0446,
        [](CGameMode& mode, const CPacketView& p) {
            mode.OnRecvQuestMark(p.U32(2), p.U16(6), p.U16(8), p.U16(10), p.U16(12));
        } },
};

} // namespace

std::span<const SGamePacketRow> NoticePacketRows()
{
    return kNoticeRows;
}

// Gives null without a world, for an unknown id, and for an object that is not a CGameActor, so
// callers have to test the result.
CGameActor* CGameMode::ViewedActor(std::uint32_t id) const
{
    return m_world ? dynamic_cast<CGameActor*>(m_world->GetGameActorByAID(id)) : nullptr;
}

// The mode hears that an actor left only if the world really removed one. The messenger window is
// told separately, even for an id the world did not know, because it can list someone who is not
// in view.
void CGameMode::RemoveViewedActor(std::uint32_t id, bool tellMessenger)
{
    if (m_world && m_world->RemoveActor(id)) {
        SendMsg(kActorLeftMsg, static_cast<std::intptr_t>(id));
    }
    if (tellMessenger && m_host.HasWindow(kMessengerWnd)) {
        m_host.SendWindowMsg(kMessengerWnd, kMessengerRemoveMsg, kMessengerWnd, static_cast<std::intptr_t>(id));
    }
}

// Reads the position from the actor, so it has to run before the actor is removed. With the hook
// unset nothing is shown.
void CGameMode::LaunchDummyEffectAt(const CGameActor& actor, int effectId, int lifeMs)
{
    if (const auto& launch = GameModeHooks().launchDummyEffect) {
        launch(actor.m_pos, effectId, lifeMs);
    }
}

void CGameMode::OnRecvActorVanish(std::uint32_t id, std::uint8_t reason)
{
    // A dying actor stays in view for its death, and the lines of the hits that killed it
    // are written after this notice, when their motions play: its name stays known. A new
    // appearance under the same id replaces it, and a map change clears every card.
    if (reason != 1) {
        m_nameCards.RemoveCard(id);
    }
    // Looked up once, before any removal. The branches below use the pointer first and call
    // RemoveViewedActor last, because the actor must not be touched after that.
    CGameActor* actor = ViewedActor(id);
    switch (reason) {
    case 0:
        if (actor) {
            actor->SendMsg(nullptr, AMSG_VANISH, 0, 0, 0, 0);
            SendMsg(kActorLeftMsg, static_cast<std::intptr_t>(id));
        }
        RemoveViewedActor(id, true);
        break;
    // The one reason that does not go through RemoveViewedActor, as the actor has to stay for its
    // death motion.
    case 1: OnActorDied(id, actor); break;
    case 2:
        if (actor) {
            LaunchDummyEffectAt(*actor, kLogoutEffect, kLogoutEffectLifeMs);
        }
        // The shop window closes only if the actor that leaves is the owner of the shop being
        // looked at. The hook is tested before it is called because it may be unset.
        if (const auto& owner = GameModeHooks().openOtherShopOwner;
            owner && m_host.HasWindow(kOtherShopWnd) && owner() == id) {
            SendMsg(kCloseOtherShopMsg);
            g_clientState.ClearMerchantLists();
        }
        RemoveViewedActor(id, false);
        break;
    case 3:
        // With option bit 6 set the actor goes without the effect, so its place is not given away,
        // but it is removed all the same.
        if (actor && !IsOptionBit6(static_cast<std::uint32_t>(actor->m_option))) {
            LaunchDummyEffectAt(*actor, kMoveAwayEffect, kMoveAwayEffectLifeMs);
        }
        RemoveViewedActor(id, true);
        break;
    default: RemoveViewedActor(id, false); break;
    }
}

// The first half concerns the actor that died, which may be null; the second half runs only for
// the own account id and does not need the actor to be in view.
void CGameMode::OnActorDied(std::uint32_t id, CGameActor* actor)
{
    CGameActor* player = OwnPlayer();
    if (actor) {
        // Drops the own character's target if it was the one that died, so it does not keep aiming
        // at a dead actor.
        if (player && player->m_targetGid == static_cast<std::int32_t>(id)) {
            player->m_targetGid = 0;
        }
        actor->SendMsg(nullptr, AMSG_DIE, 0, 0, 0, 0);
        const int job = actor->GetDisplayJob();
        // For these jobs and for object type 9 the mode treats the actor as gone at once, although
        // it is still in the world. For others the message is not sent here.
        if (CClientState::IsMonsterJob(job) || actor->m_objectType == 9 || CClientState::IsJob6001To6052(job)
            || job == kMonsterJob565) {
            SendMsg(kActorLeftMsg, static_cast<std::intptr_t>(id));
        }
    }
    if (id != static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        return;
    }
    if (player) {
        player->SendMsg(nullptr, AMSG_STOP_ATTACK, 0, 0, 0, 0);
        player->SendMsg(nullptr, AMSG_DIE, 0, 0, 0, 0);
    }
    npcDialogOpen = 1;
    playerDead = 1;
    for (const int window : kDeathClosedWnds) {
        m_host.DeleteWindow(window);
    }
    if (OwnPetInView()) {
        RunPetReaction(kPetSituationOwnDeath);
    }
    // One service shows a message box. Elsewhere window 155 toggles: it is closed if it was open
    // and made if it was not.
    if (GetServiceType() == kDeathBoxService) {
        m_host.ShowMsgBox(GetMsgString(kDeathBoxMsg), "메시지", 280, 120);
    } else if (m_host.HasWindow(kEscMenuWnd)) {
        m_host.DeleteWindow(kEscMenuWnd);
    } else {
        m_host.MakeWindow(kEscMenuWnd);
    }
    g_clientState.RefreshMessengerAndMembers();
}

// The own character and other actors take separate paths that meet at the end, where actor is not
// null. The own path compares with the previous rank before storing the new one.
void CGameMode::OnRecvFightRank(std::uint32_t id, std::int32_t number, std::int32_t value)
{
    if (!ShowsFightRanks()) {
        return;
    }
    CGameActor* actor = nullptr;
    CGameActor* player = OwnPlayer();
    if (id == static_cast<std::uint32_t>(g_clientState.m_accountId) && player) {
        actor = player;
        // The time is stamped only on the step into first place. For the ranks 3, 1, 1, 2 the
        // second notice stamps it, the third keeps that stamp and the fourth sets it to 0.
        if (number != 1) {
            g_clientState.m_play.firstPlaceMs = 0;
        } else if (ownRankNumber != 1) {
            g_clientState.m_play.firstPlaceMs = plat::Ms32();
        }
        // A change from 12 to 9 writes the entered line and one from 9 to 12 the left line. A
        // change from 9 to 5 stays inside the shown ranks, so it only plays the sound.
        if (ownRankNumber != number) {
            if (ownRankNumber > kRankShown && number <= kRankShown) {
                m_host.AddChatLineOfKind(FormatMsg(kRankEnteredMsg, g_clientState.GetCharName(), number), kRankLineColor, 0);
            } else if (ownRankNumber <= kRankShown && number > kRankShown) {
                m_host.AddChatLineOfKind(FormatMsg(kRankLeftMsg, g_clientState.GetCharName(), number), kRankLineColor, 0);
            }
            // The sound is at the own character, which is the listener: no offset.
            if (g_SoundMgr) {
                SWaveRequest wave;
                wave.waveName = kRankChangeWave;
                g_SoundMgr->PlayWave(wave);
            }
        }
        // Stored after the comparisons above, which need the old rank.
        ownRankValue = value;
        ownRankNumber = number;
    } else {
        actor = ViewedActor(id);
        if (!actor) {
            return;
        }
        // An actor with any of these option bits gets no rank sign, which would otherwise point it
        // out.
        const auto option = static_cast<std::uint32_t>(actor->m_option);
        if (IsOptionBit2(option) || IsOptionBit1(option) || IsOptionBit6(option)) {
            return;
        }
    }
    // The rank of a privileged account is shown only if this client has the privileged feature
    // itself.
    if (IsPrivilegedAid(static_cast<std::uint32_t>(actor->m_gid)) && !g_clientState.IsPrivilegedFeature(kPrivilegedState)) {
        return;
    }
    actor->SendMsg(nullptr, AMSG_PC_114, value, number, 0, 0);
    // Stops the old effect first, so a new rank does not put a second one on top. A rank above 10
    // ends with no effect.
    actor->SendMsg(nullptr, AMSG_EFFECT_STOP, kRankEffect, 0, 0, 0);
    if (number <= kRankShown) {
        if (CGameObject* effect = LaunchActorEffect(*actor, kRankEffect)) {
            effect->SendMsg(actor, AMSG_EFFECT_VALUE, number, 0, 0, 0);
        }
    }
}

void CGameMode::OnRecvActorConduct(std::uint32_t id, std::uint16_t kind, std::int32_t value)
{
    CGameActor* actor = ViewedActor(id);
    const auto& setConduct = ActorStepHooks().setConduct;
    if (actor && kind == kConductKind && setConduct) {
        setConduct(*actor, value);
    }
}

void CGameMode::OnRecvActorJobChange(std::uint32_t id, std::int32_t job)
{
    CGameActor* actor = ViewedActor(id);
    const auto& setJobAndSex = ActorStepHooks().setJobAndSex;
    if (actor && setJobAndSex) {
        setJobAndSex(*actor, job, 0);
    }
}

void CGameMode::OnRecvNpcColourChat(const CPacketView& packet)
{
    const std::uint32_t id = packet.U32(4);
    // Tested before anything is written, so a blocked id leaves no chat line, balloon or log
    // entry.
    if (g_clientState.m_play.IsBlocked(id)) {
        return;
    }
    const auto color = packet.U32(8);
    std::string text = CutAtCharacter(packet.TrailingText(12, true), kNpcChatMaxBytes);
    m_host.AddChatLineOfKind(text, color, 0);
    // Only the balloon needs the actor; the chat line and the log are written for a speaker out of
    // view too.
    if (CGameActor* actor = ViewedActor(id)) {
        actor->SendMsg(nullptr, AMSG_CHAT_BALLOON, ToArg(text.c_str()), static_cast<std::intptr_t>(color), 0, 0);
    }
    WriteChatLogIfSaving(text);
}

void CGameMode::WriteChatLogIfSaving(std::string_view text)
{
    if (g_clientState.m_play.chatAutoSave != 0) {
        AppendChatLogLine(text);
    }
}

void CGameMode::OnRecvQuestMark(
    std::uint32_t id, std::uint16_t x, std::uint16_t y, std::uint16_t kind, std::uint16_t icon)
{
    // A refused mark changes neither the stored marks nor the minimap.
    if (!HasRoomFor(m_questMarks, id, kMaxMinimapMarks)) {
        return;
    }
    SQuestMark mark {
        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(kind), icon
    };
    if (kind == kNoPlaceKind) {
        mark.cellX = -1;
        mark.cellY = -1;
    }
    // A mark with icon 0 is stored too. ResendQuestMarks skips it, which is how a marker
    // disappears from the minimap.
    m_questMarks[id] = mark;
    ResendQuestMarks();
}

// The minimap adds a marker for each mark it is sent, so it drops the ones it shows first: a mark
// whose icon became 0 or changed is not left behind, and a mark is not doubled.
void CGameMode::ResendQuestMarks()
{
    // Without the minimap window the marks simply stay stored, and a later call sends them.
    if (!m_host.HasWindow(kMinimapWnd)) {
        return;
    }
    m_host.SendWindowMsg(kMinimapWnd, kMinimapQuestMarksClearMsg);
    for (const auto& [npcId, entry] : m_questMarks) {
        if (entry.icon != 0) {
            m_host.SendWindowMsg(kMinimapWnd, kMinimapQuestMarkMsg, entry.kind, static_cast<std::int16_t>(entry.icon),
                entry.cellX, entry.cellY);
        }
    }
}
