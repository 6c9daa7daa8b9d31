/*
 * Keeps the one record of callbacks and borrowed managers through which the game mode reaches code
 * above its own library. Start-up code fills it with SetGameModeHooks, and users read it through
 * GameModeHooks and have to test a member before calling it, since calling an empty std::function
 * throws.
 */
#include "mode/game/gamemodehooks.h"

#include <utility>

namespace {

SGameModeHooks s_hooks;

// Catches a member added without its row in ListGameModeHooks.
static_assert(sizeof(SGameModeHooks) == 28 * sizeof(std::function<void()>) + 2 * sizeof(void*));

} // namespace

void SetGameModeHooks(SGameModeHooks hooks)
{
    // Replaces the whole record: a member left unset in the new one is unset afterwards, even if
    // it was set before.
    s_hooks = std::move(hooks);
}

const SGameModeHooks& GameModeHooks()
{
    // Refers to the live record, so a later SetGameModeHooks changes what a kept reference shows.
    return s_hooks;
}

std::vector<SHookMemberState> ListGameModeHooks(const SGameModeHooks& hooks)
{
    // Reports on the record passed in, not on the stored one. There are 30 rows, for the 28
    // functions and 2 pointers the size check above counts; that check sees a changed size but not
    // a forgotten row.
    return {
        { "rebuildOwnStatusIcons", bool(hooks.rebuildOwnStatusIcons) },
        { "createRegistryEffect", bool(hooks.createRegistryEffect) },
        { "removeRegistryEffect", bool(hooks.removeRegistryEffect) },
        { "launchDummyEffect", bool(hooks.launchDummyEffect) },
        { "openOtherShopOwner", bool(hooks.openOtherShopOwner) },
        { "isRegisteredEffect", bool(hooks.isRegisteredEffect) },
        { "createEffect", bool(hooks.createEffect) },
        { "findEffect", bool(hooks.findEffect) },
        { "setEffectLevel", bool(hooks.setEffectLevel) },
        { "restartEffect", bool(hooks.restartEffect) },
        { "setEffectLifeTime", bool(hooks.setEffectLifeTime) },
        { "setEffectCount", bool(hooks.setEffectCount) },
        { "setSmokeEmitter", bool(hooks.setSmokeEmitter) },
        { "addWarningPlane", bool(hooks.addWarningPlane) },
        { "setWarningEnd", bool(hooks.setWarningEnd) },
        { "createGroundScope", bool(hooks.createGroundScope) },
        { "entryQueue", hooks.entryQueue != nullptr },
        { "partyBooking", hooks.partyBooking != nullptr },
        { "setEffectStartDelay", bool(hooks.setEffectStartDelay) },
        { "launchArrowEffect", bool(hooks.launchArrowEffect) },
        { "confirm", bool(hooks.confirm) },
        { "addWhisperBlock", bool(hooks.addWhisperBlock) },
        { "removeWhisperBlock", bool(hooks.removeWhisperBlock) },
        { "isWhisperBlocked", bool(hooks.isWhisperBlocked) },
        { "clearWhisperBlocks", bool(hooks.clearWhisperBlocks) },
        { "whisperBlockNames", bool(hooks.whisperBlockNames) },
        { "navigateBrowser", bool(hooks.navigateBrowser) },
        { "toggleBrowserAddressBar", bool(hooks.toggleBrowserAddressBar) },
        { "accountSettingsLoaded", bool(hooks.accountSettingsLoaded) },
        { "attachSignBoards", bool(hooks.attachSignBoards) },
    };
}
