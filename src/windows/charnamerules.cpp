#include "windows/charnamerules.h"

#include "appbase/clientinfo.h"
#include "gamedata/mannerwords.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "state/optionbits.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

bool HasControlByte(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = std::uint8_t(c);
        return (byte >= 1 && byte <= 31) || byte == 127;
    });
}

} // namespace

SCharNameVerdict CheckCharName(std::string_view name)
{
    const std::string text(name);
    SCharNameVerdict verdict;
    verdict.clean = IsFreeOfMannerWords(text) && !HasControlByte(text);
    verdict.ascii = GetServiceType() != 1 || IsAsciiText(text.c_str());
    verdict.edgeBlank = CClientState::HasEdgeBlank(text);
    return verdict;
}

bool HasItemLinkMarker(std::string_view name)
{
    return name.find("<ITEML>") != std::string_view::npos || name.find("</ITEML>") != std::string_view::npos;
}

bool IsReservedCharName(std::string_view name)
{
    // Lowered a character at a time, so a double-byte character's trail byte stays as it is.
    std::string lower(name);
    MakeLowerMbcs(lower);
    if (name.find("Holvane") != std::string_view::npos || lower.find("holvane") != std::string::npos) {
        return true;
    }
    const std::size_t gm = lower.find("[gm");
    return gm != std::string::npos && gm <= 2;
}
