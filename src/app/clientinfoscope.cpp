#include "app/clientinfoscope.h"

#include "app/clientinfo.h"
#include "app/language.h"
#include "app/wndproc.h"
#include "gamedata/texttablereader.h"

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

void FollowLanguage(CLanguage* language)
{
    if (language) {
        language->AttachWindow(MainWindow());
    }
    SetTextInput(language);
}

} // namespace

CClientInfoScope::CClientInfoScope(std::string_view fileName, bool accountFile)
{
    SClientInfoHooks hooks;
    hooks.loadHashTable = &LoadTableFields;
    hooks.languageChanged = &FollowLanguage;
    SetClientInfoHooks(std::move(hooks));
    LoadClientInfo(fileName, accountFile);
}

CClientInfoScope::~CClientInfoScope()
{
    ResetClientInfo();
}
