#pragma once

#include "gamedata/itemtable.h"
#include "infowindowtestsupport.h"
#include "resource/bitmapres.h"
#include "resource/errorbox.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/bmpwriter.h"
#include "support/itemtablescope.h"
#include "support/mainluascope.h"
#include "support/manualclock.h"
#include "ui/manager/uidispatchscope.h"
#include "windows/styling/stylingshopscript.h"
#include "windows/styling/uidisplaycharacter.h"
#include "windows/styling/uimystylewnd.h"
#include "windows/styling/uistylingshoptabparentwnd.h"
#include "windows/styling/uistylingshopwnd.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// The shop's scripts over small tables the tests change through `lua.Run`: six hair colours,
// three hair styles (two for Doram jobs, whose 51 cannot be dyed), two cloth colours, two
// accessories per position (5002 and 5102 offered to Doram jobs) and prices keyed by table
// name and goods ("prices['HeadPalette3'] = { 100, 0, 0 }").
inline constexpr const char* kStylingScripts = R"(
T = {
  HeadPalette = { 1, 2, 3, 4, 5, 6 },
  HeadStyle = { 10, 11, 12 },
  DoramHeadStyle = { 50, 51 },
  BodyPalette = { 20, 21 },
  DoramBodyPalette = { 60 },
  BodyStyle = { 0, 1 },
  TopAccessory = { 5001, 5002 },
  MidAccessory = { 5101, 5102 },
  BottomAccessory = { 5201, 5202 },
}
prices = {}
function StylingShop_GetSizeInTable(t) local x = T[t]; return x and #x or 0 end
function StylingShop_GetGoods(t, s) local x = T[t]; return x and x[s] or 0 end
function StylingShop_GetSeqnumber_by_goods(t, g)
  local x = T[t]
  if x then for i, v in ipairs(x) do if v == g then return i end end end
  return 0
end
function StylingShop_GetIsColoring_by_goods(g) return g ~= 51 end
function StylingShop_GetIsDoram_by_goods(t, g) return g == 5002 or g == 5102 end
function StylingShop_GetPayment_by_goods(t, g)
  local p = prices[t .. g]
  if p then return p[1], p[2], p[3] end
  return 0, 0, 0
end
)";

// The accessories' view numbers: item id - 5000 (5001 → 1, 5102 → 102 ...).
inline int StylingAccessoryView(int itemId)
{
    return itemId - 5000;
}

// One open-shop world for a test: the window manager and mode as recorded by InfoWndHost
// (window 281 made by its class), the scripts above on the real Lua bridge, a message table of
// "m<n>" texts and the accessories in the item table, a character named "Al" with a known
// look, and the packets and boxes the shop sends and asks, answered from `answers` (168 when
// none is left).
class StylingShopTest : public ::testing::Test {
protected:
    static constexpr int kOwnHair = 11;
    static constexpr int kOwnHairColor = 2;
    static constexpr int kOwnCloth = 20;
    static constexpr int kDoramJob = 4218;
    static constexpr int kThirdJob = 4054;

    StylingShopTest()
    {
        EXPECT_EQ(lua.Run(kStylingScripts), "");
        // Bitmap buttons keep only the names of bitmaps that load.
        SetErrorBox([](const std::string&) {});
        InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
        for (const char* name :
            { "tab_2ndcostume_off", "btn_buy_out", "btn_buy_disable", "btn_favorite_off", "btn_favorite_on" }) {
            const std::vector<std::uint8_t> bmp = WriteBmp24(4, 4, std::vector<std::uint32_t>(16, 0x406080));
            items.Root().WriteFile(
                std::filesystem::path(u8"data/texture/유저인터페이스/styleshop") / (std::string(name) + ".bmp"),
                std::string(bmp.begin(), bmp.end()));
        }
        host.factories[UIStylingShopWnd::kWindowId] = [] {
            auto* shop = new UIStylingShopWnd;
            shop->Create(400, 250);
            return shop;
        };
        for (const int id : { 5001, 5002, 5101, 5102, 5201, 5202 }) {
            ITEM_DESC& item = GetItemTable()[id];
            item.m_viewClass = StylingAccessoryView(id);
            item.m_identifiedName = "acc" + std::to_string(id);
            item.m_equipLocation = id < 5100 ? 256 : id < 5200 ? 512 : 1;
        }
        CClientState& state = g_clientState;
        state.SetCharName("Al");
        state.m_job = 0;
        state.m_head = kOwnHair;
        state.m_headPalette = kOwnHairColor;
        state.m_bodyPalette = kOwnCloth;
        state.m_own.m_money = 1000;
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            boxes.push_back(std::string(box.text));
            if (onBox) {
                onBox();
            }
            if (answers.empty()) {
                return kMsgBoxAnswerClosed;
            }
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~StylingShopTest() override
    {
        SetWindowMsgBoxHook(nullptr);
        SetWindowPacketSender(nullptr);
        for (auto& [id, window] : host.windows) {
            UIWindow::Destroy(window);
        }
        host.windows.clear();
        CClientState& state = g_clientState;
        state.SetCharName("");
        state.m_job = 0;
        state.m_head = state.m_headPalette = state.m_bodyPalette = 0;
        state.m_accessoryTop = state.m_accessoryMid = state.m_accessoryBottom = state.m_robe = 0;
        state.m_own = SOwnStatusValues {};
        state.ClearInventoryAndEquipment();
        state.m_bItemCompare = 0;
        InstanceCResMgr().UnloadAll();
        SetErrorBox(nullptr);
    }

    UIStylingShopWnd& Open()
    {
        auto* shop = dynamic_cast<UIStylingShopWnd*>(host.MakeWindow(UIStylingShopWnd::kWindowId));
        EXPECT_NE(shop, nullptr);
        return *shop;
    }
    // A press of a child's button as it reaches the window: message 6 with the id.
    static void Press(UIWindow& window, int id, std::intptr_t value = 0)
    {
        UIDispatchScope dispatch;
        window.SendMsg(nullptr, 6, id, value, 0, 0);
    }
    UIDisplayCharacter& PagePreview(UIStylingShopWnd& shop, int tab) { return *shop.GetPage(tab)->GetPreview(); }
    void SetPrice(const std::string& key, std::int64_t price, int firstCoupon = 0, int secondCoupon = 0)
    {
        ASSERT_EQ(lua.Run("prices['" + key + "'] = { " + std::to_string(price) + ", " + std::to_string(firstCoupon)
                      + ", " + std::to_string(secondCoupon) + " }"),
            "");
    }

    ManualClock clock { 777 };
    ScopedClock scopedClock { clock };
    ItemTableScope items;
    MainLuaScope lua;
    InfoWndHost host;
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<std::string> boxes;
    std::deque<int> answers;
    std::function<void()> onBox;
};
