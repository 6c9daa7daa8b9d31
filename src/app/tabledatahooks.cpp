/*
 * Fills two hook tables so that client state and game data code can reach the table managers, the
 * resource pictures and the map-name banner through plain functions. SetTableDataHooks writes into
 * the caller's table, while InstallTableDrawingHooks changes a copy of the current game data hooks
 * and stores it. The look-ups test for a missing manager or resource when they are called.
 */
#include "app/tabledatahooks.h"

#include "3dlib/mapnamebanner.h"
#include "3dlib/sprres.h"
#include "gamedata/achievementmgr.h"
#include "gamedata/checkattendancemgr.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/mapinfomgr.h"
#include "gamedata/petevolutionmgr.h"
#include "gamedata/privateairplanemgr.h"
#include "gamedata/tipboxmgr.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "state/clientstatehooks.h"

namespace {

template <class Manager> constexpr SClientStateManager kManager { &Manager::CreateInstance, &Manager::DestroyInstance };

bool LoadTipBox()
{
    // The result is not used here: the pointer test below catches a failed creation, and false
    // also covers a failed Init.
    CTipBoxMgr::CreateInstance();
    return g_TipBoxMgr && g_TipBoxMgr->Init();
}

void LoadMapInfo()
{
    if (g_MapInfoMgr) {
        g_MapInfoMgr->Init();
    }
}

void SetMapName(const char* worldName, const char* displayName)
{
    if (g_MapInfoMgr) {
        g_MapInfoMgr->SetMapDisplayName(worldName, displayName, false);
    }
}

std::string MapDisplayName(std::string_view mapName)
{
    // Without a map manager the answer is an empty string.
    return g_MapInfoMgr ? g_MapInfoMgr->GetMapDisplayName(mapName) : std::string();
}

bool BitmapSize(std::string_view name, int& width, int& height)
{
    // The cast gives null for no resource and for one that is no bitmap; width and height then
    // stay untouched.
    const auto* bitmap = dynamic_cast<const CBitmapRes*>(InstanceCResMgr().GetFromString(name));
    if (!bitmap) {
        return false;
    }
    width = bitmap->Width();
    height = bitmap->Height();
    return true;
}

bool SpriteFrameSize(std::string_view name, int& width, int& height)
{
    const auto* sprite = dynamic_cast<const CSprRes*>(InstanceCResMgr().GetFromString(name));
    if (!sprite) {
        return false;
    }
    // Frame 0 of the palette images is preferred; a sprite without one falls back to colour image
    // 0.
    const CSprImg* frame = sprite->GetImage(CSprRes::kPaletteImages, 0);
    frame = frame ? frame : sprite->GetImage(CSprRes::kColorImages, 0);
    if (!frame) {
        return false;
    }
    width = frame->FullWidth();
    height = frame->FullHeight();
    return true;
}

} // namespace

void SetTableDataHooks(SClientStateHooks& hooks)
{
    hooks.petEvolutionMgr = kManager<CPetEvolutionMgr>;
    hooks.achievementMgr = kManager<CAchievementMgr>;
    hooks.privateAirplaneMgr = kManager<CPrivateAirplaneMgr>;
    hooks.checkAttendanceMgr = kManager<CCheckAttendanceMgr>;
    hooks.mapInfoMgr = kManager<CMapInfoMgr>;
    hooks.loadTipBox = &LoadTipBox;
    hooks.destroyTipBoxMgr = &CTipBoxMgr::DestroyInstance;
    hooks.loadMapInfo = &LoadMapInfo;
    hooks.setMapName = &SetMapName;
    hooks.mapDisplayName = &MapDisplayName;
}

void InstallTableDrawingHooks()
{
    SGameDataHooks hooks = GameDataHooks();
    hooks.bitmapSize = &BitmapSize;
    hooks.spriteFrameSize = &SpriteFrameSize;
    hooks.makeMapNameBanner = &CMapNameBanner::Make;
    SetGameDataHooks(hooks);
}
