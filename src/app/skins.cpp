#include "app/skins.h"

#include "gamedata/gamedatahooks.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "ui/skinmgr.h"

namespace {

void SetSkinHooks(bool on)
{
    SGameDataHooks dataHooks = GameDataHooks();
    dataHooks.prepareCurrentSkin = on ? [] { return g_SkinMgr->PrepareCurrentSkin(); } : nullptr;
    SetGameDataHooks(dataHooks);
    SClientStateHooks stateHooks = ClientStateHooks();
    stateHooks.skinName = on ? [] { return g_SkinMgr->GetCurSkinName(); } : nullptr;
    stateHooks.setSkinName = on ? [](std::string_view name) { g_SkinMgr->SetChosenSkinName(name); } : nullptr;
    SetClientStateHooks(stateHooks);
}

} // namespace

void StartSkins()
{
    if (!CSkinMgr::CreateInstance()) {
        return;
    }
    g_SkinMgr->SetChosenSkinName(g_clientState.m_heldOptions.skinName);
    g_SkinMgr->LoadSkinList();
    SetSkinHooks(true);
}

void StopSkins()
{
    if (!g_SkinMgr) {
        return;
    }
    SetSkinHooks(false);
    g_clientState.m_heldOptions.skinName = g_SkinMgr->GetCurSkinName();
    CSkinMgr::DestroyInstance();
}
