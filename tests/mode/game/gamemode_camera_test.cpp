/*
 * Drives the game mode's camera through centering, wheel steps and server packets, and also checks
 * the client time messages, a few small setters and the reloading of a map. Limits depend on the
 * map: the tests put its name into the indoor table or the view point table, or into neither, and
 * call CenterViewOnPlayer to apply that. Wheel notches go through the global mouse, and
 * ProcessWheelCamera reads them against a scripted clock that has to advance by 16 ms between
 * steps. The expected values are mostly the view's destinations, which are set at once.
 */
#include "gamemodemapfixture.h"

#include "mode/game/clienttimestate.h"
#include "platform/clock.h"
#include "platform/virtualkey.h"
#include "platform/windowmessage.h"
#include "state/viewsettings.h"
#include "world/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <set>
#include <vector>

namespace {

const std::vector<std::string_view> kCameraMap = {
    "......",
    "......",
    "......",
    "......",
};

// The fixture installs CameraTestKeyHeld, which reads this set, so assigning to it changes the
// held keys for the next input step.
std::set<int> s_cameraKeysDown;

bool CameraTestKeyHeld(int virtualKey)
{
    return s_cameraKeysDown.contains(virtualKey);
}

// The game mode on a small map with scripted keys; the camera globals are restored after
// each test.
class GameModeCameraTest : public GameModeMapFixture {
protected:
    void SetUp() override
    {
        GameModeMapFixture::SetUp();
        // The order here has to match the indexes 0 to 4 that TearDown uses to write the values
        // back.
        saved = { g_outdoorViewLatitude, g_outdoorViewDistance, g_indoorViewLatitude, g_indoorViewDistance,
            g_maxOutdoorViewDistance };
        s_cameraKeysDown.clear();
        EnterMap(kCameraMap, 2, 2);
        mode->keyHeld = &CameraTestKeyHeld;
    }
    void TearDown() override
    {
        s_cameraKeysDown.clear();
        g_clientState.m_indoorRswTable.clear();
        g_clientState.m_viewPointTable.clear();
        g_clientState.m_cmdQuickSpell2 = 0;
        g_outdoorViewLatitude = saved[0];
        g_outdoorViewDistance = saved[1];
        g_indoorViewLatitude = saved[2];
        g_indoorViewDistance = saved[3];
        g_maxOutdoorViewDistance = saved[4];
        GameModeMapFixture::TearDown();
    }
    // One wheel notch up (positive) or down, read by the next input step.
    void Wheel(int delta)
    {
        // The wheel distance travels in the upper 16 bits of the first parameter. The mask keeps a
        // negative one inside them: -120 becomes 0xFF88. After the Update the notch stays readable
        // until the next one, so a test can call ProcessWheelCamera several times for a single
        // notch.
        g_mouse.OnMessage(nullptr, plat::WM_MOUSEWHEEL, static_cast<std::uintptr_t>(delta & 0xFFFF) << 16, 0);
        g_mouse.Update();
    }
    std::array<float, 5> saved {};
};

// Centering holds restricted maps to a tilt of -55 to -35, a distance of 230 to 300 and a yaw of
// 45. The outdoor rows show a tilt of -65 to -25, a distance of at most 400 and an unchanged yaw.
TEST_F(GameModeCameraTest, CenteringClampsTheSavedSlotsByTheMapsCameraKind)
{
    struct SCenterRow {
        const char* what;
        bool restricted;
        float latitude, distance;
        float wantLatitude, wantDistance, wantYaw;
    };
    // Comparisons with NaN are false, so a plain clamp would let it through. The outdoor row
    // expects -45 and 300 in its place.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SCenterRow rows[] = {
        { "restricted: low tilt and far", true, -80.0f, 500.0f, -55.0f, 300.0f, 45.0f },
        { "restricted: high tilt and near", true, -20.0f, 100.0f, -35.0f, 230.0f, 45.0f },
        { "outdoor: low tilt and far", false, -80.0f, 500.0f, -65.0f, 400.0f, 7.0f },
        { "outdoor: high tilt", false, -20.0f, 350.0f, -25.0f, 350.0f, 7.0f },
        { "outdoor: options that are no numbers", false, nan, nan, -45.0f, 300.0f, 7.0f },
    };
    for (const SCenterRow& row : rows) {
        // The table outlives a row, so it is emptied first; otherwise an outdoor row would still
        // find the map listed as restricted.
        g_clientState.m_indoorRswTable.clear();
        if (row.restricted) {
            g_clientState.m_indoorRswTable.push_back("raduveri.rsw");
        }
        (row.restricted ? g_indoorViewLatitude : g_outdoorViewLatitude) = row.latitude;
        (row.restricted ? g_indoorViewDistance : g_outdoorViewDistance) = row.distance;
        // A start yaw that is neither 0 nor 45, so the result tells a kept yaw from one that was
        // set.
        mode->View()->PlaceYaw(7.0f);
        mode->CenterViewOnPlayer();
        EXPECT_EQ(mode->cameraSlot, row.restricted ? 0 : 1) << row.what;
        EXPECT_EQ(mode->cameraPresetsOn, 0) << row.what;
        EXPECT_FLOAT_EQ(mode->View()->Pitch(), row.wantLatitude) << row.what;
        // The current tilt and the destination are already equal, so centering jumps there and
        // does not glide.
        EXPECT_FLOAT_EQ(mode->View()->DestinationPitch(), row.wantLatitude) << row.what;
        EXPECT_FLOAT_EQ(mode->View()->Distance(), row.wantDistance) << row.what;
        EXPECT_FLOAT_EQ(mode->View()->Yaw(), row.wantYaw) << row.what;
        EXPECT_EQ(mode->View()->LookAt(), player->m_pos) << row.what;
    }
    // The far zoom-out switch raises the outdoor limit.
    g_maxOutdoorViewDistance = 480.0f;
    g_outdoorViewDistance = 600.0f;
    mode->CenterViewOnPlayer();
    EXPECT_FLOAT_EQ(mode->View()->Distance(), 480.0f);
}

TEST_F(GameModeCameraTest, APerMapRowSetsTheStartAndItsBoundsGovernTheWheel)
{
    // The nine texts are three groups for distance, yaw and tilt, with the start value last in
    // each: 260, 5 and -40. The distance may go from 240 to 240 + 50 = 290.
    g_clientState.m_viewPointTable.push_back(
        { "raduveri.rsw", { "240", "50", "260", "-10", "10", "5", "-30", "-50", "-40" } });
    mode->CenterViewOnPlayer();
    EXPECT_EQ(mode->cameraPresetsOn, 1);
    EXPECT_FLOAT_EQ(mode->View()->Distance(), 260.0f);
    EXPECT_FLOAT_EQ(mode->View()->Yaw(), 5.0f);
    EXPECT_FLOAT_EQ(mode->View()->Pitch(), -40.0f);
    // Zoom out twice: 260 + 24.3 = 284.3, then held at 240 + 50.
    Wheel(120);
    mode->ProcessWheelCamera(0);
    EXPECT_FLOAT_EQ(mode->View()->DestinationDistance(), 284.3f);
    // A step less than 16 ms after the last one is ignored, so the clock has to move before the
    // same notch counts again.
    clock.AdvanceMs(16);
    mode->ProcessWheelCamera(0);
    EXPECT_FLOAT_EQ(mode->View()->DestinationDistance(), 290.0f);
    // Tilt up twice: -35, then held at -30.
    s_cameraKeysDown = { plat::VK_SHIFT };
    for (int i = 0; i < 2; ++i) {
        clock.AdvanceMs(16);
        Wheel(120);
        mode->ProcessWheelCamera(0);
    }
    EXPECT_FLOAT_EQ(mode->View()->DestinationPitch(), -30.0f);
}

TEST_F(GameModeCameraTest, ServerCameraValuesAreTakenAsSentSaveWhatNoCameraCanTake)
{
    // Builds the packet: three leading bytes and the three floats as raw bytes, 15 in all. Copying
    // the bits keeps values such as 1e-45 exact on their way in.
    const auto packet = [](float range, float rotation, float latitude) {
        std::vector<std::uint8_t> bytes = { 0x78, 0x0A, 0x00 };
        for (const float value : { range, rotation, latitude }) {
            std::uint8_t field[4];
            std::memcpy(field, &value, sizeof field);
            bytes.insert(bytes.end(), field, field + sizeof field);
        }
        return bytes;
    };
    enum class EMapKind { Open, Restricted, PresetRow };
    struct SCameraRow {
        const char* what;
        EMapKind map;
        float range, rotation, latitude;
        float wantRange, wantRotation, wantLatitude;
    };
    // The player steers open maps to 230..400 and -65..-25, restricted maps to 230..300,
    // -55..-35 and 45 +- 20 degrees, the preset row to 240..290, -50..-30 and -10..10: a
    // server's view past those stays. Only a distance below 1 or past 10,000, a tilt past 89
    // degrees either way and turns of more than one round are held.
    const SCameraRow rows[] = {
        { "open, huge", EMapKind::Open, 6e37f, 6e37f, 6e37f, 10000.0f, std::fmod(6e37f, 360.0f), 89.0f },
        { "open, hugely negative", EMapKind::Open, -6e37f, -6e37f, -6e37f, 1.0f, std::fmod(-6e37f, 360.0f), -89.0f },
        { "open, tiny", EMapKind::Open, 1e-38f, 1e-45f, -1e-38f, 1.0f, 1e-45f, -1e-38f },
        { "open, in range; turns past one", EMapKind::Open, 350.0f, -725.0f, -50.0f, 350.0f, -5.0f, -50.0f },
        { "restricted, past the player's reach", EMapKind::Restricted, 1000.0f, 90.0f, -80.0f, 1000.0f, 90.0f, -80.0f },
        { "restricted, huge", EMapKind::Restricted, 6e37f, 6e37f, 6e37f, 10000.0f, std::fmod(6e37f, 360.0f), 89.0f },
        { "preset row, past its bounds", EMapKind::PresetRow, 600.0f, 45.0f, -85.0f, 600.0f, 45.0f, -85.0f },
        { "preset row, straight down", EMapKind::PresetRow, 300.0f, 0.0f, -90.0f, 300.0f, 0.0f, -89.0f },
    };
    for (const SCameraRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Both tables are emptied so that each row starts from an open map and adds only its own
        // kind.
        g_clientState.m_indoorRswTable.clear();
        g_clientState.m_viewPointTable.clear();
        if (row.map == EMapKind::Restricted) {
            g_clientState.m_indoorRswTable.push_back("raduveri.rsw");
        } else if (row.map == EMapKind::PresetRow) {
            g_clientState.m_viewPointTable.push_back(
                { "raduveri.rsw", { "240", "50", "260", "-10", "10", "5", "-30", "-50", "-40" } });
        }
        // Centering comes before the packet, so the limits of the row's map kind are in force when
        // the server's values arrive and are shown not to apply to them.
        mode->CenterViewOnPlayer();
        ASSERT_TRUE(host.connection.InjectReceived(packet(row.range, row.rotation, row.latitude)));
        mode->ProcessPackets();
        CView& view = *mode->View();
        // Compared exactly and not within a tolerance, because values in range have to come back
        // as they were sent. A rotation of -725 loses two full rounds and leaves -5.
        EXPECT_EQ(view.DestinationDistance(), row.wantRange);
        EXPECT_EQ(view.DestinationYaw(), row.wantRotation);
        EXPECT_EQ(view.DestinationPitch(), row.wantLatitude);
        EXPECT_LT(std::fabs(view.DestinationYaw()), 360.0f);
        // Lets the view work its way towards the extreme destinations, then checks that the eye
        // position has not become infinite or NaN.
        for (int frame = 0; frame < 3; ++frame) {
            view.Update();
        }
        for (const float coordinate : view.Eye()) {
            EXPECT_TRUE(std::isfinite(coordinate));
        }
    }
}

TEST_F(GameModeCameraTest, TheWheelIsReadAtMostOnceIn16MsAndNotWhileASkillIsAimed)
{
    g_outdoorViewDistance = 300.0f;
    mode->CenterViewOnPlayer();
    // Eight ms before the 32-bit clock wraps. The reading 15 ms later is 7, and only an unsigned
    // difference still gives 15.
    clock.SetMs(0xFFFFFFF8u);
    Wheel(120);
    mode->ProcessWheelCamera(0);
    EXPECT_FLOAT_EQ(mode->View()->DestinationDistance(), 324.3f);
    // 15 ms later, across the clock's wrap: ignored.
    clock.AdvanceMs(15);
    mode->ProcessWheelCamera(0);
    EXPECT_FLOAT_EQ(mode->View()->DestinationDistance(), 324.3f);
    // This is 31 ms after the last step that counted, so the notch is read again: 324.3 + 24.3 =
    // 348.6.
    clock.AdvanceMs(16);
    mode->ProcessWheelCamera(0);
    EXPECT_FLOAT_EQ(mode->View()->DestinationDistance(), 348.6f);
    // The saved outdoor distance follows the wheel along with the view.
    EXPECT_FLOAT_EQ(g_outdoorViewDistance, 348.6f);
    // Enough time passes for a step, so only the aimed skill can be what stops it.
    clock.AdvanceMs(16);
    mode->skillAimKind = 1;
    mode->ProcessWheelCamera(0);
    EXPECT_FLOAT_EQ(mode->View()->DestinationDistance(), 348.6f);
    mode->skillAimKind = 0;
    // A window under the mouse takes the wheel unless Ctrl is held.
    clock.AdvanceMs(16);
    mode->ProcessWheelCamera(1);
    EXPECT_FLOAT_EQ(mode->View()->DestinationDistance(), 348.6f);
    s_cameraKeysDown = { plat::VK_CONTROL };
    clock.AdvanceMs(16);
    mode->ProcessWheelCamera(1);
    EXPECT_FLOAT_EQ(mode->View()->DestinationDistance(), 372.9f);
    // Zooming in stops at 230.
    s_cameraKeysDown.clear();
    Wheel(-120);
    // Ten steps of the 24.3 seen above would cover 243, more than the 142.9 between 372.9 and 230,
    // so the lower limit has to hold the last ones.
    for (int i = 0; i < 10; ++i) {
        clock.AdvanceMs(16);
        mode->ProcessWheelCamera(0);
    }
    EXPECT_FLOAT_EQ(mode->View()->DestinationDistance(), 230.0f);
}

TEST_F(GameModeCameraTest, ShiftTiltsAndWithoutCtrlARestrictedMapPinsTheTiltAtMinus60)
{
    g_clientState.m_indoorRswTable.push_back("raduveri.rsw");
    g_indoorViewLatitude = -45.0f;
    g_indoorViewDistance = 300.0f;
    mode->CenterViewOnPlayer();
    s_cameraKeysDown = { plat::VK_SHIFT };
    Wheel(120);
    // A window is under the mouse here, yet the tilt is still pinned. The value -60 lies below the
    // -55 that centering allows on a restricted map, and it is saved as well.
    mode->ProcessWheelCamera(1);
    EXPECT_FLOAT_EQ(mode->View()->DestinationPitch(), -60.0f);
    EXPECT_FLOAT_EQ(g_indoorViewLatitude, -60.0f);
    s_cameraKeysDown = { plat::VK_SHIFT, plat::VK_CONTROL };
    // From -60 each step adds 5 degrees until -35, where the last step changes nothing. One notch
    // serves the whole loop, since only the clock has to advance.
    const float want[] = { -55.0f, -50.0f, -45.0f, -40.0f, -35.0f, -35.0f };
    for (const float latitude : want) {
        clock.AdvanceMs(16);
        mode->ProcessWheelCamera(0);
        EXPECT_FLOAT_EQ(mode->View()->DestinationPitch(), latitude);
    }
}

// With m_cmdQuickSpell2 on, a notch up sends slot 7 to window 36 and a notch down slot 6, and the
// camera stays where it is.
TEST_F(GameModeCameraTest, TheWheelSkillSwitchUsesTheShortcutSlotsInstead)
{
    g_clientState.m_cmdQuickSpell2 = 1;
    host.existingWindows.insert(36);
    std::vector<std::intptr_t> slots;
    // Keeps only message 41 to window 36, whose first value is the slot number.
    host.onWindowMsg = [&](int id, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) {
        if (id == 36 && message == 41) {
            slots.push_back(value1);
        }
    };
    const int upSlot = g_clientState.GetShortcutSlotIndex(7, 0);
    g_clientState.m_shortcutBanks[0][static_cast<std::size_t>(upSlot)] = { 1, 2036, 1 };
    // Keyed value 4 serves as the count of uses, so it starts from a known 0.
    g_clientState.SetKeyedValue(4, 0);
    const float distance = mode->View()->DestinationDistance();
    Wheel(120);
    mode->ProcessWheelCamera(0);
    clock.AdvanceMs(16);
    Wheel(-120);
    mode->ProcessWheelCamera(0);
    EXPECT_EQ(slots, (std::vector<std::intptr_t> { 7, 6 }));
    EXPECT_EQ(g_clientState.GetKeyedValue(4), 1);
    EXPECT_TRUE(CGameMode::s_wheelConsumed);
    EXPECT_FLOAT_EQ(mode->View()->DestinationDistance(), distance);

    // With the second set chosen the bar shows that set's slot, whatever the first set holds.
    g_clientState.SetKeyedValue(CClientState::kChosenShortcutSetKey, 1);
    const auto secondUpSlot = static_cast<std::size_t>(g_clientState.GetShortcutSlotIndex(7, 1));
    // In the first pass the second set's slot is empty, so the count stays at 1 although the first
    // set still holds its entry. The slot is filled at the end of that pass, and the second pass
    // raises the count to 2.
    for (const std::int64_t uses : { 1, 2 }) {
        clock.AdvanceMs(16);
        Wheel(120);
        mode->ProcessWheelCamera(0);
        EXPECT_EQ(g_clientState.GetKeyedValue(4), uses);
        g_clientState.m_shortcutBanks[1][secondUpSlot] = { 1, 2036, 1 };
    }
    // The client state and the static wheel flag outlive the test, and TearDown resets only part
    // of them, so the rest is put back here.
    g_clientState.SetKeyedValue(CClientState::kChosenShortcutSetKey, 0);
    CGameMode::s_wheelConsumed = false;
    g_clientState.m_shortcutBanks[0][static_cast<std::size_t>(upSlot)] = {};
    g_clientState.m_shortcutBanks[1][secondUpSlot] = {};
}

// Exactly 12000 ms after the last message nothing is sent; one ms more is needed. The clock value
// goes out with its lowest byte first: 0x01020304 + 12001 = 0x010231E5, sent as E5 31 02 01.
TEST_F(GameModeCameraTest, TheClientTimeGoesEvery12SecondsOrWhenForced)
{
    clock.SetMs(0x01020304u);
    mode->SendClientTime(true);
    clock.AdvanceMs(12000);
    mode->SendClientTime(false);
    clock.AdvanceMs(1);
    mode->SendClientTime(false);
    mode->SendClientTime(true);
    EXPECT_EQ(host.log,
        (std::vector<std::string> { "send 60 03 04 03 02 01", "send 60 03 E5 31 02 01", "send 60 03 E5 31 02 01" }));
}

TEST_F(GameModeCameraTest, WhileLatencyIsMeasuredEachSendingTimeWaitsForItsReply)
{
    mode->SendClientTime(true); // not measuring: nothing waits
    EXPECT_TRUE(g_clientTimeState.pending.empty());
    g_clientTimeState.measuring = true;
    clock.SetMs(500);
    mode->SendClientTime(true);
    clock.AdvanceMs(12001);
    mode->SendClientTime(false);
    // Both sending times wait in order, 500 and 500 + 12001 = 12501, because no reply arrives in
    // between.
    EXPECT_EQ(g_clientTimeState.pending, (std::deque<std::uint32_t> { 500, 12501 }));
    EXPECT_EQ(g_clientTimeState.firstPending, 500u);
    // This state is global, so measuring has to be switched off again for later tests.
    g_clientTimeState = {};
}

TEST_F(GameModeCameraTest, SmallSettersKeepTheirRules)
{
    mode->reportedIds = { 5, 6, 5 };
    // Removes only the first 5, so the second stays behind the 6. Removing 9, which is not in the
    // list, changes nothing.
    mode->RemoveReportedId(5);
    mode->RemoveReportedId(9);
    EXPECT_EQ(mode->reportedIds, (std::vector<std::uint32_t> { 6, 5 }));
    mode->SetDragKindAndIndex(29, 3);
    // A negative index makes the whole call void: the kind stays 29 too, not just the index.
    mode->SetDragKindAndIndex(30, -1);
    EXPECT_EQ(mode->Drag().m_kind, 29);
    EXPECT_EQ(mode->Drag().m_index, 3);
}

TEST_F(GameModeCameraTest, ReloadingTheMapMakesANewPlayerPointerAndLookAt)
{
    const std::uint64_t oldPointer = mode->MousePointerId();
    ASSERT_NE(mode->World()->FindObject(oldPointer), nullptr);
    mode->ReloadWorld();
    ASSERT_FALSE(mode->LoadFailed());
    // Read from the world after the reload; the fixture's own player pointer was set before it.
    const CGameObject* player = mode->World()->Player();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(mode->MousePointerId(), oldPointer);
    EXPECT_NE(mode->World()->FindObject(mode->MousePointerId()), nullptr);
    EXPECT_EQ(mode->View()->LookAt(), player->Position());
}

} // namespace
