/*
 * Holds the arithmetic and text rules of the vending windows: commission, typed numbers, snapped
 * sizes, countdowns and price texts. ReadVendingInt32 narrows what ReadVendingNumber reads, and
 * both size rules go through SnapFrom. For a countdown, CountdownLengthMs prepares the length for
 * Start, and RemainingMs then feeds FormatCountdown and CountdownColor.
 */
#include "windows/items/vendingrules.h"

#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

std::string g_rememberedShopTitle;

namespace {

constexpr std::int64_t kVendingCommissionFrom = 10000001;
constexpr int kVendingCountdownMsg = 2927;
constexpr std::uint32_t kVendingCountdownRedFromMs = 60000;
constexpr std::uint32_t kVendingBlack = 0x000000;
constexpr std::uint32_t kVendingRed = 0x0000FF;

int SnapFrom(int value, int base)
{
    // Division truncates toward zero, so values on either side move toward the base: with base
    // 280, 249 and 311 both give 280, while 248 and 312 stay.
    return base + 32 * ((value - base) / 32);
}

} // namespace

std::int64_t VendingCommission(std::int64_t price)
{
    // Multiplying before dividing keeps the precision: 10,000,020 gives 500,001, while 10,000,000
    // is still free.
    return price >= kVendingCommissionFrom ? price * 5 / 100 : 0;
}

std::optional<std::int64_t> ReadVendingNumber(std::string_view text)
{
    // The check moves each comma out of the number as a trailing blank.
    std::string number(text);
    if (!CClientState::IsNumberText(number)) {
        return std::nullopt;
    }
    const char* first = number.data();
    const char* last = first + number.size();
    // "1,234" arrives here as "1234 "; the blanks must go, or the end check below would refuse it.
    while (last > first && last[-1] == ' ') {
        --last;
    }
    if (first == last) {
        return 0;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // Characters left after the digits make the whole text invalid; no partial number is returned.
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

std::int32_t ReadVendingInt32(std::string_view text)
{
    const std::int64_t value = ReadVendingNumber(text).value_or(0);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

SVendingGridSize SnapVendingGridSize(int width, int height)
{
    const int snappedWidth = SnapFrom(std::clamp(width, 232, 320), 280);
    const int clampedHeight = std::min(height, 240);
    // The lower bound is tested apart because SnapFrom would go below the base, 88 giving 88. The
    // tallest result is 216, since 240 lies only 3 whole steps above 120.
    return { snappedWidth, clampedHeight < 120 ? 120 : SnapFrom(clampedHeight, 120) };
}

int SnapVendingListHeight(int height)
{
    const int clamped = std::min(height, 336);
    // The limit of 336 snaps to 312, 6 whole steps above 120.
    return clamped < 120 ? 120 : SnapFrom(clamped, 120);
}

void SVendingCountdown::Start(std::uint32_t nowMs, std::uint32_t lengthMs)
{
    timer.Start(nowMs, lengthMs);
    running = lengthMs != 0;
}

std::uint32_t SVendingCountdown::RemainingMs(std::uint32_t nowMs) const
{
    if (!running) {
        return 0;
    }
    // Unsigned subtraction survives the clock's wrap: a start of 0xFFFFFF00 and a now of 0x100
    // give 512 ms elapsed.
    const std::uint32_t elapsed = nowMs - timer.startMs;
    return elapsed >= timer.lengthMs ? 0 : timer.lengthMs - elapsed;
}

std::string FormatCountdown(std::uint32_t remainingMs)
{
    // Part seconds are dropped: 90,061,999 ms reads as 1 day, 1 hour, 1 minute, 1 second.
    const std::uint32_t seconds = remainingMs / 1000;
    const int days = static_cast<int>(seconds / 86400);
    const int hours = static_cast<int>(seconds / 3600 % 24);
    const int minutes = static_cast<int>(seconds / 60 % 60);
    return FormatMsg(kVendingCountdownMsg, days, hours, minutes, static_cast<int>(seconds % 60));
}

std::uint32_t CountdownColor(std::uint32_t remainingMs)
{
    return remainingMs > kVendingCountdownRedFromMs ? kVendingBlack : kVendingRed;
}

std::uint32_t CountdownLengthMs(std::uint32_t seconds)
{
    // In 32 bits, 4,294,968 seconds would wrap to 704 ms; the wider product is capped instead.
    const std::uint64_t ms = std::uint64_t { seconds } * 1000;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, std::numeric_limits<std::uint32_t>::max()));
}

void AddVendingChatLine(std::string_view text, std::uint32_t color)
{
    GetUIHost().SendMsg(kChatLineMsg, text, color, 0, 0);
}

int AskVendingBox(std::string_view text, int kind)
{
    return GetUIHost().ShowMsgBox(text, kind, "메시지", 280, 120);
}

std::string VendingPriceText(const SItemInfo& item, std::string_view suffix)
{
    std::string text = " ";
    // Only the sale price gets commas: 1500 reduced to 1200 reads " 1500 -> 1,200".
    if (item.m_price != item.m_salePrice) {
        text += std::to_string(item.m_price) + " -> ";
    }
    text += FormatNumberWithCommas64(item.m_salePrice);
    text += suffix;
    return text;
}
