// The game settings window: the mode list and the apply button, apply and reset, the first
// tab's switches and bars, and the drop-down lists.
#include "windows/character/uigraphicsettingwnd.h"

#include "3dlib/texmgr.h"
#include "appbase/setupsettings.h"
#include "appbase/soundmgr.h"
#include "appbase/startupvalues.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/cmdswitches.h"
#include "state/displaysettings.h"
#include "state/renderdevices.h"
#include "state/viewsettings.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/window/skinmgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ESwitch = UIGraphicSettingWnd::ESwitch;
using EBar = UIGraphicSettingWnd::EBar;

// The list lives in a static local and is handed out by reference, so a test can change it in
// place. The source set by Open returns it by value, so a change counts only when it is made
// before the Open that enumerates it.
std::vector<plat::DisplayMode>& GraphicSettingModes()
{
    static std::vector<plat::DisplayMode> modes;
    return modes;
}

// Works like the mode list. SetUp fills both again for each test, so an entry edited by one test,
// such as a longer description, doesn't reach the next one.
std::vector<plat::DeviceInfo>& GraphicSettingDevices()
{
    static std::vector<plat::DeviceInfo> devices;
    return devices;
}

// The first byte of the device GUID is what tells two devices apart: the apply test expects 2
// there after choosing the second one. The driver GUID is all zero unless a test sets a byte of it
// after this call.
plat::DeviceInfo GraphicSettingDevice(std::string description, std::uint8_t guidByte)
{
    plat::DeviceInfo device;
    device.description = std::move(description);
    device.deviceGuid[0] = guidByte;
    device.driverGuid.fill(0);
    device.hardware = true;
    device.renderDepths = { 16, 32 };
    return device;
}

// A window made by id that counts its invalidations.
class GraphicSettingInvalidated final : public UIWindow {
public:
    // Counts first and then passes the call on, so the base class still does its own work. Tests
    // compare the count before and after a click; the class also serves as a plain message sender
    // once SetId has given it a list's id.
    void Invalidate() override
    {
        ++count;
        UIWindow::Invalidate();
    }
    int count = 0;
};

// The display and option values the window reads and writes, kept and put back around each
// test.
struct SGraphicSettingSaved {
    // The member initialisers take the copies when the fixture is constructed, which is before
    // SetUp overwrites the same globals. A value that a new test changes needs a line here and one
    // in the destructor, or it leaks into later tests.
    int deviceCount = g_deviceCount;
    int modeCount = g_modeCount;
    int width = g_screenWidth;
    int height = g_screenHeight;
    int bits = g_bitPerPixel;
    int fullScreen = g_isFullScreenMode;
    int spriteMode = g_spriteMode;
    int textureMode = g_textureMode;
    int trilinear = g_trilinearFilter;
    int divisor = g_textureDetailDivisor;
    int halfWidth = g_spriteHalfWidth;
    int halfHeight = g_spriteHalfHeight;
    float maxView = g_maxOutdoorViewDistance;
    SSetupSettings setup = g_setupSettings;
    SStartupValues startup = g_startup;
    std::uint8_t mouseExclusive = g_clientState.m_bMouseExclusive;
    int option3526 = g_clientState.m_msg3526Option;
    int extendDamage = g_clientState.m_bExtendDamage;
    int showMapName = g_clientState.m_bShowMapName;
    std::vector<std::pair<int, int>> switches;

    // Only the commands listed here are saved and put back, so a test that sets another switch
    // must add it. The reset test also walks this list to clear the switches before it opens the
    // window.
    static constexpr int kSwitches[] = { 46, 45, 47, 60, 104, 105, 8, 117, 107, 103, 239 };

    SGraphicSettingSaved()
    {
        for (int command : kSwitches) {
            // A command without a value is kept as 0, and the destructor then writes that 0 back.
            switches.emplace_back(command, GetCmdSwitchValue(g_clientState, command).value_or(0));
        }
    }
    ~SGraphicSettingSaved()
    {
        g_deviceCount = deviceCount;
        g_modeCount = modeCount;
        g_screenWidth = width;
        g_screenHeight = height;
        g_bitPerPixel = bits;
        g_isFullScreenMode = fullScreen;
        g_spriteMode = spriteMode;
        g_textureMode = textureMode;
        g_trilinearFilter = trilinear;
        g_textureDetailDivisor = divisor;
        g_spriteHalfWidth = halfWidth;
        g_spriteHalfHeight = halfHeight;
        g_maxOutdoorViewDistance = maxView;
        g_setupSettings = setup;
        g_startup = startup;
        g_clientState.m_bMouseExclusive = mouseExclusive;
        g_clientState.m_msg3526Option = option3526;
        g_clientState.m_bExtendDamage = extendDamage;
        g_clientState.m_bShowMapName = showMapName;
        for (const auto& [command, value] : switches) {
            SetCmdSwitchValue(g_clientState, command, value);
        }
    }
};

class GraphicSettingWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SSetupSettings setup;
        setup.soundMode = 0;
        // The manager is given m_waves, which is a fixture member. TearDown destroys the manager
        // before the members go, so m_waves outlives it.
        ASSERT_TRUE(CSoundMgr::CreateInstance(setup, nullptr, m_waves));
        GraphicSettingModes()
            = { { 800, 600, 32 }, { 1024, 768, 16 }, { 1024, 768, 32 }, { 1280, 1024, 32 }, { 2560, 1440, 32 } };
        GraphicSettingDevices() = { GraphicSettingDevice("First", 1), GraphicSettingDevice("Second", 2) };
        // Despite their names, these two hold the indexes of the chosen device and mode. The mode
        // index starts at 0 on purpose: the saved 1024 x 768 x 32 is entry 1 of the filtered list,
        // so the first test can see that opening the window corrects it.
        g_deviceCount = 0;
        g_modeCount = 0;
        g_screenWidth = 1024;
        g_screenHeight = 768;
        g_bitPerPixel = 32;
        g_isFullScreenMode = 0;
        g_spriteMode = 2;
        g_textureMode = 2;
        g_trilinearFilter = 0;
        g_textureDetailDivisor = 1;
        g_clientState.m_bMouseExclusive = 1;
    }
    void TearDown() override
    {
        // The order matters: the enumeration runs while the source answers with no devices, so
        // nothing from this test stays in the table. Only then is the source itself cleared.
        SetRenderDeviceSource({ [] { return std::vector<plat::DeviceInfo> {}; }, nullptr });
        EnumerateRenderDevices(nullptr);
        SetRenderDeviceSource({});
        CSoundMgr::DestroyInstance();
    }

    // Fills the render-device table and opens the window as the window manager does.
    UIGraphicSettingWnd& Open()
    {
        // The table must be filled before the window is created, because the window builds its
        // device and mode lists from it. Both lambdas return copies of the static lists.
        SetRenderDeviceSource({ [] { return GraphicSettingDevices(); }, [] { return GraphicSettingModes(); } });
        EnumerateRenderDevices([](const plat::DeviceInfo&) { return 0; });
        auto* window = new UIGraphicSettingWnd;
        host.windows[UIGraphicSettingWnd::kWindowId] = window;
        // 400 x 350 is also the size that a layout record must have to be accepted, as the layout
        // test shows.
        window->Create(400, 350);
        return *window;
    }
    // The check box as the player clicks it: its new state goes to the window.
    static void Click(UIGraphicSettingWnd& window, ESwitch which, int state)
    {
        window.GetSwitchBox(which)->SetCheck(state);
    }
    // Message 6 carries the id of the pressed button as its first value. No sender is needed, so
    // tests can press a button without looking it up.
    static std::intptr_t Press(UIGraphicSettingWnd& window, int button)
    {
        return window.SendMsg(nullptr, 6, button, 0, 0, 0);
    }
    // Counts over everything the host has recorded so far. A test that wants only the messages of
    // its own step clears host.modeMessages first.
    int ModeMessages(int message) const
    {
        int count = 0;
        for (const SInfoWndCall& call : host.modeMessages) {
            count += call.id == message ? 1 : 0;
        }
        return count;
    }

    // Declared first and so destroyed last: the saved values go back after the host and m_waves
    // are gone, and nothing written while those are torn down survives.
    SGraphicSettingSaved saved;
    CResMgr m_waves;
    InfoWndHost host;
};

TEST_F(GraphicSettingWndTest, ModeListKeepsTheSavedModeAndTheApplyButtonFollowsTheChangeLevel)
{
    UIGraphicSettingWnd& window = Open();
    EXPECT_EQ(window.GetDeviceNames(), (std::vector<std::string> { "First", "Second" }));
    // 800 x 600 is too low, 2560 x 1440 too wide.
    EXPECT_EQ(
        window.GetModeTexts(), (std::vector<std::string> { "1024 x 768 x 16", "1024 x 768 x 32", "1280 x 1024 x 32" }));
    // Three of the five modes pass the size limits, and 1024 x 768 x 32 is the second of them. The
    // 16-bit mode of the same size comes before it, so the match must take the depth into account
    // too.
    EXPECT_EQ(window.GetSelectedMode(), 1);
    EXPECT_EQ(g_modeCount, 1);

    UIBitmapButton* apply = window.GetApplyButton();
    // An x of -200 is how the window hides a control: it is moved out of sight, not removed. The
    // same value is checked for the controls of a tab that isn't showing.
    EXPECT_EQ(apply->GetX(), -200);
    window.SendMsg(nullptr, 22, 1, 0, 0, 0);
    EXPECT_EQ(window.GetCurrentTab(), 1);
    EXPECT_EQ(apply->GetX(), -200) << "no change: the button stays hidden";
    EXPECT_EQ(window.GetSwitchBox(ESwitch::Snap)->GetX(), -200) << "the first tab's controls go out of sight";

    // SetUp leaves the trilinear filter at 0, so this box is now the one difference from the
    // stored settings. That gives level 1, a change that can be applied without a restart.
    Click(window, ESwitch::Trilinear, 1);
    EXPECT_EQ(window.UpdateApplyButton(), 1);
    const UIBitmapButton* close = window.GetCloseButton();
    EXPECT_EQ(apply->GetX(), close->GetX() - apply->GetWidth() - 10);
    EXPECT_EQ(apply->GetY(), 350 - apply->GetHeight() - 3);

    window.SendMsg(nullptr, 22, 0, 0, 0, 0);
    EXPECT_EQ(apply->GetX(), -200) << "the first tab never shows the apply button";
    window.SendMsg(nullptr, 22, 1, 0, 0, 0);

    GraphicSettingInvalidated list;
    list.SetId(UIGraphicSettingWnd::kDeviceBox);
    // Message 39 is a choice in a drop-down list. The sender's id tells which box it belongs to,
    // and the first value is the index of the entry.
    window.SendMsg(&list, 39, 1, 0, 0, 0);
    EXPECT_EQ(window.GetSelectedDevice(), 1);
    // The trilinear change is still pending, but the device change needs a restart, and the higher
    // level wins.
    EXPECT_EQ(window.UpdateApplyButton(), 2);
}

TEST_F(GraphicSettingWndTest, LayoutRecordCommandListAndClose)
{
    UIGraphicSettingWnd& window = Open();
    SPlacementRecord record { 10, 20, 400, 300, {} };
    // The window keeps the address of the record: StoreInfo takes no argument and still writes the
    // new position into it. The record must therefore stay in place for as long as the window may
    // store.
    window.SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    EXPECT_EQ(record, (SPlacementRecord { 200, 200, 400, 350, {} })) << "not 400 x 350: the default";
    EXPECT_EQ(window.GetX(), 200);
    window.Move(150, 60);
    window.StoreInfo();
    EXPECT_EQ(record, (SPlacementRecord { 150, 60, 400, 350, {} }));

    const auto found = std::find_if(window.Children().begin(), window.Children().end(),
        [](const UIWindow* child) { return child->GetId() == UIGraphicSettingWnd::kCommandListButton; });
    ASSERT_NE(found, window.Children().end());
    const auto* commandList = dynamic_cast<const UIBasicButton*>(*found);
    ASSERT_NE(commandList, nullptr);
    EXPECT_EQ(commandList->GetText(), GetMsgString(3195)) << "the caption the button draws";

    Press(window, UIGraphicSettingWnd::kCommandListButton);
    EXPECT_EQ(host.madeIds, (std::vector<int> { UIGraphicSettingWnd::kCommandListWnd }));
    // Puts an open command list under its id, so the second press finds one and takes the closing
    // path. That is why the count of made windows stays at one.
    host.windows[UIGraphicSettingWnd::kCommandListWnd] = new GraphicSettingInvalidated;
    Press(window, UIGraphicSettingWnd::kCommandListButton);
    EXPECT_EQ(host.madeIds.size(), 1u) << "an open command list is closed instead";
    EXPECT_EQ(host.deletedIds.back(), UIGraphicSettingWnd::kCommandListWnd);

    Press(window, UIFrameWnd::kCloseButtonId);
    EXPECT_EQ(host.deletedIds.back(), UIGraphicSettingWnd::kWindowId);
}

TEST_F(GraphicSettingWndTest, SavedModeBeforeEveryListedModeSelectsNoneAndApplyStoresNoMode)
{
    // This mode is in the device's list but falls below the size limit, so no listed entry matches
    // it or comes before it, and the selection becomes -1.
    g_screenWidth = 800;
    g_screenHeight = 600;
    g_bitPerPixel = 32;
    UIGraphicSettingWnd& window = Open();
    EXPECT_EQ(window.GetSelectedMode(), -1);
    window.SendMsg(nullptr, 22, 1, 0, 0, 0);
    // Nothing is checked after the call. It is here to draw the second tab with a selection of -1,
    // where there is no mode text to index.
    window.OnDraw();

    host.boxAnswer = 170;
    // Full screen is a change that needs a restart, so the apply goes down the path that would
    // also store a mode. With the selection at -1 there is none to store, and 800 x 600 must
    // remain.
    Click(window, ESwitch::FullScreen, 1);
    Press(window, UIGraphicSettingWnd::kApplyButton);
    EXPECT_EQ(g_screenWidth, 800);
    EXPECT_EQ(g_screenHeight, 600);
    EXPECT_EQ(g_isFullScreenMode, 1);
    EXPECT_TRUE(g_startup.restartPage);
}

TEST_F(GraphicSettingWndTest, ApplyLevelOneTakesDetailAndFilterAndCancelChangesNothing)
{
    UIGraphicSettingWnd& window = Open();
    window.SendMsg(nullptr, 22, 1, 0, 0, 0);
    UIScrollBar* sprite = window.GetBar(EBar::Sprite);
    UIScrollBar* texture = window.GetBar(EBar::Texture);
    // Message 8 moves a bar by the given amount and answers with the move really made. From 2, a
    // move of -5 stops at 0, so the answer is -2. Message 11 is one step down: the texture bar
    // goes from 2 to 1 and answers -1.
    EXPECT_EQ(window.SendMsg(sprite, 8, -5, 0, 0, 0), -2) << "clamped at 0";
    EXPECT_EQ(window.SendMsg(texture, 11, 0, 0, 0, 0), -1);
    EXPECT_EQ(g_spriteMode, 2) << "the bars change the window only";

    // In these tests 171 is the answer that refuses the question and 170 the one that accepts it.
    host.boxAnswer = 171;
    Press(window, UIGraphicSettingWnd::kApplyButton);
    EXPECT_EQ(g_spriteMode, 2);
    EXPECT_EQ(g_textureMode, 2);

    host.boxAnswer = 170;
    Click(window, ESwitch::Trilinear, 1);
    Click(window, ESwitch::MouseExclusive, 0);
    Press(window, UIGraphicSettingWnd::kApplyButton);
    // The refused press asked its question too, so the accepted one is the second box.
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].text, GetMsgString(3167));
    EXPECT_EQ(g_spriteMode, 0);
    // The derived values must follow the modes: sprite mode 0 gives half sizes of 1, and texture
    // mode 1 gives a divisor of 2, where SetUp had mode 2 with a divisor of 1. The texture manager
    // must be told the new divisor as well.
    EXPECT_EQ(g_spriteHalfWidth, 1);
    EXPECT_EQ(g_spriteHalfHeight, 1);
    EXPECT_EQ(g_textureMode, 1);
    EXPECT_EQ(g_textureDetailDivisor, 2);
    EXPECT_EQ(g_TexMgr.DetailDivisor(), 2);
    EXPECT_EQ(g_trilinearFilter, 1);
    EXPECT_EQ(g_clientState.m_bMouseExclusive, 0);
    EXPECT_FALSE(g_startup.restartPage);
    EXPECT_EQ(window.GetApplyButton()->GetX(), -200) << "nothing differs any more";
}

TEST_F(GraphicSettingWndTest, ApplyLevelTwoStoresTheDeviceAndModeAndQuitsWithoutTheDetail)
{
    // Edited before Open so that the table takes it over. Of the 45 characters, 39 are expected in
    // the stored device name, and the 9 in the driver GUID shows that it is copied along with the
    // device GUID.
    GraphicSettingDevices()[1].description = std::string(45, 'D');
    GraphicSettingDevices()[1].driverGuid[5] = 9;
    UIGraphicSettingWnd& window = Open();
    window.SendMsg(nullptr, 22, 1, 0, 0, 0);
    GraphicSettingInvalidated list;
    list.SetId(UIGraphicSettingWnd::kDeviceBox);
    window.SendMsg(&list, 39, 1, 0, 0, 0);
    list.SetId(UIGraphicSettingWnd::kModeBox);
    window.SendMsg(&list, 39, 2, 0, 0, 0);
    // Whether or not the step up moves the bar, the move by -2 leaves the sprite detail below the
    // stored 2. There is thus a pending detail change that the restart path has to leave out.
    window.SendMsg(window.GetBar(EBar::Sprite), 12, 0, 0, 0, 0);
    window.SendMsg(window.GetBar(EBar::Sprite), 8, -2, 0, 0, 0);

    host.boxAnswer = 171;
    Press(window, UIGraphicSettingWnd::kApplyButton);
    EXPECT_EQ(g_deviceCount, 0);
    EXPECT_FALSE(g_startup.restartPage);

    host.boxAnswer = 170;
    // Drops the box of the refused press, so the size check below counts only the question of this
    // one.
    host.boxes.clear();
    Press(window, UIGraphicSettingWnd::kApplyButton);
    // The question, which says that the program must start again, is the last box before the quit.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, GetMsgString(3168));
    EXPECT_EQ(g_deviceCount, 1);
    EXPECT_EQ(g_modeCount, 2);
    EXPECT_EQ(g_screenWidth, 1280);
    EXPECT_EQ(g_screenHeight, 1024);
    EXPECT_EQ(g_bitPerPixel, 32);
    EXPECT_EQ(g_setupSettings.deviceName, std::string(39, 'D'));
    EXPECT_EQ(g_setupSettings.guidDevice[0], 2);
    EXPECT_EQ(g_setupSettings.guidDriver[5], 9);
    EXPECT_TRUE(g_startup.restartPage);
    EXPECT_EQ(host.modeMessages.back().id, 2);
    EXPECT_EQ(g_spriteMode, 2) << "detail chosen with a restart is not applied";
}

TEST_F(GraphicSettingWndTest, ResetWithoutScriptDefaultsTakesTheFallbacks)
{
    // The sound settings are all moved away from the values the reset should give, so a reset that
    // skips one of them is noticed.
    g_SoundMgr->SetButtonSoundOnly(true);
    g_SoundMgr->SetMusicOn(false);
    g_SoundMgr->SetEffectsOn(false);
    g_SoundMgr->SetBgmVolume(20);
    g_SoundMgr->SetEffectVolume(30);
    for (int command : SGraphicSettingSaved::kSwitches) {
        SetCmdSwitchValue(g_clientState, command, 0);
    }
    // This switch falls back to 0, so a 1 shows that the refused reset changed nothing, and the 0
    // after the accepted one shows that it ran.
    SetCmdSwitchValue(g_clientState, 46, 1);
    UIGraphicSettingWnd& window = Open();

    host.boxAnswer = 171;
    Press(window, UIGraphicSettingWnd::kResetButton);
    EXPECT_EQ(GetCmdSwitchValue(g_clientState, 46), 1);

    host.boxAnswer = 170;
    // Opening the window has already sent message 90 once. Clearing here leaves only the two that
    // belong to the reset.
    host.modeMessages.clear();
    Press(window, UIGraphicSettingWnd::kResetButton);
    const std::pair<int, int> expected[] = { { 46, 0 }, { 45, 0 }, { 47, 0 }, { 60, 1 }, { 104, 1 }, { 105, 0 },
        { 8, 1 }, { 117, 1 }, { 107, 1 }, { 103, 0 } };
    for (const auto& [command, value] : expected) {
        EXPECT_EQ(GetCmdSwitchValue(g_clientState, command), value) << "command " << command;
    }
    EXPECT_TRUE(g_SoundMgr->IsMusicOn());
    EXPECT_TRUE(g_SoundMgr->IsEffectsOn());
    EXPECT_FALSE(g_SoundMgr->IsButtonSoundOnly());
    EXPECT_EQ(CSoundMgr::GetBgmVolume(), 100);
    EXPECT_EQ(g_SoundMgr->GetEffectVolume(), 100);
    EXPECT_EQ(g_SoundMgr->GetEffect3dVolume(), 100);
    EXPECT_EQ(ModeMessages(90), 2) << "the reset's own, then the music box applied again";
    EXPECT_EQ(window.GetSwitchBox(ESwitch::Aura)->GetCheck(), 0) << "the aura box shows the inverse";
    EXPECT_EQ(window.GetBar(EBar::Music)->GetPos(), 100);
}

TEST_F(GraphicSettingWndTest, FirstTabSwitchesTakeEffectAtOnce)
{
    InfoWndGameView game;
    // The map name and the command list must be in place before Open, because opening already
    // applies every box. This map is one where snow may fall, which the effect cases rely on.
    game.mapName = "xmas.rsw";
    auto* commandList = new GraphicSettingInvalidated;
    host.windows[UIGraphicSettingWnd::kCommandListWnd] = commandList;
    UIGraphicSettingWnd& window = Open();
    EXPECT_EQ(ModeMessages(90), 1) << "opening applies every box once";

    struct SCase {
        ESwitch which;
        int state;
        int command; // -1: no command switch
        int stored;
        std::vector<std::string> calls;
    };
    // Both aura boxes store the inverse of their state: Aura checked stores 0, Aura2 unchecked
    // stores 1. The light map box stores its state as it is, but the view is told the opposite, so
    // 0 becomes "no lightmap 1".
    const SCase cases[] = {
        { ESwitch::Snap, 1, 46, 1, {} },
        { ESwitch::SkillSnap, 1, 45, 1, {} },
        { ESwitch::ItemSnap, 0, 47, 0, {} },
        { ESwitch::Fog, 1, 60, 1, { "fog 1" } },
        { ESwitch::Aura, 1, 104, 0, { "restart 0" } },
        { ESwitch::Aura2, 0, 105, 1, { "restart 0" } },
        { ESwitch::Effect, 1, 8, 1, { "snow start" } },
        { ESwitch::Effect, 0, 8, 0, { "snow stop" } },
        { ESwitch::LightMap, 0, 117, 0, { "no lightmap 1" } },
        { ESwitch::NoCtrl, 1, 107, 1, {} },
        { ESwitch::NoShift, 1, 103, 1, {} },
        { ESwitch::FarCamera, 1, 239, 1, {} },
    };
    for (const SCase& c : cases) {
        game.calls.clear();
        const int before = commandList->count;
        Click(window, c.which, c.state);
        EXPECT_EQ(GetCmdSwitchValue(g_clientState, c.command), c.stored) << "command " << c.command;
        EXPECT_EQ(game.calls, c.calls) << "command " << c.command;
        // Only an increase is asked for, since one click may invalidate the list more than once.
        EXPECT_GT(commandList->count, before) << "the command list shows the new value";
    }
    // Relies on the far camera being the last case in the table and being switched on there.
    // Switching it off brings the distance back to 400.
    EXPECT_EQ(g_maxOutdoorViewDistance, 480.0f);
    Click(window, ESwitch::FarCamera, 0);
    EXPECT_EQ(g_maxOutdoorViewDistance, 400.0f);

    game.mapName = "prt_fild01.rsw";
    game.calls.clear();
    Click(window, ESwitch::Effect, 1);
    EXPECT_TRUE(game.calls.empty()) << "no snow outside the snow maps";

    host.modeMessages.clear();
    Click(window, ESwitch::Music, 0);
    EXPECT_FALSE(g_SoundMgr->IsMusicOn());
    EXPECT_EQ(ModeMessages(90), 1);
    Click(window, ESwitch::Sound, 0);
    EXPECT_FALSE(g_SoundMgr->IsEffectsOn());
    Click(window, ESwitch::ExtendDamage, 0);
    EXPECT_EQ(g_clientState.m_bExtendDamage, 0);
    Click(window, ESwitch::MapName, 1);
    EXPECT_EQ(g_clientState.m_bShowMapName, 1);

    host.managerMessages.clear();
    Click(window, ESwitch::Option3526, 1);
    EXPECT_EQ(g_clientState.m_msg3526Option, 1);
    // Each click sends message 3 and then a line of text. The text depends on the new state: 3527
    // for on, 3528 for off.
    ASSERT_EQ(host.managerMessages.size(), 2u);
    EXPECT_EQ(host.managerMessages[0].id, 3);
    EXPECT_EQ(host.managerMessages[1], (SInfoWndCall { 1, GetMsgString(3527), 0x64FFFF }));
    Click(window, ESwitch::Option3526, 0);
    EXPECT_EQ(host.managerMessages.back().text, GetMsgString(3528));
}

TEST_F(GraphicSettingWndTest, VolumeBarsClampAndAnswerTheChangeApplied)
{
    // Both volumes are set before Open, because the bars take their positions from the sound
    // manager when the window is made.
    g_SoundMgr->SetBgmVolume(120);
    g_SoundMgr->SetEffectVolume(2);
    UIGraphicSettingWnd& window = Open();
    // 120 + 12 would be 132, but the bar ends at 127, so the answer is 7 and not 12. The current
    // and the target volume must both follow, or a running fade could pull the music back.
    EXPECT_EQ(window.SendMsg(window.GetBar(EBar::Music), 8, 12, 0, 0, 0), 7);
    EXPECT_EQ(CSoundMgr::GetBgmVolume(), 127);
    EXPECT_EQ(g_SoundMgr->GetBgmTargetVolume(), 127);
    EXPECT_EQ(window.GetBar(EBar::Music)->GetPos(), 127);
    EXPECT_EQ(window.SendMsg(window.GetBar(EBar::Effect), 8, -5, 0, 0, 0), -2);
    EXPECT_EQ(g_SoundMgr->GetEffectVolume(), 0);
    EXPECT_EQ(g_SoundMgr->GetEffect3dVolume(), 0);
    // Message 12 is one step up. The bar stands at 0 after the clamped move, so the whole step is
    // applied.
    EXPECT_EQ(window.SendMsg(window.GetBar(EBar::Effect), 12, 0, 0, 0, 0), 1);
}

TEST_F(GraphicSettingWndTest, DropDownListsAreFilledPlacedAndChoicesRangeChecked)
{
    ASSERT_TRUE(CSkinMgr::CreateInstance());
    TempInstallRoot root;
    // The folders must exist before LoadSkinList runs, since it builds the skin list from them.
    root.MakeFolder("skin/Blue");
    root.MakeFolder("skin/Green");
    g_SkinMgr->LoadSkinList();
    ASSERT_EQ(g_SkinMgr->GetSkinCount(), 2u);
    InfoWndRecorder* list = nullptr;
    // The lambda holds the local pointer by reference, so list names the newest drop-down window
    // each time the host makes one. After the second box is opened it no longer means the skin
    // list.
    host.factories[UIGraphicSettingWnd::kDropDownWnd] = [&list] {
        list = new InfoWndRecorder;
        list->textMessages = { 31 };
        return list;
    };
    UIGraphicSettingWnd& window = Open();
    window.Move(100, 50);

    Press(window, UIGraphicSettingWnd::kSkinBox);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetId(), UIGraphicSettingWnd::kSkinBox);
    // The exact order counts: first the entries, then message 40, and last message 83 with the id
    // of the window that the choice goes back to. The built-in entry stands before the skins found
    // on disk.
    const std::vector<InfoWndRecorder::SMessage> expected = {
        { 31, 0, GetMsgString(3090) },
        { 31, 0, "Blue" },
        { 31, 0, "Green" },
        { 40, 0, {} },
        { 83, UIGraphicSettingWnd::kWindowId, {} },
    };
    EXPECT_EQ(list->messages, expected);
    EXPECT_EQ(list->GetWidth(), 181);
    // Each entry takes 16 pixels, so three entries give 48. The six modes further down give 80 and
    // not 96, because the list shows five rows at most.
    EXPECT_EQ(list->GetHeight(), 48);
    EXPECT_EQ(list->GetX(), 100 + 95 + 1);
    EXPECT_EQ(list->GetY(), 50 + 43 + 18);

    // Entry 0 is not a folder skin, so a choice is one higher than the skin's index: choice 2 is
    // Green, index 1. Choice 3 is the first one past the end.
    window.SendMsg(list, 39, 2, 0, 0, 0);
    EXPECT_EQ(g_SkinMgr->GetCurIndex(), 1);
    window.SendMsg(list, 39, 3, 0, 0, 0);
    window.SendMsg(list, 39, -1, 0, 0, 0);
    EXPECT_EQ(g_SkinMgr->GetCurIndex(), 1) << "choices outside the list change nothing";

    // All six modes are within the size limits, so 5 is the last valid choice and 6 the first
    // refused one. The list is replaced before the second Open, which enumerates again.
    GraphicSettingModes() = { { 1024, 700, 32 }, { 1024, 768, 32 }, { 1152, 864, 32 }, { 1280, 720, 32 },
        { 1280, 800, 32 }, { 1280, 1024, 32 } };
    // Only the settings window is destroyed here. The skin list stays open, so pressing the mode
    // box has to delete it before making its own.
    UIGraphicSettingWnd::Destroy(host.windows[UIGraphicSettingWnd::kWindowId]);
    UIGraphicSettingWnd& second = Open();
    second.SendMsg(nullptr, 22, 1, 0, 0, 0);
    Press(second, UIGraphicSettingWnd::kModeBox);
    EXPECT_EQ(host.deletedIds.back(), UIGraphicSettingWnd::kDropDownWnd) << "the open list goes first";
    EXPECT_EQ(list->GetHeight(), 80);
    const int selected = second.GetSelectedMode();
    second.SendMsg(list, 39, 6, 0, 0, 0);
    second.SendMsg(list, 39, -1, 0, 0, 0);
    EXPECT_EQ(second.GetSelectedMode(), selected);
    second.SendMsg(list, 39, 5, 0, 0, 0);
    EXPECT_EQ(second.GetSelectedMode(), 5);

    CSkinMgr::DestroyInstance();
}

} // namespace
