#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// What the game data readers need of the application frame, the resource manager, the skin
// manager and the mode manager, which sit in libraries that are built and started around
// them. The frame registers the hooks at start-up, after the start-up configuration and the
// language settings are read; an unset hook answers as the comment beside it says, which is
// also what the readers do before start-up. Main thread only.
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
    // Whether the resource manager knows a name (cached, in an archive or on the disk).
    // Unset: nothing is known.
    bool (*resourceExists)(std::string_view name) = nullptr;
    // The selected skin's folder after its files were made available; empty when the skin
    // list is empty or no skin is selected. Unset: no skin.
    std::string (*prepareCurrentSkin)() = nullptr;
    // Sends one packet to the map server. Unset: there is no connection, and the senders
    // keep their requests.
    void (*sendPacket)(std::span<const std::uint8_t> bytes) = nullptr;
};

// Replaces every hook at once; an empty record removes them.
void SetGameDataHooks(const SGameDataHooks& hooks);
const SGameDataHooks& GameDataHooks();

// The answers of the hooks, with the defaults above.
int ServiceType();
bool IsMultiLanguageMode();
std::string LocalizedPath(std::string_view name);
