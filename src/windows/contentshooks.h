#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SItemInfo;

// What the windows reach of the web-service contents above them. Each interface is set by
// the manager that implements it while that manager exists; null means it does not.

// The user hotkeys' change count: the hotkey window raises it when the player confirms
// changed hotkeys, so the account-bound save carries them.
class IUserHotkeyChanges {
public:
    virtual void Bump() = 0;

protected:
    ~IUserHotkeyChanges() = default;
};

void SetUserHotkeyChanges(IUserHotkeyChanges* changes);
IUserHotkeyChanges* UserHotkeyChanges();

// The character-bound settings' save: the escape menu saves them before it goes back to the
// character selection.
class ICharacterLinkedSave {
public:
    virtual void Save() = 0;

protected:
    ~ICharacterLinkedSave() = default;
};

void SetCharacterLinkedSave(ICharacterLinkedSave* save);
ICharacterLinkedSave* CharacterLinkedSave();
// Saves through the registered save; with none there is nothing to save, which is logged once.
void SaveCharacterLinkedData();

// The guild emblem upload of the web-service contents: posts the file under `relativePath`
// (below the install root, "emblem\<file>") as the guild's new emblem. False when the service
// cannot take the work now; nothing was sent then.
class IEmblemUpload {
public:
    virtual bool RequestUpload(int guildId, const std::string& relativePath) = 0;

protected:
    ~IEmblemUpload() = default;
};

void SetEmblemUpload(IEmblemUpload* upload);
IEmblemUpload* EmblemUpload();
// Asks the registered upload; with none there is no emblem service, which answers false and
// is logged once.
bool RequestEmblemUpload(int guildId, const std::string& relativePath);

// The social-network posts: the posting window (282) reads the two web-service addresses and
// hands a post (text and screenshot path, install ANSI code page) to the background.
class ISnsPostService {
public:
    virtual std::string GetAuthUrl() const = 0;
    virtual std::string GetUploadUrl() const = 0;
    virtual void Send(std::string text, std::string picturePath) = 0;

protected:
    ~ISnsPostService() = default;
};

void SetSnsPostService(ISnsPostService* service);
ISnsPostService* SnsPostService();

// The backup of the own shop's contents on the web service. The set-up window loads it (button
// 543) and, once the load finished, the backup calls the set-up window's ApplyBackup; the own
// shop window saves it when the shop closes. The remembered shop title (vendingrules.h) is the
// backup's title.
class IStoreBackup {
public:
    // Posts a load for the account and character (nothing when either id is 0).
    virtual void Load(std::uint32_t accountId, std::uint32_t characterId, const std::string& worldName,
        int storeType) = 0;
    // Posts a save of the remembered title and the own open shop's list.
    virtual void Save(int storeType) = 0;
    // Moves the loaded entries that the source list holds into the shop-making list (only the
    // first `rowCount` entries are loaded, one per row; unmatched ones are dropped) and gives
    // the entries moved, in order, with their saved prices and counts.
    virtual std::vector<SItemInfo> ApplyToMakeList(bool buying, int rowCount) = 0;
    virtual void ClearItems() = 0;

protected:
    ~IStoreBackup() = default;
};

void SetStoreBackup(IStoreBackup* backup);
IStoreBackup* StoreBackup();
