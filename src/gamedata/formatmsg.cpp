#include "gamedata/formatmsg.h"

std::string FormatMsgText(std::string_view text, std::span<const SMsgArg> args)
{
    std::string out;
    out.reserve(text.size());
    auto next = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        const char letter = i + 1 < text.size() ? text[i + 1] : '\0';
        if (byte != '%') {
            out += byte;
        } else if (letter == '%') {
            out += '%';
            ++i;
        } else if ((letter == 's' || letter == 'd') && next != args.end()) {
            out += next->isText ? std::string(next->text) : std::to_string(next->number);
            ++next;
            ++i;
        } else {
            out += byte;
        }
    }
    return out;
}
