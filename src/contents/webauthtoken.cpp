/*
 * Copies the login's token bytes up to the first zero, or all without one.
 */
#include "contents/webauthtoken.h"

#include "state/clientstate.h"

#include <algorithm>
#include <cstdint>

std::string WebAuthToken()
{
    const auto& token = g_clientState.m_login.webToken;
    const auto end = std::find(token.begin(), token.end(), std::uint8_t { 0 });
    return std::string(token.begin(), end);
}
