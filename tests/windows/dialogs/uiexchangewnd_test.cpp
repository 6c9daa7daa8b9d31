// The trade window: its lists, the money edit frame by frame, ok and the typed-money offer,
// the locks, drops, the replayed state, and a cancel delivered inside its box.
#include "windows/dialogs/uiexchangewnd.h"

#include "appbase/clientinfo.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "nlib/replayblock.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using ExchangeWndPtr = std::unique_ptr<UIExchangeWnd, InfoWndDeleter>;

// The span views the caller's bytes without copying them, so the text must outlive it. The string
// literal used below does.
std::span<const std::uint8_t> TextSpan(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

SItemInfo Item(int index, const char* id, int count, bool damaged = false)
{
    SItemInfo item;
    item.m_index = index;
    item.m_itemId = id;
    item.m_count = count;
    item.m_isDamaged = damaged ? 1 : 0;
    return item;
}

// The client state is global and outlives each test, so the trade slots are cleared both before
// and after one. The 5000 of own money is the limit that the offer cases count with.
class ExchangeWndTest : public ::testing::Test {
protected:
    ExchangeWndTest()
    {
        LoadMsgStringTable();
        g_clientState.ClearTradeMySlots();
        g_clientState.ClearTradeYourSlots();
        g_clientState.m_own.m_money = 5000;
        // Windows 1, 12 and 15 are stood in for by recorders, so a test can read which messages
        // the trade window sent them.
        host.factories[1] = [] { return new InfoWndRecorder; };
        host.factories[12] = [] { return new InfoWndRecorder; };
        host.factories[15] = [] { return new InfoWndRecorder; };
        // The chat window must exist before the trade window is locked, because the lock test
        // looks it up by id and reads its messages. Forgetting its creation afterwards lets a test
        // compare madeIds with exactly the windows it caused.
        host.MakeWindow(1);
        host.madeIds.clear();
    }
    ~ExchangeWndTest() override
    {
        g_clientState.ClearTradeMySlots();
        g_clientState.ClearTradeYourSlots();
        g_clientState.m_own.m_money = 0;
        ResetClientInfo();
    }

    ExchangeWndPtr Open()
    {
        // The expected coordinates below follow from this size: 377 - 23 is the button row and 377
        // - 40 is already below the item rows.
        auto window = CreateInfoWindow<UIExchangeWnd>(560, 377);
        // Messages sent while the window is being created are dropped, so tests can compare the
        // complete list.
        host.modeMessages.clear();
        return window;
    }
    // The player types `text` and a frame runs.
    static void Type(UIExchangeWnd& window, const std::string& text)
    {
        // SetText replaces the whole text, and the window notices it in OnProcess by a changed
        // length. A text as long as the last checked one would go unchecked.
        window.MoneyEdit()->SetText(text);
        window.OnProcess();
    }
    // Message 6 is what a child control sends its parent when pressed. The state matters for the
    // check box, where 1 means ticked.
    static void Press(UIExchangeWnd& window, int id, int state = 0)
    {
        window.SendMsg(nullptr, 6, id, state, 0, 0);
    }
    std::vector<int> ModeIds() const
    {
        std::vector<int> ids;
        for (const SInfoWndCall& call : host.modeMessages) {
            ids.push_back(call.id);
        }
        return ids;
    }

    InfoWndHost host;
    InfoWndGameView view;
};

TEST_F(ExchangeWndTest, ListsAreRebuiltAndHiddenItemsTakeNoRow)
{
    // Items 8 and 10 share the id 9100 and differ in the damage flag, so a rule that hid items by
    // id alone would fail here. The list keeps four entries while three rows are drawn.
    g_clientState.AddTradeYourItem(Item(7, "501", 3));
    g_clientState.AddTradeYourItem(Item(8, "9100", 1, true));
    g_clientState.AddTradeYourItem(Item(9, "502", 2));
    g_clientState.AddTradeYourItem(Item(10, "9100", 1, false));
    auto window = Open();
    ASSERT_EQ(window->PartnerItems().size(), 4u);
    EXPECT_TRUE(window->OwnItems().empty());

    // Row 1 of the right column is the third item: the damaged 9100 is not drawn.
    EXPECT_EQ(window->ItemAt(300, 17 + 30 + 5).m_index, 9);
    // Rows are 30 pixels high from y 17. y 82 lies in row 2, which holds the fourth item because
    // the hidden one took no row; y 112 lies in row 3, which is empty and gives an item with index
    // 0.
    EXPECT_EQ(window->ItemAt(300, 17 + 60 + 5).m_index, 10);
    EXPECT_EQ(window->ItemAt(300, 17 + 90 + 5).m_index, 0);
    // x 279 still looks in the own (empty) list, 280 in the partner's.
    EXPECT_EQ(window->ItemAt(279, 25).m_index, 0);
    EXPECT_EQ(window->ItemAt(280, 25).m_index, 7);
    // Outside the rows' band nothing is found.
    EXPECT_EQ(window->ItemAt(300, 19).m_index, 0);
    // y 337 is past the lower edge of the band. The y 19 above it is only two pixels into row 0 by
    // the row step, yet it is refused as well.
    EXPECT_EQ(window->ItemAt(300, 377 - 40).m_index, 0);

    // The hover and the right click must find the same drawn row as ItemAt, not the second list
    // entry, which is the hidden item.
    window->OnMouseHover(300, 17 + 30 + 5);
    ASSERT_EQ(host.balloons.size(), 1u);
    EXPECT_EQ(host.balloons[0].id, 321);
    EXPECT_EQ(host.balloons[0].value, 34);
    window->OnRBtnDown(300, 17 + 30 + 5);
    EXPECT_EQ(host.madeIds, std::vector<int> { 12 });

    // Message 23 has the window follow the client state again, so the emptied slots must show as
    // an empty partner list.
    g_clientState.ClearTradeYourSlots();
    window->SendMsg(nullptr, 23, 0, 0, 0, 0);
    EXPECT_TRUE(window->PartnerItems().empty());
}

TEST_F(ExchangeWndTest, PartnerLineByIdAndService)
{
    auto window = Open();
    const std::string name = "Bob";
    // Message 50 carries the name pointer, the partner's id and the level. What the level value
    // holds from 0x10000 upward is dropped, so 0x10000 + 55 reads as 55. With id 0 the line is the
    // bare name.
    window->SendMsg(nullptr, 50, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0x10000 + 55, 0);
    EXPECT_EQ(window->PartnerLine(), "Bob");
    EXPECT_EQ(window->GetPartnerLevel(), 55);
    window->SendMsg(nullptr, 50, reinterpret_cast<std::intptr_t>(name.c_str()), 1234, 55, 0);
    EXPECT_EQ(window->PartnerLine(), "Bob  Lv55 (" + CClientState::MakeNumberCode(1234) + ")");
    // No message follows this change, so the line must be put together when it is read. Service
    // type 6 leaves out the id code but keeps the level. The fixture's destructor resets the
    // client info.
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 6;
    EXPECT_EQ(window->PartnerLine(), "Bob  Lv55");
}

TEST_F(ExchangeWndTest, MoneyEditFrameByFrame)
{
    auto window = Open();
    UIEditCtrl* edit = window->MoneyEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetText(), "0");

    // The length goes from one character to five, so this frame checks the text and groups it as
    // 12,345. The amount may exceed the 5000 owned: the frame check does not compare it with the
    // player's money.
    Type(*window, "12345");
    EXPECT_EQ(edit->GetText(), "12,345");
    EXPECT_EQ(edit->GetTextColor(), UIFrameWnd::GetMoneyColor(12345).a);
    EXPECT_TRUE(host.boxes.empty());

    // The letter costs one box, then the last good text comes back and the edit gets the focus
    // again so typing can go on.
    Type(*window, "12,345a");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, GetMsgString(602));
    EXPECT_EQ(edit->GetText(), "12,345");
    EXPECT_EQ(host.focus, edit);

    // 1,500,000,000 is above the limit of one billion. With yes the edit takes the limit itself
    // instead of the typed amount.
    host.boxAnswer = kMsgBoxAnswerYes;
    Type(*window, "1500000000");
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].text, GetMsgString(2467));
    EXPECT_EQ(host.boxes[1].id, kMsgBoxKindYesNo);
    EXPECT_EQ(edit->GetText(), "1,000,000,000");

    // This makes 12 the last good text. The next answer is not yes, so the edit falls back to 12
    // instead of the limit.
    Type(*window, "12");
    host.boxAnswer = 171;
    Type(*window, "2000000000");
    EXPECT_EQ(edit->GetText(), "12");

    // The text is rewritten from its value, so leading zeros vanish and three zeros become a
    // single one.
    Type(*window, "000");
    EXPECT_EQ(edit->GetText(), "0");

    // A frame without a change of length checks nothing.
    const std::size_t boxes = host.boxes.size();
    window->OnProcess();
    EXPECT_EQ(host.boxes.size(), boxes);
}

TEST_F(ExchangeWndTest, ANestedFrameUnderTheBoxAsksNoSecondTime)
{
    auto window = Open();
    int nested = 0;
    // A second box would run this callback again, so both counts below would rise above 1. The
    // outer check is still waiting for its box while the nested frame runs.
    host.duringBox = [&] {
        ++nested;
        window->OnProcess();
    };
    Type(*window, "abc");
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(ExchangeWndTest, OkOffersAndLocksOnce)
{
    g_clientState.m_tradeMyDazo = 100;
    auto window = Open();
    Press(*window, UIExchangeWnd::kOkButton);
    // The order matters: 51 makes the offer and 52 locks it, so the amount must be out before the
    // lock. The second press finds ok already pressed and sends nothing.
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 51, "", 0 }, { 52, "", 0 } }));
    EXPECT_TRUE(window->IsOkPressed());
    Press(*window, UIExchangeWnd::kOkButton);
    EXPECT_EQ(host.modeMessages.size(), 2u);
}

// Message 51's second value: recorded separately, since the host keeps only the first.
TEST_F(ExchangeWndTest, OfferedAmountsAreBoundedAndComputedWide)
{
    std::vector<std::intptr_t> amounts;
    // The callback is given both values of a mode message, and the second one of message 51 is the
    // total offer.
    host.onModeMsg = [&](int message, std::intptr_t, std::intptr_t value2) {
        if (message == 51) {
            amounts.push_back(value2);
        }
    };
    struct SCase {
        const char* text;
        int button;
        std::int32_t offered;
        std::int32_t money;
        std::intptr_t sent;
        bool locks;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The sent total is the amount already offered plus the typed one, which is first held to the
    // money owned: 9999 becomes 5000, and with 100 offered 5100 is sent. Near the top, kMax - 5
    // plus kMax does not fit 32 bits, so the sum is taken wide and cut to kMax. Button 209 reads
    // the text differently, stopping at the comma: 1,234 counts as 1 and gives 101. Its -50 counts
    // as 0. It sends no lock.
    const SCase cases[] = {
        { "0", 167, 100, 5000, 100, true },
        { "1,234", 167, 100, 5000, 1334, true },
        { "9999", 167, 100, 5000, 5100, true },
        { "9999999999999", 167, kMax - 5, kMax, kMax, true },
        { "1,234", 209, 100, 5000, 101, false },
        { "-50", 209, 100, 5000, 100, false },
    };
    for (const SCase& c : cases) {
        g_clientState.m_tradeMyDazo = c.offered;
        g_clientState.m_own.m_money = c.money;
        // Each case needs a fresh window, since a pressed ok sends nothing again. The amounts are
        // cleared after opening because the callback also hears messages sent during creation.
        auto window = Open();
        amounts.clear();
        window->MoneyEdit()->SetText(c.text);
        Press(*window, c.button);
        EXPECT_EQ(amounts, std::vector<std::intptr_t> { c.sent }) << c.text;
        EXPECT_EQ(ModeIds(), (c.locks ? std::vector<int> { 51, 52 } : std::vector<int> { 51 })) << c.text;
    }
    // The fixture resets the slots and the money but not this amount, so it is put back here.
    g_clientState.m_tradeMyDazo = 0;
}

TEST_F(ExchangeWndTest, OkWithABadTextSendsNothing)
{
    auto window = Open();
    // No frame runs between the text and the press, so ok has to check the text itself. After a
    // refusal it stays unpressed and can be tried again.
    window->MoneyEdit()->SetText("12x");
    Press(*window, UIExchangeWnd::kOkButton);
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_FALSE(window->IsOkPressed());
}

TEST_F(ExchangeWndTest, LockStatesMoveTheButtons)
{
    auto window = Open();
    // A shown button stands at y 354. A hidden one is moved 120 lower to 474, outside the 377
    // pixel high window, rather than destroyed.
    const int shownY = 377 - 23;
    EXPECT_EQ(window->OkButton()->GetY(), shownY);
    EXPECT_EQ(window->ExchangeButton()->GetY(), shownY + 120);
    EXPECT_EQ(window->CancelButton()->GetX(), 510);

    // The pointer is taken before the lock because MoneyEdit() returns null afterwards. The
    // control itself lives on, parked at y 500 below the window's bottom.
    UIEditCtrl* edit = window->MoneyEdit();
    // Message 51 coming in is the own lock. It takes the edit and its focus away and tells the
    // chat window once, but the exchange button stays hidden until the partner has locked too.
    window->SendMsg(nullptr, 51, 0, 0, 0, 0);
    EXPECT_EQ(window->OkButton()->GetY(), shownY + 120);
    EXPECT_EQ(window->MoneyEdit(), nullptr);
    EXPECT_EQ(host.focus, nullptr);
    EXPECT_EQ(edit->GetY(), 500);
    auto* chat = static_cast<InfoWndRecorder*>(host.GetWindow(1));
    ASSERT_EQ(chat->messages.size(), 1u);
    EXPECT_EQ(chat->messages[0].message, 54);
    EXPECT_EQ(window->ExchangeButton()->GetY(), shownY + 120);

    window->SendMsg(nullptr, 52, 0, 0, 0, 0);
    EXPECT_EQ(window->ExchangeButton()->GetY(), shownY);

    Press(*window, UIExchangeWnd::kCheckBox, 1);
    EXPECT_TRUE(window->TakesScreenshot());
    const std::string name = "Bob";
    // The name has to be known before the exchange, since the text of message 68 is formatted with
    // it.
    window->SendMsg(nullptr, 50, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 1, 0);
    host.textModeMessages = { 68 };
    Press(*window, UIExchangeWnd::kExchangeButton);
    // The screenshot text goes out before the trade's own message 54. Without the ticked box there
    // would be no reason for message 68.
    EXPECT_EQ(host.modeMessages,
        (std::vector<SInfoWndCall> { { 68, FormatMsg(1832, std::string("Bob")), 0 }, { 54, "", 0 } }));
    EXPECT_EQ(window->ExchangeButton()->GetY(), shownY + 120);
    Press(*window, UIExchangeWnd::kExchangeButton);
    EXPECT_EQ(host.modeMessages.size(), 2u);

    // Cancel still works after the exchange was pressed, and two presses send message 53 once.
    Press(*window, UIExchangeWnd::kCancelButton);
    Press(*window, UIExchangeWnd::kCancelButton);
    EXPECT_EQ(ModeIds(), (std::vector<int> { 68, 54, 53 }));
}

TEST_F(ExchangeWndTest, DropsOfferOrAskOrEndTheDrag)
{
    SItemDragRecord drag;
    view.drag = &drag;
    // The recorded calls keep just the first value, so the index 4 and the count 1 are checked as
    // they are sent.
    host.onModeMsg = [&](int message, std::intptr_t value1, std::intptr_t value2) {
        if (message == 51) {
            EXPECT_EQ(value1, 4);
            EXPECT_EQ(value2, 1);
        }
    };
    auto window = Open();
    // A single item needs no question: it is offered at once with 51, and 18 then ends the drag.
    drag.m_kind = kDragFromInventory;
    drag.m_index = 4;
    drag.m_count = 1;
    window->OnDropItem(10, 10, &drag);
    EXPECT_EQ(ModeIds(), (std::vector<int> { 51, 18 }));

    // A stack asks the count window, or ends the drag when there is none.
    host.modeMessages.clear();
    drag.m_count = 5;
    window->OnDropItem(10, 10, &drag);
    EXPECT_EQ(ModeIds(), std::vector<int> { 18 });
    host.modeMessages.clear();
    // Once the count window exists it receives message 13 with the stack size 5. No 18 is sent, so
    // the drag stays open for its answer.
    auto* count = static_cast<InfoWndRecorder*>(host.MakeWindow(15));
    window->OnDropItem(10, 10, &drag);
    EXPECT_TRUE(host.modeMessages.empty());
    ASSERT_EQ(count->messages.size(), 1u);
    EXPECT_EQ(count->messages[0], (InfoWndRecorder::SMessage { 13, 5, {} }));

    // Another source, or any drop after the own lock, ends the drag only.
    drag.m_kind = kDragFromStorage;
    window->OnDropItem(10, 10, &drag);
    EXPECT_EQ(ModeIds(), std::vector<int> { 18 });
    drag.m_kind = kDragFromInventory;
    window->SendMsg(nullptr, 51, 0, 0, 0, 0);
    host.modeMessages.clear();
    window->OnDropItem(10, 10, &drag);
    EXPECT_EQ(ModeIds(), std::vector<int> { 18 });
    // The count is still the one from the earlier stack, so neither refused drop reached the count
    // window.
    EXPECT_EQ(count->messages.size(), 1u);
}

TEST_F(ExchangeWndTest, ReplayStateRoundTripsAndLyingLengthsStop)
{
    auto window = Open();
    const std::string name = "Partner";
    window->SendMsg(nullptr, 50, reinterpret_cast<std::intptr_t>(name.c_str()), 77, 42, 0);
    window->SendMsg(nullptr, 51, 0, 0, 0, 0);
    Press(*window, UIExchangeWnd::kCancelButton);
    const std::vector<std::uint8_t> state = window->GetReplayData();

    auto restored = Open();
    // Message 123 takes a pointer to the blocks and their size in bytes. The partner's lock was
    // not set before saving, so it shows that the two locks are kept apart.
    restored->SendMsg(nullptr, 123, reinterpret_cast<std::intptr_t>(state.data()), std::intptr_t(state.size()), 0, 0);
    EXPECT_EQ(restored->GetPartnerName(), "Partner");
    EXPECT_EQ(restored->GetPartnerId(), 77);
    EXPECT_EQ(restored->GetPartnerLevel(), 42);
    EXPECT_TRUE(restored->IsOwnLocked());
    EXPECT_FALSE(restored->IsPartnerLocked());
    EXPECT_TRUE(restored->IsCancelPressed());
    // A restored lock must do what a live one does, including giving up the money edit.
    EXPECT_EQ(restored->MoneyEdit(), nullptr);

    // A name block whose length runs past the data stops the walk before it; a wrong first tag
    // is ignored.
    std::vector<std::uint8_t> lying = MakeReplayBlock(UIExchangeWnd::kReplayStart, {});
    MakeReplayValueBlock(lying, UIExchangeWnd::kReplayOwnLocked, std::int32_t { 1 });
    const std::vector<std::uint8_t> nameBlock = MakeReplayBlock(UIExchangeWnd::kReplayName, TextSpan("Eve"));
    lying.insert(lying.end(), nameBlock.begin(), nameBlock.end());
    // The text Eve fills the last three bytes, so size - 5 falls into the length in front of it.
    // With 0x7F there the block claims at least 127 bytes where three remain.
    lying[lying.size() - 5] = 0x7F;
    auto partial = Open();
    partial->SendMsg(nullptr, 123, reinterpret_cast<std::intptr_t>(lying.data()), std::intptr_t(lying.size()), 0, 0);
    // Blocks take effect one by one, so the lock that came before the bad name block is kept.
    EXPECT_TRUE(partial->IsOwnLocked());
    EXPECT_EQ(partial->GetPartnerName(), "");

    std::vector<std::uint8_t> wrong = state;
    // A damaged start tag rejects the whole state, although the blocks behind it are intact.
    wrong[0] = 0;
    auto ignored = Open();
    ignored->SendMsg(nullptr, 123, reinterpret_cast<std::intptr_t>(wrong.data()), std::intptr_t(wrong.size()), 0, 0);
    EXPECT_EQ(ignored->GetPartnerName(), "");
    EXPECT_FALSE(ignored->IsOwnLocked());
}

// Over the real window manager: the box runs frames, a nested frame checks the edit again and
// the trade's cancel notice deletes window 31 inside the box. Nothing is freed under the box.
TEST(ExchangeWndManagerTest, ACancelInsideTheBoxLeavesTheWindowAlive)
{
    UIWindowMgr::CreateInstance();
    SetUIHost(g_WindowMgr);
    g_WindowMgr->RegisterWindowClass(UIExchangeWnd::kWindowId, { [](int) -> UIWindow* { return new UIExchangeWnd; } });
    auto* window = dynamic_cast<UIExchangeWnd*>(g_WindowMgr->MakeWindow(UIExchangeWnd::kWindowId));
    ASSERT_NE(window, nullptr);
    int frames = 0;
    int boxesSeen = 0;
    // The hooks are copied, changed in one place and set again, so the others keep working.
    SWindowMgrHooks hooks = g_WindowMgr->Hooks();
    hooks.runModeFrame = [&] {
        ++frames;
        if (auto* box = dynamic_cast<UIMessageBox*>(g_WindowMgr->GetCurrentMsgBox())) {
            ++boxesSeen;
            // This runs while the outer OnProcess is still on the stack, waiting for its box. The
            // nested check comes first, then the delete, and the ok press comes last because it
            // ends the box's loop.
            window->OnProcess();
            g_WindowMgr->DeleteWindow(UIExchangeWnd::kWindowId);
            box->SendMsg(nullptr, 6, UIMessageBox::kOkButton, 0, 0, 0);
        }
        return true;
    };
    g_WindowMgr->SetHooks(hooks);
    window->MoneyEdit()->SetText("abc");
    window->OnProcess();
    EXPECT_EQ(boxesSeen, 1);
    EXPECT_GE(frames, 1);
    // Reading the edit after the delete requires the window to be still allocated once OnProcess
    // has returned. The refused letters are gone as well.
    EXPECT_EQ(window->MoneyEdit()->GetText(), "");
    UIWindowMgr::DestroyInstance();
    // The host pointer named the manager that was just destroyed, so it must not stay set for
    // later tests.
    SetUIHost(nullptr);
}

} // namespace
