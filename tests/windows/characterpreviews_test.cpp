// The own character as the equipment window and the dress room draw it: copied into the
// window's own surface, the headgear of each slot in its place, and the mado gear's rider on
// the alternate body without a garment.
#include "3dlib/dcbitmap.h"
#include "characterlayerbuildersfixture.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "support/faketextbackend.h"
#include "support/itemfixture.h"
#include "windows/dialogs/uiequipwnd.h"
#include "windows/social/uisecondcostumewnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each headgear's layer argument is kept in a global; each gets a priority of its own, so all
// are drawn.
constexpr const char* kPreviewScripts = R"(
function GetLayerPriority(dir, layer, id) _G["LAYER_" .. id] = layer return id end
function DrawOnTop(robe, sex, job, action, motion) return false end
TB_Layer_Priority = { IsHelmRobe = function(robe) return false end }
function _get_DressHeadPaletteList(sex, i) return nil end
function _get_Headstylelist(sex, i) return nil end
function _get_DressBodyPaletteList(sex, i) return nil end
function _get_dresslist(sex, job, i) return nil end
)";

class CharacterPreviewTest : public CharacterLayerBuildersFixture {
protected:
    void SetUp() override
    {
        CharacterLayerBuildersFixture::SetUp();
        ASSERT_EQ(RunLua(kPreviewScripts), "");
        WritePlayerCharacter(8, 0);
        LoadMsgStringTable();
        g_clientState.m_sex = 1;
        g_clientState.m_head = 1;
    }
    void TearDown() override
    {
        g_clientState.m_sex = 0;
        g_clientState.m_head = 0;
        g_clientState.m_effectState = 0;
        g_clientState.ClearEquipSlots();
        ClearItemTables();
        CharacterLayerBuildersFixture::TearDown();
    }

    // Pixels of the layers' sprite (row r holds palette entry r + 1, entry i being (i, 2i, 3i))
    // in the window's surface.
    static int SpritePixels(const UIWindow& window)
    {
        const CDCBitmap* surface = window.Surface();
        int count = 0;
        for (int y = 0; surface && y < window.GetHeight(); ++y) {
            for (int x = 0; x < window.GetWidth(); ++x) {
                const std::uint32_t rgb = surface->At(x, y) & 0xFFFFFFu;
                for (std::uint32_t i = 1; i <= 8; ++i) {
                    count += rgb == (i << 16 | 2 * i << 8 | 3 * i) || rgb == (3 * i << 16 | 2 * i << 8 | i) ? 1 : 0;
                }
            }
        }
        return count;
    }
    static void Wear(int viewClass, int slot)
    {
        const int itemId = 7000 + viewClass;
        GetItemTable()[itemId].m_viewClass = viewClass;
        SItemInfo item = MakeItem(100 + slot, 1, std::to_string(itemId));
        item.m_location = 1 << slot;
        item.m_wearLocation = 1 << slot;
        item.m_isIdentified = 1;
        g_clientState.EquipItem(item);
    }

    InfoWndHost m_host;
    InfoWndGameView m_view;
    FakeTextScope m_text;
};

TEST_F(CharacterPreviewTest, TheEquipmentWindowDrawsIntoItsSurfaceWithEachHeadgearInItsPlace)
{
    Wear(5, 0); // lower
    Wear(6, 8); // upper
    Wear(7, 9); // middle
    Wear(17, 2); // garment
    auto window = CreateInfoWindow<UIEquipWnd>(UIEquipWnd::kWidth, UIEquipWnd::kBaseHeight);

    // On the mado gear: the alternate body, which wears no garment.
    g_clientState.m_effectState = UIEquipWnd::kMadoBit;
    window->OnDraw();
    EXPECT_TRUE(window->QueuedSprites().empty()) << "nothing drawn as quads";
    EXPECT_GT(SpritePixels(*window), 0) << "the character is in the surface";
    EXPECT_EQ(LuaGlobal("LAYER_5"), 2) << "the lower headgear";
    EXPECT_EQ(LuaGlobal("LAYER_6"), 3) << "the upper headgear";
    EXPECT_EQ(LuaGlobal("LAYER_7"), 4) << "the middle headgear";
    const std::size_t withoutGarment = InstanceCResMgr().CachedCount();

    g_clientState.m_effectState = 0;
    window->OnDraw();
    EXPECT_EQ(InstanceCResMgr().CachedCount(), withoutGarment + 2) << "the garment's sprite and action";
}

TEST_F(CharacterPreviewTest, TheDressRoomDrawsIntoItsSurface)
{
    auto window = CreateInfoWindow<UISecondCostumeWnd>(395, 205);
    window->OnDraw();
    EXPECT_TRUE(window->QueuedSprites().empty());
    EXPECT_GT(SpritePixels(*window), 0);
}

} // namespace
