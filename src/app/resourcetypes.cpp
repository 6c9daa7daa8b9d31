#include "app/resourcetypes.h"

#include "3dlib/3dgrannymodelres.h"
#include "3dlib/ezeffectres.h"
#include "resource/imfres.h"
#include "resource/resmgr.h"
#include "resource/rmares.h"

namespace {

struct SResourceType {
    const char* extension;
    const char* folder;
    const CRes* (*prototype)();
};

// Folders are relative to the data folder; the emblem cache lies beside it.
const SResourceType kResourceTypes[] = {
    { "act", "sprite\\", nullptr },
    { "rma", "model\\", &PrototypeOf<CRmaRes> },
    { "gat", "", nullptr },
    { "bmp", "texture\\", nullptr },
    { "tga", "texture\\", nullptr },
    { "jpg", "texture\\", nullptr },
    { "png", "texture\\", nullptr },
    { "gif", "texture\\", nullptr },
    { "ebm", "..\\_tmpEmblem\\", nullptr },
    { "str", "texture\\effect\\", &PrototypeOf<CEZeffectRes> },
    { "gnd", "", nullptr },
    { "imf", "imf\\", &PrototypeOf<CImfRes> },
    { "rsm", "model\\", nullptr },
    { "rsm2", "model\\", nullptr },
    { "rsx", "model\\", nullptr },
    { "gr2", "model\\3dmob\\", &PrototypeOf<C3dGrannyModelRes> },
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
