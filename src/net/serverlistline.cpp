/*
 * Builds the coloured line that the server list shows for a record. The parts are joined from the
 * inside out, and the cut to the byte limit comes last, so an overlong line loses its end: the
 * kind suffix first, then the name.
 */
#include "net/serverlistline.h"

#include "gamedata/msgstringtable.h"
#include "net/serverrecord.h"
#include "platform/codepage.h"

#include <array>

namespace {

constexpr std::size_t kMaxLineBytes = 63;
constexpr int MSI_NEW_SERVER = 482;
constexpr int MSI_SERVER_ADULT = 3258;
constexpr int MSI_SERVER_PAID = 3259;
constexpr int MSI_SERVER_FREE = 3260;

// The position in the table below is the load level itself, so the order of its entries matters.
struct SLoadLevelLook {
    const char* colour;
    int wordMsg;
};
constexpr std::array<SLoadLevelLook, 4> kLoadLevels { {
    { "^00B509", 3261 },
    { "^FF7800", 3262 },
    { "^FF0000", 3263 },
    { "^BA00FF", 3264 },
} };

// Cuts at a character boundary of the service's code page.
std::string CutToLine(const std::string& line)
{
    const int codePage = plat::EffectiveCodePage(plat::kAnsiCodePage);
    std::size_t end = 0;
    while (end < line.size()) {
        const std::size_t next = plat::CharNext(codePage, line, end);
        // A double-byte character that starts at offset 62 would end at 64, so it is left out
        // whole and the line has 62 bytes.
        if (next > kMaxLineBytes) {
            break;
        }
        end = next;
    }
    return line.substr(0, end);
}

} // namespace

std::string MakeServerListLine(const SServerRecord& record)
{
    std::string name = record.newFlag == 1 ? std::string(GetMsgString(MSI_NEW_SERVER)) + record.name : record.name;
    std::string line;
    // A level of 4 or more gets the bare name, without colour codes.
    if (record.loadLevel < kLoadLevels.size()) {
        const SLoadLevelLook& look = kLoadLevels[record.loadLevel];
        line = std::string(look.colour) + GetMsgString(look.wordMsg) + "  ^000000" + name;
    } else {
        line = std::move(name);
    }
    switch (record.kind) {
    case 2:
        line += GetMsgString(MSI_SERVER_ADULT);
        break;
    case 3:
        line += GetMsgString(MSI_SERVER_PAID);
        break;
    case 4:
        line += GetMsgString(MSI_SERVER_FREE);
        break;
    default:
        break;
    }
    return CutToLine(line);
}
