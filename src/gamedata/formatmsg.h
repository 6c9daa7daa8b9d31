#pragma once

#include "gamedata/msgstringtable.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// One value to fill into a message text: a text, an integer or a floating number.
struct SMsgArg {
    SMsgArg(std::string_view value)
        : isText(true)
        , text(value)
    {
    }
    SMsgArg(const char* value)
        : isText(true)
        , text(value ? value : "")
    {
    }
    SMsgArg(const std::string& value)
        : isText(true)
        , text(value)
    {
    }
    SMsgArg(double value)
        : isReal(true)
        , real(value)
    {
    }
    template <std::integral T>
    SMsgArg(T value)
        : number(static_cast<std::int64_t>(value))
    {
    }

    bool isText = false;
    bool isReal = false;
    std::string_view text;
    std::int64_t number = 0;
    double real = 0;
};

// Message texts are data, so they are never used as printf formats. Each "%s" and "%d" takes
// the next value in order (a text as it is, an integer in decimal, whichever the letter),
// padded with blanks to an optional width of at most 255 ("%5d"), on the right with "-"
// ("%-8s"), with zeros after the sign for a number with "0" ("%02d"), an integer with at least
// as many digits as an optional precision asks ("%1.2d"); a floating number takes
// only "%f" with an optional precision of at most 20 ("%.2f"), and "%f" only a floating number
// (a value that does not match its conversion is used up and the conversion stays as written);
// "%%" is one "%"; any other "%", and a placeholder without a value left, stays as written.
std::string FormatMsgText(std::string_view text, std::span<const SMsgArg> args);

// The text of message `id` (GetMsgString) with the values filled in.
template <class... Args> std::string FormatMsg(int id, const Args&... args)
{
    const SMsgArg values[] = { SMsgArg(args)..., SMsgArg(0) };
    return FormatMsgText(GetMsgString(id), std::span(values, sizeof...(Args)));
}
