#include "gamedata/gamedatahooks.h"

#include "platform/codepage.h"

namespace {

SGameDataHooks s_hooks;

} // namespace

void SetGameDataHooks(const SGameDataHooks& hooks)
{
    s_hooks = hooks;
}

const SGameDataHooks& GameDataHooks()
{
    return s_hooks;
}

int ServiceType()
{
    return s_hooks.serviceType ? s_hooks.serviceType() : 0;
}

bool IsMultiLanguageMode()
{
    return s_hooks.multiLanguageMode && s_hooks.multiLanguageMode();
}

std::string LocalizedPath(std::string_view name)
{
    return s_hooks.localizedPath ? s_hooks.localizedPath(name) : std::string(name);
}

int ServerType()
{
    return s_hooks.serverType ? s_hooks.serverType() : 0;
}

int LanguageCodePage()
{
    return s_hooks.languageCodePage ? s_hooks.languageCodePage() : plat::AnsiCodePage();
}
