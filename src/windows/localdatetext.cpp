#include "windows/localdatetext.h"

#include "gamedata/msgstringtable.h"
#include "platform/clock.h"

#include <ctime>

namespace {

constexpr int kDateFormatMsg = 1260;
constexpr std::size_t kTimeTextBytes = 128;

} // namespace

std::string LocalDateText(std::uint32_t unixSeconds)
{
    const plat::LocalTime local = plat::LocalTimeAt(unixSeconds);
    std::tm parts {};
    parts.tm_year = local.year - 1900;
    parts.tm_mon = local.month - 1;
    parts.tm_mday = local.day;
    parts.tm_wday = local.dayOfWeek;
    parts.tm_hour = local.hour;
    parts.tm_min = local.minute;
    parts.tm_sec = local.second;
    // The format is a message text: strftime takes no further values, so any text is safe.
    char text[kTimeTextBytes] {};
    const std::size_t length
        = local.year == 0 ? 0 : std::strftime(text, sizeof(text), GetMsgString(kDateFormatMsg), &parts);
    return std::string(text, length);
}
