#include "app/teximagehooks.h"

#include "3dlib/texmgr.h"
#include "resource/bitmapres.h"
#include "resource/emblemres.h"
#include "resource/resmgr.h"
#include "world/videoscreenlist.h"

namespace {

const CBitmapRes* PictureOf(CRes* resource)
{
    if (const auto* emblem = dynamic_cast<const CEmblemRes*>(resource)) {
        return &emblem->Picture();
    }
    return dynamic_cast<const CBitmapRes*>(resource);
}

// The resource is held while the texture manager reads its pixels, so that no sweep on
// another thread frees it in between.
bool GetImage(std::string_view name, STexImage& out)
{
    CRes* resource = InstanceCResMgr().GetFromString(name);
    const CBitmapRes* picture = PictureOf(resource);
    if (!picture || !picture->Pixels() || picture->Width() <= 0 || picture->Height() <= 0) {
        return false;
    }
    resource->AddRef();
    out.width = std::uint32_t(picture->Width());
    out.height = std::uint32_t(picture->Height());
    out.pixels = picture->Pixels();
    out.hasAlpha = picture->HasAlpha();
    out.handle = resource;
    return true;
}

// The texture keeps its own copy, so the picture goes unless somebody else holds it.
void ReleaseImage(const STexImage& image)
{
    auto* resource = static_cast<CRes*>(image.handle);
    resource->Release();
    if (resource->GetRefCount() == 0) {
        InstanceCResMgr().Unload(resource);
    }
}

} // namespace

void InstallTexImageHooks()
{
    STexMgrHooks hooks;
    hooks.getImage = &GetImage;
    hooks.releaseImage = &ReleaseImage;
    hooks.openVideo = &CVideoScreenList::OpenActive;
    CTexMgr::SetHooks(hooks);
    SetVideoScreenListFactory([] { return std::make_unique<CVideoScreenList>(); });
}
