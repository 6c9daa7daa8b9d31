#pragma once

#include "contents/asyncworkresult.h"
#include "windows/contentshooks.h"

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

struct SItemInfo;
class CMCStoreInfoBackup;
extern CMCStoreInfoBackup* g_MCStoreInfoBackup;

// The backup of the own shop on the web service, per account, character, world and store type
// (0 sale shop, 1 buying store): the own shop window saves its title (the remembered shop
// title of the vending windows) and list when the shop closes; the set-up windows load it and
// take the matching items back into their list. Keeps the two addresses, the store type of the
// latest save and the items of a loaded backup until a window applied them. Made and
// destroyed with the client state; serves the windows as their IStoreBackup while it lives.
// Main thread only.
class CMCStoreInfoBackup final : public IStoreBackup {
public:
    // A record holds at most this many random options.
    static constexpr int kMaxOptions = 5;

    // False when it exists already.
    static bool CreateInstance();
    static void DestroyInstance();

    ~CMCStoreInfoBackup();

    // Forgets the title and the items and chooses both addresses by the server kind (the login
    // window).
    void Reset();
    void Load(std::uint32_t accountId, std::uint32_t characterId, const std::string& worldName,
        int storeType) override;
    // Posts the title and the own open shop's list, whatever they hold.
    void Save(int storeType) override;
    // Examines the first `rowCount` items in order and drops the rest: an item without a
    // matching entry of the source list is dropped; a matched entry moves into the
    // shop-making list (for a sale shop with at most the saved count). Gives the items moved.
    std::vector<SItemInfo> ApplyToMakeList(bool buying, int rowCount) override;
    void ClearItems() override;

    // A finished load: "Type" 1 applies its "data"; anything else, an unreadable reply or a
    // member of the wrong type changes nothing.
    void OnLoadResult(const SAsyncWorkResult& result, const std::string& reply);
    // A finished save of `storeType`: "Type" 1 shows the chat window and the line that names
    // that store type.
    void OnSaveComplete(const SAsyncWorkResult& result, const std::string& reply, int storeType);

    // The saved document's "data": "Title" and "Item" (null for an empty list).
    void WriteData(Json::Value& data) const;
    // Takes a loaded "data" as the title and the items and tells the open set-up window. False,
    // with nothing changed, when a member has the wrong type.
    bool ApplyData(const Json::Value& data);

    int GetStoreType() const { return m_storeType; }
    const std::vector<SItemInfo>& GetItems() const { return m_items; }
    const std::string& GetSaveUrl() const { return m_saveUrl; }
    const std::string& GetLoadUrl() const { return m_loadUrl; }

private:
    CMCStoreInfoBackup() = default;

    std::string m_saveUrl;
    std::string m_loadUrl;
    int m_storeType = 0;
    std::vector<SItemInfo> m_items;
};
