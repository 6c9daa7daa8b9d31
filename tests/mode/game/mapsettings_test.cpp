/*
 * Runs tables of map file names through the background colour, the ambience start and the
 * base-name cut. A recorder stands in for the ambience sink and turns each call into text, so a
 * row can state the expected calls as a list. That comparison covers order and absence too: an
 * empty list means that nothing may be started.
 */
#include "mode/game/mapsettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CMapSettingsRecorder final : public IMapAmbience {
public:
    void StartSnowEffect() override { calls.push_back("snow on"); }
    void StopSnowEffect() override { calls.push_back("snow off"); }
    void StartWeatherEffect(int kind) override { calls.push_back("kind " + std::to_string(kind)); }
    void StartFireworks() override { calls.push_back("fireworks"); }

    std::vector<std::string> calls;
};

struct SMapSettingsRow {
    const char* rawName;
    int option;
    int serviceType;
    std::uint32_t color;
    std::vector<std::string> calls;
};

} // namespace

TEST(MapSettingsTest, ColourAndAmbienceFollowTheListsFirstMatchWins)
{
    // Colour depends on the name alone, while the ambience also takes the option and the service
    // type: yuno.rsw keeps its colour with option 0 but loses kind 1. The comodo.rsw fireworks
    // need option 1 together with service type 8 or 9. Yuno.rsw with a capital matches nothing, so
    // names are compared by case.
    const std::vector<SMapSettingsRow> rows = {
        { "yuno.rsw", 1, 0, 0xFF99CCFFu, { "kind 1" } },
        { "yuno.rsw", 0, 0, 0xFF99CCFFu, {} },
        { "t_crack.rsw", 0, 0, 0xFF172A48u, { "kind 11", "kind 9" } },
        { "first_sp.rsw", 1, 0, 0x00000000u, { "kind 15" } },
        { "first_sp.rsw", 2, 0, 0x00000000u, {} },
        { "xmas.rsw", 1, 0, 0x00000000u, { "snow on" } },
        { "xmas_fild01.rsw", 0, 0, 0x00000000u, { "snow off" } },
        { "0015@tower.rsw", 1, 0, 0xFF330033u, { "kind 8" } },
        { "0016@tower.rsw", 1, 0, 0x00000000u, { "kind 7" } },
        { "0011@mist.rsw", 1, 0, 0xFF290086u, { "kind 9" } },
        { "0011@mist.rsw", 0, 0, 0xFF290086u, {} },
        { "comodo.rsw", 1, 8, 0x00000000u, { "fireworks" } },
        { "comodo.rsw", 1, 9, 0x00000000u, { "fireworks" } },
        { "comodo.rsw", 1, 0, 0x00000000u, {} },
        { "comodo.rsw", 0, 8, 0x00000000u, {} },
        { "bif_fild02.rsw", 1, 0, 0xFF13003Bu, { "kind 9" } },
        { "thana_boss.rsw", 1, 0, 0xFFE0D5C2u, { "kind 5" } },
        { "air_evt.rsw", 1, 0, 0xFF99CCFFu, { "kind 1" } },
        { "Yuno.rsw", 1, 0, 0x00000000u, {} },
        { "nowhere.rsw", 1, 8, 0x00000000u, {} },
    };
    for (const SMapSettingsRow& row : rows) {
        SCOPED_TRACE(std::string(row.rawName) + " option " + std::to_string(row.option));
        EXPECT_EQ(MapBackgroundColor(row.rawName), row.color);
        CMapSettingsRecorder recorder;
        StartMapAmbience(row.rawName, row.option, row.serviceType, recorder);
        EXPECT_EQ(recorder.calls, row.calls);
    }
}

TEST(MapSettingsTest, BaseNameDropsTheInstanceNumberAndKeepsFifteenBytes)
{
    // The last row loses cde, the three bytes before f@gh, so the cut is not tied to the start of
    // the name; abc@x has too few bytes before its '@' and stays whole.
    const std::vector<std::pair<std::string, std::string>> rows = {
        { "0011@tower.rsw", "1@tower.rsw" },
        { "abc@x", "abc@x" },
        { "prontera.rsw", "prontera.rsw" },
        { "abcdefghijklmnopqrst", "abcdefghijklmno" },
        { "", "" },
        { "a@b@cdef@gh", "a@b@f@gh" },
    };
    for (const auto& [raw, base] : rows) {
        EXPECT_EQ(GetBaseMapName(raw), base) << raw;
    }
}
