#include "gamemodemapfixture.h"

#include "3dlib/renderer.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/handlerwindows.h"
#include "mode/game/shopplacewindow.h"
#include "platform/clock.h"
#include "platform/virtualkey.h"
#include "platform/windowmessage.h"
#include "state/viewsettings.h"
#include "ui/manager/windowids.h"
#include "ui/window/uiwindow.h"
#include "world/actorpicknode.h"
#include "world/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const std::vector<std::string_view> kInputMap = {
    "............",
    "............",
    "....###.....",
    "....#.#.....",
    "....###.....",
    "............",
    "............",
    "............",
};

std::set<int> s_inputKeysDown;

// A shop set-up window as the ground marking sees it; it records the calls it gets.
class CShopPlaceProbe : public UIWindow, public IShopPlaceWindow {
public:
    bool IsPlaceMode() const override { return placeMode; }
    void SetPlaceMode(bool on) override
    {
        placeMode = on;
        calls.push_back(on ? "place on" : "place off");
        if (!on) {
            cellX = cellY = -1;
        }
    }
    void SetChosenCell(std::int16_t x, std::int16_t y) override
    {
        cellX = x;
        cellY = y;
        calls.push_back("cell " + std::to_string(x) + " " + std::to_string(y));
    }
    std::int16_t GetChosenCellX() const override { return cellX; }
    std::int16_t GetChosenCellY() const override { return cellY; }
    void SendReopenRequest() override { calls.push_back("reopen"); }

    bool placeMode = false;
    std::int16_t cellX = -1;
    std::int16_t cellY = -1;
    std::vector<std::string> calls;
};

// The macro reporter as the world input sees it; it records the calls it gets.
class CMacroReportProbe : public UIWindow, public IMacroReportWindow {
public:
    bool IsReporting() const override { return reporting; }
    int GetReportKind() const override { return kind; }
    int GetReportRadius() const override { return radius; }
    void AddPickedActor(std::uint32_t actorId) override { calls.push_back("pick " + std::to_string(actorId)); }
    void SendAreaReport(int cellX, int cellY, int cellRadius) override
    {
        calls.push_back(
            "area " + std::to_string(cellX) + " " + std::to_string(cellY) + " " + std::to_string(cellRadius));
    }

    bool reporting = true;
    int kind = 1;
    int radius = 2;
    std::vector<std::string> calls;
};

bool InputTestKeyHeld(int virtualKey)
{
    return s_inputKeysDown.contains(virtualKey);
}

// The game mode on the small map with the own character at (1, 1), scripted keys and a mouse
// fed through its raw messages, as the window procedure feeds it.
class GameModeInputTest : public GameModeMapFixture {
protected:
    void SetUp() override
    {
        GameModeMapFixture::SetUp();
        savedOutdoorDistance = g_outdoorViewDistance;
        savedIndoorLatitude = g_indoorViewLatitude;
        savedIndoorDistance = g_indoorViewDistance;
        s_inputKeysDown.clear();
        EnterMap(kInputMap, 1, 1);
        mode->keyHeld = &InputTestKeyHeld;
        mode->View()->Update();
    }
    void TearDown() override
    {
        s_inputKeysDown.clear();
        g_clientState.m_hasHomun = false;
        g_clientState.m_cellHighlight = 0;
        host.windowObjects.clear();
        g_clientState.m_homunStatus = {};
        g_outdoorViewDistance = savedOutdoorDistance;
        g_indoorViewLatitude = savedIndoorLatitude;
        g_indoorViewDistance = savedIndoorDistance;
        GameModeMapFixture::TearDown();
    }

    float savedOutdoorDistance = 0;
    float savedIndoorLatitude = 0;
    float savedIndoorDistance = 0;

    // The mouse over the centre of a cell, as the camera shows it now.
    void PointAtCell(std::int32_t x, std::int32_t y)
    {
        float point[3] = { 0, 0, 0 };
        mode->CellToWorld(x, y, point[0], point[2]);
        float screenX = 0;
        float screenY = 0;
        float rhw = 0;
        g_Renderer->ProjectPoint(point, mode->View()->ViewMatrix(), screenX, screenY, rhw);
        MoveMouse(static_cast<int>(std::lround(screenX)), static_cast<int>(std::lround(screenY)));
    }
    void MoveMouse(int x, int y) { g_mouse.OnMessage(nullptr, plat::WM_MOUSEMOVE, 0, plat::MakeLParam(x, y)); }
    void Button(std::uint32_t message) { g_mouse.OnMessage(nullptr, message, 0, 0); }
    // Both input steps of one frame.
    void Frame()
    {
        mode->ProcessInput();
        mode->ProcessInput();
    }
    // The messages the own character was sent with that number, as "x y".
    std::vector<std::string> Sent(int message) const
    {
        std::vector<std::string> found;
        const std::string prefix = "msg " + std::to_string(message) + " ";
        for (const std::string& line : actorLog) {
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line.substr(prefix.size()));
            }
        }
        return found;
    }
};

TEST_F(GameModeInputTest, APressOnTheGroundWalksOnceAndHoldingRepeatsAfter600Ms)
{
    PointAtCell(8, 6);
    Button(plat::WM_LBUTTONDOWN);
    Frame();
    EXPECT_EQ(Sent(AMSG_MOVE_REQUEST_DEFERRED), std::vector<std::string> { "8 6 0 0" });
    // Held: 600 ms is not more than 600.
    clock.AdvanceMs(600);
    Frame();
    EXPECT_EQ(Sent(AMSG_MOVE_REQUEST_DEFERRED).size(), 1u);
    clock.AdvanceMs(1);
    Frame();
    EXPECT_EQ(Sent(AMSG_MOVE_REQUEST_DEFERRED).size(), 2u);
    // An attack click cleared walkOnHold: holding does not walk until the release.
    mode->walkOnHold = 0;
    clock.AdvanceMs(700);
    Frame();
    EXPECT_EQ(Sent(AMSG_MOVE_REQUEST_DEFERRED).size(), 2u);
    Button(plat::WM_LBUTTONUP);
    Frame();
    EXPECT_EQ(mode->walkOnHold, 1);
    EXPECT_EQ(Sent(AMSG_ATTACK_CONTINUE).size(), 1u);
}

TEST_F(GameModeInputTest, TheActorsLearnWhetherShiftWasHeldAtThePick)
{
    IActorHost* actors = ActorHost();
    ASSERT_NE(actors, nullptr);
    s_inputKeysDown = { plat::VK_SHIFT };
    Frame();
    EXPECT_TRUE(actors->ShiftAtPick());
    s_inputKeysDown.clear();
    Frame();
    EXPECT_FALSE(actors->ShiftAtPick());
}

TEST_F(GameModeInputTest, GroundPressesTurnRedirectOrDoNothingAsTheStateSays)
{
    struct SPressRow {
        const char* what;
        int key;
        std::int32_t cellX, cellY;
        int dead;
        int contactLock;
        const char* move;
        const char* turn;
    };
    const SPressRow rows[] = {
        { "Shift turns", plat::VK_SHIFT, 8, 6, 0, 0, "", "8 6 0 0" },
        { "Ctrl does nothing", plat::VK_CONTROL, 8, 6, 0, 0, "", "" },
        { "dead does nothing", 0, 8, 6, 1, 0, "", "" },
        { "a contact lock holds", 0, 8, 6, 0, 1, "", "" },
        // The enclosed cell is the first candidate on its own line, and it has no path.
        { "the walled cell", 0, 5, 3, 0, 0, "", "" },
        { "the wall walks beside it", 0, 6, 2, 0, 0, "7 2 0 0", "" },
    };
    for (const SPressRow& row : rows) {
        actorLog.clear();
        s_inputKeysDown.clear();
        if (row.key != 0) {
            s_inputKeysDown.insert(row.key);
        }
        mode->playerDead = row.dead;
        mode->contactLock = row.contactLock;
        mode->contactLockTime = plat::Ms32();
        PointAtCell(row.cellX, row.cellY);
        Button(plat::WM_LBUTTONDOWN);
        Frame();
        Button(plat::WM_LBUTTONUP);
        Frame();
        const std::vector<std::string> moves = Sent(AMSG_MOVE_REQUEST_DEFERRED);
        const std::vector<std::string> turns = Sent(AMSG_TURN_TO_CELL);
        EXPECT_EQ(moves.empty() ? "" : moves.front(), std::string(row.move)) << row.what;
        EXPECT_EQ(turns.empty() ? "" : turns.front(), std::string(row.turn)) << row.what;
        clock.AdvanceMs(2000);
    }
}

// A press that reaches the world asks the navigation window to make room (it minimises itself
// when its box says so); a press over a window, on a world that takes no press, or a button
// only held does not.
TEST_F(GameModeInputTest, OnlyAFreshPressOnTheWorldAsksTheNavigationWindowToMinimise)
{
    // One press held for a while and let go; the times the window was asked.
    const auto pressAndHold = [this](int processResult, int dead) {
        host.log.clear();
        host.processResult = processResult;
        mode->playerDead = dead;
        PointAtCell(8, 6);
        Button(plat::WM_LBUTTONDOWN);
        Frame();
        clock.AdvanceMs(700);
        Frame();
        Button(plat::WM_LBUTTONUP);
        Frame();
        clock.AdvanceMs(2000);
        return host.Count("navi button");
    };
    EXPECT_EQ(pressAndHold(0, 0), 1) << "on the ground";
    EXPECT_EQ(pressAndHold(1, 0), 0) << "over a window";
    EXPECT_EQ(pressAndHold(0, 1), 0) << "while dead";
}

TEST_F(GameModeInputTest, AltRightOnTheGroundSelectsTheCellForThePresentHomunculus)
{
    g_clientState.m_hasHomun = true;
    g_clientState.m_homunStatus = { 77, 0, 0, 0, 0, 1 };
    s_inputKeysDown = { plat::VK_MENU };
    PointAtCell(8, 6);
    Button(plat::WM_RBUTTONDOWN);
    Frame();
    EXPECT_EQ(g_clientState.m_homunStatus, (std::array<int, 6> { 0, 8, 6, 1, 0, 0 }));
    EXPECT_TRUE(Sent(AMSG_MOVE_REQUEST_DEFERRED).empty());
    Button(plat::WM_RBUTTONUP);
    Frame();

    // A press on an actor that gave a command this frame: the ground only clears the flag.
    clock.AdvanceMs(1000);
    g_clientState.m_homunStatus[4] = 1;
    PointAtCell(9, 6);
    Button(plat::WM_RBUTTONDOWN);
    Frame();
    EXPECT_EQ(g_clientState.m_homunStatus, (std::array<int, 6> { 0, 8, 6, 1, 0, 0 }));
    Button(plat::WM_RBUTTONUP);
    Frame();

    // A plain right press clears the selection (a second apart: not a double click).
    clock.AdvanceMs(1000);
    s_inputKeysDown.clear();
    Button(plat::WM_RBUTTONDOWN);
    Frame();
    EXPECT_EQ(g_clientState.m_homunStatus, (std::array<int, 6> {}));
}

// With the right-click skill switch on, a right press uses the shortcut bar's slot 8 (the held
// skill counts one more use), and a double right click keeps the camera's angle.
TEST_F(GameModeInputTest, TheRightClickSkillSwitchUsesSlot8AndKeepsTheAngle)
{
    host.existingWindows.insert(36);
    std::vector<std::intptr_t> slots;
    host.onWindowMsg = [&slots](int id, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) {
        if (id == 36 && message == 41) {
            slots.push_back(value1);
        }
    };
    const auto index = static_cast<std::size_t>(g_clientState.GetShortcutSlotIndex(8, 0));
    g_clientState.m_shortcutBanks[0][index] = { 1, 2036, 1 };
    struct SSwitchRow {
        int option;
        std::vector<std::intptr_t> slots;
        std::int64_t uses;
        float yaw; // after the double click
    };
    const SSwitchRow rows[] = { { 1, { 8 }, 1, 30.0f }, { 0, {}, 0, 0.0f }, { 2, {}, 0, 0.0f } };
    for (const SSwitchRow& row : rows) {
        SCOPED_TRACE(row.option);
        g_clientState.m_cmdQuickSpell = row.option;
        g_clientState.SetKeyedValue(4, 0);
        slots.clear();
        mode->cameraSlot = 1;
        mode->View()->SetDestinationYaw(30.0f);
        Button(plat::WM_RBUTTONDOWN);
        mode->ProcessInput();
        EXPECT_EQ(slots, row.slots);
        EXPECT_EQ(g_clientState.GetKeyedValue(4), row.uses);
        Button(plat::WM_RBUTTONUP);
        Frame();
        Button(plat::WM_RBUTTONDOWN); // at once: a double click
        Frame();
        Button(plat::WM_RBUTTONUP);
        Frame();
        EXPECT_FLOAT_EQ(mode->View()->DestinationYaw(), row.yaw);
        clock.AdvanceMs(1000);
    }
    // The bar shows the chosen set: with the second one chosen, its slot 8 is the one used.
    g_clientState.m_cmdQuickSpell = 1;
    g_clientState.SetKeyedValue(CClientState::kChosenShortcutSetKey, 1);
    const auto secondIndex = static_cast<std::size_t>(g_clientState.GetShortcutSlotIndex(8, 1));
    for (const std::int64_t uses : { 0, 1 }) {
        g_clientState.SetKeyedValue(4, 0);
        Button(plat::WM_RBUTTONDOWN);
        mode->ProcessInput();
        EXPECT_EQ(g_clientState.GetKeyedValue(4), uses);
        Button(plat::WM_RBUTTONUP);
        Frame();
        clock.AdvanceMs(1000);
        g_clientState.m_shortcutBanks[1][secondIndex] = { 1, 2036, 1 };
    }
    g_clientState.SetKeyedValue(CClientState::kChosenShortcutSetKey, 0);
    g_clientState.m_shortcutBanks[1][secondIndex] = {};
    g_clientState.m_cmdQuickSpell = 0;
    g_clientState.SetKeyedValue(4, 0);
    g_clientState.m_shortcutBanks[0][index] = {};
    host.onWindowMsg = nullptr;
}

TEST_F(GameModeInputTest, RightDragsTurnTiltAndZoomTheCameraWithinTheirLimits)
{
    struct SCameraRow {
        const char* what;
        std::set<int> keys;
        int slot;
        int dx, dy;
        float yaw, pitch, distance;
    };
    const SCameraRow rows[] = {
        { "slot 0 turns at most 20 around the base", {}, 0, 50, 0, 20.0f, -45.0f, 300.0f },
        { "slot 1 turns freely", {}, 1, 50, 0, 50.0f, -45.0f, 300.0f },
        { "Shift at slot 0 ends at -60", { plat::VK_SHIFT }, 0, 0, -40, 0.0f, -60.0f, 300.0f },
        { "Shift and Ctrl near keep -55..-35", { plat::VK_SHIFT, plat::VK_CONTROL }, 0, 0, -40, 0.0f, -35.0f,
            300.0f },
        { "Ctrl at slot 0 zooms to at most 300", { plat::VK_CONTROL }, 0, 0, -200, 0.0f, -45.0f, 300.0f },
        { "Ctrl at slot 1 zooms to the zoom-out distance", { plat::VK_CONTROL }, 1, 0, -400, 0.0f, -45.0f, 400.0f },
        { "Ctrl zooms in to at least 230", { plat::VK_CONTROL }, 1, 0, 400, 0.0f, -45.0f, 230.0f },
    };
    for (const SCameraRow& row : rows) {
        mode->View()->Reset();
        mode->cameraSlot = row.slot;
        mode->baseViewAngle = 0;
        s_inputKeysDown = row.keys;
        MoveMouse(300, 200);
        Button(plat::WM_RBUTTONDOWN);
        Frame();
        MoveMouse(300 + row.dx, 200 + row.dy);
        Frame();
        Button(plat::WM_RBUTTONUP);
        Frame();
        EXPECT_FLOAT_EQ(mode->View()->DestinationYaw(), row.yaw) << row.what;
        EXPECT_FLOAT_EQ(mode->View()->DestinationPitch(), row.pitch) << row.what;
        EXPECT_FLOAT_EQ(mode->View()->DestinationDistance(), row.distance) << row.what;
        clock.AdvanceMs(1000);
    }
    EXPECT_FLOAT_EQ(g_outdoorViewDistance, 230.0f);
}

TEST_F(GameModeInputTest, FollowingWalksAtMostOnceASecondAndGivesUpAfterTenSecondsLost)
{
    const auto addFriend = [this] {
        CRecordingGameActor* friendActor = AddStandingActor(3001, 9, 6);
        friendActor->SetCharId(501);
        friendActor->m_objectType = 0;
    };
    addFriend();
    mode->followCharId = 501;
    // Across the clock's wrap.
    clock.SetMs(0xFFFFFF00u);
    mode->FollowCharacter();
    // The followed actor's own cell is taken: the walk goes next to it.
    EXPECT_EQ(Sent(AMSG_MOVE_REQUEST_DEFERRED), std::vector<std::string> { "10 6 0 0" });
    clock.AdvanceMs(1000);
    mode->FollowCharacter();
    EXPECT_EQ(Sent(AMSG_MOVE_REQUEST_DEFERRED).size(), 1u);
    clock.AdvanceMs(1);
    mode->FollowCharacter();
    EXPECT_EQ(Sent(AMSG_MOVE_REQUEST_DEFERRED).size(), 2u);

    // Gone: searched for 10 s, then following stops; back in time, it goes on.
    mode->World()->RemoveActor(3001);
    mode->FollowCharacter();
    clock.AdvanceMs(10000);
    mode->FollowCharacter();
    EXPECT_EQ(mode->followCharId, 501u);
    addFriend();
    mode->FollowCharacter();
    EXPECT_EQ(Sent(AMSG_MOVE_REQUEST_DEFERRED).size(), 3u);
    mode->World()->RemoveActor(3001);
    mode->FollowCharacter();
    clock.AdvanceMs(10001);
    mode->FollowCharacter();
    EXPECT_EQ(mode->followCharId, 0u);

    // Any use of the left button stops following.
    mode->followCharId = 501;
    Button(plat::WM_LBUTTONDOWN);
    g_mouse.Update();
    mode->FollowCharacter();
    EXPECT_EQ(mode->followCharId, 0u);
}

TEST_F(GameModeInputTest, TheShopSetUpWindowsMarkingChoosesTheCellItsShopOpensOn)
{
    const auto marked = [this]() -> std::string {
        const auto& mark = mode->shopMarkCell;
        return mark ? std::to_string(mark->x) + " " + std::to_string(mark->y) + " " + std::to_string(mark->color)
                    : "none";
    };
    const std::string outline86 = "8 6 " + std::to_string(0x66FF0000u);
    const std::string question = "yes-no box 메시지 280x120 " + std::string(GetMsgString(2915));
    // The buying store's window serves while the vending shop's is not open.
    CShopPlaceProbe shop;
    shop.placeMode = true;
    host.windowObjects[kShopMakeBuyWnd] = &shop;
    g_clientState.m_cellHighlight = 1;
    PointAtCell(8, 6);
    Frame();
    EXPECT_EQ(marked(), outline86) << "the cell under the mouse";
    EXPECT_EQ(mode->cellMarkerShown, 1) << "a free cell's marker shows while the window marks";
    // The frame hands the marker to the camera, which otherwise draws it at cell (0, 0).
    mode->OnUpdate();
    EXPECT_EQ(mode->View()->Inputs().cursorCellX, 8);
    EXPECT_EQ(mode->View()->Inputs().cursorCellY, 6);
    EXPECT_EQ(mode->View()->Inputs().cursorColor, 0x6600FFAAu);
    EXPECT_FALSE(mode->View()->Inputs().hideCursorMarker);
    EXPECT_TRUE(shop.calls.empty());

    // No: the marking goes on, and so does the press.
    Button(plat::WM_LBUTTONDOWN);
    Frame();
    EXPECT_EQ(shop.calls, (std::vector<std::string> { "place off", "cell 8 6", "place on" }));
    EXPECT_EQ(host.Count(question), 1);
    EXPECT_EQ(Sent(AMSG_MOVE_REQUEST_DEFERRED), std::vector<std::string> { "8 6 0 0" });
    Button(plat::WM_LBUTTONUP);
    Frame();

    // Yes: the shop asks to open there, and the press is taken.
    clock.AdvanceMs(1000);
    actorLog.clear();
    shop.calls.clear();
    host.boxAnswer = kAnswerYes;
    Button(plat::WM_LBUTTONDOWN);
    Frame();
    EXPECT_EQ(shop.calls, (std::vector<std::string> { "place off", "cell 8 6", "reopen" }));
    EXPECT_TRUE(Sent(AMSG_MOVE_REQUEST_DEFERRED).empty());
    Button(plat::WM_LBUTTONUP);
    Frame();
    EXPECT_EQ(mode->cellMarkerShown, 0);
    mode->OnUpdate();
    EXPECT_TRUE(mode->View()->Inputs().hideCursorMarker);

    // Out of the place mode the chosen cell stays outlined wherever the mouse is, and the
    // frame hands it to the camera.
    PointAtCell(3, 6);
    Frame();
    EXPECT_EQ(marked(), outline86);
    mode->OnUpdate();
    ASSERT_TRUE(mode->View()->Inputs().markedCell);
    EXPECT_EQ(mode->View()->Inputs().markedCell->x, 8);

    // The vending shop's window comes first; it marks nothing.
    CShopPlaceProbe sell;
    host.windowObjects[kShopMakeSellWnd] = &sell;
    Frame();
    EXPECT_EQ(marked(), "none");
    host.windowObjects.clear();
    Frame();
    EXPECT_EQ(marked(), "none");
}

TEST_F(GameModeInputTest, TheCursorSnapsToAPickedMonsterOrItemWhileItsSnapIsOn)
{
    PointAtCell(8, 6);
    Frame();
    struct SRow {
        const char* what;
        int pickClass;
        int job;
        int snap;       // "/snap"
        int skillSnap;  // "/skillsnap"
        int itemSnap;   // "/itemsnap"
        int aimKind;
        bool snaps;
    };
    const SRow rows[] = {
        { "monster, snap on", 0, 1002, 1, 0, 0, 0, true },
        { "monster, snap off", 0, 1002, 0, 1, 1, 0, false },
        { "monster with a skill aimed, skill snap on", 0, 1002, 0, 1, 0, 2, true },
        { "monster with a skill aimed, skill snap off", 0, 1002, 1, 0, 0, 2, false },
        { "monster of class 3", 3, 1002, 1, 1, 1, 0, false },
        { "player, snap on", 0, 7, 1, 1, 1, 0, false },
        { "item, item snap on", 1, 32001, 0, 0, 1, 0, true },
        { "item, item snap off", 1, 32001, 1, 1, 0, 0, false },
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.what);
        g_ActorPickNode.Clear();
        SPickRecord record;
        record.left = float(g_mouse.GetX() - 20);
        record.right = float(g_mouse.GetX() + 40);
        record.top = float(g_mouse.GetY() - 50);
        record.bottom = float(g_mouse.GetY() + 10);
        record.nearDepth = record.farDepth = 0.5f;
        record.objectId = 3002;
        record.classId = row.job;
        record.kind = row.pickClass;
        g_ActorPickNode.AddRecord(record);
        g_clientState.m_monsterSnapOn_NoSkill = row.snap;
        g_clientState.m_monsterSnapOn_Skill = row.skillSnap;
        g_clientState.m_isItemSnap = row.itemSnap;
        mode->skillAimKind = row.aimKind;
        Frame();
        EXPECT_EQ(mode->CursorOffsetX(), row.snaps ? 10 : 0);
        EXPECT_EQ(mode->CursorOffsetY(), row.snaps ? -20 : 0);
    }
    mode->skillAimKind = 0;
    g_clientState.m_monsterSnapOn_NoSkill = 0;
    g_clientState.m_monsterSnapOn_Skill = 1;
    g_clientState.m_isItemSnap = 0;
    g_ActorPickNode.Clear();
}

TEST_F(GameModeInputTest, TheMacroReporterTakesThePressedActorOrReportsTheAreaUnderARightPress)
{
    CMacroReportProbe reporter;
    host.windowObjects[286] = &reporter;
    PointAtCell(8, 6);
    Frame();
    ASSERT_TRUE(mode->macroReportArea);
    EXPECT_EQ(mode->macroReportArea->x, 8);
    EXPECT_EQ(mode->macroReportArea->y, 6);
    EXPECT_EQ(mode->macroReportArea->color, 0x660000FFu);
    EXPECT_EQ(mode->macroReportArea->radius, 2);
    mode->OnUpdate();
    ASSERT_TRUE(mode->View()->Inputs().markedArea) << "the frame hands the square to the camera";
    EXPECT_EQ(mode->View()->Inputs().markedArea->radius, 2);
    EXPECT_TRUE(reporter.calls.empty());
    Button(plat::WM_RBUTTONDOWN);
    Frame();
    EXPECT_EQ(reporter.calls, std::vector<std::string> { "area 8 6 2" });
    Button(plat::WM_RBUTTONUP);
    Frame();

    // Reporting characters: a left press on an actor hands it over and goes no further.
    reporter.calls.clear();
    reporter.kind = 0;
    SPickRecord record;
    record.left = float(g_mouse.GetX() - 20);
    record.right = float(g_mouse.GetX() + 20);
    record.top = float(g_mouse.GetY() - 40);
    record.bottom = float(g_mouse.GetY() + 10);
    record.nearDepth = 0.5f;
    record.farDepth = 0.5f;
    record.objectId = 3001;
    record.classId = 7;
    g_ActorPickNode.AddRecord(record);
    Frame();
    EXPECT_FALSE(mode->macroReportArea) << "no area while characters are reported";
    clock.AdvanceMs(1000);
    actorLog.clear();
    Button(plat::WM_LBUTTONDOWN);
    Frame();
    EXPECT_EQ(reporter.calls, std::vector<std::string> { "pick 3001" });
    EXPECT_TRUE(Sent(AMSG_MOVE_REQUEST_DEFERRED).empty());
    Button(plat::WM_LBUTTONUP);
    Frame();

    // A reporter that does not report leaves the press to the world.
    reporter.calls.clear();
    reporter.reporting = false;
    clock.AdvanceMs(1000);
    Button(plat::WM_LBUTTONDOWN);
    Frame();
    EXPECT_TRUE(reporter.calls.empty());
    EXPECT_FALSE(mode->macroReportArea);
    Button(plat::WM_LBUTTONUP);
    Frame();
    g_ActorPickNode.Clear();
}

} // namespace
