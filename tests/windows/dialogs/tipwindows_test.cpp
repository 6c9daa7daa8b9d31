// The tip box (pages, arrows, search, effect marks and their stepping), the show-at-start
// value it shares with the tip of the day, the tip of the day's cycling, and the small list
// dialog.
#include "windows/dialogs/uitipboxwnd.h"
#include "windows/dialogs/uitipofthedaywnd.h"
#include "windows/dialogs/uitooltipwnd.h"

#include "3dlib/actres.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/sprres.h"
#include "appbase/setupsettings.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/tipboxmgr.h"
#include "gamedata/tipoftheday.h"
#include "infowindowtestsupport.h"
#include "platform/registry.h"
#include "resource/bitmapres.h"
#include "resource/res.h"
#include "resource/resmgr.h"
#include "state/displaysettings.h"
#include "support/actwriter.h"
#include "support/bmpwriter.h"
#include "support/faketextbackend.h"
#include "support/headlessrendererfixture.h"
#include "support/manualclock.h"
#include "support/sprwriter.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uistatictext.h"
#include "ui/controls/uitextbutton.h"
#include "ui/lists/uilistbox.h"
#include "ui/lists/uilistboxid.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl4.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs the tip windows without a real screen, using a fake text backend, a recording host and a
// clock moved by hand. Tests fill g_TipBoxMgr with tips, open a window through CreateInfoWindow,
// then drive it by messages, direct calls or OnProcess. Results are read back from the window's
// parts, from the tip manager that the box pages through, from the drawn pixels or from the
// registry. The tips go in before the box opens, because it shows a tip as soon as it exists. The
// manager, the settings and the registry file are global, so they are set up and put back around
// each test.
class TipWindowsTest : public HeadlessRendererFixture {
protected:
    // The registry is pointed at a file under the temporary root, so that writing the
    // show-at-start value leaves the user's own registry file alone. The random source returns 0
    // to make the tip shown on opening predictable: with several tips added, the tests count on
    // tip 1 coming up first.
    TipWindowsTest()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        plat::UseRegistryFile(root.Path() / "registry.json");
        LoadMsgStringTable();
        CTipBoxMgr::CreateInstance();
        CTipBoxMgr::SetRandomSource([] { return 0; });
        g_setupSettings.showTipsAtStartup = 1;
    }
    // The body runs before the members are destroyed, so the temporary root, the host and the
    // clock still exist while the globals are put back.
    ~TipWindowsTest() override
    {
        CTipBoxMgr::SetRandomSource(nullptr);
        CTipBoxMgr::DestroyInstance();
        g_setupSettings.showTipsAtStartup = 1;
        g_TipOfTheDay.Load();
        plat::UseRegistryFile(plat::DefaultRegistryFile());
    }
    // Fills the manager's own record and returns it by reference, so a test can go on to set the
    // picture or the marks. It leaves those other fields as they were, which is why one test
    // clears the record first.
    static STipData& AddTip(int id, const std::string& title, std::vector<std::string> texts)
    {
        STipData& tip = g_TipBoxMgr->Tip(id);
        tip.title = title;
        tip.listed = true;
        tip.pages = std::move(texts);
        return tip;
    }
    // Plays the part of a child control reporting to its window. The state argument depends on the
    // control: the new check value for a check box, the item id of the row for the result list.
    static void Press(UIWindow& window, int id, int state = 0) { window.SendMsg(nullptr, kButtonMsg, id, state, 0, 0); }
    // Being enabled is separate from being shown: an arrow at the end of the pages is disabled but
    // stays visible.
    static bool Enabled(const UITipboxWnd& box, int arrow) { return !box.Arrow(arrow)->IsDisabled(); }
    // Reads the stored value, not g_setupSettings, so a test can tell the two apart. An empty
    // optional never equals a number, so a missing value fails the comparisons with 0u and 1u.
    static std::optional<std::uint32_t> StoredShowAtStart()
    {
        return plat::Registry().QueryNumber32(plat::RegRoot::Machine, kProgramKey, "SHOWTIPSATSTARTUP");
    }

    TempInstallRoot root;
    InfoWndHost host;
    FakeTextScope text;
    // The clock starts 256 ms before its 32-bit count wraps to zero, so a test that runs longer
    // than that crosses the wrap. It is declared before scopedClock, which is built from it.
    ManualClock clock { 0xFFFFFF00u };
    ScopedClock scopedClock { clock };
};

TEST_F(TipWindowsTest, ArrowsFollowTheTextsOfThePage)
{
    AddTip(1, "single", { "only" });
    // Only the part of the title before the # is expected on the title line.
    AddTip(2, "three#hidden part", { "t0", "t1", "t2" });
    auto box = CreateInfoWindow<UITipboxWnd>(480, 365);
    EXPECT_FALSE(Enabled(*box, 0));
    EXPECT_FALSE(Enabled(*box, 1)) << "a tip of one text";
    const auto bothShown = [&box] { return box->Arrow(0)->IsShown() && box->Arrow(1)->IsShown(); };
    EXPECT_TRUE(bothShown()) << "a disabled arrow shows its disabled picture";

    ITipBoxWindow* asInterface = box.get();
    asInterface->ShowTip(2);
    EXPECT_EQ(box->TitleLine(0)->GetFullText(), "three");
    EXPECT_TRUE(Enabled(*box, 1));
    EXPECT_FALSE(Enabled(*box, 0));
    // The arrows and the title are checked straight after ShowTip, the viewer's text after a pass
    // of OnProcess.
    box->OnProcess();
    EXPECT_EQ(box->Viewer()->GetItems(), std::vector<std::string> { "t0" });

    Press(*box, UITipboxWnd::kRightArrow);
    // Two presses go from page 0 to page 2, the last of three, so the right arrow must now be
    // disabled. The page number shown counts from 1, which makes it 3.
    Press(*box, UITipboxWnd::kRightArrow);
    EXPECT_EQ(g_TipBoxMgr->CurrentPage(), 2);
    EXPECT_FALSE(Enabled(*box, 1));
    EXPECT_TRUE(Enabled(*box, 0));
    EXPECT_TRUE(bothShown());
    box->OnProcess();
    EXPECT_EQ(box->Viewer()->GetItems(), std::vector<std::string> { "t2" });
    EXPECT_EQ(box->PageNumber()->GetFullText(), "3");
    EXPECT_EQ(box->PageCount()->GetFullText(), "/3");

    Press(*box, UITipboxWnd::kLeftArrow);
    Press(*box, UITipboxWnd::kLeftArrow);
    EXPECT_EQ(g_TipBoxMgr->CurrentPage(), 0);
    EXPECT_FALSE(Enabled(*box, 0));
    EXPECT_TRUE(Enabled(*box, 1));

    box->SetArrowState(0, 1);
    EXPECT_TRUE(Enabled(*box, 0));
    // State 1 enables an arrow and state 2 disables it, and neither hides it.
    box->SetArrowState(0, 2);
    EXPECT_FALSE(Enabled(*box, 0));
    EXPECT_TRUE(bothShown());
    // Index 5 lies beyond the two arrows used here. The test passes this step if the call simply
    // returns.
    box->SetArrowState(5, 1);
}

// A sprite tip shows its first picture in the sprite's own colours, from the corner of the
// rectangle the tip manager laid out at the tip's scale, whatever offset the picture's clip has.
TEST_F(TipWindowsTest, ASpriteTipShowsItsFirstPictureInItsColoursInItsRectangle)
{
    ASSERT_TRUE(StartHeadlessRenderer(480, 365));
    CResMgr& resources = InstanceCResMgr();
    // Both types must be registered before the box is opened, since the figure is looked up as an
    // act and an spr resource.
    resources.RegisterType("act", "sprite\\", PrototypeOf<CActRes>());
    resources.RegisterType("spr", "sprite\\", PrototypeOf<CSprRes>());
    // All 24 pixels of the 4 by 6 image use palette entry 1, so the whole picture is solid red and
    // each of its corners can be tested by colour.
    const std::vector<std::uint8_t> sprBytes
        = SprWriter(0x201).SetPaletteEntry(1, 255, 0, 0).AddPaletteImage(4, 6, std::vector<std::uint8_t>(24, 1)).Build();
    ActWriter::SMotion motion;
    // The clip's offset of -2, -6 is there to be ignored: if it were applied, the picture would
    // miss the expected corner.
    motion.clips.push_back({ .x = -2, .y = -6, .imageIndex = 0, .width = 4, .height = 6 });
    const std::vector<std::uint8_t> actBytes = ActWriter(0x205).AddAction({ motion }).Build();
    root.WriteFile("data/sprite/npc/tip_figure.spr", std::string(sprBytes.begin(), sprBytes.end()));
    root.WriteFile("data/sprite/npc/tip_figure.act", std::string(actBytes.begin(), actBytes.end()));
    const SGameDataHooks previousHooks = GameDataHooks();
    SGameDataHooks hooks = previousHooks;
    // The manager lays the picture out from the size this hook reports, so it must agree with the
    // 4 by 6 image written above.
    hooks.spriteFrameSize = [](std::string_view, int& width, int& height) {
        width = 4;
        height = 6;
        return true;
    };
    SetGameDataHooks(hooks);

    STipData& tip = AddTip(1, "figure", { "x" });
    tip.imageName = "npc\\tip_figure";
    tip.imageSlot = 5;
    // At 200 percent the 4 by 6 picture covers 8 by 12 pixels. From the corner 116, 171 it
    // therefore reaches 123, 182.
    tip.imageScale = 200;
    {
        // The inner block destroys the box before the resources are unloaded and the renderer is
        // stopped.
        auto box = CreateInfoWindow<UITipboxWnd>(480, 365);
        ASSERT_EQ(g_TipBoxMgr->ImageKind(), CTipBoxMgr::kImageSprite);
        ASSERT_EQ(g_TipBoxMgr->ImageX(), 116.0f);
        ASSERT_EQ(g_TipBoxMgr->ImageY(), 171.0f);
        box->OnDraw();
        // Red as the sprite's texture format keeps it.
        const auto red = [&](int x, int y) {
            const std::uint32_t pixel = box->Surface()->Pixels()[std::size_t(y * 480 + x)];
            return (pixel >> 16 & 0xFFu) >= 0xF0u && (pixel & 0xFFFFu) == 0;
        };
        // These are the first and last pixels of the scaled rectangle. The two checks after the
        // loop look one step outside it on the diagonal, so a picture that is too large or shifted
        // is noticed.
        for (const auto& [x, y] : { std::pair { 116, 171 }, std::pair { 123, 182 } }) {
            EXPECT_TRUE(red(x, y)) << x << ", " << y;
        }
        EXPECT_FALSE(red(115, 170));
        EXPECT_FALSE(red(124, 183));
    }
    SetGameDataHooks(previousHooks);
    resources.UnloadAll();
    StopHeadlessRenderer();
}

// A bitmap that the layout pushes past the picture area's left and top edges loses the part
// it cut there: what stays is drawn from the area's corner, where the whole picture would
// have shown it, and no wider.
TEST_F(TipWindowsTest, ABitmapCutAtTheAreaEdgesKeepsItsPlace)
{
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    constexpr int kSide = 200;
    std::vector<std::uint32_t> pixels;
    for (int row = 0; row < kSide; ++row) {
        for (int col = 0; col < kSide; ++col) {
            // Each pixel carries its own position: 1 in red as a marker, the column in green and
            // the row in blue. Column 61 of row 46 is 0x013D2E, so a drawn pixel tells exactly
            // which source pixel it came from. A side of 200 keeps both numbers within a byte.
            pixels.push_back(0x010000u | std::uint32_t(col) << 8 | std::uint32_t(row));
        }
    }
    const std::vector<std::uint8_t> bytes = WriteBmp24(kSide, kSide, pixels);
    root.WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/tipbox/cut_test.bmp"),
        std::string(bytes.begin(), bytes.end()));
    const SGameDataHooks previousHooks = GameDataHooks();
    SGameDataHooks hooks = previousHooks;
    hooks.bitmapSize = [](std::string_view, int& width, int& height) {
        width = kSide;
        height = kSide;
        return true;
    };
    SetGameDataHooks(hooks);

    STipData& tip = AddTip(1, "cut", { "x" });
    tip.imageName = "유저인터페이스\\tipbox\\cut_test";
    tip.imageSlot = 1;
    tip.imageScale = 100;
    {
        auto box = CreateInfoWindow<UITipboxWnd>(480, 365);
        ASSERT_EQ(g_TipBoxMgr->ImageKind(), CTipBoxMgr::kImageBitmap);
        // The uncut picture would start at x = 1 - 61 = -60 and y = 17 - 46 = -29. Cutting 61
        // columns and 46 rows leaves 139 by 154 pixels, which fill x 1 to 139 and y 17 to 170.
        ASSERT_EQ(g_TipBoxMgr->ClipX(), 61);
        ASSERT_EQ(g_TipBoxMgr->ClipY(), 46);
        box->OnDraw();
        // The mask drops the top byte, which the bitmap's 24-bit colours do not define.
        const auto at = [&](int x, int y) { return box->Surface()->Pixels()[std::size_t(y * 480 + x)] & 0xFFFFFFu; };
        const auto source = [](int col, int row) { return 0x010000u | std::uint32_t(col) << 8 | std::uint32_t(row); };
        EXPECT_EQ(at(1, 17), source(61, 46));
        EXPECT_EQ(at(139, 17), source(199, 46));
        EXPECT_EQ(at(1, 170), source(61, 199));
        EXPECT_EQ(at(139, 170), source(199, 199));
        // The pixel just past the right edge, and the one just below the bottom edge, must not
        // carry the red marker 1.
        EXPECT_NE(at(140, 17) >> 16, 0x01u) << "the picture ends where the uncut one would";
        EXPECT_NE(at(1, 171) >> 16, 0x01u);
    }
    SetGameDataHooks(previousHooks);
    InstanceCResMgr().UnloadAll();
}

TEST_F(TipWindowsTest, ATitleOfTwoLinesMovesTheViewerDown)
{
    AddTip(1, "short", { "x" });
    // The title is 50 bytes long and needs the second line. The viewer then starts 20 pixels lower
    // and is 20 shorter, so its bottom stays at 315: 70 + 245 and 90 + 225.
    AddTip(2, "a title that is certainly longer than thirty bytes", { "x" });
    auto box = CreateInfoWindow<UITipboxWnd>(480, 365);
    EXPECT_EQ(box->Viewer()->GetY(), 70);
    EXPECT_EQ(box->Viewer()->GetHeight(), 245);
    box->ShowTipPage(2);
    EXPECT_TRUE(box->TitleLine(1)->IsShown());
    EXPECT_EQ(box->Viewer()->GetX(), 250);
    EXPECT_EQ(box->Viewer()->GetY(), 90);
    EXPECT_EQ(box->Viewer()->GetWidth(), 226);
    EXPECT_EQ(box->Viewer()->GetHeight(), 225);
}

// The viewer wraps a tip at 32 bytes: a link that the wrap breaks gets a button on each row.
TEST_F(TipWindowsTest, ALinkBrokenByTheWrapKeepsAButtonOnEachRow)
{
    // The 27 letters and the space take 28 of the row's 32 bytes, which leaves room for "clic".
    // The tags do not count towards the width, and the INFO value becomes the button's parameter.
    AddTip(1, "links", { std::string(27, 'a') + " <TIPBOX>click here for the next tip<INFO>5</INFO></TIPBOX>" });
    auto box = CreateInfoWindow<UITipboxWnd>(480, 365);
    box->ShowTipPage(1);
    box->OnProcess();
    const std::vector<UITextButton*>& buttons = box->Viewer()->GetLinkButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->GetDisplayText(), "clic");
    EXPECT_EQ(buttons[1]->GetDisplayText(), "k here for the next tip");
    // Rows count from 0, so the second half of the link stands on row 1. It must keep the
    // parameter too, or a click there would not know its tip.
    EXPECT_EQ(buttons[1]->GetRowValue(), 1);
    EXPECT_EQ(buttons[1]->GetParams(), (std::vector<std::string> { "5" }));
}

TEST_F(TipWindowsTest, SearchListsOneRowPerFoundTipAndARowOpensIt)
{
    AddTip(1, "apple#one", { "a" });
    AddTip(2, "apricot", { "b0", "b1" });
    AddTip(3, "banana", { "c" });
    auto box = CreateInfoWindow<UITipboxWnd>(480, 365);
    // The log gathers text calls until it is cleared, so it is emptied before each draw that is
    // examined.
    FakeTextBackend::Log().clear();
    box->SearchField()->OnDraw();
    ASSERT_FALSE(FakeTextBackend::Log().empty());
    EXPECT_EQ(FakeTextBackend::Log()[0].text, GetMsgString(3253)) << "the empty field shows its guide text";
    EXPECT_EQ(FakeTextBackend::Log()[0].color, 0xB1B1B1u);
    box->SearchField()->SetText("x");
    FakeTextBackend::Log().clear();
    box->SearchField()->OnDraw();
    for (const STextCall& call : FakeTextBackend::Log()) {
        EXPECT_NE(call.text, GetMsgString(3253)) << "a typed field shows no guide text";
    }
    box->SearchField()->SetText("");

    Press(*box, UITipboxWnd::kSearchButton);
    EXPECT_FALSE(box->ResultList()->IsShown()) << "an empty field does nothing";

    // "ap" matches apple and apricot but not banana. The search empties the field, and the arrows
    // give way to the result list.
    box->SearchField()->SetText("ap");
    Press(*box, UITipboxWnd::kSearchButton);
    ASSERT_TRUE(box->ResultList()->IsShown());
    ASSERT_EQ(box->ResultList()->GetItemCount(), 2);
    EXPECT_EQ(box->ResultList()->GetRowText(0), "apple");
    // A row carries the id of its tip, not its position. That id is what the list later sends as
    // the message's state.
    EXPECT_EQ(box->ResultList()->GetItemId(1), 2);
    EXPECT_EQ(box->SearchField()->GetText(), "");
    EXPECT_FALSE(box->Arrow(0)->IsShown());

    Press(*box, UITipboxWnd::kResultList, 2);
    EXPECT_FALSE(box->ResultList()->IsShown());
    EXPECT_TRUE(box->Arrow(1)->IsShown());
    EXPECT_EQ(box->TitleLine(0)->GetFullText(), "apricot");
    EXPECT_TRUE(Enabled(*box, 1));

    box->SearchField()->SetText("zzz");
    // A search that finds nothing still opens the list, with no rows in it.
    Press(*box, UITipboxWnd::kSearchButton);
    EXPECT_TRUE(box->ResultList()->IsShown());
    EXPECT_EQ(box->ResultList()->GetItemCount(), 0);
    EXPECT_FALSE(g_TipBoxMgr->HasSearchResults()) << "the picture area shows the no-results picture";
}

// Unfocused, the search word stands in the hint's colour; a click into the field starts a new
// word.
TEST_F(TipWindowsTest, TheSearchWordShowsInTheHintColourAndAClickEmptiesTheField)
{
    AddTip(1, "apple", { "a" });
    auto box = CreateInfoWindow<UITipboxWnd>(480, 365);
    box->SearchField()->SetText("ap");
    FakeTextBackend::Log().clear();
    box->SearchField()->OnDraw();
    // The word is looked up by its text, since the draw may log other calls as well. The check for
    // end() has to come before the iterator is used.
    const auto word = std::find_if(FakeTextBackend::Log().begin(), FakeTextBackend::Log().end(),
        [](const STextCall& call) { return call.text == "ap"; });
    ASSERT_NE(word, FakeTextBackend::Log().end());
    EXPECT_EQ(word->color, 0xB1B1B1u);

    box->SearchField()->OnLBtnDown(5, 5);
    EXPECT_EQ(GetUIHost().GetFocusEdit(), box->SearchField());
    EXPECT_EQ(box->SearchField()->GetText(), "");
}

TEST_F(TipWindowsTest, HostileMarkValuesAllocateAndDivideSafely)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        // For a dotted path valueB is the number of dots. Zero and NaN fall back to 5, a negative
        // number gives 1, and a huge one is held at kMaxDots, as it would otherwise ask for a
        // billion marks. NaN needs its own handling because converting it to an integer is
        // undefined in C++.
        float valueB;
        std::size_t dots;
    } paths[] = { { 0, 5 }, { 3, 3 }, { 1e9f, UITipboxWnd::kMaxDots }, { -3, 1 }, { nan, 5 } };
    for (const auto& path : paths) {
        std::vector<UITipboxWnd::SIconMark> icons;
        std::vector<UITipboxWnd::SDotMark> dots;
        UITipboxWnd::BuildMarks({ { UITipboxWnd::kDotKind, 0, 0, 0, 100, 50, path.valueB } }, 0, icons, dots);
        EXPECT_EQ(dots.size(), path.dots) << path.valueB;
    }

    // Icons whose duration is no usable number stay where they start.
    g_TipBoxMgr->Tip(1) = {};
    // For an icon the last value is the duration of its move. With 0, NaN or a negative number
    // there is no fraction of the way to work out, so the icon must stay at 10, 20 and not head
    // for 90, 20.
    AddTip(1, "marks", { "x" }).marks = { { 2, 0, 10, 20, 90, 20, 0 }, { 3, 0, 10, 20, 90, 20, nan },
        { 4, 0, 10, 20, 90, 20, -1 } };
    auto box = CreateInfoWindow<UITipboxWnd>(480, 365);
    // Fifty steps of 16 ms make 800 ms, long enough for an icon that did move to be seen away from
    // its start.
    for (int i = 0; i < 50; ++i) {
        clock.AdvanceMs(16);
        box->OnProcess();
    }
    ASSERT_EQ(box->Icons().size(), 3u);
    for (const UITipboxWnd::SIconMark& icon : box->Icons()) {
        EXPECT_EQ(icon.x, 10.0f);
        EXPECT_EQ(icon.y, 20.0f);
    }
}

TEST_F(TipWindowsTest, MarksStepAcrossTheClockWrap)
{
    AddTip(1, "marks", { "x" }).marks = {
        { UITipboxWnd::kDotKind, 0, 0, 0, 50, 0, 5 },
        { 2, 1, 5, 5, 5, 5, 0 }, // blinking, in place
        { 3, 0, 0, 0, 100, 0, 1.0f }, // moving 100 pixels a second
    };
    auto box = CreateInfoWindow<UITipboxWnd>(480, 365);
    std::vector<std::uint32_t> dotChanges;
    std::vector<int> dotCounts;
    int lastCount = 0;
    bool jumpedBack = false;
    float lastX = 0;
    std::vector<std::pair<std::uint32_t, bool>> blinks;
    bool lastVisible = true;
    std::uint32_t elapsed = 0;
    // 250 steps of 10 ms cover 2500 ms. The clock wraps at the 26th step, so an elapsed time not
    // taken by unsigned subtraction would upset the steps that follow.
    for (int i = 0; i < 250; ++i) {
        clock.AdvanceMs(10);
        elapsed += 10;
        box->OnProcess();
        int count = 0;
        for (const UITipboxWnd::SDotMark& dot : box->Dots()) {
            count += dot.visible ? 1 : 0;
        }
        // Only changes are recorded, with their time. The list of counts then shows the order of
        // the dots, and the differences between times show the pace.
        if (count != lastCount) {
            dotChanges.push_back(elapsed);
            dotCounts.push_back(count);
            lastCount = count;
        }
        const UITipboxWnd::SIconMark& blinker = box->Icons()[0];
        if (blinker.visible != lastVisible) {
            blinks.push_back({ elapsed, blinker.visible });
            lastVisible = blinker.visible;
        }
        const UITipboxWnd::SIconMark& mover = box->Icons()[1];
        if (elapsed == 500) {
            // Half of the one-second move covers 50 of the 100 pixels. One step is worth a pixel,
            // which the tolerance of 1.5 allows for.
            EXPECT_NEAR(mover.x, 50.0f, 1.5f);
        }
        // A smaller x than in the step before means that the icon has reached its end and started
        // again.
        jumpedBack |= mover.x < lastX;
        lastX = mover.x;
        EXPECT_LE(mover.x, 100.0f);
    }
    ASSERT_GE(dotCounts.size(), 7u);
    // The dots appear one by one, all vanish together, and the round begins again. Each change is
    // due after 300 ms, with up to 20 ms allowed for the 10 ms steps.
    EXPECT_EQ(std::vector<int>(dotCounts.begin(), dotCounts.begin() + 7), (std::vector<int> { 1, 2, 3, 4, 5, 0, 1 }));
    for (std::size_t i = 1; i < 7; ++i) {
        EXPECT_GE(dotChanges[i] - dotChanges[i - 1], 300u);
        EXPECT_LE(dotChanges[i] - dotChanges[i - 1], 320u);
    }
    ASSERT_GE(blinks.size(), 3u);
    EXPECT_FALSE(blinks[0].second);
    // The blinker is first hidden after 1000 ms and then changes about each 500 ms, so the three
    // changes checked fall near 1000, 1500 and 2000 ms.
    EXPECT_EQ(blinks[0].first, 1000u);
    EXPECT_TRUE(blinks[1].second);
    EXPECT_NEAR(double(blinks[1].first - blinks[0].first), 500.0, 20.0);
    EXPECT_FALSE(blinks[2].second);
    EXPECT_NEAR(double(blinks[2].first - blinks[1].first), 500.0, 20.0);
    EXPECT_TRUE(jumpedBack);
}

TEST_F(TipWindowsTest, ShowAtStartIsSharedAndWrittenThrough)
{
    AddTip(1, "t", { "x" });
    auto box = CreateInfoWindow<UITipboxWnd>(480, 365);
    EXPECT_EQ(box->CheckBox()->GetCheck(), 1);
    Press(*box, UITipboxWnd::kCheckBox, 0);
    EXPECT_EQ(g_setupSettings.showTipsAtStartup, 0u);
    EXPECT_EQ(StoredShowAtStart(), 0u);
    // This window is opened after the box has stored 0, so it starts out with that value.
    auto tipOfDay = CreateInfoWindow<UITipOfTheDayWnd>(280, 180);
    EXPECT_EQ(tipOfDay->ShowAtStart(), 0u);

    Press(*tipOfDay, UITipOfTheDayWnd::kCheckBox, 1);
    EXPECT_EQ(StoredShowAtStart(), 1u);
    // A different number is planted in the registry to prove that WriteShowAtStart writes even
    // when the window's value has not changed.
    plat::Registry().SetNumber32(plat::RegRoot::Machine, kProgramKey, "SHOWTIPSATSTARTUP", 7);
    tipOfDay->WriteShowAtStart();
    EXPECT_EQ(StoredShowAtStart(), 1u);
    // Each window keeps its own copy: the box still holds the 0 from its check box, although the
    // other window has stored 1 since. Whichever writes last decides what is stored.
    box->WriteShowAtStart();
    EXPECT_EQ(StoredShowAtStart(), 0u) << "the box's own value, unchanged";
    EXPECT_EQ(box->ShowAtStart(), 0u);

    // A write that fails still changes the value in memory.
    plat::Registry().SetBeforeRenameHook([](const std::filesystem::path&) { return false; });
    Press(*box, UITipboxWnd::kCheckBox, 1);
    plat::Registry().SetBeforeRenameHook(nullptr);
    EXPECT_EQ(g_setupSettings.showTipsAtStartup, 1u);
    EXPECT_EQ(StoredShowAtStart(), 0u);
}

TEST_F(TipWindowsTest, TipOfTheDayCyclesThroughTheTable)
{
    {
        auto empty = CreateInfoWindow<UITipOfTheDayWnd>(280, 180);
        EXPECT_TRUE(empty->Viewer()->GetItems().empty());
        // With no tips there is no index to step to, and both buttons must leave the viewer empty.
        Press(*empty, UITipOfTheDayWnd::kNextButton);
        Press(*empty, UITipOfTheDayWnd::kBackButton);
        EXPECT_TRUE(empty->Viewer()->GetItems().empty());
    }
    // The # ends a tip, so the last one does not start a fourth.
    root.WriteFile("tipOfTheday.txt", "zero#one#two#");
    ASSERT_TRUE(g_TipOfTheDay.Load());
    // The first draw after the seed is taken here, then the same seed is set again so that the
    // window draws the same number. This holds as long as opening the window draws nothing else
    // before it picks its tip.
    std::srand(7);
    const int first = std::rand() % 3;
    std::srand(7);
    auto tips = CreateInfoWindow<UITipOfTheDayWnd>(280, 180);
    EXPECT_EQ(tips->TipIndex(), first);
    const std::vector<std::string> names = { "zero", "one", "two" };
    EXPECT_EQ(tips->Viewer()->GetItems().back(), names[std::size_t(first)]);
    // From tip `first` it takes 3 - first presses to step past the end: one from tip 2, three from
    // tip 0. The index must then be 0, not 3.
    for (int i = 0; i < 3 - first; ++i) {
        Press(*tips, UITipOfTheDayWnd::kNextButton);
    }
    EXPECT_EQ(tips->TipIndex(), 0) << "Next on the last tip shows the first";
    Press(*tips, UITipOfTheDayWnd::kBackButton);
    EXPECT_EQ(tips->TipIndex(), 2) << "Back on the first shows the last";
    EXPECT_EQ(tips->Viewer()->GetItems().back(), "two");
}

TEST_F(TipWindowsTest, TheListDialogPlacesItsPartsAndClosesOnEitherButton)
{
    // Each button gets a new dialog, since the first press has already asked for the old one to be
    // deleted.
    for (const int button : { UIToolTipWnd::kOkButton, UIToolTipWnd::kCancelButton }) {
        auto dialog = CreateInfoWindow<UIToolTipWnd>(200, 120);
        // In the 200 by 120 dialog the list is 24 narrower, with 12 pixels on each side. It is 60
        // high from y = 22, so it ends at 82, above the buttons at 96.
        EXPECT_EQ(dialog->List()->GetWidth(), 176);
        EXPECT_EQ(dialog->List()->GetHeight(), 60);
        EXPECT_EQ(dialog->List()->GetX(), 12);
        EXPECT_EQ(dialog->List()->GetY(), 22);
        EXPECT_TRUE(dialog->List()->IsTransparent()) << "the list draws over the dialog's box";
        std::vector<std::pair<int, int>> places;
        // The buttons are collected in the order of the children, so the comparison fixes that
        // order as well as their places.
        for (const UIWindow* child : dialog->Children()) {
            if (dynamic_cast<const UIBitmapButton*>(child)) {
                places.push_back({ child->GetX(), child->GetY() });
            }
        }
        EXPECT_EQ(places, (std::vector<std::pair<int, int>> { { 109, 96 }, { 154, 96 } }));
        Press(*dialog, button);
        // Closing only queues the dialog with the host. It is still owned by the test here, so its
        // pointer can be compared.
        ASSERT_EQ(host.postDeleted.size(), 1u);
        EXPECT_EQ(host.postDeleted.back(), dialog.get());
        // The queue is emptied before the dialog goes out of scope, which keeps a dead pointer out
        // of the next round and lets its count start from zero.
        host.postDeleted.clear();
    }
}

} // namespace
