/*
 * Forwards the window procedure's requests to the configuration getters, the global client state
 * and its packet hook, and keeps nothing itself.
 */
#include "app/clientlink.h"

#include "appbase/clientinfo.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"

int CClientLink::GetServiceType() const
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::GetServiceType();
}

bool CClientLink::IsMouseExclusive() const
{
    return g_clientState.m_bMouseExclusive != 0;
}

std::string CClientLink::GetHomePage() const
{
    return GetClientInfo().homePage;
}

void CClientLink::ReleaseHeldHotkey()
{
    g_clientState.ReleaseHeldHotkey();
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> CClientLink::GetHotkeyState(int key) const
{
    const std::optional<std::int64_t> value = g_clientState.FindKeyedValue(key);
    if (!value) {
        return std::nullopt;
    }
    // Made unsigned so that the shift brings in zeros: 0x0000000500000002 gives the pair {2, 5}.
    const auto bits = static_cast<std::uint64_t>(*value);
    return std::pair { static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32) };
}

void CClientLink::SetHotkeyState(int key, std::pair<std::uint32_t, std::uint32_t> value)
{
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined; {2, 5} packs to
    // 0x0000000500000002.
    const std::uint64_t bits = (static_cast<std::uint64_t>(value.second) << 32) | value.first;
    g_clientState.SetKeyedValue(key, static_cast<std::int64_t>(bits));
}

bool CClientLink::SendPacket(std::span<const std::uint8_t> bytes)
{
    const auto send = ClientStateHooks().sendPacket;
    if (!send) {
        return false;
    }
    // True reports only that a sender was there and got the bytes.
    send(bytes);
    return true;
}
