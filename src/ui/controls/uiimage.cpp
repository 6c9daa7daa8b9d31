/*
 * Looks up interface bitmaps in the resource manager, answering null for an empty name before any
 * lookup. GetBasicInterfaceBitmap goes through GetUIBitmap, so its folder path is resolved as
 * well.
 */
#include "ui/controls/uiimage.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"

#include <string>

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
    // Service type 0 takes the name as it stands.
    return ServiceType() != 0 ? GetUIBitmap(name) : InstanceCResMgr().GetAs<CBitmapRes>(name);
}

CBitmapRes* GetBasicInterfaceBitmap(std::string_view fileName)
{
    std::string path = "유저인터페이스\\basic_interface\\";
    path += fileName;
    return GetUIBitmap(path);
}
