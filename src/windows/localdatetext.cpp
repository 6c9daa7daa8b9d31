/*
 * Formats a 32-bit Unix time through FormatLocalTime with a message-table format; a result of 128
 * bytes or more is dropped whole, not cut.
 */
#include "windows/localdatetext.h"

#include "gamedata/msgstringtable.h"
#include "resource/formatlocaltime.h"

namespace {

constexpr int kDateFormatMsg = 1260;
constexpr std::size_t kTimeTextBytes = 128;

} // namespace

std::string LocalDateText(std::uint32_t unixSeconds)
{
    std::string text = FormatLocalTime(GetMsgString(kDateFormatMsg), static_cast<std::int32_t>(unixSeconds));
    if (text.size() >= kTimeTextBytes) {
        text.clear();
    }
    return text;
}
