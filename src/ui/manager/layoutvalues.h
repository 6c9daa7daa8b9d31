#pragma once

#include <cstdint>

// The window manager's layout values outside the placement records: view settings that belong
// to windows and outlive them, saved with the layout.
struct SLayoutValues {
    static constexpr std::uint32_t kMinimapOpaque = 0xFFFFFFFF;
    static constexpr std::uint32_t kMinimapTranslucent = 0xAAFFFFFF;
    static constexpr float kMinZoom = 1.0f;
    static constexpr float kMaxZoom = 4.0f;

    float minimapZoom = kMinZoom; // the minimap zoom window's factor, 1.0 to 4.0
    std::int32_t drawCompass = 1; // the minimap's compass
    std::uint32_t minimapColor = kMinimapTranslucent;
    // The corner minimap shows the towns' facility marks; switched by the minimap zoom window,
    // not saved.
    std::uint8_t minimapShowTownInfo = 0;
    std::int32_t chatStatus = 1; // the chat window's display state
    std::int32_t itemStoreCount = 0; // the item store sub-records saved (8 once saved)
    std::uint8_t chatStickOn = 1;
    std::uint8_t subChatTop = 0; // the first sub chat window is switched on
    std::uint8_t subChatBottom = 0; // the second
};
