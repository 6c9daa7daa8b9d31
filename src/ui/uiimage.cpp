#include "ui/uiimage.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"

CBitmapRes* GetUIBitmap(std::string_view name)
{
    if (name.empty()) {
        return nullptr;
    }
    return InstanceCResMgr().GetAs<CBitmapRes>(ResolveUIImagePath(name));
}

CBitmapRes* GetUIBitmapForService(std::string_view name)
{
    if (name.empty()) {
        return nullptr;
    }
    return ServiceType() != 0 ? GetUIBitmap(name) : InstanceCResMgr().GetAs<CBitmapRes>(name);
}
