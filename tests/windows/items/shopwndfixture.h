/*
 * Sets up and reads back one shop scenario for each test, with g_clientState holding the goods and
 * carts between the steps. A test prices items, opens windows, describes a drag in the shared view
 * and sends a drop or a message, then compares the client-state lists, mode messages and chat
 * lines with what it expects. The host's records pile up until they are cleared, and the client
 * state outlives a test, so it is reset both before and after. CheckDrops takes a separate path
 * that catches message 38 before goods move.
 */
#pragma once

// The shop windows' tests share this: a message table with the texts the shops format, items
// with prices, a probe that records a window's message 38, and a fixture with the recording
// host, the drag view, a window manager for the move-all flag and the replay writer, the
// count window and the client-state lists reset around each test.
#include "appmode/modemsg.h"
#include "gamedata/itemtable.h"
#include "gamedata/replayflag.h"
#include "infowindowtestsupport.h"
#include "itemdragview.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/itemtablescope.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/items/shopwndsupport.h"
#include "windows/items/uishopgridwnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

inline constexpr int kShopApple = 601;
inline constexpr int kShopPear = 602;
inline constexpr int kShopHelm = 2201;

// Ids left out of this table are expected by their number: the tests look for "m2531" where
// message 2531 has no text here.
inline const std::map<int, std::string> kShopMessages { { 588, "ea" }, { 1253, "pay %d" }, { 1307, "Cash" },
    { 1312, "pay %d spend %d" }, { 1704, "max %d" }, { 2758, "%s [%d] %d %s %d -> %s %s" },
    { 2761, "%s [%d] %s %s" }, { 3553, "%s %d" }, { 3567, "hold %d" } };

// The count is an amount in a cart but the stock in the goods list, where -1 means no limit. The
// weight is not a parameter, so a test that weighs goods sets m_weight itself.
inline SItemInfo ShopPriced(int id, int type, int listPrice, int dealPrice, int count = 1, int index = -1)
{
    SItemInfo item = ItemTableScope::Item(id, type, {});
    item.m_index = index;
    item.m_count = count;
    item.m_price = listPrice;
    item.m_salePrice = dealPrice;
    return item;
}

// A shop window whose message 38 is only recorded, so that a drop shows what it asked for.
template <class Window> class ShopDropProbe final : public Window {
public:
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        // Message 38 stops here and the client state stays as it was; other messages, such as the
        // mode set by CheckDrops, still reach the real window.
        if (message == shopwnd::kMsgPerformDrop) {
            direct.push_back(value1);
            return 0;
        }
        return Window::SendMsg(sender, message, value1, value2, value3, value4);
    }
    std::vector<std::intptr_t> direct;
};

class ShopWndTest : public ::testing::Test {
protected:
    ShopWndTest()
        : items(kShopMessages)
    {
        GetItemTable()[kShopApple].m_identifiedName = "Apple";
        GetItemTable()[kShopPear].m_identifiedName = "Pear";
        GetItemTable()[kShopHelm].m_identifiedName = "Helm";
        g_screenWidth = 1024;
        g_screenHeight = 768;
        UIWindowMgr::CreateInstance();
        SWindowMgrHooks hooks;
        // The flag is read at each call, so a test can switch recording on after the fixture is
        // built.
        hooks.isReplayRecording = [this] { return recording; };
        hooks.recordReplayEvent = [this](std::span<const std::uint8_t> event, char) {
            written.emplace_back(event.begin(), event.end());
        };
        hooks.recordItemDrop = &UIItemBaseWnd::WriteItemMove;
        g_WindowMgr->SetHooks(hooks);
        // The host's map and countWindow point to one object; opening this id anew would delete it
        // and leave countWindow dangling.
        host.windows[shopwnd::kCountWnd] = countWindow = new InfoWndRecorder;
        ResetState();
    }
    // The members are still alive in this body, so a hook called while the manager is being
    // destroyed still finds its fixture.
    ~ShopWndTest() override
    {
        ResetState();
        UIWindowMgr::DestroyInstance();
    }
    // Money and the weight limit start at 0, so a test that buys has to raise both first.
    static void ResetState()
    {
        g_clientState.ClearShopItemLists();
        g_clientState.ClearItemList();
        g_clientState.m_own.m_money = 0;
        g_clientState.m_pointBalance = 0;
        g_clientState.m_secondBalance = 0;
        g_clientState.m_isPortalAccount = 0;
        g_clientState.m_own.m_weight = 0;
        g_clientState.m_own.m_maxWeight = 0;
        g_ReplayPlaying = false;
    }
    template <class Window> void Factory(int id)
    {
        // The id is captured by value because the lambda outlives this call. Unlike Open, this
        // sends no layout message.
        host.factories[id] = [id] {
            auto* window = new Window;
            window->Create(280, 120);
            window->SetId(id);
            return window;
        };
    }
    // A window as the window manager makes it: created at 280 x 120, then its layout record.
    // Opening an id again replaces the window before it.
    template <class Window> Window& Open(int id, std::intptr_t layout = 1)
    {
        // The old window is deleted before the new one is made, so its end cannot clear what the
        // new one sets up. References from an earlier Open of this id are dead afterwards.
        if (const auto earlier = host.windows.find(id); earlier != host.windows.end()) {
            delete earlier->second;
            host.windows.erase(earlier);
        }
        auto* window = new Window;
        window->Create(280, 120);
        window->SetId(id);
        // Listed before the layout message, so the window can already be found by its id while
        // handling it.
        host.windows[id] = window;
        // A layout of 0 sends a null record. Otherwise the record is made on first use, and since
        // map entries do not move, its address stays valid.
        window->SendMsg(nullptr, shopwnd::kMsgLayout, layout != 0 ? reinterpret_cast<std::intptr_t>(&records[id]) : 0,
            0, 0, 0);
        return *window;
    }
    void Drag(int kind, int count, const SItemInfo& item)
    {
        // Clearing first keeps values of the last drag out. The count is separate from the item's
        // own, so a drag can ask for 10 of a stock of 4.
        view.drag = {};
        view.drag.m_kind = kind;
        view.drag.m_index = item.m_index;
        view.drag.m_count = count;
        view.drag.m_itemName = item.m_itemId;
        view.drag.m_itemType = item.m_itemType;
        view.drag.m_identified = item.m_isIdentified;
    }
    std::vector<int> ModeIds() const
    {
        std::vector<int> ids;
        for (const SInfoWndCall& call : host.modeMessages) {
            ids.push_back(call.id);
        }
        return ids;
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const SInfoWndCall& line : host.ChatLines()) {
            lines.push_back(line.text);
        }
        return lines;
    }
    static std::vector<std::pair<std::string, int>> Cart()
    {
        std::vector<std::pair<std::string, int>> cart;
        for (int n = 0; n < g_clientState.GetPurchaseItemCount(); ++n) {
            cart.emplace_back(g_clientState.GetPurchaseItemAt(n).m_itemId, g_clientState.GetPurchaseItemAt(n).m_count);
        }
        return cart;
    }
    static std::vector<std::pair<int, int>> ByIndex(int count, const std::function<SItemInfo(int)>& at)
    {
        std::vector<std::pair<int, int>> entries;
        for (int n = 0; n < count; ++n) {
            entries.emplace_back(at(n).m_index, at(n).m_count);
        }
        return entries;
    }
    static std::vector<std::pair<int, int>> SaleCart()
    {
        return ByIndex(g_clientState.GetSellItemCount(), [](int n) { return g_clientState.GetSellItemAt(n); });
    }
    static std::vector<std::pair<int, int>> ShopList()
    {
        return ByIndex(g_clientState.GetShopGoodsCount(), [](int n) { return g_clientState.GetShopGoodsAt(n); });
    }
    static void Own(int index, int id, int count)
    {
        SItemInfo item = ItemTableScope::Item(id, 0, {});
        item.m_index = index;
        item.m_count = count;
        g_clientState.AddItem(item, false);
    }

    // One drop on a window of that kind for each case: what the drop asked for ("direct V" for
    // message 38 to itself, "count P" for the count window, "end" for the end of the drag).
    struct SDropCase {
        int sellMode;
        int source;
        int count;
        int type;
        int moveAll;
        bool trade;
        std::vector<std::string> asked;
    };
    template <class Window> void CheckDrops(const std::vector<SDropCase>& cases)
    {
        for (std::size_t n = 0; n < cases.size(); ++n) {
            const SDropCase& c = cases[n];
            g_WindowMgr->SetShopMoveAll(c.moveAll);
            if (c.trade) {
                host.windows[shopwnd::kExchangeTradeWnd] = new InfoWndRecorder;
            }
            std::unique_ptr<ShopDropProbe<Window>, InfoWndDeleter> window(new ShopDropProbe<Window>);
            window->Create(280, 120);
            window->SendMsg(nullptr, shopwnd::kMsgMode, c.sellMode, 0, 0, 0);
            // Cleared after Create and the mode message, so only what the drop causes is counted.
            host.modeMessages.clear();
            countWindow->messages.clear();
            Drag(c.source, c.count, ShopPriced(kShopApple, c.type, 10, 10));
            window->OnDropItem(50, 30, &view.drag);
            // The texts are grouped by kind, direct, then count, then end, whatever order they
            // came in, so an expected list has to follow that.
            std::vector<std::string> asked;
            for (const std::intptr_t value : window->direct) {
                asked.push_back("direct " + std::to_string(value));
            }
            for (const InfoWndRecorder::SMessage& message : countWindow->messages) {
                if (message.message == shopwnd::kMsgCountPurpose) {
                    asked.push_back("count " + std::to_string(message.value1));
                }
            }
            for (const SInfoWndCall& call : host.modeMessages) {
                if (call.id == GMSG_END_DRAG) {
                    asked.push_back("end");
                }
            }
            EXPECT_EQ(asked, c.asked) << "case " << n;
            if (c.trade) {
                // Without this the trade window would still stand in the later cases.
                host.DeleteWindow(shopwnd::kExchangeTradeWnd);
            }
        }
    }
    // Hands a cart its replay state (message 123): the ids made by the restore.
    std::vector<int> Restore(UIWindow& cart, const std::vector<std::uint8_t>& data)
    {
        // Only ids made by this restore are returned. The cart gets a bare address and length, so
        // the data must live through the call.
        host.madeIds.clear();
        cart.SendMsg(nullptr, shopwnd::kMsgReplayState, reinterpret_cast<std::intptr_t>(data.data()),
            static_cast<std::intptr_t>(data.size()), 0, 0);
        return host.madeIds;
    }

    ItemTableScope items;
    InfoWndHost host;
    DragView view;
    InfoWndRecorder* countWindow = nullptr;
    std::map<int, SPlacementRecord> records;
    bool recording = false;
    std::vector<std::vector<std::uint8_t>> written;
};
