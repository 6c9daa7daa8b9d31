// The replay windows: the selection's head lines, opening a replay and its refusals, the way
// back to the servers and the server selection's way in; the playback control's buttons and
// texts; the recording window's option rules, file name, clock and layouts.
#include "windows/login/uiselectserverwnd.h"
#include "windows/replays/uireplaybutton.h"
#include "windows/replays/uireplaycontrolwnd.h"
#include "windows/replays/uireplaylistbox.h"
#include "windows/replays/uireplayreccontrolwnd.h"
#include "windows/replays/uiselectreplaydatawnd.h"

#include "3dlib/dcbitmap.h"
#include "appbase/clientinfo.h"
#include "childwindow.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "infowindowtestsupport.h"
#include "net/replayfilelist.h"
#include "net/replaymgr.h"
#include "nlib/replayblock.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uistatictext.h"
#include "ui/text/uieditctrl.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fixtures drive the replay windows by sending them messages directly and read the outcome
// from what is left behind: mode messages and post-deleted windows in the host, box texts in the
// hook's list, and the state of the global replay manager and file list. The base fixture sets up
// a temporary install root, both globals and the box hook. Fixtures derived from it add one kind
// of window each, and their windows are destroyed before the base destructor body runs, so the
// globals outlive them. The file list borrows the manager through SetReplayMgr, which fixes the
// order of teardown.
class ReplayWndTest : public ::testing::Test {
protected:
    ReplayWndTest()
    {
        LoadMsgStringTable();
        root.MakeFolder("Replay");
        CReplayMgr::CreateInstance();
        CReplayFileList::CreateInstance();
        // The hook reads boxAnswer at each call, so a test can change the answer between two
        // presses.
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            boxes.emplace_back(box.text);
            return boxAnswer;
        });
    }
    ~ReplayWndTest() override
    {
        // The hook captures this fixture, so it has to be gone before the members it writes to are
        // destroyed.
        SetWindowMsgBoxHook(nullptr);
        // The list goes before the manager because it may still hold the pointer given to
        // SetReplayMgr.
        CReplayFileList::DestroyInstance();
        CReplayMgr::DestroyInstance();
        // The playing state is global and would otherwise carry over into the next test.
        g_ReplayPlaying = false;
        SetReplayPlaying(false);
    }

    // A replay on the disk recorded on this server type.
    static void WriteReplay(std::string_view fileName, int serverType)
    {
        // A recorder of its own leaves g_ReplayMgr without an open file, which the selection tests
        // check later. A failed ASSERT in here returns from this helper alone; the caller carries
        // on.
        CReplayMgr recorder;
        ASSERT_TRUE(recorder.OpenFile("Replay\\" + std::string(fileName), CReplayMgr::kFileWrite));
        // The map field is 20 bytes and starts zeroed, so the 8 characters of the name are
        // followed by 12 zeros.
        std::array<std::uint8_t, 20> map {};
        const std::string_view mapName = "sample01";
        std::copy(mapName.begin(), mapName.end(), map.begin());
        ASSERT_TRUE(recorder.SetHeaderInfo(
            PackReplayDate(2025, 3, 4), PackReplayTime(5, 6, 7), "Watcher", map, 1, 55, 66, 5, 0, serverType, 1));
        std::vector<std::uint8_t> section;
        MakeReplayBlock(section, 1000, {});
        MakeReplayBlock(section, 1001, {});
        recorder.WriteIndexBlock(3, section, CReplayMgr::kAppend);
        recorder.FlushHeader(CReplayMgr::kFlushStart);
        // The file is closed right after the mark, so the replay has a head and an index block but
        // no recorded data. That is enough for tests that read the head and open the file.
        recorder.MarkDataStart();
        recorder.CloseFile();
    }

    // Keeps the order of the messages but drops their arguments, so a comparison checks both which
    // messages were sent and their sequence.
    std::vector<int> ModeIds() const
    {
        std::vector<int> ids;
        for (const SInfoWndCall& call : host.modeMessages) {
            ids.push_back(call.id);
        }
        return ids;
    }

    // Declared first, so the install root exists before the host and the view are built and
    // outlives both.
    TempInstallRoot root;
    InfoWndHost host;
    InfoWndGameView view;
    std::vector<std::string> boxes;
    // By default a question is closed without a yes; a test that wants to go on sets
    // kMsgBoxAnswerYes.
    int boxAnswer = kMsgBoxAnswerClosed;
};

TEST_F(ReplayWndTest, HeadLinesNameTheServerTypeOrOnlyTheUnreadableLine)
{
    SReplayHead head;
    head.dateWord = PackReplayDate(2025, 3, 4);
    head.timeWord = PackReplayTime(5, 6, 7);
    head.totalTimeMs = 3723000;
    const std::string_view name = "Watcher";
    std::copy(name.begin(), name.end(), head.name.begin());
    const std::string_view map = "sample01";
    std::copy(map.begin(), map.end(), head.mapRecord.begin());
    head.mapRecord[17] = 'X'; // the value after the 16-byte name is not part of it
    // The position in this array is the server type, so the order matters.
    const char* names[] = { "Primary", "Pelume", "Local", "InstantEvent", "PVP", "PK" };
    for (int type = 0; type < 6; ++type) {
        head.serverType = type;
        EXPECT_EQ(UISelectReplayDataWnd::HeadLines(head)[0], FormatMsg(1964, names[type]));
    }
    // The loop leaves the type at 5, still a valid one, so the remaining lines are filled in.
    const auto lines = UISelectReplayDataWnd::HeadLines(head);
    EXPECT_EQ(lines[1], FormatMsg(1965, "Watcher"));
    EXPECT_EQ(lines[2], FormatMsg(1966, "sample01"));
    EXPECT_EQ(lines[3], FormatMsg(1967, 2025, 3, 4, 5, 6, 7));
    EXPECT_EQ(lines[4], FormatMsg(1968, 1, 2, 3));
    // 6 is the first value past the named types and -1 lies below them. The name, map and times in
    // the head are still good, yet a bad type alone blanks them and leaves the unreadable line at
    // index 1.
    for (const int type : { 9, -1, 6 }) {
        head.serverType = type;
        EXPECT_EQ(UISelectReplayDataWnd::HeadLines(head),
            (std::array<std::string, 5> { "", GetMsgString(1969), "", "", "" }));
    }
}

// Offers three files to the selection: one for this server type, one for another type and one that
// is no replay. The tests address them as rows 0, 1 and 2, so the file names are chosen to begin
// with a, b and c.
class ReplaySelectTest : public ReplayWndTest {
protected:
    ReplaySelectTest()
    {
        WriteReplay("a_good.rrf", GetServerKind());
        // Picks a type that differs from the current one and still has a name: kind 4 gives 5, any
        // other kind gives 4.
        WriteReplay("b_other.rrf", GetServerKind() == 4 ? 5 : 4);
        root.WriteFile("Replay/c_broken.rrf", "not a replay");
        g_ReplayFileList->SetReplayMgr(g_ReplayMgr);
        g_ReplayFileList->Refresh();
        window = CreateInfoWindow<UISelectReplayDataWnd>(280, 311);
        // Rows are added in the order of the entries, so a row number is also the index of its
        // entry.
        for (const CReplayFileList::SEntry& entry : g_ReplayFileList->Entries()) {
            window->List()->AddItem(entry.fileName);
        }
    }
    // Sends the row choice straight to the window, bypassing the list box; the path from a mouse
    // press is tested separately.
    void Choose(int row) { window->SendMsg(nullptr, 40, row, 0, 0, 0); }
    void Press(int id) { window->SendMsg(nullptr, 6, id, 0, 0, 0); }

    std::unique_ptr<UISelectReplayDataWnd, InfoWndDeleter> window;
};

TEST_F(ReplaySelectTest, OpensOnlyAReadableReplayOfThisServer)
{
    // A second window without rows or a choice: Play must do nothing at all, not even show a box.
    auto empty = CreateInfoWindow<UISelectReplayDataWnd>(280, 311);
    empty->SendMsg(nullptr, 6, UISelectReplayDataWnd::kPlayButton, 0, 0, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_EQ(empty->InfoLine(0), "");

    // Choosing the broken file already shows the unreadable line, and Play then refuses with the
    // same message.
    Choose(2);
    EXPECT_EQ(window->InfoLine(0), "");
    EXPECT_EQ(window->InfoLine(1), GetMsgString(1969));
    Press(UISelectReplayDataWnd::kPlayButton);
    EXPECT_EQ(boxes, std::vector<std::string> { GetMsgString(1969) });

    // The head of this file reads well, so its lines are shown; the refusal comes at Play, because
    // of the server type, and must leave no file open and the window in place.
    Choose(1);
    EXPECT_EQ(window->InfoLine(1), FormatMsg(1965, "Watcher"));
    Press(UISelectReplayDataWnd::kPlayButton);
    EXPECT_EQ(boxes.back(), GetMsgString(1970));
    EXPECT_FALSE(g_ReplayMgr->IsFileOpen());
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_TRUE(host.postDeleted.empty());

    Choose(0);
    EXPECT_EQ(window->InfoLine(2), FormatMsg(1966, "sample01"));
    Press(UISelectReplayDataWnd::kPlayButton);
    EXPECT_EQ(ModeIds(), (std::vector<int> { 10027 }));
    EXPECT_EQ(host.postDeleted, std::vector<UIWindow*> { window.get() });
    // The file stays open after the window asks to be deleted, ready for the mode that receives
    // 10027.
    EXPECT_TRUE(g_ReplayMgr->IsFileOpen());
    // Still the two boxes of the refusals above; a successful opening shows none.
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(ReplaySelectTest, BackAndExitLeaveTheSelection)
{
    for (const int button : { UISelectReplayDataWnd::kBackButton, UISelectReplayDataWnd::kServerListButton }) {
        // Set again for each button, so that each has to bring the manager back to idle by itself.
        g_ReplayMgr->SetMode(CReplayMgr::kLoaded);
        host.modeMessages.clear();
        Press(button);
        EXPECT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kIdle);
        EXPECT_EQ(ModeIds(), (std::vector<int> { 10025 }));
    }
    // Exit asks first. The default answer is no yes, so the first press sends nothing; the second
    // is answered yes and sends 2.
    host.modeMessages.clear();
    Press(UISelectReplayDataWnd::kExitButton);
    EXPECT_TRUE(host.modeMessages.empty());
    boxAnswer = kMsgBoxAnswerYes;
    Press(UISelectReplayDataWnd::kExitButton);
    EXPECT_EQ(ModeIds(), (std::vector<int> { 2 }));
}

TEST_F(ReplaySelectTest, TheServerSelectionsReplayButtonAttachesTheFileList)
{
    // A fresh list has no manager attached, unlike the one the fixture prepared. The ASSERT below
    // confirms that OpenFile then returns 0 even with a good file selected.
    CReplayFileList::DestroyInstance();
    CReplayFileList::CreateInstance();
    g_ReplayFileList->Refresh();
    g_ReplayFileList->Select(0);
    ASSERT_EQ(g_ReplayFileList->OpenFile(CReplayMgr::kFileRead), 0);
    auto servers = CreateInfoWindow<UISelectServerWnd>(280, 120);
    servers->SendMsg(nullptr, 6, UISelectServerWnd::kReplayButton, 0, 0, 0);
    EXPECT_EQ(ModeIds(), (std::vector<int> { 10026 }));
    EXPECT_EQ(host.postDeleted, std::vector<UIWindow*> { servers.get() });
    // The same call on the same selection now returns 1, which shows that the button attached the
    // manager.
    EXPECT_EQ(g_ReplayFileList->OpenFile(CReplayMgr::kFileRead), 1);
}

TEST_F(ReplaySelectTest, TheListTellsItsWindowOfAPress)
{
    // Two pixels below the height of one row falls in the second row, index 1.
    window->List()->OnLBtnDown(5, window->List()->GetRowHeight() + 2);
    EXPECT_EQ(window->List()->GetSelected(), 1);
    // Must repeat the fixture's choice of type for b_other.rrf.
    const int otherType = GetServerKind() == 4 ? 5 : 4;
    EXPECT_EQ(window->InfoLine(0), FormatMsg(1964, UISelectReplayDataWnd::ServerTypeName(otherType)));
}

class ReplayControlTest : public ReplayWndTest {
protected:
    ReplayControlTest()
        : window(CreateInfoWindow<UIReplayControlWnd>(197, 138))
    {
    }
    // The button acts on a release that follows its own press, so both are sent, at a point inside
    // the resized button.
    void Click(UIReplayButton& button)
    {
        button.Resize(20, 20); // the test has no button bitmaps to size it
        button.OnLBtnDown(1, 1);
        button.OnLBtnUp(1, 1);
    }

    std::unique_ptr<UIReplayControlWnd, InfoWndDeleter> window;
};

TEST_F(ReplayControlTest, StartAndPauseSwapAtEachPress)
{
    Click(*window->StartButton());
    EXPECT_TRUE(window->IsPlaying());
    // The two buttons share one place: the usable one sits at x 5 and the other is moved to a
    // negative x.
    EXPECT_EQ(window->PauseButton()->GetX(), 5);
    EXPECT_LT(window->StartButton()->GetX(), 0);
    Click(*window->PauseButton());
    EXPECT_FALSE(window->IsPlaying());
    EXPECT_EQ(window->StartButton()->GetX(), 5);
    EXPECT_EQ(ModeIds(), (std::vector<int> { 274, 275 }));

    // A release without the capture (the press began elsewhere) does nothing.
    window->StartButton()->OnLBtnUp(1, 1);
    EXPECT_EQ(host.modeMessages.size(), 2u);
}

TEST_F(ReplayControlTest, SpeedTextsAndTheButtonsThatResetTheSpeed)
{
    // The first seven speeds map to messages 1956 to 1962 in this order; 3.0 is none of them and
    // falls to 1963.
    const float speeds[] = { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 3.0f };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(UIReplayControlWnd::SpeedMsg(speeds[i]), 1956 + i) << speeds[i];
    }
    // Speed 2.0 is index 3 above, hence message 1959 below. Faster sends 277 to the mode and
    // leaves the manager's speed alone, so the text still shows 2.0.
    g_ReplayMgr->SetSpeed(2.0f);
    view.location = "Location: sample01 ( 5 , 6 )";
    window->SendMsg(nullptr, 6, UIReplayControlWnd::kFaster, 0, 0, 0);
    EXPECT_EQ(window->Text(UIReplayControlWnd::kSpeedText), GetMsgString(1959));
    EXPECT_EQ(window->Text(UIReplayControlWnd::kLocationText), view.location);
    EXPECT_EQ(window->Text(UIReplayControlWnd::kTimeText), FormatMsg(1955, 0, 0, 0, 0, 0, 0));

    window->SendMsg(nullptr, 6, UIReplayControlWnd::kStop, 0, 0, 0);
    EXPECT_EQ(g_ReplayMgr->GetSpeed(), 1.0f);
    // Raised again so that the reset by End can be told apart from the one by Stop.
    g_ReplayMgr->SetSpeed(4.0f);
    window->SendMsg(nullptr, 6, UIReplayControlWnd::kEnd, 0, 0, 0);
    EXPECT_EQ(g_ReplayMgr->GetSpeed(), 1.0f);
    EXPECT_EQ(host.postDeleted, std::vector<UIWindow*> { window.get() });
    EXPECT_EQ(ModeIds(), (std::vector<int> { 277, 276, 279 }));
}

// Runs the recording window on a manual clock, with the file list attached to the manager as the
// window's name and option settings go to these two globals.
class ReplayRecTest : public ReplayWndTest {
protected:
    ReplayRecTest()
        : scope(clock)
    {
        g_ReplayFileList->SetReplayMgr(g_ReplayMgr);
    }
    // The state is a constructor argument, so the window is built here by hand and then created at
    // the small size of 194 by 34.
    std::unique_ptr<UIReplayRECControlWnd, InfoWndDeleter> Open(int state)
    {
        std::unique_ptr<UIReplayRECControlWnd, InfoWndDeleter> window(new UIReplayRECControlWnd(state));
        window->Create(194, 34);
        return window;
    }
    void Press(UIReplayRECControlWnd& window, int id) { window.SendMsg(nullptr, 6, id, 0, 0, 0); }
    std::string Checks(UIReplayRECControlWnd& window)
    {
        std::string checks;
        for (int i = 0; i < UIReplayRECControlWnd::kOptionCount; ++i) {
            checks += window.OptionBox(i)->GetCheck() ? '1' : '0';
        }
        return checks;
    }
    // Uses the same format as Checks, so one expected string serves for the boxes and for the
    // manager.
    std::string ManagerOptions()
    {
        std::string options;
        for (int i = 0; i < UIReplayRECControlWnd::kOptionCount; ++i) {
            options += g_ReplayMgr->GetRecordOption(i) ? '1' : '0';
        }
        return options;
    }

    // The clock must be declared before the scope that is built from it; it is then also destroyed
    // after it.
    ManualClock clock { 10000 };
    ScopedClock scope;
};

TEST_F(ReplayRecTest, OptionBoxesFollowTheirRules)
{
    auto window = Open(UIReplayRECControlWnd::kOptions);
    using W = UIReplayRECControlWnd;
    struct SStep {
        int box;
        int check;
        const char* expected; // boxes 0 to 9 (9 is "ALL"), and the manager's bytes
    };
    // The steps build on each other. Clearing kBasicInfo clears everything, and checking kItem
    // from nothing leaves boxes 0 and 2 on, so one option brings another with it. Clearing
    // kChatting drops box 6 and also ALL at 9, since the set is no longer complete. Clearing ALL
    // in that state leaves the other options as they are.
    const SStep steps[] = {
        { W::kAll, 1, "1111111111" },
        { W::kBasicInfo, 0, "0000000000" },
        { W::kItem, 1, "1010000000" },
        { W::kAll, 1, "1111111111" },
        { W::kChatting, 0, "1111110110" },
        { W::kAll, 0, "1111110110" },
    };
    for (const SStep& step : steps) {
        // Setting the check on the box is enough: the box tells the window, which applies the
        // rules and updates the manager.
        window->OptionBox(step.box)->SetCheck(step.check);
        EXPECT_EQ(Checks(*window), step.expected) << step.box << " " << step.check;
        EXPECT_EQ(ManagerOptions(), step.expected) << step.box << " " << step.check;
    }
    window->UserNameBox()->SetCheck(0);
    EXPECT_FALSE(g_ReplayFileList->IsUserDefinedName());
    window->RepeatCheckBox()->SetCheck(0);
    EXPECT_FALSE(g_ReplayFileList->IsRepeatedNameCheck());
}

TEST_F(ReplayRecTest, TheTypedNameIsCheckedAndMadeSafe)
{
    auto window = Open(UIReplayRECControlWnd::kIdle);
    Press(*window, UIReplayRECControlWnd::kStart);
    ASSERT_EQ(window->GetState(), UIReplayRECControlWnd::kNameEntry);
    EXPECT_EQ(host.focus, window->NameEdit());
    // The field is still empty, which gives the first box, 1972; the name with a tag in it gives
    // the second, 2812. Neither reaches the mode.
    Press(*window, UIReplayRECControlWnd::kNameOk);
    window->NameEdit()->SetText("my <ITEML>x");
    Press(*window, UIReplayRECControlWnd::kNameOk);
    EXPECT_EQ(boxes, (std::vector<std::string> { GetMsgString(1972), GetMsgString(2812) }));
    EXPECT_TRUE(host.modeMessages.empty());

    // No game mode starts the recording: the window waits for another name.
    window->NameEdit()->SetText("../x");
    Press(*window, UIReplayRECControlWnd::kNameOk);
    EXPECT_EQ(ModeIds(), (std::vector<int> { 272 }));
    EXPECT_EQ(window->GetState(), UIReplayRECControlWnd::kNameEntry);
    // The slash becomes an underscore while the dots stay, so the typed text can't lead into
    // another folder.
    EXPECT_EQ(g_ReplayFileList->GetNameBuffer(), ".._x");
    EXPECT_EQ(window->NameEdit()->GetText(), "");

    // Stands in for the game mode: it switches the manager to recording while message 272 is being
    // handled. The window looks at the manager afterwards and leaves name entry because recording
    // has begun.
    host.onModeMsg = [](int message, std::intptr_t, std::intptr_t) {
        if (message == 272) {
            g_ReplayMgr->SetMode(CReplayMgr::kRecording);
        }
    };
    window->NameEdit()->SetText("duel");
    Press(*window, UIReplayRECControlWnd::kNameOk);
    EXPECT_EQ(window->GetState(), UIReplayRECControlWnd::kRecording);
    EXPECT_EQ(g_ReplayFileList->GetNameBuffer(), "duel");
}

TEST_F(ReplayRecTest, TheClockCountsFromTheRecordingStart)
{
    // Without a user-defined name Start skips the name entry and goes straight to recording.
    g_ReplayFileList->SetUserDefinedName(false);
    g_ReplayMgr->StartClock();
    auto window = Open(UIReplayRECControlWnd::kIdle);
    Press(*window, UIReplayRECControlWnd::kStart);
    ASSERT_EQ(window->GetState(), UIReplayRECControlWnd::kRecording);
    EXPECT_EQ(ModeIds(), (std::vector<int> { 272 }));

    // Elapsed time is 200 ms here and 250 ms after the next step; the shown image changes from 1
    // to 2 between them.
    clock.AdvanceMs(200);
    window->SendMsg(nullptr, UIReplayRECControlWnd::kClockMsg, 0, 0, 0, 0);
    EXPECT_EQ(window->ClockText(), "");
    EXPECT_EQ(window->GetShownImage(), 1);
    clock.AdvanceMs(50);
    window->SendMsg(nullptr, UIReplayRECControlWnd::kClockMsg, 0, 0, 0, 0);
    EXPECT_EQ(window->GetShownImage(), 2);
    // 200 + 50 + 4750 makes 5000 ms since StartClock.
    clock.AdvanceMs(4750);
    window->SendMsg(nullptr, UIReplayRECControlWnd::kClockMsg, 0, 0, 0, 0);
    EXPECT_EQ(window->ClockText(), "000:00:05");
    clock.AdvanceMs(1000);
    window->SendMsg(nullptr, UIReplayRECControlWnd::kClockMsg, 0, 0, 0, 0);
    EXPECT_EQ(window->ClockText(), "000:00:06");
    // Takes off the 6000 ms already elapsed, so the total is exactly 100 hours, 360000000 ms, and
    // fills all three hour digits.
    clock.AdvanceMs(100 * 3600 * 1000u - 6000);
    window->SendMsg(nullptr, UIReplayRECControlWnd::kClockMsg, 0, 0, 0, 0);
    EXPECT_EQ(window->ClockText(), "100:00:00");
    EXPECT_EQ(window->Clock()->GetX(), 124);

    Press(*window, UIReplayRECControlWnd::kStop);
    EXPECT_EQ(window->GetState(), UIReplayRECControlWnd::kIdle);
    EXPECT_EQ(host.modeMessages.back().id, 273);
}

TEST_F(ReplayRecTest, EachStateHasItsLayout)
{
    auto window = Open(UIReplayRECControlWnd::kIdle);
    EXPECT_EQ(window->GetWidth(), 194);
    EXPECT_EQ(window->GetHeight(), 34);
    const auto button = [&](int id) { return ChildWithId<UIButton>(*window, id); };
    EXPECT_EQ(button(UIReplayRECControlWnd::kStart)->GetX(), 110);
    EXPECT_FALSE(button(UIReplayRECControlWnd::kSetup)->IsDisabled());
    EXPECT_FALSE(button(UIReplayRECControlWnd::kClose)->IsDisabled());
    // A negative x is how the window puts away a control that its current layout doesn't use.
    EXPECT_LT(button(UIReplayRECControlWnd::kStop)->GetX(), 0);

    Press(*window, UIReplayRECControlWnd::kSetup);
    EXPECT_EQ(window->GetHeight(), 200);
    EXPECT_EQ(window->OptionBox(UIReplayRECControlWnd::kAll)->GetX(), 104);
    EXPECT_EQ(window->OptionBox(UIReplayRECControlWnd::kAll)->GetY(), 63);
    EXPECT_LT(window->OptionBox(UIReplayRECControlWnd::kGuild)->GetX(), 0);
    EXPECT_EQ(window->GetShownImage(), 5);

    Press(*window, UIReplayRECControlWnd::kSetupDone);
    EXPECT_EQ(window->GetHeight(), 34);
    // The name field is drawn light grey, not white.
    window->NameEdit()->OnDraw();
    // The mask drops the top byte, so only the colour is compared.
    EXPECT_EQ(window->NameEdit()->Surface()->At(5, 5) & 0xFFFFFF, 0xE8E8E8u);
    // Set before opening in the recording state, so this window doesn't depend on a typed name.
    g_ReplayFileList->SetUserDefinedName(false);
    auto recording = Open(UIReplayRECControlWnd::kRecording);
    EXPECT_EQ(recording->GetState(), UIReplayRECControlWnd::kRecording);

    window->SendMsg(nullptr, UIReplayRECControlWnd::kStorePosMsg, 0, 0, 0, 0);
    EXPECT_EQ(g_ReplayMgr->GetRecordWindowX(), window->GetX());
    Press(*window, UIReplayRECControlWnd::kClose);
    // The second window, still recording, must not be in the list.
    EXPECT_EQ(host.postDeleted, std::vector<UIWindow*> { window.get() });
}

} // namespace
