// The character keep-selection: its size and columns by the number of slots, the slots filled
// from the login mode's records, the nine-box limit, the keep request, the hit test with its
// right edge and the statistics balloon.
#include "windows/hud/uiselcharforuserverwnd.h"

#include "3dlib/renderprim.h"
#include "characterlayerbuildersfixture.h"
#include "loginflowtestsupport.h"
#include "state/characterrecord.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/faketextbackend.h"
#include "ui/controls/uicheckbox.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/hud/uicharinfoballoontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace {

// The fixture stands in for the login mode. A hook answers record requests from the map and notes
// what was asked, message boxes are logged and answered from a queue, and sent packets are kept as
// bytes. Tests create the window through the manager, because the balloon and the delayed deletion
// need its window list. The hooks point back at the fixture, so the destructor removes them.
class SelCharForUServerWndTest : public ::testing::Test {
protected:
    SelCharForUServerWndTest()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        g_WindowMgr->RegisterWindowClass(
            UISelCharForUServerWnd::kWindowId, { [](int) -> UIWindow* { return new UISelCharForUServerWnd(); } });
        // The other hooks are kept by copying the set and replacing just the mode message entry.
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.sendModeMsg = [this](int message, std::intptr_t value1, std::intptr_t, std::intptr_t,
                                std::intptr_t) -> std::intptr_t {
            if (message != UISelCharForUServerWnd::kRecordModeMsg) {
                return 0;
            }
            askedSlots.push_back(int(value1));
            const auto found = records.find(int(value1));
            // The window receives a pointer into the map. Map entries keep their address when
            // others are added, so the record stays valid while the test adds more characters. A
            // missing index gives 0, meaning no character.
            return found != records.end() ? reinterpret_cast<std::intptr_t>(&found->second) : 0;
        };
        g_WindowMgr->SetHooks(hooks);
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            boxes.push_back(std::string(box.text));
            // A box that no test answer was queued for counts as closed, so an unexpected question
            // cannot be taken for a yes.
            if (answers.empty()) {
                return kMsgBoxAnswerClosed;
            }
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> bytes) { packets.emplace_back(bytes.begin(), bytes.end()); });
        g_clientState.m_accountId = 2000001;
    }
    ~SelCharForUServerWndTest() override
    {
        SetWindowPacketSender(nullptr);
        SetWindowMsgBoxHook(nullptr);
        UIWindowMgr::DestroyInstance();
        SetUIHost(nullptr);
        g_clientState.m_charCount = 0;
        g_clientState.m_accountId = 0;
    }
    // A character of the login mode at index `index`, standing in slot `slot`.
    void AddCharacter(int index, int slot, const std::string& name = "")
    {
        SCharacterRecord record;
        record.Set<std::uint32_t>(SCharacterRecord::kCharacterId, 150000 + std::uint32_t(index));
        // The slot is stored in one byte, so 255 is the largest number a record can claim.
        record.Set<std::uint8_t>(SCharacterRecord::kSlot, std::uint8_t(slot));
        record.SetName(name.empty() ? "hero" + std::to_string(index) : name);
        record.Set<std::int16_t>(SCharacterRecord::kBaseLevel, 99);
        // This value does not fit in 32 bits, so the balloon test would show a truncated number.
        record.Set<std::int64_t>(SCharacterRecord::kBaseExp, 123456789012);
        record.Set<std::int32_t>(SCharacterRecord::kHp, 4000);
        record.Set<std::int16_t>(SCharacterRecord::kSp, 300);
        // The six statistics lie one byte apart and get 10 to 15, so swapping two of them would
        // change the balloon's lines.
        for (std::size_t i = 0; i < 6; ++i) {
            record.Set<std::uint8_t>(SCharacterRecord::kStats + i, std::uint8_t(10 + i));
        }
        records[index] = record;
    }
    UISelCharForUServerWnd& Make(int slotCount, int characters)
    {
        g_clientState.m_charCount = slotCount;
        for (int i = 0; i < characters; ++i) {
            AddCharacter(i, i);
        }
        // The records must exist before this call, because the window fills its slots while it is
        // created. The requests it makes then are cleared below, so tests see just their own.
        auto* window = dynamic_cast<UISelCharForUServerWnd*>(g_WindowMgr->MakeWindow(127));
        EXPECT_NE(window, nullptr);
        askedSlots.clear();
        return *window;
    }
    void Check(UISelCharForUServerWnd& window, std::initializer_list<int> boxes)
    {
        for (const int box : boxes) {
            window.CheckBox(box)->SetCheck(1);
        }
    }

    LoginFlowMessageTable messages;
    FakeTextScope text;
    // The key is the character's index in the login mode, which need not be the slot the record
    // names.
    std::map<int, SCharacterRecord> records;
    std::vector<int> askedSlots;
    std::vector<std::string> boxes;
    std::deque<int> answers;
    std::vector<std::vector<std::uint8_t>> packets;
};

TEST_F(SelCharForUServerWndTest, MoreThanTwelveSlotsGiveTheWideWindowWithNineColumns)
{
    // Twelve is the last count with the small window. Three more columns of 81 pixels account for
    // the wider one: 540 + 243 = 783.
    const struct {
        int slots;
        int width;
        int columns;
        bool secondBackground;
    } cases[] = { { 12, 540, 6, false }, { 13, 783, 9, true }, { 40, 783, 9, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slots);
        UISelCharForUServerWnd& window = Make(c.slots, 0);
        EXPECT_EQ(window.GetWidth(), c.width);
        EXPECT_EQ(window.Columns(), c.columns);
        EXPECT_EQ(window.SlotCount(), std::min(c.slots, 18)) << "at most the 18 slots the window holds";
        EXPECT_EQ(std::string(window.BackgroundName()).ends_with("2.bmp"), c.secondBackground);
        // DeleteWindow just queues the window. The frame that follows removes it, so the next case
        // gets a new one with its own size.
        g_WindowMgr->DeleteWindow(127);
        g_WindowMgr->OnProcess(SMouseFrame {});
    }
}

TEST_F(SelCharForUServerWndTest, SlotsComeFromTheRecordsAndServerSlotNumbersPastTheWindowAreIgnored)
{
    // With 13 slots the valid numbers are 0 to 12, so 12 is the last one accepted and 13 the first
    // one dropped. 255 checks the far end of the byte.
    g_clientState.m_charCount = 13;
    AddCharacter(0, 4);
    AddCharacter(1, 12);
    AddCharacter(2, 13);
    AddCharacter(3, 255);
    auto* window = dynamic_cast<UISelCharForUServerWnd*>(g_WindowMgr->MakeWindow(127));
    ASSERT_NE(window, nullptr);
    std::vector<int> filled;
    // The loop covers the window's full capacity, so a record put into a slot past the 13 in use
    // would be noticed.
    for (int slot = 0; slot < UISelCharForUServerWnd::kMaxSlots; ++slot) {
        if (!window->IsSlotEmpty(slot)) {
            filled.push_back(slot);
        }
    }
    EXPECT_EQ(filled, (std::vector<int> { 4, 12 }));
    // Every record's box is placed by its index; boxes without a record stay out of sight.
    EXPECT_EQ(std::pair(window->CheckBox(1)->GetX(), window->CheckBox(1)->GetY()), std::pair(63 + 81, 77));
    // This record names slot 255 and fills no slot, yet its box is placed at 63 + 243 = 306,
    // because the position depends on the index alone.
    EXPECT_EQ(std::pair(window->CheckBox(3)->GetX(), window->CheckBox(3)->GetY()), std::pair(63 + 3 * 81, 77));
    EXPECT_EQ(window->CheckBox(4)->GetX(), -100);
    window->OnDraw();
}

TEST_F(SelCharForUServerWndTest, ATenthBoxIsRefusedAndUncheckedAgain)
{
    UISelCharForUServerWnd& window = Make(13, 13);
    Check(window, { 0, 1, 2, 3, 4, 5, 6, 7, 8 });
    EXPECT_EQ(window.CheckedCount(), 9);
    EXPECT_TRUE(boxes.empty());
    // The window itself takes the tenth check back after showing message 1212, so the count stays
    // at nine without any help from the test.
    Check(window, { 9 });
    EXPECT_EQ(boxes, std::vector<std::string> { "m1212" });
    EXPECT_EQ(window.CheckBox(9)->GetCheck(), 0);
    EXPECT_EQ(window.CheckedCount(), 9);
    window.CheckBox(2)->SetCheck(0);
    EXPECT_EQ(window.CheckedCount(), 8);
}

TEST_F(SelCharForUServerWndTest, OkSendsTheCheckedIdsAfterTheQuestion)
{
    UISelCharForUServerWnd& window = Make(13, 13);
    const auto ok = [&] { window.SendMsg(nullptr, 6, UISelCharForUServerWnd::kOkButton, 0, 0, 0); };

    // No: nothing. Yes with none checked: 1217, and the window stays.
    answers = { 171, 170 };
    ok();
    ok();
    EXPECT_EQ(boxes, (std::vector<std::string> { "m1211", "m1211", "m1217" }));
    EXPECT_TRUE(packets.empty());

    // The ids are read after the box: a box checked while it was shown counts.
    Check(window, { 1, 10 });
    // This replaces the fixture's hook for the rest of the test. Checking box 3 inside it makes
    // the ids 150001, 150003 and 150010 go out, in the order of the boxes and not of the checking.
    SetWindowMsgBoxHook([&](const SWindowMsgBox&) {
        window.CheckBox(3)->SetCheck(1);
        return kMsgBoxAnswerYes;
    });
    ok();
    ASSERT_EQ(packets.size(), 1U);
    const std::vector<std::uint8_t> expected { 0x8C, 0x02, 0x81, 0x84, 0x1E, 0x00, 3, 0, 0, 0, 0xF1, 0x49, 0x02, 0x00,
        0xF3, 0x49, 0x02, 0x00, 0xFA, 0x49, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0 };
    EXPECT_EQ(packets[0], expected);
    EXPECT_EQ(g_WindowMgr->GetWindow(127), &window) << "queued, deleted at the next flush";
    g_WindowMgr->OnProcess(SMouseFrame {});
    EXPECT_EQ(g_WindowMgr->GetWindow(127), nullptr);
}

// A column is 81 pixels wide, starting at x 27, so 107 still belongs to column 0 and 108 to column
// 1. The first row ends at y 210 and the second runs from 250 to 364, with nothing to hit in
// between.
TEST_F(SelCharForUServerWndTest, SelectSlotAtAsksTheLoginModeForTheSlotUnderThePoint)
{
    UISelCharForUServerWnd& window = Make(13, 13);
    const struct {
        int x, y;
        int asked; // -1: no question
    } cases[] = {
        { 26, 100, -1 }, { 27, 95, 0 }, { 107, 210, 0 }, { 108, 100, 1 }, { 27 + 8 * 81, 100, 8 }, { 50, 211, -1 },
        { 50, 249, -1 }, { 50, 250, 9 }, { 50, 364, 9 }, { 50, 365, -1 }, { 27 + 4 * 81, 300, -1 }, // slot 13 of 13
        { 756, 100, -1 }, // the right edge: column 9 of 9
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        askedSlots.clear();
        const std::intptr_t answer = window.SelectSlotAt(c.x, c.y);
        EXPECT_EQ(askedSlots, c.asked < 0 ? std::vector<int> {} : std::vector<int> { c.asked });
        // Character i stands in slot i here, so a request for a valid slot also finds a record and
        // gives a pointer that is not 0.
        EXPECT_EQ(answer != 0, c.asked >= 0);
    }
}

TEST_F(SelCharForUServerWndTest, TheBalloonListsTwelveRowsAndGoesWhenTheMouseLeaves)
{
    UISelCharForUServerWnd& window = Make(13, 2);
    // The point lies in column (120 - 27) / 81 = 1, so the balloon belongs to the second
    // character.
    window.OnMouseMove(120, 150);
    auto* balloon = dynamic_cast<UICharInfoBalloonText*>(window.Balloon());
    ASSERT_NE(balloon, nullptr);
    // Labels and values alternate, two strings for each of the 12 rows. The job name is copied
    // from the balloon itself, so its text is not checked.
    const std::vector<std::string> expected { "Name", "hero1", "Job", balloon->GetLines()[3], "Lv. ", "99", "EXP",
        "123456789012", "HP", "4000", "SP", "300", "STR", "10", "AGI", "11", "VIT", "12", "INT", "13", "DEX", "14",
        "LUK", "15" };
    EXPECT_EQ(balloon->GetLines(), expected);
    // The balloon appears 20 pixels to the right of the mouse, at the same height, in screen
    // coordinates.
    EXPECT_EQ(std::pair(balloon->GetX(), balloon->GetY()), std::pair(window.GetX() + 140, window.GetY() + 150));
    EXPECT_EQ(balloon->GetWidth(), 140);
    FakeTextBackend::Log().clear();
    balloon->OnDraw();
    // A set counts different heights, so label and value on one row count once. Extra heights,
    // such as those of shadows, are allowed for by the lower bound.
    std::set<int> rows;
    for (const STextCall& call : FakeTextBackend::Log()) {
        rows.insert(call.y);
    }
    EXPECT_GE(rows.size(), 12U);

    // Over the same character again: the same balloon.
    window.OnMouseMove(121, 151);
    EXPECT_EQ(window.Balloon(), balloon);

    // Over a slot without a character, then outside the rows: the balloon goes.
    window.OnMouseMove(27 + 5 * 81, 150);
    // The window forgets its balloon at once, while the manager's list drops it at the next frame.
    // That is why the two are checked separately.
    EXPECT_EQ(window.Balloon(), nullptr);
    g_WindowMgr->OnProcess(SMouseFrame {});
    // The pointer is just compared, not followed, since the balloon is gone by now.
    EXPECT_EQ(std::count(g_WindowMgr->Windows().begin(), g_WindowMgr->Windows().end(), balloon), 0);

    // A balloon still shown goes with the window.
    window.OnMouseMove(30, 100);
    UIWindow* second = window.Balloon();
    ASSERT_NE(second, nullptr);
    g_WindowMgr->DeleteWindow(127);
    g_WindowMgr->OnProcess(SMouseFrame {});
    // The second frame handles a deletion that was queued while the first one removed the window.
    g_WindowMgr->OnProcess(SMouseFrame {});
    EXPECT_EQ(std::count(g_WindowMgr->Windows().begin(), g_WindowMgr->Windows().end(), second), 0);
}

TEST_F(SelCharForUServerWndTest, RemovingEveryWindowWithTheBalloonShownFreesBothOnce)
{
    UISelCharForUServerWnd& window = Make(12, 1);
    window.OnMouseMove(30, 100);
    ASSERT_NE(window.Balloon(), nullptr);
    // The balloon is known both to its window and to the manager's list, so removing everything at
    // once must not delete it through both.
    g_WindowMgr->RemoveAllWindows();
    EXPECT_TRUE(g_WindowMgr->Windows().empty());
}

// A character of job 0 with the fixture's body and head and one headgear B, drawn for real.
class SelCharForUServerDrawTest : public CharacterLayerBuildersFixture {
protected:
    // The y of the last sprite the window queued (the headgear, drawn last) with headgear B
    // `headgearB`.
    float HeadgearTop(int headgearB)
    {
        // The record is declared before the host and the window and so outlives them, which
        // matters because the hook hands out its address.
        SCharacterRecord record;
        record.Set<std::int16_t>(SCharacterRecord::kLook1, 1);
        record.Set<std::int16_t>(SCharacterRecord::kLook6, std::int16_t(headgearB));
        LoginFlowHost host;
        host.modeAnswer = [&record](int message, std::intptr_t slot) {
            return message == 8 && slot == 0 ? reinterpret_cast<std::intptr_t>(&record) : 0;
        };
        auto window = CreateLoginFlowWindow<UISelCharForUServerWnd>(540, 400);
        window->OnDraw();
        const auto& quads = window->QueuedSprites();
        EXPECT_EQ(quads.size(), 2U) << "body and headgear (the head's first clip has no image)";
        // The size check does not stop the function, so an empty list needs its own guard before
        // the last quad is read.
        const float top = quads.empty() ? 0.0f : quads.back()->quad[0].y;
        // The height is copied first. Then the textures and the render lists are emptied, so the
        // next call starts without sprites from this one.
        window->FlushTextures();
        m_renderer->ResetLists();
        return top;
    }
};

TEST_F(SelCharForUServerDrawTest, HeadgearB181And197StandSevenPixelsHigher)
{
    WritePlayerCharacter(1, 0);
    const CUIResourceMgr& names = *g_UIResourceMgr;
    // Both ids get the same picture and the same action, so a difference between them could not
    // come from their art.
    for (const int id : { 181, 197 }) {
        WriteSprite(names.GetAccessoryName(1, 0, 1, 1, id), RowSprite(8, 8));
        WriteSprite(names.GetAccessoryName(0, 0, 1, 1, id), TaggedAction(1, 1, 12));
    }
    g_clientState.SetCharSex(1);
    g_clientState.m_charCount = 1;
    const float plain = HeadgearTop(6);
    // Screen y grows downwards, so standing 7 pixels higher makes the top 7 smaller, and the plain
    // headgear's value comes first in the subtraction.
    EXPECT_FLOAT_EQ(plain - HeadgearTop(181), 7.0f);
    EXPECT_FLOAT_EQ(plain - HeadgearTop(197), 7.0f);
    g_clientState.m_charCount = 0;
}

} // namespace
