#include "windows/contentshooks.h"

#include <cstdio>

namespace {
IUserHotkeyChanges* s_userHotkeyChanges = nullptr;
ICharacterLinkedSave* s_characterLinkedSave = nullptr;
ISnsPostService* s_snsPostService = nullptr;
} // namespace

void SetUserHotkeyChanges(IUserHotkeyChanges* changes)
{
    s_userHotkeyChanges = changes;
}

IUserHotkeyChanges* UserHotkeyChanges()
{
    return s_userHotkeyChanges;
}

void SetCharacterLinkedSave(ICharacterLinkedSave* save)
{
    s_characterLinkedSave = save;
}

ICharacterLinkedSave* CharacterLinkedSave()
{
    return s_characterLinkedSave;
}

void SaveCharacterLinkedData()
{
    if (s_characterLinkedSave) {
        s_characterLinkedSave->Save();
        return;
    }
    static bool logged = false;
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "quenmark: no character-linked user data to save\n");
    }
}

void SetSnsPostService(ISnsPostService* service)
{
    s_snsPostService = service;
}

ISnsPostService* SnsPostService()
{
    return s_snsPostService;
}
