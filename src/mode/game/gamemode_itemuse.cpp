/*
 * Shows what using an item does to an actor: a chat text, a sound, scripted effects and up to two
 * numbered effects. ShowItemUseEffect looks the actor up by id and reads one record from
 * ItemUseEffectOf. Each numbered effect then goes through StartItemUseEffect, which chooses
 * between the hook-made registered effects and LaunchActorEffect.
 */
#include "mode/game/gamemode.h"

#include "actor/gameactor.h"
#include "appbase/soundmgr.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/itemuseeffect.h"
#include "state/clientstate.h"

#include <array>

namespace {

// The party box: its own use shows a line by the job family.
constexpr std::int32_t kPartyBoxItem = 12563;
constexpr int kPartyBoxMsg = 1795;
constexpr int kPartyBoxMsgFamily = 1796;
constexpr int kFamilyFirstJob = 4054;
constexpr int kFamilyLastJob = 4112;
constexpr std::uint32_t kPartyBoxColor = 0xFFFF00;
constexpr int kPartyBoxChatKind = 7;

} // namespace

void CGameMode::ShowItemUseEffect(std::int32_t itemId, std::uint32_t actorId)
{
    CGameActor* actor = LookTarget(actorId);
    if (!actor) {
        return;
    }
    // Only a use by the own account prints the text; for other actors the code goes straight on to
    // sound and effects.
    if (itemId == kPartyBoxItem && actorId == static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        const int job = g_clientState.GetDisplayJob();
        const int msgId = job >= kFamilyFirstJob && job <= kFamilyLastJob ? kPartyBoxMsgFamily : kPartyBoxMsg;
        m_host.AddChatLineOfKind(GetMsgString(msgId), kPartyBoxColor, kPartyBoxChatKind);
    }
    const SItemUseEffect use = ItemUseEffectOf(itemId);
    if (use.waveName && g_SoundMgr) {
        SWaveRequest wave;
        wave.waveName = use.waveName;
        g_SoundMgr->PlayWave(wave);
    }
    for (const int scripted : { use.scriptedFirst, use.scriptedThen }) {
        if (scripted != 0) {
            LaunchActorEffect(*actor, scripted);
        }
    }
    if (use.effectId >= 1) {
        StartItemUseEffect(*actor, use.effectId);
    }
    if (use.secondEffectId > 0) {
        StartItemUseEffect(*actor, use.secondEffectId);
    }
}

void CGameMode::StartItemUseEffect(CGameActor& actor, int effectId)
{
    // Must run before either launch below, or the effect just started could be ended with the old
    // ones.
    EndAllActorEffects(actor, effectId);
    const SGameModeHooks& hooks = GameModeHooks();
    if (hooks.isRegisteredEffect && hooks.isRegisteredEffect(effectId)) {
        if (hooks.createEffect) {
            hooks.createEffect(static_cast<std::uint32_t>(actor.m_gid), effectId, {}, -1, -1);
        }
        // A registered id never falls back to LaunchActorEffect, even when no createEffect hook is
        // set.
        return;
    }
    LaunchActorEffect(actor, effectId);
}
