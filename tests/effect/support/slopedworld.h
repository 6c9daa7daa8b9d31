#pragma once

#include "resource/3dattr.h"
#include "resource/3dworldres.h"
#include "resource/gndres.h"
#include "resource/resmgr.h"
#include "world/world.h"
#include "world/worldloadhost.h"

#include "support/attrwriter.h"
#include "support/gndwriter.h"
#include "support/tempinstallroot.h"
#include "support/worldwriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A world loaded from a map written into the install root: a square grid of `cells` x `cells`
// cells of 5 units about the origin whose ground height falls by `dropPerColumn` per column
// (x), the same along z. Null when the load fails. The world holds its map resources: the test
// lets it go before it unloads the resource manager.
inline std::unique_ptr<CWorld> LoadSlopedWorld(TempInstallRoot& root, std::int32_t cells, float dropPerColumn)
{
    CResMgr& resources = InstanceCResMgr();
    resources.RegisterType("rsw", "", PrototypeOf<C3dWorldRes>());
    resources.RegisterType("gat", "", PrototypeOf<C3dAttr>());
    resources.RegisterType("gnd", "", PrototypeOf<CGndRes>());
    AttrWriter attr = AttrWriter::Grid(cells, cells);
    for (std::int32_t row = 0; row < attr.height; ++row) {
        for (std::int32_t column = 0; column < attr.width; ++column) {
            CAttrCell& cell = attr.Cell(column, row);
            cell.h00 = cell.h01 = -dropPerColumn * float(column);
            cell.h10 = cell.h11 = -dropPerColumn * float(column + 1);
        }
    }
    const auto write = [&root](const char* name, const std::vector<std::uint8_t>& bytes) {
        root.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    };
    write("data/slope.gat", attr.Build());
    write("data/slope.gnd", GndWriter::Flat(8, 8).Build());
    WorldWriter map;
    map.world.versionMinor = 0;
    map.world.attrFileName = "slope.gat";
    map.world.groundFileName = "slope.gnd";
    write("data/slope.rsw", map.Build());
    SWorldLoadHost load;
    load.worldFileName = "slope.rsw";
    load.cellToWorld = [](std::int32_t, std::int32_t, float& x, float& z) { x = z = 0.0f; };
    load.allowModelThread = false;
    auto world = std::make_unique<CWorld>();
    if (!world->Load(load) || !world->Attr()) {
        return nullptr;
    }
    return world;
}
