#include "app/itemdatahooks.h"
#include "gamedata/itemtable.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/itemtablescope.h"
#include "ui/text/itemidtoken.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The item windows draw an item's picture by the path the client state builds from the item
// table; an id the tables do not list (an item newer than the client's data) shows the default
// record's picture, the apple, as its name shows "Unknown Item".
TEST(ItemDataHooks, ItemPicturesComeFromTheTableOrItsDefaultRecord)
{
    const ItemTableScope tables;
    ITEM_DESC& sword = GetItemTable()[ItemTableScope::kSword];
    sword.m_identifiedResName = "sword_known";
    sword.m_unidentifiedResName = "sword_unknown";
    SetDefaultItemRecords();
    const SClientStateHooks saved = ClientStateHooks();
    SClientStateHooks hooks = saved;
    SetItemDataHooks(hooks);
    SetClientStateHooks(hooks);

    struct SCase {
        const char* itemId;
        bool identified;
        const char* icon;
    };
    const SCase cases[] = {
        { "1101", true, "유저인터페이스\\item\\sword_known.bmp" },
        { "1101", false, "유저인터페이스\\item\\sword_unknown.bmp" },
        { "555", true, "유저인터페이스\\item\\사과.bmp" },
        { "555", false, "유저인터페이스\\item\\사과.bmp" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.itemId) + (c.identified ? " identified" : " unidentified"));
        EXPECT_EQ(g_clientState.GetItemIconPath(c.itemId, c.identified), c.icon);
    }
    EXPECT_EQ(g_clientState.GetItemResName("555", true), "아이템\\사과");
    EXPECT_EQ(g_clientState.GetItemResName("1101", false), "아이템\\sword_unknown");

    SetClientStateHooks(saved);
    SetItemBaseNameSource(nullptr);
}

} // namespace
