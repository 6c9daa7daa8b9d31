/*
 * Keeps one pointer per service interface, null until its setter is called, for the windows to
 * fetch or call through. The pointers are not owned, and the implementer has to register null
 * before it goes away. The two wrapper functions cover the null case themselves, while users of
 * the plain getters must test the result.
 */
#include "windows/contentshooks.h"

#include <cstdio>

namespace {
IUserHotkeyChanges* s_userHotkeyChanges = nullptr;
ICharacterLinkedSave* s_characterLinkedSave = nullptr;
IEmblemUpload* s_emblemUpload = nullptr;
ISnsPostService* s_snsPostService = nullptr;
IStoreBackup* s_storeBackup = nullptr;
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
    // The flag is static, so the line appears once per process, even if a save is registered and
    // removed in between.
    static bool logged = false;
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "quenmark: no character-linked user data to save\n");
    }
}

void SetEmblemUpload(IEmblemUpload* upload)
{
    s_emblemUpload = upload;
}

IEmblemUpload* EmblemUpload()
{
    return s_emblemUpload;
}

bool RequestEmblemUpload(int guildId, const std::string& relativePath)
{
    if (s_emblemUpload) {
        return s_emblemUpload->RequestUpload(guildId, relativePath);
    }
    static bool logged = false;
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "quenmark: no emblem upload service\n");
    }
    // The same answer as a registered service that refuses the work, so the caller needs only one
    // failure path.
    return false;
}

void SetSnsPostService(ISnsPostService* service)
{
    s_snsPostService = service;
}

ISnsPostService* SnsPostService()
{
    return s_snsPostService;
}

void SetStoreBackup(IStoreBackup* backup)
{
    s_storeBackup = backup;
}

IStoreBackup* StoreBackup()
{
    return s_storeBackup;
}
