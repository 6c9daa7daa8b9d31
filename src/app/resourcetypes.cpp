#include "app/resourcetypes.h"

#include "3dlib/actres.h"
#include "3dlib/paletteres.h"
#include "3dlib/sprres.h"
#include "resource/resmgr.h"

namespace {

struct SResourceType {
    const char* extension;
    const char* folder;
    const CRes* (*prototype)();
};

// Folders are relative to the data folder; the emblem cache lies beside it.
const SResourceType kResourceTypes[] = {
    { "act", "sprite\\", &PrototypeOf<CActRes> },
    { "rma", "model\\", nullptr },
    { "gat", "", nullptr },
    { "bmp", "texture\\", nullptr },
    { "tga", "texture\\", nullptr },
    { "jpg", "texture\\", nullptr },
    { "png", "texture\\", nullptr },
    { "gif", "texture\\", nullptr },
    { "ebm", "..\\_tmpEmblem\\", nullptr },
    { "str", "texture\\effect\\", nullptr },
    { "gnd", "", nullptr },
    { "imf", "imf\\", nullptr },
    { "rsm", "model\\", nullptr },
    { "rsm2", "model\\", nullptr },
    { "rsx", "model\\", nullptr },
    { "gr2", "model\\3dmob\\", nullptr },
    { "pal", "palette\\", &PrototypeOf<CPaletteRes> },
    { "spr", "sprite\\", &PrototypeOf<CSprRes> },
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
