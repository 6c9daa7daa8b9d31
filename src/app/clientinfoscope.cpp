#include "app/clientinfoscope.h"

#include "3dlib/textdc.h"
#include "app/resourcetypes.h"
#include "app/wndproc.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/texttablereader.h"
#include "state/clientstatehooks.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "windows/character/uimacrodetectorwnd.h"
#include "world/mapenvironment.h"

#include <utility>

namespace {

bool LoadTableFields(std::string_view name, std::vector<std::string>& fields)
{
    TableBufferList owner;
    std::vector<const char*> pointers;
    if (!LoadHashDelimitedTable(owner, pointers, name, HashTableMode::Fields)) {
        return false;
    }
    fields.assign(pointers.begin(), pointers.end());
    return true;
}

// Text drawing chooses its faces by the configuration's language and the keyboard layout.
STextLanguage CurrentTextLanguage()
{
    STextLanguage text;
    text.languageCode = GetClientInfo().languageType;
    text.serviceType = GetServiceType();
    if (g_Language) {
        text.keyboardLanguage = g_Language->GetKeyboardLanguage();
        text.multiLanguageInput = g_Language->IsMultiLanguageInput();
    }
    return text;
}

// The answer field of the macro detector while it is open; the language object refuses to
// paste into it.
const UIWindow* MacroAnswerField()
{
    const auto* detector = g_WindowMgr
        ? dynamic_cast<UIMacroDetectorWnd*>(g_WindowMgr->GetWindow(UIMacroDetectorWnd::kWindowId))
        : nullptr;
    return detector ? detector->GetAnswerEdit() : nullptr;
}

void FollowLanguage(CLanguage* language)
{
    if (language) {
        language->AttachWindow(MainWindow());
        SLanguageHooks hooks;
        hooks.resourceExists = &ResourceExists;
        hooks.focusWindow = []() -> const UIWindow* { return g_WindowMgr ? g_WindowMgr->GetFocusEdit() : nullptr; };
        hooks.macroAnswerField = &MacroAnswerField;
        language->SetHooks(std::move(hooks));
    }
    SetTextInput(language);
}

// The game data tables and the client state read the service type and server kind through
// hooks of their own; the other hooks there stay as their owners set them.
void SetServiceHooks(int (*serviceType)(), int (*serverKind)())
{
    SGameDataHooks dataHooks = GameDataHooks();
    dataHooks.serviceType = serviceType;
    dataHooks.serverType = serverKind;
    SetGameDataHooks(dataHooks);
    SClientStateHooks stateHooks = ClientStateHooks();
    stateHooks.serverType = serverKind;
    SetClientStateHooks(stateHooks);
}

} // namespace

CClientInfoScope::CClientInfoScope(std::string_view fileName, bool accountFile)
{
    SClientInfoHooks hooks;
    hooks.loadHashTable = &LoadTableFields;
    hooks.resourceExists = &ResourceExists;
    hooks.languageChanged = &FollowLanguage;
    hooks.addWeather = [](const std::string& mapName, const std::string& weather) {
        g_MapEnvironment.AddMapWeather(mapName, weather);
    };
    SetClientInfoHooks(std::move(hooks));
    SetServiceHooks(&GetServiceType, &GetServerKind);
    SetTextLanguageSource(&CurrentTextLanguage);
    LoadClientInfo(fileName, accountFile);
}

CClientInfoScope::~CClientInfoScope()
{
    SetTextLanguageSource(nullptr);
    SetServiceHooks(nullptr, nullptr);
    ResetClientInfo();
}
