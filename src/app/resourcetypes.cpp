/*
 * Tells the resource manager which class loads each data file extension and which folder it
 * belongs to. One table drives the registration, and the model type also gets a hook that asks the
 * client state for job names, so the model library need not know that state. The existence query
 * passes straight to the same program-wide manager.
 */
#include "app/resourcetypes.h"

#include "3dlib/3danimmodelres.h"
#include "3dlib/3dgrannymodelres.h"
#include "3dlib/3dmodelresv1.h"
#include "3dlib/3dmodelresv2.h"
#include "3dlib/actres.h"
#include "3dlib/ezeffectres.h"
#include "3dlib/paletteres.h"
#include "3dlib/sprres.h"
#include "appbase/wave.h"
#include "resource/3dattr.h"
#include "resource/3dworldres.h"
#include "resource/bitmapres.h"
#include "resource/emblemres.h"
#include "resource/gifres.h"
#include "resource/gndres.h"
#include "resource/imfres.h"
#include "resource/resmgr.h"
#include "resource/rmares.h"
#include "state/clientstate.h"

#include <string>

namespace {

// Different extensions may share a prototype function, as bmp, tga, jpg and png do with
// CBitmapRes. The row holds the function and not its object, so no prototype is asked for until
// registration runs.
struct SResourceType {
    const char* extension;
    // A bare pointer without a length, so the text behind CEmblemRes::kFolder has to end in a null
    // character.
    const char* folder;
    const CRes* (*prototype)();
};

// Folders are relative to the data folder; the emblem cache lies beside it.
const SResourceType kResourceTypes[] = {
    { "act", "sprite\\", &PrototypeOf<CActRes> },
    { "rma", "model\\", &PrototypeOf<CRmaRes> },
    { "gat", "", &PrototypeOf<C3dAttr> },
    { "bmp", "texture\\", &PrototypeOf<CBitmapRes> },
    { "tga", "texture\\", &PrototypeOf<CBitmapRes> },
    { "jpg", "texture\\", &PrototypeOf<CBitmapRes> },
    { "png", "texture\\", &PrototypeOf<CBitmapRes> },
    { "gif", "texture\\", &PrototypeOf<CGifRes> },
    { "ebm", CEmblemRes::kFolder.data(), &PrototypeOf<CEmblemRes> },
    { "str", "texture\\effect\\", &PrototypeOf<CEZeffectRes> },
    { "gnd", "", &PrototypeOf<CGndRes> },
    { "imf", "imf\\", &PrototypeOf<CImfRes> },
    { "rsm", "model\\", &PrototypeOf<C3dModelResV1> },
    { "rsm2", "model\\", &PrototypeOf<C3dModelResV2> },
    { "rsx", "model\\", &PrototypeOf<C3dAnimModelRes> },
    { "gr2", "model\\3dmob\\", &PrototypeOf<C3dGrannyModelRes> },
    { "pal", "palette\\", &PrototypeOf<CPaletteRes> },
    { "spr", "sprite\\", &PrototypeOf<CSprRes> },
    { "wav", "wav\\", &PrototypeOf<CWave> },
    { "rsw", "", &PrototypeOf<C3dWorldRes> },
};

// A 3-D model's first motion is the file its kind's job is named by in the job table.
std::string ModelJobName(int job)
{
    return g_clientState.GetJobName(job, -1);
}

} // namespace

void RegisterResourceTypes(CResMgr& manager)
{
    // Table order is registration order, which the type indexes follow: a row inserted in the
    // middle shifts the index of every row after it.
    for (const SResourceType& type : kResourceTypes) {
        manager.RegisterType(type.extension, type.folder, type.prototype());
    }
    C3dGrannyModelRes::SetJobNameHook(&ModelJobName);
}

bool ResourceExists(std::string_view name)
{
    return InstanceCResMgr().IsExistFromString(name);
}
