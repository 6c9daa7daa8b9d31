// The NPC conversation: the say dialog, the choice menus and their shared press guard.
#include "gamedata/iteminfo.h"
#include "interfacepictures.h"
#include "nlib/replayblock.h"
#include "npcdialogtestsupport.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/lists/uilistbox.h"
#include "ui/text/uitextviewer.h"
#include "ui/uicolours.h"
#include "windows/dialogs/uichoosewnd.h"
#include "windows/dialogs/uisaydialogwnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Window messages carry plain integers, so a text goes in as its address. The characters must stay
// alive for the length of the call.
std::intptr_t NpcText(const char* text)
{
    return reinterpret_cast<std::intptr_t>(text);
}

// The say dialog's and the choice menus' conversation with the pictures of their buttons.
class NpcConversation : public ::testing::Test {
protected:
    NpcConversation()
    {
        // The widths 40 and 44 decide where the buttons land, so the position checks in the tests
        // depend on them.
        pictures.Write("btn_next.bmp", 40, 20);
        pictures.Write("btn_close.bmp", 44, 20);
    }

    // The text of message 666 marks a choice line that is counted but not shown.
    LoginFlowMessageTable messages { { { 666, "-[장착안됨]" } } };
    InterfacePictures pictures;
    NpcDialogHost host;
    // The clock stands still until a test advances it, so presses made without an advance fall at
    // the same moment for the press guard. It is declared before the object that installs it and
    // so outlives it.
    ManualClock clock { 1000 };
    ScopedClock installed { clock };
};

// Builds a saved dialog state block by block, so a test can choose tags and payloads that the
// dialog itself would not write.
std::vector<std::uint8_t> NpcSayReplay(const std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>>& blocks)
{
    std::vector<std::uint8_t> out;
    for (const auto& [tag, payload] : blocks) {
        MakeReplayBlock(out, tag, payload);
    }
    return out;
}

std::vector<std::uint8_t> NpcBytes(std::string_view text)
{
    return { text.begin(), text.end() };
}

} // namespace

TEST_F(NpcConversation, SayDialogSendsTheModeMessagesOfOneConversationInOrder)
{
    auto say = CreateLoginFlowWindow<UISayDialogWnd>(280, 180);
    // Message 26 adds a line and names the NPC, here 77, which later comes back in the answers.
    say->SendMsg(nullptr, 26, NpcText("Hello"), 77, 0, 0);
    say->SendMsg(nullptr, 26, NpcText("World"), 77, 0, 0);
    EXPECT_EQ(say->GetViewer()->GetItems(), (std::vector<std::string> { "Hello", "World" }));

    say->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty()) << "before any 25, 63 or 80 a press sends nothing";

    say->SendMsg(nullptr, 25, 0, 0, 0, 0);
    ASSERT_EQ(say->GetButtons().size(), 1u);
    const UIBitmapButton& next = *say->GetButtons()[0];
    EXPECT_EQ(next.GetBitmapName(0), "유저인터페이스\\btn_next.bmp");
    // The button's right edge stays 4 pixels from the dialog's: 280 - 4 - 40 = 236.
    EXPECT_EQ(next.GetX(), 280 - 4 - 40);
    EXPECT_EQ(next.GetY(), 156);
    EXPECT_EQ(say->GetDefaultButtonId(), 201);

    // Message 0 presses the default button. This removes the next button at once, but the page
    // stays until the next line arrives, which is why \"Next\" then stands alone.
    say->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_TRUE(say->GetButtons().empty());
    say->SendMsg(nullptr, 26, NpcText("Next"), 77, 0, 0);
    EXPECT_EQ(say->GetViewer()->GetItems(), std::vector<std::string> { "Next" });

    // There is no next button left to remove, so this must be harmless.
    say->SendMsg(nullptr, 32, 0, 0, 0, 0);
    say->SendMsg(nullptr, 63, 0, 0, 0, 0);
    ASSERT_EQ(say->GetButtons().size(), 1u);
    EXPECT_EQ(say->GetButtons()[0]->GetBitmapName(0), "유저인터페이스\\btn_close.bmp");
    EXPECT_EQ(say->GetDefaultButtonId(), 184);
    say->SendMsg(nullptr, 0, 0, 0, 0, 0);
    // Next answers with 22 and close with 89, followed by the NPC and the button id. The clock has
    // not moved between the two, so a guarded close would be missing here.
    const std::vector<SNpcModeMsg> expected = { { 22, 77, 201, 0, 0, "" }, { 89, 77, 184, 0, 0, "" } };
    EXPECT_EQ(host.modeMessages, expected) << "the close press is not held back by the guard";

    say->SendMsg(nullptr, 26, 0, 5, 0, 0);
    EXPECT_EQ(say->GetNpcId(), 5) << "a null text still names the NPC";
    EXPECT_EQ(say->GetViewer()->GetItems(), std::vector<std::string> { "Next" });
}

TEST(NpcPressGuard, AcceptsOnePressPer300MsAcrossTheClockWrap)
{
    // The first start is close to zero, where a guard that took 0 as its last press would refuse.
    // The second wraps: 0xFFFFFF00 + 300 is 44 in 32 bits, so the elapsed time must be an unsigned
    // difference.
    for (const std::uint32_t start : { 5u, 0xFFFFFF00u }) {
        SNpcPressGuard guard;
        EXPECT_TRUE(guard.TryPress(start)) << start << ": the first press of the process";
        EXPECT_FALSE(guard.TryPress(start + 299)) << start;
        // Accepted although a press at 299 was refused, so a refused press does not restart the
        // wait. The last check shows that an accepted one does.
        EXPECT_TRUE(guard.TryPress(start + 300)) << start;
        EXPECT_FALSE(guard.TryPress(start + 300 + 100)) << start;
    }
}

TEST_F(NpcConversation, AChoiceOkSoonAfterANextPressIsDropped)
{
    auto say = CreateLoginFlowWindow<UISayDialogWnd>(280, 180);
    auto choose = CreateLoginFlowWindow<UIChooseWnd>(280, 120);
    choose->SendMsg(nullptr, 27, NpcText("a"), 0, 0, 0);
    choose->SendMsg(nullptr, 28, 77, 0, 0, 0);
    // Message 40 selects a row by its index, counted from 0.
    choose->GetList()->SendMsg(nullptr, 40, 0, 0, 0, 0);
    say->SendMsg(nullptr, 25, 0, 0, 0, 0);
    say->SendMsg(nullptr, 26, NpcText("x"), 77, 0, 0);
    say->SendMsg(nullptr, 6, 201, 0, 0, 0);
    clock.AdvanceMs(100);
    // The next press came at 1000. This OK comes at 1100 and is dropped without closing the
    // choice; the one at 1300 is exactly 300 ms later and passes. Row 0 is answered as 1.
    choose->SendMsg(nullptr, 6, 167, 0, 0, 0);
    clock.AdvanceMs(200);
    choose->SendMsg(nullptr, 6, 167, 0, 0, 0);
    const std::vector<SNpcModeMsg> expected = { { 22, 77, 201, 0, 0, "" }, { 23, 1, 77, 0, 0, "" } };
    EXPECT_EQ(host.modeMessages, expected);
}

TEST_F(NpcConversation, ButtonsLineUpFromTheRightAndAreFreedWhenRemoved)
{
    auto say = CreateLoginFlowWindow<UISayDialogWnd>(280, 180);
    say->SendMsg(nullptr, 25, 0, 0, 0, 0);
    say->SendMsg(nullptr, 25, 0, 0, 0, 0);
    ASSERT_EQ(say->GetButtons().size(), 2u);
    const UIBitmapButton* second = say->GetButtons()[1];
    // The buttons stand at 280 - 4 - 40 = 236 and 236 - 4 - 40 = 192, so the gap is 236 - 232 = 4.
    // A third one of width 10 would go to 178.
    EXPECT_EQ(say->GetButtons()[0]->GetX() - (second->GetX() + second->GetWidth()), 4);
    EXPECT_EQ(say->NewButtonX(10), 280 - 4 - 44 - 44 - 10);
    // Removes the older of the two next buttons. The remaining one is compared by pointer, so it
    // must be the same object and not a rebuilt one.
    say->SendMsg(nullptr, 32, 0, 0, 0, 0);
    ASSERT_EQ(say->GetButtons(), std::vector<UIBitmapButton*> { const_cast<UIBitmapButton*>(second) });
    EXPECT_EQ(second->GetX(), 280 - 4 - 44 - 40) << "the other keeps its place";
    say->SendMsg(nullptr, 32, 0, 0, 0, 0);

    for (int page = 0; page < 100; ++page) {
        say->SendMsg(nullptr, 26, NpcText("page"), 77, 0, 0);
        say->SendMsg(nullptr, 25, 0, 0, 0, 0);
        say->SendMsg(nullptr, 0, 0, 0, 0, 0);
        // Without the full 300 ms the guard would drop the next page's press, and fewer than 100
        // messages would arrive.
        clock.AdvanceMs(300);
    }
    EXPECT_EQ(host.modeMessages.size(), 100u);
    EXPECT_LE(say->Children().size(), 2u) << "one viewer and at most one button";
}

TEST_F(NpcConversation, TheMailComposeWindowRefusesAllInput)
{
    UIWindow mail;
    auto say = CreateLoginFlowWindow<UISayDialogWnd>(280, 180);
    auto choose = CreateLoginFlowWindow<UIChooseWnd>(280, 120);
    // The button is added before the mail window opens, so that the press below has a real button
    // to be refused on.
    say->SendMsg(nullptr, 25, 0, 0, 0, 0);
    host.mailWindow = &mail;
    say->SendMsg(nullptr, 26, NpcText("Hello"), 77, 0, 0);
    say->SendMsg(nullptr, 6, 201, 0, 0, 0);
    choose->SendMsg(nullptr, 27, NpcText("a"), 0, 0, 0);
    EXPECT_TRUE(say->GetViewer()->GetItems().empty());
    EXPECT_EQ(say->GetNpcId(), 0);
    EXPECT_EQ(say->GetButtons().size(), 1u);
    EXPECT_EQ(choose->GetList()->GetItemCount(), 0);
    EXPECT_TRUE(host.modeMessages.empty());
    // One chat line is expected for each refused input: the text, the press and the choice line.
    const SLoginFlowChatLine line { "m2730", RgbColour(0xFF, 0xFF, 0x64) };
    EXPECT_EQ(host.chatLines, std::vector<SLoginFlowChatLine>(3, line));
}

TEST_F(NpcConversation, ChoiceMenuNumbersRowsByTheLinesReceived)
{
    auto choose = CreateLoginFlowWindow<UIChooseWnd>(280, 120);
    // Besides plain lines, these cover a hidden one and the item marker with a known id, with 0,
    // with no digits and with ten digits. The last two are kept as they are, while id 0 gives an
    // empty row.
    for (const char* line : { "a", "-[장착안됨] b", "c", "^nItemID^501", "^nItemID^0", "^nItemID^", "^nItemID^1234567890" }) {
        choose->SendMsg(nullptr, 27, NpcText(line), 0, 0, 0);
    }
    choose->SendMsg(nullptr, 28, 77, 0, 0, 0);
    // A click far below the rows leaves nothing selected.
    choose->GetList()->OnLBtnDown(5, 1000);
    SItemInfo item;
    item.SetItemId(501);
    const std::vector<std::string> rows = { "a", "c", item.GetBaseName(), "", "^nItemID^", "^nItemID^1234567890" };
    EXPECT_EQ(choose->GetList()->GetItems(), rows);

    choose->SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty()) << "no row chosen";
    // By now the guard accepts a press again, whatever the OK without a row did to it.
    clock.AdvanceMs(300);
    // Row 1 shows \"c\", which was the third line received, because the hidden second line keeps
    // its number. The answer is therefore 3 and not 2.
    choose->GetList()->SendMsg(nullptr, 40, 1, 0, 0, 0);
    choose->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(host.modeMessages, (std::vector<SNpcModeMsg> { { 23, 3, 77, 0, 0, "" } }));
    EXPECT_EQ(host.deletedIds, std::vector<int> { 17 });
}

TEST_F(NpcConversation, AnEmptyChoiceMenuAndCancelEndTheConversation)
{
    // Both ways out send the same pair: 23 with -1 in place of a row number, then 40.
    const std::vector<SNpcModeMsg> ending = { { 23, -1, 77, 0, 0, "" }, { 40, 0, 0, 0, 0, "" } };
    auto choose = CreateLoginFlowWindow<UIChooseWnd>(280, 120);
    choose->SendMsg(nullptr, 28, 77, 0, 0, 0);
    choose->SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_EQ(host.modeMessages, ending);
    host.modeMessages.clear();
    choose->SendMsg(nullptr, 6, 168, 0, 0, 0);
    EXPECT_EQ(host.modeMessages, ending) << "cancel is not held back by the guard";
}

TEST_F(NpcConversation, AChoiceMenuOffersAtMost254Lines)
{
    auto choose = CreateLoginFlowWindow<UIChooseWnd>(280, 120);
    // The hidden line uses up one of the 254 places. Of the 299 lines that follow, 253 are taken
    // and the rest are dropped.
    choose->SendMsg(nullptr, 27, NpcText("-[장착안됨]"), 0, 0, 0);
    for (int line = 1; line < 300; ++line) {
        choose->SendMsg(nullptr, 27, NpcText("x"), 0, 0, 0);
    }
    EXPECT_EQ(choose->GetList()->GetItemCount(), 253) << "the hidden line counts";
    // The last row has index 252. Adding 1 for counting from one and 1 for the hidden line gives
    // 254.
    choose->GetList()->SendMsg(nullptr, 40, 252, 0, 0, 0);
    choose->SendMsg(nullptr, 6, 167, 0, 0, 0);
    ASSERT_EQ(host.modeMessages.size(), 1u);
    EXPECT_EQ(host.modeMessages[0].value1, 254);
}

TEST_F(NpcConversation, WarpListShowsDestinationsAndAnswersTheirNames)
{
    // Message 74 passes its destination as text in value1, so the host is told to record it as
    // text. The expected entries therefore have 0 in that place and the name at the end.
    host.textValue1 = { 74 };
    auto warp = CreateLoginFlowWindow<UIChooseWarpWnd>(280, 120);
    // The 27 given here comes back as the second value of each answer.
    warp->SendMsg(nullptr, 59, 27, 0, 0, 0);
    // The first and last names are shown as messages 212 and 218, and the middle one as a map's
    // display name. The answer still uses the name as received, not the one on show.
    for (const char* name : { "Random", "x", "cancel" }) {
        warp->SendMsg(nullptr, 27, NpcText(name), 0, 0, 0);
    }
    const std::vector<std::string> rows
        = { "m212", CClientState::GetMapDisplayName(CClientState::MakeRswName("x")), "m218" };
    EXPECT_EQ(warp->GetList()->GetItems(), rows);
    warp->GetList()->OnLBtnDown(5, 1000);
    warp->SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty()) << "no selection sends nothing";
    warp->GetList()->SendMsg(nullptr, 40, 1, 0, 0, 0);
    warp->SendMsg(nullptr, 6, 167, 0, 0, 0);
    // Cancel answers with the name \"cancel\" without a selected row of that name. The clock has
    // not moved since the OK, and both answers still arrive.
    warp->SendMsg(nullptr, 6, 168, 0, 0, 0);
    const std::vector<SNpcModeMsg> expected = { { 74, 0, 27, 0, 0, "x" }, { 74, 0, 27, 0, 0, "cancel" } };
    EXPECT_EQ(host.modeMessages, expected);
    EXPECT_EQ(host.deletedIds, (std::vector<int> { 39, 39 }));
}

TEST_F(NpcConversation, ReplayStatesRoundTripAndStopAtBrokenBlocks)
{
    auto say = CreateLoginFlowWindow<UISayDialogWnd>(280, 180);
    say->SendMsg(nullptr, 26, NpcText("ab"), 77, 0, 0);
    const std::vector<std::uint8_t> sayState = say->GetReplayData();
    // A block is a 2-byte tag and a 4-byte length, low byte first, then the payload. E4 57 is
    // 0x57E4 = 22500, which opens the state, and 22501 closes it; 22503 holds a line, here 2 bytes
    // long. The NPC id 77 is not among the bytes, so a restored dialog has id 0.
    const std::vector<std::uint8_t> golden = { 0xE4, 0x57, 0, 0, 0, 0, 0xE7, 0x57, 2, 0, 0, 0, 'a', 'b', 0xE8, 0x57,
        4, 0, 0, 0, 0, 0, 0, 0, 0xE5, 0x57, 0, 0, 0, 0 };
    EXPECT_EQ(sayState, golden);

    auto choose = CreateLoginFlowWindow<UIChooseWnd>(280, 120);
    choose->SendMsg(nullptr, 27, NpcText("one"), 0, 0, 0);
    choose->SendMsg(nullptr, 27, NpcText("two"), 0, 0, 0);
    auto warp = CreateLoginFlowWindow<UIChooseWarpWnd>(280, 120);
    warp->SendMsg(nullptr, 27, NpcText("Random"), 0, 0, 0);
    warp->SendMsg(nullptr, 27, NpcText("cancel"), 0, 0, 0);

    auto restoredSay = CreateLoginFlowWindow<UISayDialogWnd>(280, 180);
    auto restoredChoose = CreateLoginFlowWindow<UIChooseWnd>(280, 120);
    auto restoredWarp = CreateLoginFlowWindow<UIChooseWarpWnd>(280, 120);
    const auto restore = [](UIWindow& window, const std::vector<std::uint8_t>& state) {
        // Message 123 takes the address and the byte count of a saved state. The count is the
        // reader's one bound.
        window.SendMsg(nullptr, 123, reinterpret_cast<std::intptr_t>(state.data()), std::intptr_t(state.size()), 0, 0);
    };
    restore(*restoredSay, sayState);
    restore(*restoredChoose, choose->GetReplayData());
    restore(*restoredWarp, warp->GetReplayData());
    EXPECT_EQ(restoredSay->GetViewer()->GetItems(), say->GetViewer()->GetItems());
    EXPECT_EQ(restoredSay->GetNpcId(), 0);
    EXPECT_EQ(restoredChoose->GetList()->GetItems(), choose->GetList()->GetItems());
    EXPECT_EQ(restoredWarp->GetList()->GetItems(), warp->GetList()->GetItems());

    struct SCase {
        const char* name;
        std::vector<std::uint8_t> state;
        std::vector<std::string> rows;
    };
    std::vector<std::uint8_t> lying = NpcSayReplay({ { 22500, {} }, { 22503, NpcBytes("ok") } });
    // The block claims 0xFF = 255 bytes of payload but just one follows. The line read before it
    // must survive, and nothing of this block may appear.
    lying.insert(lying.end(), { 0xE7, 0x57, 0xFF, 0, 0, 0, 'x' });
    std::vector<std::uint8_t> cutHeader = NpcSayReplay({ { 22500, {} }, { 22503, NpcBytes("ok") } });
    // Three bytes of a header that needs six: the tag is whole, the length is not.
    cutHeader.insert(cutHeader.end(), { 0xE7, 0x57, 1 });
    const SCase cases[] = {
        { "payload beyond the count", lying, { "ok" } },
        { "header cut short", cutHeader, { "ok" } },
        { "wrong first tag", NpcSayReplay({ { 22501, {} }, { 22503, NpcBytes("no") } }), {} },
        { "long line capped", NpcSayReplay({ { 22500, {} }, { 22503, std::vector<std::uint8_t>(300, 'y') } }),
            { std::string(259, 'y') } },
    };
    for (const SCase& c : cases) {
        auto fresh = CreateLoginFlowWindow<UISayDialogWnd>(280, 180);
        // A fresh copy without the spare room that the insertions may have left behind, so a read
        // past the end is more likely to be noticed.
        const std::vector<std::uint8_t> exact(c.state);
        restore(*fresh, exact);
        // The viewer may wrap a long line into several items. Joining them compares the content
        // alone, such as the 300 letters capped at 259.
        std::string joined;
        for (const std::string& line : fresh->GetViewer()->GetItems()) {
            joined += line;
        }
        std::string expected;
        for (const std::string& row : c.rows) {
            expected += row;
        }
        EXPECT_EQ(joined, expected) << c.name;
    }
}

TEST_F(NpcConversation, MutatedReplayStatesNeverReadOutsideTheirBytes)
{
    auto say = CreateLoginFlowWindow<UISayDialogWnd>(280, 180);
    say->SendMsg(nullptr, 26, NpcText("first line"), 77, 0, 0);
    auto choose = CreateLoginFlowWindow<UIChooseWnd>(280, 120);
    choose->SendMsg(nullptr, 27, NpcText("row"), 0, 0, 0);
    auto warp = CreateLoginFlowWindow<UIChooseWarpWnd>(280, 120);
    warp->SendMsg(nullptr, 27, NpcText("Random"), 0, 0, 0);
    const std::vector<std::vector<std::uint8_t>> seeds
        = { say->GetReplayData(), choose->GetReplayData(), warp->GetReplayData() };
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(126);
    for (int round = 0; round < 3000; ++round) {
        // The three kinds of window take turns, which gives each of them 1000 of the 3000 rounds.
        const std::size_t kind = std::size_t(round) % seeds.size();
        std::vector<std::uint8_t> state = seeds[kind];
        // Overwrites one to four bytes at random places. Tags, lengths and text can all be hit,
        // and the same place may be hit twice.
        for (int flips = 1 + int(random() % 4); flips > 0; --flips) {
            state[random() % state.size()] = std::uint8_t(random());
        }
        // Cuts the state to a random length from 0 up to its full size. The + 1 makes the uncut
        // state possible.
        state.resize(random() % (state.size() + 1));
        // An exact-size copy, so that a read past the end shows under the address sanitizer.
        const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[std::max<std::size_t>(state.size(), 1)]);
        // For an empty state nothing is copied; the buffer still has one byte, but the size sent
        // below is 0.
        std::copy(state.begin(), state.end(), exact.get());
        // All three kinds are held through one base type with the same deleter, so the steps below
        // need no cases. Each round starts from a new window, so nothing is carried over from the
        // state before.
        auto target = kind == 0 ? std::unique_ptr<UIFrameWnd, LoginFlowWindowDeleter>(new UISayDialogWnd)
            : kind == 1         ? std::unique_ptr<UIFrameWnd, LoginFlowWindowDeleter>(new UIChooseWnd)
                                : std::unique_ptr<UIFrameWnd, LoginFlowWindowDeleter>(new UIChooseWarpWnd);
        target->Create(280, 120);
        target->SendMsg(nullptr, 123, reinterpret_cast<std::intptr_t>(exact.get()), std::intptr_t(state.size()), 0, 0);
    }
    EXPECT_TRUE(host.modeMessages.empty()) << "a restore sends nothing to the mode";
}
