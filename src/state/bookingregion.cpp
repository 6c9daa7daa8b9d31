#include "state/bookingregion.h"

#include "gamedata/luabridge.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

enum class EBookingAnswer { Failed, Absent, Found };

// One numbered scan: asks for `first`, `first` + 1, ... until a number has no name, `limit`
// names were kept, or the failed calls run too long; each failure is counted in `failures`.
// `ask(number, keep)` keeps what it found only when told to. True when the scan was cut at
// the limit, that is when one more name was answered past it.
template <class Ask> bool ScanNumbers(int first, std::size_t limit, int& failures, Ask ask)
{
    int failuresInRow = 0;
    std::size_t kept = 0;
    for (int number = first; failuresInRow < kMaxBookingCallFailuresInRow; ++number) {
        switch (ask(number, kept < limit)) {
        case EBookingAnswer::Failed:
            ++failuresInRow;
            ++failures;
            break;
        case EBookingAnswer::Absent:
            return false;
        case EBookingAnswer::Found:
            if (kept == limit) {
                return true;
            }
            failuresInRow = 0;
            ++kept;
            break;
        }
    }
    return false;
}

EBookingAnswer Answer(bool called, const std::optional<std::string>& name)
{
    if (!called) {
        return EBookingAnswer::Failed;
    }
    return name ? EBookingAnswer::Found : EBookingAnswer::Absent;
}

} // namespace

std::vector<SBookingRegion> LoadRegionTable(CLuaBridge& lua, int firstRegion)
{
    std::vector<SBookingRegion> regions;
    // A data set without the booking scripts has no booking places; that is no error.
    if (!lua.IsFunction("queryRegionInfo")) {
        std::fprintf(stderr, "quenmark: no queryRegionInfo in the scripts; there are no party booking regions\n");
        return regions;
    }
    const bool hasMaps = lua.IsFunction("queryMapInfo");
    int failures = 0;
    bool cut = false;
    {
        CLuaErrorBoxMute mute;
        const auto askMap = [&lua, &failures](int region, std::vector<SBookingMap>& maps) {
            return ScanNumbers(1, kMaxBookingMapsPerRegion, failures, [&](int map, bool keep) {
                int unused1 = 0;
                int unused2 = 0;
                std::optional<std::string> name;
                int c1 = 0;
                int c2 = 0;
                int c3 = 0;
                const EBookingAnswer answer = Answer(
                    lua.Call("queryMapInfo", "dd>ddsddd", region, map, &unused1, &unused2, &name, &c1, &c2, &c3),
                    name);
                if (answer == EBookingAnswer::Found && keep) {
                    const std::uint32_t color = static_cast<std::uint32_t>(c3) * 65536u
                        + static_cast<std::uint32_t>(c2) * 256u + static_cast<std::uint32_t>(c1);
                    maps.push_back({ std::move(*name), color });
                }
                return answer;
            });
        };
        const bool regionsCut = ScanNumbers(firstRegion, kMaxBookingRegions, failures, [&](int region, bool keep) {
            int unused = 0;
            std::optional<std::string> name;
            const EBookingAnswer answer = Answer(lua.Call("queryRegionInfo", "d>ds", region, &unused, &name), name);
            if (answer == EBookingAnswer::Found && keep) {
                SBookingRegion found { std::move(*name), {} };
                if (hasMaps) {
                    cut |= askMap(region, found.maps);
                }
                regions.push_back(std::move(found));
            }
            return answer;
        });
        cut |= regionsCut;
    }
    if (failures > 0 || cut) {
        LuaMessageBox("queryRegionInfo",
            "The party booking regions were read only in part (" + std::to_string(failures) + " failed calls"
                + (cut ? ", cut at a limit" : "") + ").");
    }
    return regions;
}
