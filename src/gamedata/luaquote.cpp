/*
 * Copies the bytes one at a time between quotes, escaping those that would end or alter the
 * literal.
 */
#include "gamedata/luaquote.h"

std::string LuaQuote(std::string_view bytes)
{
    std::string quoted;
    quoted.reserve(bytes.size() + 2);
    quoted += '"';
    for (const char byte : bytes) {
        switch (byte) {
        case '"':
        case '\\':
        case '\n':
            quoted += '\\';
            quoted += byte;
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\0':
            // Three digits, so that a digit after the zero byte cannot join the escape.
            quoted += "\\000";
            break;
        default:
            quoted += byte;
            break;
        }
    }
    quoted += '"';
    return quoted;
}
