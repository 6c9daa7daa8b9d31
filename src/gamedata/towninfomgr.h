#pragma once

#include "nlib/singleton.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One facility mark of a town's map. The default record (kind, x and y -1, empty texts) ends
// a map's list for the callers, which stop at the first empty image name.
struct STownInfo {
    std::int32_t kind = -1; // 0 to 9
    std::string name; // the mark's tooltip
    std::int32_t x = -1;
    std::int32_t y = -1;
    std::string imageName; // the icon of the kind

    // Whether this is a mark rather than the end of the list.
    bool IsFound() const { return !imageName.empty(); }
};

class CTownInfoMgr;
extern CTownInfoMgr* g_TownInfoMgr;

// The facility marks of the towns' minimaps from "System/Towninfo.lub": per map name (kept as
// the script gives it, compared byte for byte) the marks in the order added. Created and
// loaded by the start-up chain, destroyed at shut-down; never changed after the load. Main
// thread only.
class CTownInfoMgr : public NSingleton<CTownInfoMgr, g_TownInfoMgr> {
public:
    static constexpr std::int32_t kKindCount = 10;

    CTownInfoMgr() = default;
    virtual ~CTownInfoMgr() = default;

    // Runs the script, which calls AddTownInfo per mark. False after a box captioned
    // "CTownInfoMgr"; marks added before the failure stay.
    bool Init();
    bool Load() { return Init(); }

    // Appends a mark of kind 0 to 9 (with the kind's icon) to the map's list.
    void AddTownInfo(std::string_view mapName, std::string_view name, std::int32_t x, std::int32_t y, std::int32_t kind);
    // The mark at `index` of the map named before its first '.', or the default record.
    STownInfo GetTownInfo(std::string_view mapName, std::uint32_t index) const;

    // The icon of a facility kind; empty outside 0 to 9.
    static std::string_view IconOfKind(std::int32_t kind);

private:
    std::map<std::string, std::vector<STownInfo>, std::less<>> m_marks;
};
