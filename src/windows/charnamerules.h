#pragma once

#include <string_view>

// The checks both character creation windows make on a typed name. Main thread only (the
// manner-word list is the game data's).
struct SCharNameVerdict {
    // No forbidden word of the manner list and no control byte (0x00-0x1F, 0x7F).
    bool clean = false;
    // ASCII only, where the service asks for it (service type 1).
    bool ascii = false;
    // Empty, or a blank at the start or the end.
    bool edgeBlank = false;

    bool Passed() const { return clean && ascii && !edgeBlank; }
};

SCharNameVerdict CheckCharName(std::string_view name);

// Whether the name carries the item-link markers, which would turn it into a link in chat.
bool HasItemLinkMarker(std::string_view name);

// Names the operator keeps for its staff, refused without a word: the maker's name (exact, or
// in any case), and "[gm" in any case starting at byte 0, 1 or 2.
bool IsReservedCharName(std::string_view name);
