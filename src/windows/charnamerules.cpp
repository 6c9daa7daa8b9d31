/*
 * Judges typed character names by plain text tests that change nothing. CheckCharName gathers
 * three verdicts at once, while the other two functions each answer a single question.
 */
#include "windows/charnamerules.h"

#include "appbase/clientinfo.h"
#include "gamedata/mannerwords.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "state/optionbits.h"

#include <cstddef>
#include <string>
#include <string_view>

SCharNameVerdict CheckCharName(std::string_view name)
{
    const std::string text(name);
    SCharNameVerdict verdict;
    verdict.clean = IsFreeOfMannerWords(text) && !CClientState::HasControlChar(text);
    // Service types other than 1 pass without the text being looked at.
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
    // "x[gm" matches at byte 1 and is reserved; "abc[gm" matches at byte 3 and is not.
    return gm != std::string::npos && gm <= 2;
}
