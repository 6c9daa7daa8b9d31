#include "windows/contentshooks.h"

namespace {
IUserHotkeyChanges* s_userHotkeyChanges = nullptr;
} // namespace

void SetUserHotkeyChanges(IUserHotkeyChanges* changes)
{
    s_userHotkeyChanges = changes;
}

IUserHotkeyChanges* UserHotkeyChanges()
{
    return s_userHotkeyChanges;
}
