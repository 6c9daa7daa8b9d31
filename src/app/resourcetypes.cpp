#include "app/resourcetypes.h"

#include "resource/3dattr.h"
#include "resource/3dworldres.h"
#include "resource/gndres.h"
#include "resource/resmgr.h"

namespace {

struct SResourceType {
    const char* extension;
    const char* folder;
    const CRes* (*prototype)();
};

// Folders are relative to the data folder; the emblem cache lies beside it.
const SResourceType kResourceTypes[] = {
    { "act", "sprite\\", nullptr },
    { "rma", "model\\", nullptr },
    { "gat", "", &PrototypeOf<C3dAttr> },
    { "bmp", "texture\\", nullptr },
    { "tga", "texture\\", nullptr },
    { "jpg", "texture\\", nullptr },
    { "png", "texture\\", nullptr },
    { "gif", "texture\\", nullptr },
    { "ebm", "..\\_tmpEmblem\\", nullptr },
    { "str", "texture\\effect\\", nullptr },
    { "gnd", "", &PrototypeOf<CGndRes> },
    { "imf", "imf\\", nullptr },
    { "rsm", "model\\", nullptr },
    { "rsm2", "model\\", nullptr },
    { "rsx", "model\\", nullptr },
    { "gr2", "model\\3dmob\\", nullptr },
    { "pal", "palette\\", nullptr },
    { "spr", "sprite\\", nullptr },
    { "wav", "wav\\", nullptr },
    { "rsw", "", &PrototypeOf<C3dWorldRes> },
};

} // namespace

void RegisterResourceTypes(CResMgr& manager)
{
    for (const SResourceType& type : kResourceTypes) {
        manager.RegisterType(type.extension, type.folder, type.prototype ? type.prototype() : nullptr);
    }
}
