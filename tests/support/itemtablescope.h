#pragma once

#include "gamedata/gamedatahooks.h"
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "support/tempinstallroot.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

// The game data the item windows read, for one test: a message table whose message n reads
// "m<n>" (unless given in `messages`), a sword (1101, 2 slots, "Sword" / "Blade"), a
// four-slot bow (1701, "Bow"), a pet egg (9001, "Egg"), cards 4001 (prefix "P") and 4002
// (postfix "Q"), a player-name dictionary that knows crafter 0x00020005 as "Smith", and the
// service type in `service`. Everything is removed again at the end.
class ItemTableScope {
public:
    static constexpr int kSword = 1101;
    static constexpr int kBow = 1701;
    static constexpr int kEgg = 9001;
    static constexpr int kCard = 4001;
    static constexpr int kPostfixCard = 4002;
    static constexpr int kCrafterLow = 5; // card slots 3 and 4 of an item Smith made
    static constexpr int kCrafterHigh = 2;

    explicit ItemTableScope(const std::map<int, std::string>& messages = {})
    {
        s_service = 1;
        SGameDataHooks hooks;
        hooks.serviceType = [] { return s_service; };
        SetGameDataHooks(hooks);
        std::string text;
        for (int id = 0; id < kMsgStringCount; ++id) {
            const auto given = messages.find(id);
            text += given != messages.end() ? given->second : "m" + std::to_string(id);
            text += "#";
        }
        m_root.WriteFile("data/msgStringTable.txt", text);
        LoadMsgStringTable();
        ITEM_DESC& sword = GetItemTable()[kSword];
        sword.m_identifiedName = "Sword";
        sword.m_unidentifiedName = "Blade";
        sword.m_slotCount = 2;
        ITEM_DESC& bow = GetItemTable()[kBow];
        bow.m_identifiedName = "Bow";
        bow.m_slotCount = 4;
        GetItemTable()[kEgg].m_identifiedName = "Egg";
        GetCardTable()[kCard].m_prefix = "P";
        GetCardTable()[kPostfixCard].m_postfix = "Q";
        CPlayerNameDictionary::CreateInstance();
        g_PlayerNameDictionary->AddName(kCrafterHigh * 65536 + kCrafterLow, "Smith");
    }
    ~ItemTableScope()
    {
        CPlayerNameDictionary::DestroyInstance();
        ClearItemTables();
        SetGameDataHooks({});
        LoadMsgStringTable();
    }
    ItemTableScope(const ItemTableScope&) = delete;
    ItemTableScope& operator=(const ItemTableScope&) = delete;

    static SItemInfo Item(int id, int type, std::array<int, 4> cards, int refine = 0, bool identified = true)
    {
        SItemInfo item;
        item.SetItemId(id);
        item.m_itemType = type;
        item.m_cards = cards;
        item.m_refineLevel = refine;
        item.m_isIdentified = identified ? 1 : 0;
        return item;
    }

    TempInstallRoot& Root() { return m_root; }

    static inline int s_service = 1;

private:
    TempInstallRoot m_root;
};
