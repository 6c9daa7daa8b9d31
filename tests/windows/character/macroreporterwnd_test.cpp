// The macro reporter: who gets listed, the scrolling of its rows, the report that sends every
// listed account id and drops the rows a frame later, the radius edit, the kinds and the list
// that the window manager keeps between openings.
#include "windows/character/uimacroreporterwnd.h"

#include "state/clientstate.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "support/quietgamemodeview.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/controls/uitextbutton.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/character/uimacrouserinfownd.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kReporterPcJob = 7;
constexpr int kReporterMonsterJob = 1002;
constexpr std::uint32_t kReporterFirstSuspect = 2000001;

// The world as the reporter asks it: the drawn job and the name of an actor by account id.
class ReporterWorldView : public QuietGameModeView {
public:
    std::optional<int> FindPcByAid(std::uint32_t aid) const override
    {
        const auto found = jobs.find(aid);
        return found != jobs.end() ? std::optional<int>(found->second) : std::nullopt;
    }
    std::string GetActorName(std::uint32_t aid) override { return "pc" + std::to_string(aid); }

    std::map<std::uint32_t, int> jobs;
};

class MacroReporterWndTest : public ::testing::Test {
protected:
    MacroReporterWndTest()
    {
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        g_WindowMgr->RegisterWindowClass(
            UIMacroReporterWnd::kWindowId, { [](int) -> UIWindow* { return new UIMacroReporterWnd(); } });
        g_WindowMgr->RegisterWindowClass(
            UIMacroUserInfoWnd::kWindowId, { [](int) -> UIWindow* { return new UIMacroUserInfoWnd(); } });
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> bytes) { packets.emplace_back(bytes.begin(), bytes.end()); });
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            boxes.emplace_back(box.text);
            if (answers.empty()) {
                return kMsgBoxAnswerClosed;
            }
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        for (std::uint32_t n = 0; n < 20; ++n) {
            world.jobs[kReporterFirstSuspect + n] = kReporterPcJob;
        }
    }
    ~MacroReporterWndTest() override
    {
        SetWindowMsgBoxHook(nullptr);
        SetWindowPacketSender(nullptr);
        UIWindowMgr::DestroyInstance();
        SetUIHost(nullptr);
    }

    static UIMacroReporterWnd& Open()
    {
        auto* window = dynamic_cast<UIMacroReporterWnd*>(g_WindowMgr->MakeWindow(UIMacroReporterWnd::kWindowId));
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // The first `count` suspects, listed.
    static UIMacroReporterWnd& OpenWithSuspects(std::uint32_t count)
    {
        UIMacroReporterWnd& window = Open();
        for (std::uint32_t n = 0; n < count; ++n) {
            window.AddSuspect(kReporterFirstSuspect + n);
        }
        return window;
    }
    // A frame of the window manager, which frees the windows deleted before it.
    static void FlushDeletes() { g_WindowMgr->OnProcess(SMouseFrame {}); }
    static bool RowShown(const UIMacroReporterWnd& window, std::size_t row)
    {
        return window.GetNameButton(row)->IsShown() != 0 && window.GetRemoveButton(row)->IsShown() != 0;
    }

    ItemTableScope items { { { 2876, "report %d?" } } };
    FakeTextScope text;
    ReporterWorldView world;
    std::vector<Bytes> packets;
    std::vector<std::string> boxes;
    std::deque<int> answers;
};

TEST_F(MacroReporterWndTest, ListsOnlyPlayersTheWorldShowsAndEachOnce)
{
    world.jobs[3001] = kReporterMonsterJob;
    UIMacroReporterWnd& window = Open();
    EXPECT_EQ(window.GetX(), 1024 - 259);
    EXPECT_EQ(window.GetY(), (768 - 308) / 2);
    for (const std::uint32_t refused : { 3000u, 3001u }) {
        window.AddSuspect(refused);
        EXPECT_EQ(window.GetRowCount(), 0u) << refused;
    }
    window.AddSuspect(kReporterFirstSuspect);
    window.AddPickedActor(kReporterFirstSuspect);
    ASSERT_EQ(window.GetRowCount(), 1u) << "from the server's list and from a click alike";
    const std::vector<SMacroReportEntry> expected { { "pc2000001", kReporterFirstSuspect, kReporterPcJob } };
    EXPECT_EQ(window.GetEntries(), expected);
    EXPECT_EQ(window.GetNameButton(0)->GetId(), int(kReporterFirstSuspect));
    EXPECT_EQ(window.GetNameButton(0)->GetToolTip(), "pc2000001");
    EXPECT_EQ(window.GetRemoveButton(0)->GetValue(), int(kReporterFirstSuspect));

    // Without a game mode nobody is in the world.
    SetGameModeView(nullptr);
    window.AddSuspect(kReporterFirstSuspect + 1);
    EXPECT_EQ(window.GetRowCount(), 1u);
    SetGameModeView(&world);
}

TEST_F(MacroReporterWndTest, ThirteenRowsScrollThreeByTheWheelAndNineByThePage)
{
    UIMacroReporterWnd& ten = OpenWithSuspects(10);
    ten.OnWheel(-120);
    EXPECT_EQ(ten.GetFirstRow(), 0);
    EXPECT_EQ(ten.GetScrollBar()->GetRange(), 0) << "ten rows fit";
    g_WindowMgr->DeleteWindow(UIMacroReporterWnd::kWindowId);
    FlushDeletes();
    g_WindowMgr->Layout().MacroReportEntries().clear();

    UIMacroReporterWnd& window = OpenWithSuspects(13);
    UIScrollBar* bar = window.GetScrollBar();
    EXPECT_EQ(bar->GetRange(), 3);
    EXPECT_EQ(bar->GetTotal(), 13);
    struct SStep {
        const char* what;
        int message;
        int value;
        int change;
        int firstRow;
    };
    const SStep steps[] = {
        { "wheel down", 0, -120, 3, 3 },
        { "wheel down at the end", 0, -120, 0, 3 },
        { "wheel up", 0, 120, -3, 0 },
        { "page down", 10, 0, 3, 3 },
        { "page up", 9, 0, -3, 0 },
        { "two steps", 7, 2, 2, 2 },
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = window.GetFirstRow();
        if (step.message == 0) {
            window.OnWheel(step.value);
            EXPECT_EQ(window.GetFirstRow() - before, step.change);
        } else {
            EXPECT_EQ(window.SendMsg(bar, step.message, step.value, 0, 0, 0), step.change);
        }
        EXPECT_EQ(window.GetFirstRow(), step.firstRow);
        EXPECT_EQ(bar->GetPos(), step.firstRow);
    }

    // Ten rows from the first row on are shown, in their places.
    window.OnDraw();
    EXPECT_FALSE(RowShown(window, 1));
    EXPECT_TRUE(RowShown(window, 2));
    EXPECT_TRUE(RowShown(window, 11));
    EXPECT_FALSE(RowShown(window, 12));
    EXPECT_EQ(window.GetNameButton(2)->GetX(), 36);
    EXPECT_EQ(window.GetNameButton(2)->GetY(), 57);
    EXPECT_EQ(window.GetRemoveButton(3)->GetY(), 57 + 22 + 2);
}

TEST_F(MacroReporterWndTest, TheReportSendsEveryIdInListOrderAndDropsTheRowsOnTheNextFrame)
{
    UIMacroReporterWnd& window = OpenWithSuspects(13);
    const std::size_t children = window.Children().size();
    window.OnWheel(-120);
    window.OnDraw();
    EXPECT_FALSE(window.GetReportButton()->IsDisabled());

    answers = { 171 };
    window.SendMsg(window.GetReportButton(), 6, UIMacroReporterWnd::kReportButtonId, 0, 0, 0);
    EXPECT_EQ(boxes, std::vector<std::string> { "report 13?" });
    EXPECT_TRUE(packets.empty()) << "cancelled";
    EXPECT_EQ(window.GetRowCount(), 13u);

    answers = { kMsgBoxAnswerYes };
    window.SendMsg(window.GetReportButton(), 6, UIMacroReporterWnd::kReportButtonId, 0, 0, 0);
    ASSERT_EQ(packets.size(), 13u);
    for (std::uint32_t n = 0; n < 13; ++n) {
        const std::uint32_t id = kReporterFirstSuspect + n;
        EXPECT_EQ(packets[n],
            (Bytes {
                0x56, 0x0A, std::uint8_t(id), std::uint8_t(id >> 8), std::uint8_t(id >> 16), std::uint8_t(id >> 24) }));
    }
    EXPECT_TRUE(window.GetEntries().empty());
    EXPECT_EQ(window.GetRowCount(), 0u);
    EXPECT_EQ(window.GetDroppedCount(), 26u);
    EXPECT_EQ(window.Children().size(), children) << "the row buttons live until the next frame";
    window.OnProcess();
    EXPECT_EQ(window.GetDroppedCount(), 0u);
    EXPECT_EQ(window.Children().size(), children - 26);
    EXPECT_EQ(window.GetFirstRow(), 0);
    EXPECT_EQ(window.GetScrollBar()->GetRange(), 0);
    window.OnWheel(120);
    EXPECT_EQ(window.GetFirstRow(), 0) << "nothing to scroll";
    window.OnDraw();
    EXPECT_TRUE(window.GetReportButton()->IsDisabled()) << "nothing left to report";

    // A window closed while the box was open sends nothing.
    window.AddSuspect(kReporterFirstSuspect);
    SetWindowMsgBoxHook([](const SWindowMsgBox&) {
        g_WindowMgr->DeleteWindow(UIMacroReporterWnd::kWindowId);
        FlushDeletes();
        return kMsgBoxAnswerYes;
    });
    packets.clear();
    window.Report();
    EXPECT_TRUE(packets.empty());
}

TEST_F(MacroReporterWndTest, ARemoveButtonDropsItsOwnRowOnly)
{
    UIMacroReporterWnd& window = OpenWithSuspects(3);
    UIBitmapButton* remove = window.GetRemoveButton(1);
    window.SendMsg(remove, 6, UIMacroReporterWnd::kRemoveButtonId, kReporterFirstSuspect + 1, 0, 0);
    EXPECT_TRUE(remove->IsDisabled());
    EXPECT_EQ(window.GetRowCount(), 2u);
    EXPECT_EQ(window.GetNameButton(1)->GetId(), int(kReporterFirstSuspect + 2));
    ASSERT_EQ(window.GetEntries().size(), 2u);
    EXPECT_EQ(window.GetEntries()[1].accountId, kReporterFirstSuspect + 2);
    window.OnProcess();
    EXPECT_EQ(window.GetDroppedCount(), 0u);

    window.SendMsg(nullptr, 6, UIMacroReporterWnd::kRemoveButtonId, 12345, 0, 0);
    EXPECT_EQ(window.GetRowCount(), 2u) << "an id that no row has";
}

TEST_F(MacroReporterWndTest, TheRadiusEditTakesOneDigitUpToFive)
{
    UIMacroReporterWnd& window = Open();
    UIEditCtrl& edit = *window.GetRadiusEdit();
    EXPECT_TRUE(edit.IsDisabled()) << "characters are chosen at first";
    EXPECT_EQ(edit.GetText(), "1");
    struct SRadiusRow {
        const char* typed;
        int radius;
        const char* shown;
    };
    const SRadiusRow rows[] = {
        { "7", 5, "5" },
        { "0", 0, "0" },
        { "ab", 0, "0" },
        { "3", 3, "3" },
        { "", 3, "3" },
    };
    for (const SRadiusRow& row : rows) {
        edit.SetText(row.typed);
        window.SendMsg(&edit, 0, 0, 0, 0, 0);
        EXPECT_EQ(window.GetRadius(), row.radius) << row.typed;
        EXPECT_EQ(window.GetReportRadius(), row.radius) << row.typed;
        EXPECT_EQ(edit.GetText(), row.shown) << row.typed;
    }

    // The area radio enables the edit; an index that no radio has changes nothing.
    window.SendMsg(window.GetRadio(1), 6, UIMacroReporterWnd::kRadioId, 1, 0, 0);
    EXPECT_EQ(window.GetReportKind(), 1);
    EXPECT_FALSE(edit.IsDisabled());
    window.SendMsg(window.GetRadio(1), 6, UIMacroReporterWnd::kRadioId, 2, 0, 0);
    EXPECT_EQ(window.GetReportKind(), 1);
    window.SendMsg(window.GetRadio(0), 6, UIMacroReporterWnd::kRadioId, 0, 0, 0);
    EXPECT_EQ(window.GetReportKind(), 0);
    EXPECT_TRUE(edit.IsDisabled());
}

TEST_F(MacroReporterWndTest, TheActiveBoxMakesTheWindowSeeThroughWhileItReports)
{
    UIMacroReporterWnd& window = Open();
    EXPECT_FALSE(window.IsReporting());
    window.GetActiveBox()->SetCheck(1);
    EXPECT_TRUE(window.IsReporting());
    EXPECT_EQ(window.TargetAlpha(), 128u);
    // Only the title bar drags it now.
    window.OnLBtnDown(20, 40);
    EXPECT_EQ(g_WindowMgr->GetCapture(), nullptr);
    window.OnLBtnDown(20, 5);
    EXPECT_EQ(g_WindowMgr->GetCapture(), &window);
    EXPECT_EQ(window.TargetAlpha(), 128u) << "a drag does not fade it";
    window.OnLBtnUp(20, 5);
    EXPECT_EQ(g_WindowMgr->GetCapture(), nullptr);
    EXPECT_EQ(window.TargetAlpha(), 128u);
    window.GetActiveBox()->SetCheck(0);
    EXPECT_FALSE(window.IsReporting());
    EXPECT_EQ(window.TargetAlpha(), 255u);
}

TEST_F(MacroReporterWndTest, ANameClickTogglesTheUserInformationBesideItsRow)
{
    UIMacroReporterWnd& window = OpenWithSuspects(13);
    window.SendMsg(window.GetScrollBar(), 7, 2, 0, 0, 0);
    window.SendMsg(window.GetNameButton(4), 98, int(kReporterFirstSuspect + 4), 0, 0, 0);
    auto* info = dynamic_cast<UIMacroUserInfoWnd*>(g_WindowMgr->GetWindow(UIMacroUserInfoWnd::kWindowId));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetX(), window.GetX() + 15);
    EXPECT_EQ(info->GetY(), window.GetY() + 78 + 22 * 2);
    EXPECT_EQ(info->GetName(), "pc2000005");
    EXPECT_EQ(info->GetJobText(), g_clientState.GetJobName(kReporterPcJob, g_clientState.m_sex));
    info->OnDraw();
    info->SendMsg(nullptr, 6, UIMacroUserInfoWnd::kCloseButtonId, 0, 0, 0);
    FlushDeletes();
    EXPECT_EQ(g_WindowMgr->GetWindow(UIMacroUserInfoWnd::kWindowId), nullptr) << "its close button";

    window.SendMsg(window.GetNameButton(4), 98, int(kReporterFirstSuspect + 4), 0, 0, 0);
    EXPECT_NE(g_WindowMgr->GetWindow(UIMacroUserInfoWnd::kWindowId), nullptr);
    window.SendMsg(window.GetNameButton(4), 98, int(kReporterFirstSuspect + 4), 0, 0, 0);
    FlushDeletes();
    EXPECT_EQ(g_WindowMgr->GetWindow(UIMacroUserInfoWnd::kWindowId), nullptr) << "a second click closes it";
    window.SendMsg(nullptr, 98, 12345, 0, 0, 0);
    EXPECT_EQ(g_WindowMgr->GetWindow(UIMacroUserInfoWnd::kWindowId), nullptr) << "an id that no row has";
}

TEST_F(MacroReporterWndTest, TheListAndTheActiveFlagComeBackWithTheNextOpening)
{
    UIMacroReporterWnd& first = OpenWithSuspects(2);
    first.GetActiveBox()->SetCheck(1);
    SPlacementRecord& record = *g_WindowMgr->Layout().Record(UIMacroReporterWnd::kWindowId);
    EXPECT_EQ(record.more[0], 1) << "open";
    // A repeated request of the open window keeps what was listed since it opened.
    Open();
    EXPECT_EQ(first.GetRowCount(), 2u);
    EXPECT_EQ(first.GetEntries().size(), 2u);
    g_WindowMgr->DeleteWindow(UIMacroReporterWnd::kWindowId);
    FlushDeletes();
    EXPECT_EQ(record.more[0], 0) << "closed";
    EXPECT_EQ(record.more[1], 1);
    EXPECT_EQ(g_WindowMgr->Layout().MacroReportEntries().size(), 2u);

    UIMacroReporterWnd& second = Open();
    EXPECT_TRUE(second.IsReporting());
    ASSERT_EQ(second.GetRowCount(), 2u);
    EXPECT_EQ(second.GetNameButton(1)->GetId(), int(kReporterFirstSuspect + 1));
    EXPECT_EQ(second.GetEntries()[0].name, "pc2000001");
}

// The map's windows go at every map entry; the reporter open then comes back with the game's
// windows (the basic information window, 0), a reporter the player closed does not.
TEST_F(MacroReporterWndTest, AnOpenReporterComesBackWithItsListAtTheNextMapEntry)
{
    constexpr int kBasicInfoWnd = 0;
    g_WindowMgr->RegisterWindowClass(kBasicInfoWnd, { [](int) -> UIWindow* { return new UIWindow; } });
    OpenWithSuspects(2);
    for (const bool closedFirst : { false, true }) {
        SCOPED_TRACE(closedFirst ? "closed by the player" : "open at the map change");
        if (closedFirst) {
            g_WindowMgr->DeleteWindow(UIMacroReporterWnd::kWindowId);
            FlushDeletes();
        }
        g_WindowMgr->RemoveWindowsKeepChat();
        ASSERT_EQ(g_WindowMgr->GetWindow(UIMacroReporterWnd::kWindowId), nullptr);
        ASSERT_NE(g_WindowMgr->MakeWindow(kBasicInfoWnd), nullptr);
        auto* again = dynamic_cast<UIMacroReporterWnd*>(g_WindowMgr->GetWindow(UIMacroReporterWnd::kWindowId));
        if (closedFirst) {
            EXPECT_EQ(again, nullptr);
            continue;
        }
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again->IsShown(), 0);
        EXPECT_EQ(again->GetRowCount(), 2u);
    }
}

TEST_F(MacroReporterWndTest, TheAreaReportCarriesTheCellAndTheRadius)
{
    UIMacroReporterWnd& window = Open();
    window.SendAreaReport(10, 20, 3);
    EXPECT_EQ(packets, (std::vector<Bytes> { { 0x6C, 0x0A, 0x0A, 0x00, 0x14, 0x00, 0x03 } }));
    for (const auto& [x, y, radius] :
        { std::tuple { -1, 20, 3 }, std::tuple { 10, -1, 3 }, std::tuple { 10, 20, 6 }, std::tuple { 10, 20, -1 } }) {
        window.SendAreaReport(x, y, radius);
    }
    EXPECT_EQ(packets.size(), 1u) << "a negative cell or a radius outside 0..5";
}

} // namespace
