/*
 * Keeps the skin manager's life in step with the options: the chosen name goes from the held
 * options into the manager, the list is loaded, and the hooks point at the manager only while it
 * exists.
 */
#include "app/skins.h"

#include "gamedata/gamedatahooks.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "ui/window/skinmgr.h"

namespace {

std::string PrepareCurrentSkin()
{
    return g_SkinMgr->PrepareCurrentSkin();
}

std::string CurrentSkinName()
{
    return g_SkinMgr->GetCurSkinName();
}

void ChooseSkinName(std::string_view name)
{
    g_SkinMgr->SetChosenSkinName(name);
}

void SetSkinHooks(bool on)
{
    // Copied and written back so that hooks set elsewhere keep their values.
    SGameDataHooks dataHooks = GameDataHooks();
    dataHooks.prepareCurrentSkin = on ? &PrepareCurrentSkin : nullptr;
    SetGameDataHooks(dataHooks);
    SClientStateHooks stateHooks = ClientStateHooks();
    stateHooks.skinName = on ? &CurrentSkinName : nullptr;
    stateHooks.setSkinName = on ? &ChooseSkinName : nullptr;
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
    // Unhooked first, since the hook functions use g_SkinMgr untested.
    SetSkinHooks(false);
    g_clientState.m_heldOptions.skinName = g_SkinMgr->GetCurSkinName();
    CSkinMgr::DestroyInstance();
}
