#pragma once

#include "3dlib/trigtables.h"
#include "platform/registry.h"
#include "resource/3dattr.h"
#include "resource/3dworldres.h"
#include "resource/gndres.h"
#include "resource/resmgr.h"
#include "support/attrwriter.h"
#include "support/gndwriter.h"
#include "support/tempinstallroot.h"
#include "support/worldwriter.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// What every game-mode fixture sets up before its renderer: the trigonometry tables, a
// registry file in the install root, and the map resource types of the resource manager
// (their errors not shown), emptied of the maps of earlier tests.
inline void PrepareModeResources(const TempInstallRoot& root)
{
    BuildTrigTables();
    plat::UseRegistryFile(root.Path() / "registry.json");
    CResMgr& resources = InstanceCResMgr();
    resources.RegisterType("rsw", "", PrototypeOf<C3dWorldRes>());
    resources.RegisterType("gat", "", PrototypeOf<C3dAttr>());
    resources.RegisterType("gnd", "", PrototypeOf<CGndRes>());
    resources.ErrorSink().SetChatLine([](const std::string&, std::uint32_t) {});
    resources.UnloadAll();
}

// The small map of the game-mode fixtures: "data/m.gat" (8 x 8 cells) and "data/m.gnd" (4 x 4)
// in the install root, with a world file naming them at each of `worldFiles`.
inline void WriteSmallModeMap(const TempInstallRoot& root, std::initializer_list<const char*> worldFiles)
{
    const auto write = [&root](const char* name, const std::vector<std::uint8_t>& bytes) {
        root.WriteFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    };
    write("data/m.gat", AttrWriter::Grid(8, 8).Build());
    write("data/m.gnd", GndWriter::Flat(4, 4).Build());
    WorldWriter world;
    world.world.versionMinor = 0;
    world.world.attrFileName = "m.gat";
    world.world.groundFileName = "m.gnd";
    for (const char* name : worldFiles) {
        write(name, world.Build());
    }
}

// An install root prepared for a game mode, with the small map as "data/yuno.rsw".
struct SSmallMapInstall {
    SSmallMapInstall()
    {
        PrepareModeResources(root);
        WriteSmallModeMap(root, { "data/yuno.rsw" });
    }
    const TempInstallRoot root;
};
