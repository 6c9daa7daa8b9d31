#pragma once

#include "nlib/hookmembers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IEntryQueuePackets;
class IPartyBookingData;
class CEffect;
class CGameMode;
class CGameObject;
struct SEmitterSettings;
struct SMsTimer;

// What the game mode reaches above its own library, set at start-up by the owners. An unset
// member means that part does not exist yet, as its comment says. Main thread only.
struct SGameModeHooks {
    // Rebuilds the own character's status icons from the own-status list, for the game mode
    // whose status changed. Unset: there is no status-icon display.
    std::function<void(CGameMode& mode)> rebuildOwnStatusIcons;
    // The registry effects of the effect manager, by owner's server id. Unset: the effect
    // manager makes no effect (and so finds and removes none).
    std::function<void(std::uint32_t ownerId, int effectId)> createRegistryEffect;
    std::function<void(std::uint32_t ownerId, int effectId)> removeRegistryEffect;
    // An effect that plays at a place for `lifeMs` without an owner. Unset: none is made.
    std::function<void(const std::array<float, 3>& position, int effectId, int lifeMs)> launchDummyEffect;
    // The owner id of the other player's shop window while it is open. Unset: that window
    // does not exist.
    std::function<std::uint32_t()> openOtherShopOwner;
    // The effect manager's effects by owner's server id (0: none), at a position, aimed at a
    // target id (-1: none), with the creation parameter the effect reads in its set-up (-1:
    // none); restarting one (its set-up runs again) and giving it a lifetime. A returned effect
    // is valid until the end of the frame. Unset: the manager knows, makes and finds no effect.
    std::function<bool(int effectId)> isRegisteredEffect;
    std::function<CEffect*(std::uint32_t ownerId, int effectId, const std::array<float, 3>& position,
        std::int32_t targetId, std::int32_t parameter)>
        createEffect;
    std::function<CEffect*(std::uint32_t ownerId, int effectId)> findEffect;
    // Stores a level (a variant the effect reads) in an effect made by createEffect.
    std::function<void(CEffect& effect, std::int32_t level)> setEffectLevel;
    std::function<void(CEffect& effect)> restartEffect;
    std::function<void(CEffect& effect, float lifeMs)> setEffectLifeTime;
    // The sphere count of an effect made by createEffect, which then starts over with it; the
    // emitter settings of the smoke under effect 1021. Unset: the effect keeps its own.
    std::function<void(CEffect& effect, std::int16_t count)> setEffectCount;
    std::function<void(CEffect& effect, const SEmitterSettings& settings)> setSmokeEmitter;
    // A warning area (effect 1114) made by createEffect: one flat plane at a world point, and
    // the span after which the whole area ends. Unset: the area shows no plane and keeps its
    // own end.
    std::function<void(CEffect& effect, const std::array<float, 3>& position)> addWarningPlane;
    std::function<void(CEffect& effect, const SMsTimer& life)> setWarningEnd;
    // A new ground marker of a cast aimed at a cell. Unset: no marker is made.
    std::function<std::unique_ptr<CGameObject>()> createGroundScope;
    // The entry-queue manager that takes the queue replies (borrowed; it outlives the game
    // mode). Unset: there is no entry-queue manager and the replies are dropped.
    IEntryQueuePackets* entryQueue = nullptr;
    // The party booking list data (borrowed; it outlives the game mode). Unset: there is no
    // booking list, and the booking answers change only the windows.
    IPartyBookingData* partyBooking = nullptr;

    // Skill-use presentation: the start delay of an effect the effect manager made, and an
    // arrow that flies from one point to another at a speed. Unset: effects start at once, and
    // no arrow flies.
    std::function<void(CEffect& effect, int delayMs)> setEffectStartDelay;
    std::function<void(const std::array<float, 3>& from, const std::array<float, 3>& to, float speed)>
        launchArrowEffect;

    // Context-menu choices.
    // The general confirmation box with a message string; `onYes` runs later, when its button
    // 170 is pressed. Unset: there is no such box, and nothing is asked (or done).
    std::function<void(int msgStringId, std::function<void()> onYes)> confirm;
    // The whisper block list's names. Unset: the list is not kept locally.
    std::function<void(std::string_view name)> addWhisperBlock;
    std::function<void(std::string_view name)> removeWhisperBlock;

    // Whispers: the name is on the player's whisper block list. Unset: no name is blocked.
    std::function<bool(std::string_view name)> isWhisperBlocked;
    // Empties the whisper block list; its names in order. Unset: there is no list.
    std::function<void()> clearWhisperBlocks;
    std::function<std::vector<std::string>()> whisperBlockNames;

    // The embedded browser: shows a typed address, or shows or hides its address bar. Unset:
    // there is no embedded browser (addresses open in the system's browser).
    std::function<void(std::string_view address)> navigateBrowser;
    std::function<void()> toggleBrowserAddressBar;

    // Whether the account-bound settings were loaded in this login; the first map after the
    // login says so when not. Unset: there is no settings service and nothing is said.
    std::function<bool()> accountSettingsLoaded;
    // The last step of a map set-up and of a reload of the same map: the sign boards of the
    // map join its world. Unset: there are no sign boards.
    std::function<void(CGameMode& mode)> attachSignBoards;
};

void SetGameModeHooks(SGameModeHooks hooks);
const SGameModeHooks& GameModeHooks();

// Every member, in the order of the record, so that a check of the program's set-up sees each
// one; a member added to the record gets its row here too.
std::vector<SHookMemberState> ListGameModeHooks(const SGameModeHooks& hooks);
