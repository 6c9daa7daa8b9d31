#pragma once

#include "appbase/windowinput.h"

// The window procedure's way to the client state's options and hotkey state, the start-up
// configuration and the connection. The process entry owns one for its run and registers it
// with the window procedure; main thread only.
//
// The hotkey-state map is the client state's keyed values: an entry's pair is the value's low
// and high 32 bits.
class CClientLink final : public IClientLink {
public:
    int GetServiceType() const override;
    bool IsMouseExclusive() const override;
    std::string GetHomePage() const override;
    void ReleaseHeldHotkey() override;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> GetHotkeyState(int key) const override;
    void SetHotkeyState(int key, std::pair<std::uint32_t, std::uint32_t> value) override;
    // Through the client state's packet sender; false while there is none (no connection was
    // started, as in a replay).
    bool SendPacket(std::span<const std::uint8_t> bytes) override;
};
