#include "app/gamedataservices.h"

#include "appbase/language.h"
#include "appmode/mode.h"
#include "appmode/modemgr.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/mainlua.h"
#include "gamedata/mannerwords.h"
#include "platform/codepage.h"
#include "state/clientstatehooks.h"
#include "state/clientstatelua.h"

namespace {

void SendCurrentModeMsg(int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4)
{
    if (CMode* mode = g_modeMgr.GetMode(g_modeMgr.GetModeType())) {
        mode->SendMsg(message, v1, v2, v3, v4);
    }
}

int CurrentLanguageCodePage()
{
    return plat::EffectiveCodePage(g_Language ? g_Language->GetCodePage() : plat::kAnsiCodePage);
}

void LoadMannerWordFile(const char* fileName)
{
    LoadMannerWords(fileName);
}

void SetHooks(bool on)
{
    SGameDataHooks dataHooks = GameDataHooks();
    dataHooks.sendModeMsg = on ? &SendCurrentModeMsg : nullptr;
    dataHooks.languageCodePage = on ? &CurrentLanguageCodePage : nullptr;
    SetGameDataHooks(dataHooks);
    SClientStateHooks stateHooks = ClientStateHooks();
    stateHooks.loadMannerWords = on ? &LoadMannerWordFile : nullptr;
    SetClientStateHooks(stateHooks);
}

} // namespace

CGameDataServices::CGameDataServices()
{
    RegisterClientStateLuaFunctions();
    InstallMainLuaFunctions();
    SetHooks(true);
}

CGameDataServices::~CGameDataServices()
{
    SetHooks(false);
    CLuaBridge::SetRegisteredFunctions({});
}
