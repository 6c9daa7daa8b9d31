/*
 * Chooses a map's background colour and its ambient effects from the world file name. Both lookups
 * first derive a base name, then search a table whose entries compare with either the raw or the
 * base name; the first matching entry decides. Instance maps such as towers are recognised
 * separately by the characters around their '@'. Colours are returned to the caller, while effects
 * are requested from the IMapAmbience passed in. Nothing is remembered between calls, so calling
 * StartMapAmbience again repeats its requests.
 */
#include "mode/game/mapsettings.h"

#include <algorithm>
#include <vector>

namespace {

// One name of a list: compared with the raw world name, or with its base name.
struct SMapName {
    // Views a string literal, so the tables hold no copies of the names.
    std::string_view name;
    bool base = false;
};

constexpr SMapName Raw(std::string_view name)
{
    return { name, false };
}
constexpr SMapName Base(std::string_view name)
{
    return { name, true };
}

// A map listed in two rows takes the colour of the earlier one.
struct SColorRow {
    std::vector<SMapName> names;
    std::uint32_t color;
};

// The kinds start in the order given. Option needs the effects switch to be nonzero, OptionIsOne
// needs exactly 1, and Always ignores it.
struct SAmbientGroup {
    std::vector<SMapName> names;
    std::vector<int> kinds;
    enum class Condition { Option, Always, OptionIsOne } condition;
};

// Some names of these lists are not known and are left out: entries of the colour rows 1-4
// and 6-9, the ambient groups 2, 3, 5, 7 and 8, the second and third colour overrides, the
// kind-10 test and the two named tower maps of the instance test. They slot in as more names
// once known.
const std::vector<SColorRow> kColorRows {
    { { Raw("yuno.rsw"), Raw("valkyrie.rsw"), Raw("rwc01.rsw"), Raw("himinn.rsw"), Raw("airplane.rsw"),
          Raw("airplane_01.rsw"), Raw("sch_gld.rsw"), Raw("bat_fild02.rsw"), Raw("que_qsch01.rsw"),
          Raw("gld2_ald.rsw"), Raw("que_qsch02.rsw"), Raw("que_qsch03.rsw"), Raw("que_qsch04.rsw"),
          Raw("que_qsch05.rsw"), Raw("que_qaru01.rsw"), Raw("que_qaru02.rsw"), Raw("que_qaru03.rsw"),
          Raw("que_qaru04.rsw"), Raw("que_qaru05.rsw"), Raw("bat_b01.rsw"), Raw("bat_b02.rsw"), Raw("bat_b03.rsw"),
          Raw("bat_b04.rsw"), Raw("bat_b05.rsw"), Raw("2009rwc_03.rsw"), Raw("2009rwc_07.rsw"),
          Base("air_evt.rsw") },
        0xFF99CCFFu },
    { { Raw("gonryun.rsw"), Raw("gon_dun02.rsw"), Raw("ra_temsky.rsw"), Raw("que_temsky.rsw"), Raw("sky1.rsw"),
          Raw("defence02.rsw") },
        0xFF6699CCu },
    { { Raw("thana_boss.rsw") }, 0xFFE0D5C2u },
    { { Raw("bif_dun01.rsw") }, 0xFF290086u },
    { { Raw("bif_fild01.rsw") }, 0xFF0F3A93u },
    // (a row none of whose names is known)
    { { Raw("ecl_fild01.rsw"), Raw("dali.rsw"), Raw("dali02.rsw") }, 0xFF061523u },
    { { Raw("bif_fild02.rsw") }, 0xFF13003Bu },
};

using Cond = SAmbientGroup::Condition;
// These vectors are filled during start-up, so code that runs in another file's static
// initialisers must not rely on them yet. A map belongs in one group: a second group naming it
// would never be reached, so several effects for one map go into one kinds list, as for
// t_crack.rsw.
const std::vector<SAmbientGroup> kAmbientGroups {
    { { Raw("gef_fild07.rsw"), Raw("mjolnir_01.rsw") }, { 0 }, Cond::Option },
    { { Raw("yuno.rsw"), Raw("gonryun.rsw"), Raw("gon_dun02.rsw"), Raw("ra_temsky.rsw"), Raw("que_temsky.rsw"),
          Raw("sch_gld.rsw"), Raw("bat_fild02.rsw"), Raw("bat_b01.rsw"), Raw("bat_b02.rsw"), Raw("bat_b03.rsw"),
          Raw("bat_b04.rsw"), Raw("bat_b05.rsw"), Raw("gld2_ald.rsw"), Raw("2009rwc_03.rsw"), Raw("2009rwc_07.rsw"),
          Raw("sky1.rsw"), Base("air_evt.rsw") },
        { 1 }, Cond::Option },
    { { Raw("valkyrie.rsw"), Raw("rwc01.rsw"), Raw("himinn.rsw"), Raw("que_qsch01.rsw"), Raw("que_qsch02.rsw"),
          Raw("que_qsch03.rsw"), Raw("que_qsch04.rsw"), Raw("que_qsch05.rsw"), Raw("que_qaru01.rsw"),
          Raw("que_qaru02.rsw"), Raw("que_qaru03.rsw"), Raw("que_qaru04.rsw"), Raw("que_qaru05.rsw") },
        { 2 }, Cond::Option },
    { { Raw("einbroch.rsw") }, { 3 }, Cond::Option },
    { { Raw("thana_boss.rsw"), Raw("moc_fild22.rsw"), Raw("moc_fild22b.rsw") }, { 5 }, Cond::Option },
    { { Raw("airplane.rsw"), Raw("airplane_01.rsw") }, { 4 }, Cond::Option },
    { { Raw("bif_fild01.rsw"), Raw("bif_fild02.rsw"), Raw("bif_dun01.rsw"), Raw("ecl_fild01.rsw"), Raw("dali.rsw"),
          Raw("dali02.rsw"), Raw("d_mond03.rsw") },
        { 9 }, Cond::Option },
    { { Raw("t_crack.rsw") }, { 11, 9 }, Cond::Always },
    { { Raw("first_sp.rsw") }, { 15 }, Cond::OptionIsOne },
};

bool Matches(const SMapName& entry, std::string_view rawName, std::string_view baseName)
{
    // Base names are cut to 15 bytes, so a longer Base entry could never match; Raw entries have
    // no such limit.
    return entry.name == (entry.base ? baseName : rawName);
}

bool AnyMatches(const std::vector<SMapName>& names, std::string_view rawName, std::string_view baseName)
{
    return std::any_of(names.begin(), names.end(),
        [&](const SMapName& entry) { return Matches(entry, rawName, baseName); });
}

// An instance copy of a numbered map: character 3 and the text from index 4 on.
bool IsInstance(std::string_view rawName, char digit, std::string_view mapTail)
{
    return rawName.size() >= 4 + mapTail.size() && rawName[3] == digit && rawName.substr(4, mapTail.size()) == mapTail;
}

} // namespace

std::string GetBaseMapName(std::string_view rawName)
{
    constexpr std::size_t kMaxBytes = 15;
    std::string base(rawName);
    const std::size_t at = base.rfind('@');
    // The npos test is needed as well, since npos itself is above 4; the lower bound keeps at - 4
    // from wrapping around.
    if (at != std::string::npos && at >= 4) {
        base.erase(at - 4, 3);
    }
    // Cutting after the removal lets the instance number not count towards the 15 bytes.
    if (base.size() > kMaxBytes) {
        base.resize(kMaxBytes);
    }
    return base;
}

std::uint32_t MapBackgroundColor(std::string_view rawName)
{
    const std::string baseName = GetBaseMapName(rawName);
    std::uint32_t color = 0x00000000u;
    const auto row = std::find_if(kColorRows.begin(), kColorRows.end(),
        [&](const SColorRow& candidate) { return AnyMatches(candidate.names, rawName, baseName); });
    if (row != kColorRows.end()) {
        color = row->color;
    }
    // The instance tests return at once and so beat any table row. Only tower '5' has a colour
    // here; a tower '6' name keeps what the table gave.
    if (IsInstance(rawName, '5', "@tower")) {
        return 0xFF330033u;
    }
    if (IsInstance(rawName, '1', "@mist")) {
        return 0xFF290086u;
    }
    // Replaces the table's colour, so a row added for this map would have no effect.
    if (rawName == "t_crack.rsw") {
        color = 0xFF172A48u;
    }
    return color;
}

void StartMapAmbience(std::string_view rawName, std::int32_t mapEffectsOption, int serviceType, IMapAmbience& env)
{
    const bool option = mapEffectsOption != 0;
    // Snow is the one effect that is also stopped here; for the others, a switch turned off merely
    // prevents new starts.
    if (rawName == "xmas_fild01.rsw" || rawName == "xmas.rsw") {
        if (option) {
            env.StartSnowEffect();
        } else {
            env.StopSnowEffect();
        }
    }
    const std::string baseName = GetBaseMapName(rawName);
    for (const SAmbientGroup& group : kAmbientGroups) {
        if (!AnyMatches(group.names, rawName, baseName)) {
            continue;
        }
        // With the switch at 2, yuno.rsw starts kind 1 but first_sp.rsw starts nothing; at 0,
        // t_crack.rsw still starts 11 and then 9.
        const bool allowed = group.condition == Cond::Always
            || (group.condition == Cond::Option && option)
            || (group.condition == Cond::OptionIsOne && mapEffectsOption == 1);
        if (allowed) {
            for (const int kind : group.kinds) {
                env.StartWeatherEffect(kind);
            }
        }
        // The first group naming the map ends the search even when its condition refused the
        // start.
        break;
    }
    if (option) {
        if (IsInstance(rawName, '6', "@tower")) {
            env.StartWeatherEffect(7);
        } else if (IsInstance(rawName, '5', "@tower")) {
            env.StartWeatherEffect(8);
        } else if (IsInstance(rawName, '1', "@mist")) {
            env.StartWeatherEffect(9);
        }
        // Kept outside the instance chain, so the fireworks depend on the service and map name
        // alone once the switch is on.
        if ((serviceType == 8 || serviceType == 9) && rawName == "comodo.rsw") {
            env.StartFireworks();
        }
    }
}
