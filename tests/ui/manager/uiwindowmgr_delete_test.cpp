// Deletion by id: the windows that close together, the values and messages that go with a
// closing, the packets to the server and the class's own closing step.
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "ui/manager/navigationwindow.h"
#include "ui/manager/storagewindow.h"
#include "ui/manager/uilayoutstore.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace {

std::vector<std::vector<std::uint8_t>> g_deletePackets;
std::vector<std::string>* g_deleteLog = nullptr;

class WmDeleteStorage : public WmTestWindow, public IStorageWindow, public INavigationWindow {
public:
    WmDeleteStorage()
        : WmTestWindow(*g_deleteLog, "keeper")
    {
    }
    void ClearTabCheck(int tab) override { Note("ClearTabCheck", tab); }
    bool IsReadyForSearch() const override { return true; }
    void LeaveCompactLayout() override { Note("LeaveCompactLayout"); }
};

class WmDeleteTest : public WmFixture {
protected:
    WmDeleteTest()
    {
        g_deleteLog = &log;
        g_deletePackets.clear();
        SClientStateHooks stateHooks = ClientStateHooks();
        stateHooks.sendPacket
            = [](std::span<const std::uint8_t> bytes) { g_deletePackets.emplace_back(bytes.begin(), bytes.end()); };
        SetClientStateHooks(stateHooks);
        hooks.sendModeMsg = [this](int message, std::intptr_t v1, std::intptr_t, std::intptr_t, std::intptr_t) {
            log.push_back("mode:" + std::to_string(message) + "(" + std::to_string(v1) + ")");
            return std::intptr_t(0);
        };
        mgr.SetHooks(hooks);
    }
    ~WmDeleteTest() override
    {
        SClientStateHooks stateHooks = ClientStateHooks();
        stateHooks.sendPacket = nullptr;
        SetClientStateHooks(stateHooks);
        g_deleteLog = nullptr;
    }
    // Makes the ids; true when every one of them exists afterwards.
    bool MakeAll(std::initializer_list<int> ids)
    {
        Register(ids);
        bool all = true;
        for (int id : ids) {
            all = mgr.MakeWindow(id) != nullptr && all;
        }
        return all;
    }
    // Deletes the id and gives the ids of the windows gone at the next flush, in list order.
    std::vector<int> QueuedBy(int id, bool& result)
    {
        // Ids are read before the flush frees the windows.
        std::vector<std::pair<UIWindow*, int>> listed;
        for (UIWindow* window : mgr.Windows()) {
            listed.emplace_back(window, window->GetId());
        }
        result = mgr.DeleteWindow(id);
        std::vector<int> ids;
        mgr.OnProcess(SMouseFrame {});
        for (const auto& [window, windowId] : listed) {
            if (std::find(mgr.Windows().begin(), mgr.Windows().end(), window) == mgr.Windows().end()) {
                ids.push_back(windowId);
            }
        }
        return ids;
    }

    SWindowMgrHooks hooks;
};

TEST_F(WmDeleteTest, WindowsThatCloseTogether)
{
    struct Case {
        int id;
        std::initializer_list<int> made;
        bool result;
        std::vector<int> gone; // in the order of the window list
    };
    const Case cases[] = {
        { 34, { 34, 68 }, true, { 34, 68 } },
        { 69, { 34, 68 }, true, { 34, 68 } },
        { 12, { 12, 234 }, true, { 12, 234 } },
        { 234, { 12, 234 }, true, { 12, 234 } },
        { 234, { 12 }, false, {} },
        { 41, { 41, 42 }, true, { 41, 42 } },
        { 37, { 37, 46 }, true, { 37, 46 } },
        { 85, { 85 }, false, { 85 } },
        { 207, {}, true, {} },
        { 53, {}, false, {} },
    };
    for (const Case& c : cases) {
        mgr.RemoveAllWindows();
        ASSERT_TRUE(MakeAll(c.made)) << c.id;
        bool result = false;
        EXPECT_EQ(QueuedBy(c.id, result), c.gone) << c.id;
        EXPECT_EQ(result, c.result) << c.id;
        EXPECT_EQ(mgr.Windows().size(), c.made.size() - c.gone.size()) << c.id;
    }
}

TEST_F(WmDeleteTest, TheMessengerClearsItsShowValueAndAFalseAnswerStaysInTheHistory)
{
    ASSERT_TRUE(MakeAll({ 34, 85 }));
    std::int32_t* messengerShown = mgr.Layout().ShowValue(69);
    ASSERT_NE(messengerShown, nullptr);
    *messengerShown = 1;
    EXPECT_TRUE(mgr.DeleteWindow(69));
    EXPECT_EQ(*messengerShown, 0);
    EXPECT_FALSE(mgr.DeleteWindow(85));
    EXPECT_EQ(mgr.GetNewestHistoryId(), 85);
}

TEST_F(WmDeleteTest, TheEquipmentWindowClearsItsShowValueAndTheNewTitleMarks)
{
    ASSERT_TRUE(MakeAll({ 10, 11 }));
    std::int32_t* equipShown = mgr.Layout().ShowValue(10);
    ASSERT_NE(equipShown, nullptr);
    *equipShown = 1;
    g_clientState.AddNewTitleId(7);
    EXPECT_TRUE(mgr.DeleteWindow(11));
    EXPECT_TRUE(g_clientState.IsNewTitleId(7)) << "only the equipment window marks the titles seen";
    EXPECT_TRUE(mgr.DeleteWindow(10));
    EXPECT_EQ(*equipShown, 0);
    EXPECT_FALSE(g_clientState.IsNewTitleId(7));
}

TEST_F(WmDeleteTest, GuildPagesCloseInOrder)
{
    ASSERT_TRUE(MakeAll({ 63, 60, 66 }));
    log.clear();
    EXPECT_TRUE(mgr.DeleteWindow(59));
    // Each page writes its placement back before it goes.
    EXPECT_EQ(Entries("", 0).size(), 3u);
    for (const std::string& entry : log) {
        EXPECT_NE(entry.find(":StoreInfo"), std::string::npos) << entry;
    }
    mgr.OnProcess(SMouseFrame {});
    EXPECT_TRUE(mgr.Windows().empty());
    EXPECT_FALSE(mgr.DeleteWindow(59));
}

TEST_F(WmDeleteTest, ClosingTellsTheServerAndTheModeOnce)
{
    ASSERT_TRUE(MakeAll({ 318, 90 }));
    EXPECT_TRUE(mgr.DeleteWindow(318));
    EXPECT_FALSE(mgr.DeleteWindow(318));
    EXPECT_EQ(g_deletePackets, (std::vector<std::vector<std::uint8_t>> { { 0x4A, 0x08 } }));
    log.clear();
    EXPECT_TRUE(mgr.DeleteWindow(90));
    EXPECT_EQ(Entries("mode:"), std::vector<std::string> { "mode:146(-1)" });
}

// The flags and the reporter's byte that a creation sets must fall with the window: the
// dungeon packets reopen window 137 only while its flag says it is closed, and the reporter
// reopens at every map entry while its byte is 1. The dungeon record is forgotten by 137's
// class step, as the program registers it.
TEST_F(WmDeleteTest, ClosingClearsWhatTheCreationMarked)
{
    g_clientState.m_memorialDungeon.m_state = 2;
    g_clientState.m_memorialDungeon.m_name = "dungeon";
    ASSERT_TRUE(MakeAll({ 164, 286 }));
    mgr.RegisterWindowClass(137,
        { .make = &MakeTestWindow, .beforeClose = [](UIWindow&) { g_clientState.m_memorialDungeon = {}; } });
    ASSERT_NE(mgr.MakeWindow(137), nullptr);
    SPlacementRecord* reporter = mgr.Layout().Record(286);
    ASSERT_NE(reporter, nullptr);
    EXPECT_EQ(g_clientState.m_isMemorialDunWndOpen, 1);
    EXPECT_EQ(g_clientState.m_isPartyBookingWndOpen, 1);
    EXPECT_EQ(reporter->more[0], 1);

    EXPECT_TRUE(mgr.DeleteWindow(137));
    EXPECT_TRUE(mgr.DeleteWindow(164));
    EXPECT_TRUE(mgr.DeleteWindow(286));
    EXPECT_EQ(g_clientState.m_isMemorialDunWndOpen, 0);
    EXPECT_EQ(g_clientState.m_isPartyBookingWndOpen, 0);
    EXPECT_EQ(reporter->more[0], 0);
    EXPECT_EQ(g_clientState.m_memorialDungeon.m_state, 0);
    EXPECT_TRUE(g_clientState.m_memorialDungeon.m_name.empty());

    // The dungeon's data stays when there was no window to close.
    g_clientState.m_memorialDungeon.m_state = 1;
    EXPECT_FALSE(mgr.DeleteWindow(137));
    EXPECT_EQ(g_clientState.m_memorialDungeon.m_state, 1);
    g_clientState.m_memorialDungeon = {};
}

TEST_F(WmDeleteTest, OtherWindowsHearOfAClosingAndTheClassStepRuns)
{
    mgr.RegisterWindowClass(33, { [](int) -> UIWindow* { return new WmDeleteStorage; } });
    mgr.RegisterWindowClass(203, { [](int) -> UIWindow* { return new WmDeleteStorage; } });
    static int closeSteps = 0;
    closeSteps = 0;
    SWindowClass inventory { &MakeTestWindow };
    inventory.beforeClose = [](UIWindow&) { ++closeSteps; };
    mgr.RegisterWindowClass(8, inventory);
    ASSERT_TRUE(MakeAll({ 148, 309, 140 }));
    ASSERT_NE(mgr.MakeWindow(33), nullptr);
    ASSERT_NE(mgr.MakeWindow(203), nullptr);
    ASSERT_NE(mgr.MakeWindow(8), nullptr);
    log.clear();
    mgr.DeleteWindow(148);
    mgr.DeleteWindow(309);
    mgr.DeleteWindow(140);
    EXPECT_EQ(Entries("keeper:"),
        (std::vector<std::string> { "keeper:ClearTabCheck(2)", "keeper:ClearTabCheck(7)", "keeper:LeaveCompactLayout" }));
    EXPECT_TRUE(mgr.DeleteWindow(8));
    EXPECT_FALSE(mgr.DeleteWindow(8));
    EXPECT_EQ(closeSteps, 1);
}

} // namespace

