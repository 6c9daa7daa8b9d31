#include "app/resourcetypes.h"

#include "resource/bitmapres.h"
#include "resource/emblemres.h"
#include "resource/gifres.h"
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
    { "gat", "", nullptr },
    { "bmp", "texture\\", &PrototypeOf<CBitmapRes> },
    { "tga", "texture\\", &PrototypeOf<CBitmapRes> },
    { "jpg", "texture\\", &PrototypeOf<CBitmapRes> },
    { "png", "texture\\", &PrototypeOf<CBitmapRes> },
    { "gif", "texture\\", &PrototypeOf<CGifRes> },
    { "ebm", CEmblemRes::kFolder.data(), &PrototypeOf<CEmblemRes> },
    { "str", "texture\\effect\\", nullptr },
    { "gnd", "", nullptr },
    { "imf", "imf\\", nullptr },
    { "rsm", "model\\", nullptr },
    { "rsm2", "model\\", nullptr },
    { "rsx", "model\\", nullptr },
    { "gr2", "model\\3dmob\\", nullptr },
    { "pal", "palette\\", nullptr },
    { "spr", "sprite\\", nullptr },
    { "wav", "wav\\", nullptr },
    { "rsw", "", nullptr },
};

} // namespace

void RegisterResourceTypes(CResMgr& manager)
{
    for (const SResourceType& type : kResourceTypes) {
        manager.RegisterType(type.extension, type.folder, type.prototype ? type.prototype() : nullptr);
    }
}
