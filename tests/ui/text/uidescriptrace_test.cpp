// The race button of the character creation window: pictures, selection, press and preview.
#include "resource/bitmapres.h"
#include "state/clientstatehooks.h"
#include "support/bmpwriter.h"
#include "support/characterlayerfixture.h"
#include "support/manualclock.h"
#include "ui/text/uidescriptrace.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests the race button on sprites the test writes itself, so that frame counts and pixel colours
// are known in advance. Each test builds a button through Make and drives it with the manual
// clock, OnDraw, message 13 for the selection or OnLBtnDown for a press. A press leaves through
// the window that RaceHost hands out, while m_parent records whatever reaches the parent instead.
// The hooks and the client state's flag are global, so TearDown puts them back after each test.
constexpr int kRaceActions = 10;
constexpr int kRaceBodyMotions = 3;

// All arguments but the kind are ignored, so every race and action loads the same pair of files:
// kind 0 gives the action file, other kinds the sprite.
std::string RaceBodyPath(int kind, int, int, int, int) { return kind == 0 ? "race_body.act" : "race_body.spr"; }
std::string RaceHeadPath(int kind, int, int, int*) { return kind == 0 ? "race_head.act" : "race_head.spr"; }
std::string RaceImfName(int, int, int) { return "race.imf"; }

// A window 278 stand-in that records presses.
class RaceHost final : public UIHost {
public:
    RaceHost() { SetUIHost(this); }
    ~RaceHost() override { SetUIHost(nullptr); }
    UIWindow* GetWindow(int id) override { return id == 278 ? creation : nullptr; }
    // Stays null until a test sets it, which lets the press test begin with no creation window.
    UIWindow* creation = nullptr;
};

// The body has three motions per action, the head only one (anchored on clip 1).
class DescriptRaceTest : public CharacterLayerFixture {
protected:
    void SetUp() override
    {
        CharacterLayerFixture::SetUp();
        InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
        m_savedHooks = ClientStateHooks();
        // Starting from a copy keeps the hooks that are not replaced here; the untouched set in
        // m_savedHooks is what TearDown restores.
        SClientStateHooks hooks = m_savedHooks;
        hooks.bodyPath = &RaceBodyPath;
        hooks.headPath = &RaceHeadPath;
        hooks.imfName = &RaceImfName;
        SetClientStateHooks(hooks);
        const std::vector<std::uint8_t> sprite = RowSprite(8, 8);
        WriteSprite("race_body.spr", sprite);
        // Ten actions are needed because the selected preview uses action 9, the last index. The
        // anchor (10, 20) here and the head's (4, 6) put the head (6, 14) away from the body.
        WriteSprite("race_body.act", TaggedAction(kRaceActions, kRaceBodyMotions, kBodyTag, {}, { { 10, 20, 1 } }));
        ActWriter::SClip unused;
        unused.imageIndex = -1;
        ActWriter::SClip head;
        head.width = head.height = 8;
        WriteSprite("race_head.spr", sprite);
        WriteSprite("race_head.act", TaggedAction(kRaceActions, 1, kHeadTag, { unused, head }, { { 4, 6, 1 } }));
        SImfFile imf;
        // Two layers with an entry for each body action and motion, so that action 9 with frame 2
        // is still inside the table.
        imf.layers.assign(2, std::vector<std::vector<SImfMotion>>(std::size_t(kRaceActions),
                                 std::vector<SImfMotion>(std::size_t(kRaceBodyMotions), { 0, 0, 0 })));
        WriteResource("race.imf", "imf\\", WriteImfFile(1.01f, imf));
        for (const char* name : { "make_character_ver2\\img_human_on.bmp", "make_character_ver2\\img_human_off.bmp",
                 "make_character_ver2\\img_doram_on.bmp", "make_character_ver2\\img_doram_off.bmp",
                 "make_character\\badge_new.bmp" }) {
            WriteResource(std::string("유저인터페이스\\") + name, "texture\\",
                WriteBmp24(4, 4, std::vector<std::uint32_t>(16, 0x123456)));
        }
        m_parent.Create(400, 300);
    }
    void TearDown() override
    {
        // One test clears this flag; left at 0, it would lock the second race for the tests that
        // run later.
        g_clientState.m_isDoramMakeable = 1;
        SetClientStateHooks(m_savedHooks);
        CharacterLayerFixture::TearDown();
    }
    UIDescriptRace& Make(int race)
    {
        auto* button = new UIDescriptRace(race);
        m_parent.AddChild(button);
        button->Create(200, 200);
        return *button;
    }

    SClientStateHooks m_savedHooks;
    ManualClock m_clock { 1000 };
    // Must be declared after m_clock, because members are built in declaration order. The parent
    // window comes last and is therefore destroyed first, while the clock, host and text fake
    // still exist.
    ScopedClock m_clockScope { m_clock };
    RaceHost m_host;
    FakeTextScope m_text;
    MsgRecorderWindow m_parent;
};

TEST_F(DescriptRaceTest, TheSelectedHumanWalksThroughItsFramesEverySixtyMilliseconds)
{
    UIDescriptRace& human = Make(0);
    EXPECT_TRUE(human.IsSelected());
    EXPECT_EQ(human.GetBitmapName(0), "유저인터페이스\\make_character_ver2\\img_human_on.bmp");
    EXPECT_EQ(human.GetPreviewAction(), 9);
    std::vector<int> frames;
    // The 59 ms draw changes nothing but does not restart the period, so 1 ms more brings frame 2.
    // Another 60 ms wraps from frame 2 to 0. The 200 ms step moves one frame only: catching up on
    // three periods would end at 0 again, not at 1.
    for (const std::uint32_t step : { 0u, 60u, 59u, 1u, 60u, 200u }) {
        m_clock.AdvanceMs(step);
        human.OnDraw();
        frames.push_back(human.GetFrame());
    }
    EXPECT_EQ(frames, std::vector<int>({ 0, 1, 1, 2, 0, 1 }));

    // Value 0 deselects the button although it is race 0, so the value is the selected state and
    // not a race number.
    human.SendMsg(nullptr, 13, 0, 0, 0, 0);
    EXPECT_EQ(human.GetBitmapName(0), "유저인터페이스\\make_character_ver2\\img_human_off.bmp");
    EXPECT_EQ(human.GetPreviewAction(), 1);
    m_clock.AdvanceMs(500);
    human.OnDraw();
    EXPECT_EQ(human.GetFrame(), 1) << "frozen while not selected";
}

TEST_F(DescriptRaceTest, ThePreviewClipsAreTintedByTheirColour)
{
    UIDescriptRace& human = Make(0);
    human.OnDraw();
    const auto rgb = [&](int x, int y) {
        return human.Surface()->Pixels()[std::size_t(y * human.GetWidth() + x)] & 0xFFFFFFu;
    };
    // Row 7 of both 8 x 8 images is palette entry 8, (8, 16, 24); each image is centred on its
    // point. The body's clip colour has red 10 of 255, the head's is white; the head's point is
    // (60 + 10 - 4, 140 + 20 - 6).
    EXPECT_EQ(rgb(59, 143), 0x001018u);
    // Body: point row 140 - 4 + 7 = 143, and red 8 * 10 / 255 falls below 1 and becomes 0. Head:
    // point (66, 154), row 154 - 4 + 7 = 157, colour unchanged.
    EXPECT_EQ(rgb(65, 157), 0x081018u);
}

TEST_F(DescriptRaceTest, TheFrameTimeSurvivesTheClocksWrap)
{
    m_clock.SetMs(0xFFFFFFF0u);
    UIDescriptRace& human = Make(0);
    // The clock needs 16 ms to get from 0xFFFFFFF0 to 0, so 0x2B (43) is 59 ms after the start and
    // 0x2C is 60. Only an unsigned difference gives this, as the new time is the smaller number.
    m_clock.SetMs(0x2Bu);
    human.OnDraw();
    EXPECT_EQ(human.GetFrame(), 0) << "59 ms";
    m_clock.SetMs(0x2Cu);
    human.OnDraw();
    EXPECT_EQ(human.GetFrame(), 1);
}

TEST_F(DescriptRaceTest, TheSecondRaceFollowsTheClientStatesFlag)
{
    g_clientState.m_isDoramMakeable = 0;
    UIDescriptRace& locked = Make(1);
    EXPECT_FALSE(locked.IsSelected());
    EXPECT_TRUE(locked.GetBitmapName(0).empty()) << "unavailable: message 13 is ignored";
    locked.SendMsg(nullptr, 13, 1, 0, 0, 0);
    EXPECT_FALSE(locked.IsSelected());
    locked.OnDraw();
    EXPECT_EQ(locked.GetBadge(), nullptr);

    g_clientState.m_isDoramMakeable = 1;
    UIDescriptRace& doram = Make(1);
    EXPECT_EQ(doram.GetBitmapName(0), "유저인터페이스\\make_character_ver2\\img_doram_off.bmp");
    EXPECT_EQ(doram.GetPreviewAction(), 1);
    // Several draws check that the badge is added once and not per draw; the 500 ms also show that
    // an unselected button stays on frame 0.
    for (int i = 0; i < 5; ++i) {
        m_clock.AdvanceMs(100);
        doram.OnDraw();
    }
    EXPECT_EQ(doram.GetFrame(), 0);
    EXPECT_EQ(doram.Children().size(), 1u);
    ASSERT_NE(doram.GetBadge(), nullptr);
    EXPECT_EQ(doram.GetBadge()->GetX(), 15);
    EXPECT_TRUE(doram.GetBadge()->IsDisabled());
    EXPECT_EQ(doram.GetBadge()->IsShown(), 1);
    doram.SendMsg(nullptr, 13, 1, 0, 0, 0);
    EXPECT_EQ(doram.GetBitmapName(0), "유저인터페이스\\make_character_ver2\\img_doram_on.bmp");
}

TEST_F(DescriptRaceTest, APressTellsTheCreationWindowAndOtherMessagesDoNothing)
{
    UIDescriptRace& human = Make(0);
    // With no creation window the host returns null, and the press has to pass without effect.
    human.OnLBtnDown(5, 5);
    MsgRecorderWindow creation;
    m_host.creation = &creation;
    human.OnLBtnDown(5, 5);
    ASSERT_EQ(creation.messages.size(), 1u);
    // The press goes straight to window 278 with the button as sender; the parent's list, checked
    // below, stays empty.
    EXPECT_EQ(creation.messages[0], (SControlMsg { &human, 6, 187, 0, 0 }));
    EXPECT_EQ(human.SendMsg(nullptr, 6, 0, 0, 0, 0), 0);
    EXPECT_EQ(human.SendMsg(nullptr, 22, 0, 0, 0, 0), 0);
    EXPECT_TRUE(human.IsSelected());
    EXPECT_TRUE(m_parent.messages.empty());
}

} // namespace
