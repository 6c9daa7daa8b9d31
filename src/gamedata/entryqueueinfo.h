#pragma once

#include <cstdint>
#include <string>

// One battle-field queue as the data scripts declare it. Texts hold at most kMaxTextBytes
// bytes, cut on a character boundary; the packets carry at most 23 bytes of `name`.
struct SEntryQueueInfo {
    static constexpr std::size_t kMaxTextBytes = 259;

    int id = 0;
    // Exchanged with the server.
    std::string name;
    // Shown in the queue list, the info panel, chat lines and message boxes.
    std::string displayName;
    // Online party or guild members that may apply at most.
    int memberLimit = 0;
    // Shown after memberLimit; the stand-by window shows their sum.
    int secondCount = 0;
    // Stored, not read.
    std::uint8_t reserved[4] {};
    // Picks the rule line of the apply window: 1, 2, 3 or any other value.
    std::uint8_t ruleKind = 0;
    int ruleValue1 = 0;
    int ruleValue2 = 0;
    // Info lines 5, 6, 7 and 2 of the apply window.
    std::string text1;
    std::string text2;
    std::string text3;
    std::string text4;
    // A bitmap in the interface's battle-field folder.
    std::string imageName;
};
