#pragma once

#include "nlib/hookmembers.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the game data readers need of the application frame, the resource manager, the skin
// manager and the mode manager, which sit in libraries that are built and started around
// them. The frame registers the hooks at start-up, after the start-up configuration and the
// language settings are read; an unset hook answers as the comment beside it says, which is
// also what the readers do before start-up. Main thread only.
class IMapNameBanner;
struct SMapNameBannerTexts;

struct SGameDataHooks {
    // The service type of the start-up configuration (0 = Korea, 19 = the further service).
    // Unset: 0.
    int (*serviceType)() = nullptr;
    // The multi-language flag of the language settings. Unset: off.
    bool (*multiLanguageMode)() = nullptr;
    // The language object's localized path: the language folder's copy of the name when it
    // exists, else the name. Unset while there is no language object: the name is kept.
    std::string (*localizedPath)(std::string_view name) = nullptr;
    // The language object's charset tag ("|" and two hexadecimal digits of the keyboard
    // layout's character set). Unset: empty.
    std::string (*charsetTag)() = nullptr;
    // Whether the game mode runs (the mode manager gives a game mode). Unset: no.
    bool (*isGameModeRunning)() = nullptr;
    // The start-up configuration's server kind (1 = the test server). Unset: 0.
    int (*serverType)() = nullptr;
    // The language object's code page, by which texts are stepped character by character.
    // Unset: the install's ANSI code page.
    int (*languageCodePage)() = nullptr;
    // The mode manager's current mode receives SendMsg(message, v1..v4). Unset: no mode.
    void (*sendModeMsg)(int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4) = nullptr;
    // The window manager's window of that id receives SendMsg(no sender, message, v1..v4);
    // false when it does not exist. Unset: no windows.
    bool (*sendWindowMsg)(int windowId, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3,
        std::intptr_t v4) = nullptr;
    // Invalidates the quest display window when it exists. Unset: no such window.
    void (*invalidateQuestDisplay)() = nullptr;
    // Replaces `text` by the basic-information window's shortened form of it (markup removed,
    // cut to the width with "..."); false, and `text` unchanged, when that window does not
    // exist. Unset: no such window.
    bool (*shortenForBasicInfo)(std::string& text, int width, int font, int height, bool bold) = nullptr;
    // The ingredient lines of the two tavine box windows (290, 302) and the banner list of
    // the cash shop window (318); nothing happens while the window does not exist. Unset:
    // no such windows.
    void (*addTavineIngredient)(int first, int second) = nullptr;
    void (*addTavineUpgradeIngredient)(int value) = nullptr;
    void (*addCashShopBanner)(std::string_view first, std::string_view second) = nullptr;
    // Whether the resource manager knows a name (cached, in an archive or on the disk).
    // Unset: nothing is known.
    bool (*resourceExists)(std::string_view name) = nullptr;
    // The selected skin's folder after its files were made available; empty when the skin
    // list is empty or no skin is selected. Unset: no skin.
    std::string (*prepareCurrentSkin)() = nullptr;
    // Sends one packet to the map server. Unset: there is no connection, and the senders
    // keep their requests.
    void (*sendPacket)(std::span<const std::uint8_t> bytes) = nullptr;
    // The size of a bitmap resource (a ".bmp" name) and of the first frame of a sprite
    // resource (a ".spr" name) through the resource manager; false when it cannot be had (a
    // sprite without frames counts as missing). Unset: no image can be had.
    bool (*bitmapSize)(std::string_view name, int& width, int& height) = nullptr;
    bool (*spriteFrameSize)(std::string_view name, int& width, int& height) = nullptr;
    // Whether the client state's progress record of an achievement has its completed flag
    // set. Unset: no progress is known, so nothing counts as completed.
    bool (*isAchievementCompleted)(int id) = nullptr;
    // Builds the map-name banner on the renderer's screen as it is now. Unset: there is no
    // renderer, and no banner is shown.
    std::unique_ptr<IMapNameBanner> (*makeMapNameBanner)(const SMapNameBannerTexts& texts) = nullptr;
};

// Replaces every hook at once; an empty record removes them.
void SetGameDataHooks(const SGameDataHooks& hooks);
const SGameDataHooks& GameDataHooks();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListGameDataHooks(const SGameDataHooks& hooks);

// The answers of the hooks, with the defaults above.
int ServiceType();
bool IsMultiLanguageMode();
std::string LocalizedPath(std::string_view name);
int ServerType();
int LanguageCodePage();
