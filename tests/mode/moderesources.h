#pragma once

#include "3dlib/trigtables.h"
#include "platform/registry.h"
#include "resource/3dattr.h"
#include "resource/3dworldres.h"
#include "resource/gndres.h"
#include "resource/resmgr.h"
#include "support/tempinstallroot.h"

#include <string>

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
