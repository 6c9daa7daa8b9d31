#pragma once

#include "nlib/secretbytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A character the character server blocks until a time: its id and the server's text of that
// time (at most 20 bytes).
struct SLoginBlockedCharacter {
    std::uint32_t charId = 0;
    std::string untilText;
};

// What the login gives the rest of the program about the account and its session: the
// values of the account server's accept, the character server's slot counts, security-password
// state and notices, and the choices the login windows made. The login mode writes them; the
// character windows and the game mode read them. Plain values, no invariants.
struct SLoginValues {
    static constexpr std::size_t kLastLoginTimeBytes = 26;
    static constexpr std::size_t kWebTokenBytes = 16;
    static constexpr std::size_t kMaxLoginTokenBytes = 500;

    std::uint32_t loginCode1 = 0; // secret: authenticates to the character and map servers
    std::uint32_t loginCode2 = 0; // secret
    int accountSex = 0;
    std::uint32_t lastLoginAddress = 0; // network order
    std::string lastLoginTime; // at most 26 bytes
    std::uint32_t acceptTimeMs = 0;
    std::array<std::uint8_t, kWebTokenBytes> webToken {}; // secret
    std::uint8_t socialNetworkFlag = 0;
    // The one-time-password server's login token, kept only until the token login is sent.
    // Secret.
    SSecretBytes<kMaxLoginTokenBytes> loginToken;
    int connectionIndex = -1;
    int selectedSlot = 0;
    // The paged list's slot counts: first premium slot, premium slots, billing slots, and two
    // more.
    std::array<std::uint8_t, 5> slotCounts {};
    // The account's security password: 0 none or passed, 1 not yet answered, 2 and 3 ask for
    // it, 4 ask to create one, 5 create one; the two values of the state packet.
    int securityState = 0;
    std::uint32_t securityValue1 = 0;
    std::uint32_t securityValue2 = 0;
    bool settingSecurityPassword = false;
    std::vector<SLoginBlockedCharacter> blockedCharacters;
    // The character being renamed and its new name, set by the rename window.
    std::uint32_t renameCharId = 0;
    std::string renameNewName;
};
