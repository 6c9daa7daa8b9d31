// The refining window (295): slot hits, choosing, the refine request, the animation with its
// sounds across the clock's wrap, PrepareAgain, the notice and the window's edges.
#include "windows/content/uirefiningwnd.h"

#include "appbase/setupsettings.h"
#include "appbase/soundmgr.h"
#include "appbase/wave.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "platform/audio_null.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/faketextbackend.h"
#include "support/itemfixture.h"
#include "support/manualclock.h"
#include "support/numberedmsgtable.h"
#include "support/tempinstallroot.h"
#include "support/wavewriter.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/manager/windowmessages.h"
#include "windows/items/uiitemwnd.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The refined item sits at inventory index 2, which the expected packets spell as the bytes 02 00.
// The fixture's other stock starts at index 5, which leaves 3 and 4 free for a test's own items.
constexpr int kItemIndex = 2;
constexpr int kItemId = 1201;

// The four refining sounds are told apart by their lengths.
constexpr std::uint32_t kSoundOneMs = 11;
constexpr std::uint32_t kSoundTwoMs = 12;
constexpr std::uint32_t kSuccessSoundMs = 13;
constexpr std::uint32_t kFailSoundMs = 14;

// Builds a material list in the byte form that SetRefineItem and ReadMaterials take: nine bytes a
// record, made of a four-byte item id, one chance byte and a four-byte cost. Item 984 is 0x3D8 and
// becomes D8 03 00 00.
Bytes Records(const std::vector<SRefineMaterial>& materials)
{
    Bytes bytes;
    for (const SRefineMaterial& material : materials) {
        // The cast keeps the low eight bits of the shifted value, so the lowest byte comes first
        // whatever the byte order of the machine.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(std::uint8_t(material.itemId >> shift));
        }
        bytes.push_back(material.chance);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(std::uint8_t(material.cost >> shift));
        }
    }
    return bytes;
}

// The client state, the packet sender, the sound manager and the message table are shared by the
// whole process. The constructor sets them up and the destructor puts them back, so anything added
// to one side needs its counterpart on the other.
class RefiningWnd : public ::testing::Test {
protected:
    RefiningWnd()
    {
        // Only these two messages get a format of their own; the expectations read other messages
        // as an m and the number, so "m2968" stands for message 2968. The "%d%%" format turns a
        // chance of 50 into "50%".
        LoadNumberedMsgTable(root, { { 2600, "%s [%d]" }, { 3285, "%d%%" } });
        // Runs again for each window the host makes. A test that deletes its window at the end of
        // a round therefore starts the next round without an old choice, frame or pending request.
        host.factories[UIRefiningWnd::kWindowId] = [] {
            auto* window = new UIRefiningWnd;
            window->Create(264, 346);
            return window;
        };
        // The lambda holds the fixture's address, so the destructor must take the sender away
        // again. The bytes are copied because a span does not own them.
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        // Tests rely on these counts: three of 984, one of 6223, two of 6225 and a single
        // blessing. They also rely on 7777 and 985 not being held.
        Stock(kItemIndex, 1, kItemId, true);
        Stock(5, 3, 984, true);
        Stock(6, 1, 6223, true);
        Stock(7, 2, 6225, true);
        Stock(8, 1, UIRefiningWnd::kBlessingItemId, true);
        // Enough for the costs of 1000 to 2000 used below, and too little for the cost of 200000
        // in the refusal test.
        g_clientState.m_own.m_money = 100000;
        StartSound();
    }
    ~RefiningWnd() override
    {
        // The window goes first, while the sound manager and the sender still exist. Several tests
        // have deleted it by then, so this call has to cope with an id that has no window.
        host.DeleteWindow(UIRefiningWnd::kWindowId);
        // The manager owns the audio object, so the audio pointer must not be used after this
        // line. The waves it was given are a member and outlive it.
        CSoundMgr::DestroyInstance();
        SetWindowPacketSender(nullptr);
        g_clientState.ClearInventoryAndEquipment();
        g_clientState.ClearSwapSetSlots();
        g_clientState.m_own.m_money = 0;
        // Replaces the numbered table, so that later tests in the same process do not read its
        // texts.
        LoadMsgStringTable();
    }
    static void Stock(int index, int count, int itemId, bool identified)
    {
        SItemInfo item = MakeItem(index, count, std::to_string(itemId));
        item.m_isIdentified = identified ? 1 : 0;
        g_clientState.AddItem(item, false);
    }
    // Kept out of the constructor's body because a fatal gtest assertion returns from its function
    // and cannot stand in a constructor. If it fails, only this method ends and audio may still be
    // null.
    void StartSound()
    {
        for (const auto& [name, ms] :
            { std::pair { "bs_refine_1", kSoundOneMs }, std::pair { "bs_refine_2", kSoundTwoMs },
                std::pair { "bs_refine_success", kSuccessSoundMs }, std::pair { "bs_refine_failed", kFailSoundMs } }) {
            const Bytes wave = PcmWaveFile(ms);
            root.WriteFile(
                std::string("data/wav/effect/refine/") + name + ".wav", std::string(wave.begin(), wave.end()));
        }
        waves.RegisterType("wav", "wav\\", PrototypeOf<CWave>());
        SSetupSettings setup;
        setup.numSampleType = 0;
        setup.soundMode = CSoundMgr::kModeFlat;
        ASSERT_TRUE(CSoundMgr::CreateInstance(
            setup,
            [this](const plat::AudioConfig& config) {
                auto made = std::make_unique<plat::NullAudio>(config);
                // The plain pointer is taken before ownership passes to the manager; the tests
                // read the played samples through it and must never delete it.
                audio = made.get();
                return made;
            },
            waves));
    }
    // Gives the lengths of the samples played since the fixture was made, in playing order.
    // Nothing clears them between rounds, so a test that loops has to compare with the number it
    // had before.
    std::vector<std::uint32_t> Sounds() const
    {
        std::vector<std::uint32_t> lengths;
        for (const plat::NullAudio::Played& played : audio->SamplesPlayed()) {
            lengths.push_back(played.durationMs);
        }
        return lengths;
    }
    UIRefiningWnd& Open() { return *static_cast<UIRefiningWnd*>(host.MakeWindow(UIRefiningWnd::kWindowId)); }
    // The window in state 1 with the item and these materials.
    UIRefiningWnd& Ready(const std::vector<SRefineMaterial>& materials, int blessings = 0)
    {
        UIRefiningWnd& window = Open();
        const Bytes records = Records(materials);
        // The records die when this method returns, so the window must have read them during the
        // call. The last argument is how many blessings one try needs; with 0 the fifth slot is
        // free for a material.
        window.SetRefineItem(kItemIndex, records, materials.size(), std::uint8_t(blessings));
        return window;
    }
    // Aims ten pixels into the slot, at x 21 for slot 0 and x 217 for slot 4. When blessings are
    // offered, slot 4 is the blessing's.
    static void ClickSlot(UIRefiningWnd& window, int slot) { window.OnLBtnUp(11 + 49 * slot + 10, 80); }
    // Hands the window the button message 6 directly, so the press arrives even while the button
    // is hidden or disabled. The window itself has to refuse it.
    static void Press(UIRefiningWnd& window, int buttonId) { window.SendMsg(nullptr, 6, buttonId, 0, 0, 0); }
    // Steps the clock by 101 ms and runs one frame, `frames` times.
    void Run(UIRefiningWnd& window, int frames)
    {
        // A frame needs more than 100 ms, so 101 is the smallest whole step that advances the
        // animation by exactly one frame on each call.
        for (int n = 0; n < frames; ++n) {
            clock.AdvanceMs(101);
            window.OnProcess();
        }
    }
    std::string NoticeText(const UIRefiningWnd& window) const { return window.GetNotice()->GetShownText(); }
    // The texts the window draws on its headline's row.
    static std::vector<std::string> Headline(UIRefiningWnd& window)
    {
        // The log is shared and keeps growing, so it is emptied to leave only this draw's texts.
        FakeTextBackend::Log().clear();
        window.OnDraw();
        std::vector<std::string> texts;
        for (const STextCall& call : FakeTextBackend::Log()) {
            if (call.y == 31) {
                texts.push_back(call.text);
            }
        }
        return texts;
    }

    TempInstallRoot root;
    FakeTextScope text;
    // Starts 256 ms before the 32-bit clock wraps. The third step of 101 ms, at 303 ms, passes the
    // wrap, so every full run of the animation has to measure its times across it.
    ManualClock clock { 0xFFFFFF00u };
    // Takes a reference to the clock, so it must be declared after it; members are destroyed in
    // reverse order, and the scope ends before the clock does.
    ScopedClock scopedClock { clock };
    InfoWndHost host;
    InfoWndGameView view;
    CResMgr waves;
    plat::NullAudio* audio = nullptr;
    std::vector<Bytes> sent;
};

// Slots start 49 pixels apart but react on 47: slot 0 covers x 11 to 57, slot 1 starts at 60, and
// slot 4 covers 207 to 253. The two pixels between belong to no slot. Rows 55 to 107 count, both
// ends included.
TEST(RefiningSlots, SlotFromPointKeepsTheGapsAndTheRowBounds)
{
    const struct {
        int x, y, slot;
    } cases[] = {
        { 11, 80, 0 },
        { 57, 80, 0 },
        { 58, 80, -1 },
        { 59, 80, -1 },
        { 60, 80, 1 },
        { 253, 80, 4 },
        { 254, 80, -1 },
        { 10, 80, -1 },
        { 57, 54, -1 },
        { 57, 55, 0 },
        { 57, 107, 0 },
        { 57, 108, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(UIRefiningWnd::SlotFromPoint(c.x, c.y), c.slot);
    }
}

// The result holds the smaller of the given count and the number of whole records in the bytes.
// Two records are 18 bytes, so the first 17 hold one record and eight bytes that must be ignored.
TEST(RefiningSlots, MaterialRecordsAreReadByCountAndCutToTheBytes)
{
    const Bytes two = Records({ { 984, 50, 1000 }, { 6223, 100, 0x01020304 } });
    EXPECT_EQ(UIRefiningWnd::ReadMaterials(two, 2),
        (std::vector<SRefineMaterial> { { 984, 50, 1000 }, { 6223, 100, 0x01020304 } }));
    EXPECT_EQ(UIRefiningWnd::ReadMaterials(two, 1).size(), 1u);
    EXPECT_EQ(UIRefiningWnd::ReadMaterials(two, 9).size(), 2u) << "a count beyond the bytes is cut";
    EXPECT_EQ(UIRefiningWnd::ReadMaterials(std::span(two).first(17), 2).size(), 1u) << "no half record";
}

// With no blessing offered, five materials fill all five slots. The refine button is shown from
// the start but stays disabled until a held material is chosen.
TEST_F(RefiningWnd, AnItemWithMaterialsMakesTheWindowReadyAndTheRiskNoticesFollowTheMaterial)
{
    UIRefiningWnd& window
        = Ready({ { 984, 50, 1000 }, { 6223, 50, 1000 }, { 6225, 50, 1000 }, { 7777, 50, 1000 }, { 985, 100, 1000 } });
    EXPECT_EQ(window.GetState(), UIRefiningWnd::kReady);
    EXPECT_EQ(window.GetItem().m_index, kItemIndex);
    EXPECT_TRUE(window.GetRefineButton()->IsShown() && window.GetRefineButton()->IsDisabled());
    EXPECT_FALSE(window.GetReturnButton()->IsShown() || window.GetAgainButton()->IsShown());

    ClickSlot(window, 3);
    EXPECT_EQ(window.GetChosenMaterial(), -1) << "the inventory holds none of 7777";
    const struct {
        int slot;
        const char* notice;
    } cases[] = { { 0, "m2988" }, { 1, "m2990" }, { 2, "m2989" }, { 4, "m2989" } };
    // The order of the cases matters: slot 4 has chance 100 and sets no notice, so it expects the
    // m2989 that slot 2 left just before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        if (c.slot == 4) {
            // Item 985 is not in the fixture's stock; without this line the click would be refused
            // like the one on 7777.
            Stock(9, 1, 985, true);
        }
        ClickSlot(window, c.slot);
        EXPECT_EQ(window.GetChosenMaterial(), c.slot);
        EXPECT_EQ(NoticeText(window), c.notice) << "chance 100 leaves the notice as it was";
        EXPECT_FALSE(window.GetNotice()->IsWarning());
    }
    EXPECT_EQ(window.GetRefineButton()->GetCost(), 1000);
    // One frame has to run before the button is looked at, since the expectation is about its
    // state after OnProcess.
    window.OnProcess();
    EXPECT_FALSE(window.GetRefineButton()->IsDisabled()) << "a valid choice lets the refine button react";
}

TEST_F(RefiningWnd, RefineSendsOneRequestPerAnswerAndRefusesWithoutMoneyOrMaterial)
{
    UIRefiningWnd& window = Ready({ { 984, 50, 1500 }, { 6223, 50, 200000 } }, 2);
    // Neither the again button nor the enter key may get a request out while no material is
    // chosen.
    Press(window, UIRefiningWnd::kAgainButtonId);
    window.SendMsg(nullptr, kEnterMsg, 0, 0, 0, 0);
    EXPECT_TRUE(sent.empty()) << "no material chosen: nothing is sent";

    ClickSlot(window, 4);
    EXPECT_EQ(NoticeText(window), "m2969") << "one blessing held, two needed";
    EXPECT_TRUE(window.GetNotice()->IsWarning());
    // A warning leaves only when a frame runs after its time, so moving the clock alone would not
    // be enough.
    clock.AdvanceMs(3000);
    window.OnProcess();
    EXPECT_EQ(NoticeText(window), "") << "the warning is gone after 3000 ms";

    // The slot can be chosen although its cost of 200000 is more than the 100000 held; the refusal
    // comes with the press.
    ClickSlot(window, 1);
    Press(window, UIRefiningWnd::kRefineButtonId);
    EXPECT_EQ(NoticeText(window), "m2968");
    EXPECT_TRUE(sent.empty());

    // The second blessing lies at another index than the first, 10 beside 8, and both together
    // make up the two that are needed.
    Stock(10, 1, UIRefiningWnd::kBlessingItemId, true);
    ClickSlot(window, 0);
    ClickSlot(window, 4);
    EXPECT_TRUE(window.IsBlessingUsed());
    EXPECT_EQ(NoticeText(window), "m2967");
    // Three presses with no answer between them: the first sends the request and the other two
    // must be swallowed while it is pending.
    Press(window, UIRefiningWnd::kRefineButtonId);
    Press(window, UIRefiningWnd::kRefineButtonId);
    Press(window, UIRefiningWnd::kAgainButtonId);
    // A3 0A is the packet's number, 02 00 the item's index, D8 03 00 00 the material 984 and the
    // last 01 says that the blessing is used.
    EXPECT_EQ(sent, (std::vector<Bytes> { { 0xA3, 0x0A, 0x02, 0x00, 0xD8, 0x03, 0x00, 0x00, 0x01 } }));
}

TEST_F(RefiningWnd, TheProcessAnimationStepsAfter100MsPlaysItsSoundsAndEndsInTheResultAcrossTheWrap)
{
    UIRefiningWnd& window = Ready({ { 984, 50, 1000 } });
    ClickSlot(window, 0);
    // The second argument is the state in which the animation ends, here 3 for kSuccess. Until
    // then the window must not show the result.
    window.SetResultStep(2, 3);
    clock.AdvanceMs(100);
    window.OnProcess();
    EXPECT_EQ(window.GetFrame(), 0) << "exactly 100 ms is not enough";
    clock.AdvanceMs(1);
    window.OnProcess();
    EXPECT_EQ(window.GetFrame(), 1);
    Run(window, 5);
    EXPECT_TRUE(Sounds().empty());
    Run(window, 1);
    EXPECT_EQ(Sounds(), (std::vector<std::uint32_t> { kSoundOneMs })) << "frame 7";
    // Seven frames took 707 ms, and 256 of them lie before the wrap, so the clock now stands at
    // 451.
    EXPECT_LT(clock.Ms32(), 0x1000u) << "the clock wrapped on the way";
    Run(window, 5);
    EXPECT_EQ(Sounds(), (std::vector<std::uint32_t> { kSoundOneMs, kSoundTwoMs })) << "frame 12";
    // The first of these steps reaches frame 13; the second, the fourteenth in all, ends the
    // process. State, chat line, sound and buttons all change in that step.
    Run(window, 2);
    EXPECT_EQ(Sounds(), (std::vector<std::uint32_t> { kSoundOneMs, kSoundTwoMs, kSuccessSoundMs }));
    EXPECT_EQ(window.GetState(), UIRefiningWnd::kSuccess);
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, "m498", 0xFFFF00 } }));
    EXPECT_TRUE(window.GetReturnButton()->IsShown() && window.GetAgainButton()->IsShown());
    EXPECT_FALSE(window.GetRefineButton()->IsShown());
    // Counted from frame 0, sixteen steps reach frame 16 and the seventeenth goes back to 13.
    Run(window, 17);
    EXPECT_EQ(window.GetFrame(), 13) << "success loops over 13-16";
    Run(window, 3);
    EXPECT_EQ(window.GetFrame(), 16);
    Run(window, 1);
    EXPECT_EQ(window.GetFrame(), 13);
}

// The fourteen steps split into three that still show the chance, ten with an empty headline and
// one that brings the result's line. Results 4 and 6 share one line.
TEST_F(RefiningWnd, TheHeadlineShowsTheChanceThenNothingUntilTheResultIsKnown)
{
    for (const auto& [result, line] : { std::pair { 3, "m2971" }, std::pair { 4, "m2972" }, std::pair { 6, "m2972" } }) {
        SCOPED_TRACE(result);
        UIRefiningWnd& window = Ready({ { 984, 50, 1000 } });
        ClickSlot(window, 0);
        EXPECT_EQ(Headline(window), (std::vector<std::string> { "m2974", "50%" }));
        window.SetResultStep(2, result);
        Run(window, 3);
        EXPECT_EQ(Headline(window), (std::vector<std::string> { "m2974", "50%" })) << "frame 3";
        for (int frame = 4; frame <= 13; ++frame) {
            Run(window, 1);
            EXPECT_TRUE(Headline(window).empty()) << "frame " << frame;
        }
        Run(window, 1);
        ASSERT_EQ(window.GetState(), result);
        EXPECT_EQ(Headline(window), std::vector<std::string> { line });
        host.DeleteWindow(UIRefiningWnd::kWindowId);
    }
}

// Each count stands centred in its 48-pixel slot by what it shows ("3/1" is 18 pixels wide with
// the fake text job): held or not, red or black, the colour codes take no room.
TEST_F(RefiningWnd, TheCountsUnderTheSlotsStandCentredWhateverTheirColours)
{
    // A character is 6 pixels wide here, so "3/1" takes 18 and leaves 15 on each side of 48. Slot
    // 0 starts at x 10 and its text at 25; slot 1 gives 59 and 74, slot 4 gives 206 and 221. "1/2"
    // is as wide as "1/1", so too few blessings must not move the text.
    for (const int needed : { 1, 2 }) {
        SCOPED_TRACE(needed);
        UIRefiningWnd& window = Ready({ { 984, 50, 1000 }, { 7777, 50, 1000 } }, needed);
        FakeTextBackend::Log().clear();
        window.OnDraw();
        std::vector<std::pair<int, std::string>> counts;
        for (const STextCall& call : FakeTextBackend::Log()) {
            // Each count is drawn by two calls on this row, first the number held and then the
            // slash with the number needed.
            if (call.y == 107) {
                counts.emplace_back(call.x, call.text);
            }
        }
        const std::string blessings = "/" + std::to_string(needed);
        EXPECT_EQ(counts,
            (std::vector<std::pair<int, std::string>> {
                { 25, "3" }, { 31, "/1" }, { 74, "0" }, { 80, "/1" }, { 221, "1" }, { 227, blessings } }));
        host.DeleteWindow(UIRefiningWnd::kWindowId);
    }
}

// Results 4 and 6 give the same chat line and 5 has its own, while sound and frames are alike for
// all three.
TEST_F(RefiningWnd, FailuresGiveTheirLinesTheFailSoundAndLoopOverTheirLastTwoFrames)
{
    const struct {
        int result;
        const char* line;
    } cases[] = { { 4, "m499" }, { 5, "m1537" }, { 6, "m499" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        UIRefiningWnd& window = Ready({ { 984, 50, 1000 } });
        // Emptied so that the chat line checked below can only come from this round.
        host.managerMessages.clear();
        const std::size_t soundsBefore = Sounds().size();
        window.SetResultStep(2, c.result);
        Run(window, 14);
        ASSERT_EQ(window.GetState(), c.result);
        EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, c.line, 0xFFFF00 } }));
        EXPECT_EQ(Sounds().back(), kFailSoundMs);
        // Two sounds belong to the process and the third is the failure's.
        EXPECT_EQ(Sounds().size() - soundsBefore, 3u);
        // Counted from frame 0, nineteen steps reach frame 19 and the twentieth goes back to 18.
        Run(window, 20);
        EXPECT_EQ(window.GetFrame(), 18);
        Run(window, 1);
        EXPECT_EQ(window.GetFrame(), 19);
        Run(window, 1);
        EXPECT_EQ(window.GetFrame(), 18);
        host.DeleteWindow(UIRefiningWnd::kWindowId);
    }
}

TEST_F(RefiningWnd, PrepareAgainKeepsOrDisablesAgainAsTheNextListAllows)
{
    const std::vector<SRefineMaterial> list { { 984, 50, 1000 }, { 6223, 60, 2000 } };
    const std::vector<SRefineMaterial> otherList { { 984, 50, 1000 }, { 6225, 60, 2000 } };
    // The fields choose and blessing are what the player picked for the first try; next and
    // nextBlessings arrive for the following one. The last four fields are what the window must
    // show after PrepareAgain.
    struct SCase {
        const char* what;
        std::vector<SRefineMaterial> next;
        int choose = 0; // -1: no material chosen
        bool blessing = false;
        int nextBlessings = 0;
        int blessingsHeld = 1;
        std::int32_t money = 100000;
        bool dropMaterial = false;
        const char* notice;
        bool warn;
        bool againDisabled;
        int chosenAfter;
    };
    const SCase cases[] = {
        { "same list, material held", list, 0, false, 0, 1, 100000, false, "", false, false, 0 },
        { "material no longer held", list, 0, false, 0, 1, 100000, true, "m3243", true, true, 0 },
        { "lists differ", otherList, 0, false, 0, 1, 100000, false, "m3242", true, true, -1 },
        { "empty next list", {}, 0, false, 0, 1, 100000, false, "m2970", true, true, -1 },
        { "money short", list, 0, false, 0, 1, 500, false, "m3244", true, true, 0 },
        { "blessing with enough", list, 0, true, 1, 1, 100000, false, "m2967", false, false, 0 },
        { "blessing with too few", list, 0, true, 2, 1, 100000, false, "m3245", true, true, 0 },
        { "blessing no longer offered", list, 0, true, 0, 1, 100000, false, "m3242", true, true, 0 },
        { "no material chosen", list, -1, false, 0, 1, 100000, false, "m3242", true, true, -1 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round builds its inventory anew, because the one before may have dropped the
        // material or held another number of blessings.
        g_clientState.ClearInventoryAndEquipment();
        Stock(kItemIndex, 1, kItemId, true);
        Stock(5, 3, 984, true);
        Stock(8, c.blessingsHeld, UIRefiningWnd::kBlessingItemId, true);
        UIRefiningWnd& window = Ready(list, 1);
        if (c.choose >= 0) {
            ClickSlot(window, c.choose);
        }
        if (c.blessing) {
            ClickSlot(window, 4);
            ASSERT_TRUE(window.IsBlessingUsed());
        }
        g_clientState.m_own.m_money = c.money;
        window.SetResultStep(2, 3);
        const Bytes next = Records(c.next);
        // The next list arrives after the result is set but before it is shown. The window holds
        // it back until PrepareAgain compares it with the old one and puts it in place.
        window.SetRefineItem(kItemIndex, next, c.next.size(), std::uint8_t(c.nextBlessings));
        // The material vanishes only after the next list has come, so PrepareAgain has to look at
        // the inventory as it is at that moment.
        if (c.dropMaterial) {
            g_clientState.ClearInventoryAndEquipment();
            Stock(kItemIndex, 1, kItemId, true);
        }
        window.PrepareAgain();
        EXPECT_EQ(NoticeText(window), c.notice);
        EXPECT_EQ(window.GetNotice()->IsWarning(), c.warn);
        EXPECT_EQ(window.GetAgainButton()->IsDisabled(), c.againDisabled);
        // The choice survives when only the material, the money or the blessings are lacking. It
        // is cleared when the list is empty or differs from the old one.
        EXPECT_EQ(window.GetChosenMaterial(), c.chosenAfter);
        EXPECT_EQ(window.GetMaterials(), c.next);
        EXPECT_FALSE(window.IsRequestPending());
        if (!c.againDisabled) {
            EXPECT_EQ(window.GetAgainButton()->GetCost(), 1000);
            EXPECT_EQ(window.GetAgainButton()->GetChance(), 50);
        }
        host.DeleteWindow(UIRefiningWnd::kWindowId);
        g_clientState.m_own.m_money = 100000;
    }
}

TEST_F(RefiningWnd, ResultsAndReturnsKeepToTheirItem)
{
    UIRefiningWnd& window = Ready({ { 984, 50, 1000 } });
    ClickSlot(window, 0);
    window.SetResultStep(2, 3);
    const Bytes other = Records({ { 6223, 50, 1000 } });
    // Index 7 is not the item being refined, so this list must be ignored. The animation then ends
    // without a next list, which gives the same notice as an empty one.
    window.SetRefineItem(7, other, 1, 0);
    Run(window, 14);
    EXPECT_TRUE(window.GetMaterials().empty()) << "the list for another index was not taken";
    EXPECT_EQ(NoticeText(window), "m2970");

    host.DeleteWindow(UIRefiningWnd::kWindowId);
    // The deletion above ends the life of the first window, so the new one gets a reference of its
    // own.
    UIRefiningWnd& again = Ready({ { 984, 50, 1000 } });
    ClickSlot(again, 0);
    again.SetResultStep(2, 3);
    const Bytes same = Records({ { 984, 50, 1000 } });
    again.SetRefineItem(kItemIndex, same, 1, 0);
    Run(again, 14);
    // Going back keeps the item and its new list but drops the choice, so the refine button is
    // shown disabled again.
    Press(again, UIRefiningWnd::kReturnButtonId);
    EXPECT_EQ(again.GetState(), UIRefiningWnd::kReady);
    EXPECT_EQ(again.GetItem().m_index, kItemIndex) << "the re-sent item stays";
    EXPECT_EQ(again.GetChosenMaterial(), -1);
    EXPECT_TRUE(again.GetRefineButton()->IsShown() && again.GetRefineButton()->IsDisabled());

    ClickSlot(again, 0);
    // This time no new list follows the result, and return has nothing to go back to.
    again.SetResultStep(2, 4);
    Run(again, 14);
    Press(again, UIRefiningWnd::kReturnButtonId);
    EXPECT_EQ(again.GetState(), UIRefiningWnd::kWait) << "a destroyed item empties the window";
    EXPECT_EQ(again.GetItem().GetItemId(), 0);
}

TEST_F(RefiningWnd, PuttingAnItemInDroppingDraggingAndClosing)
{
    UIRefiningWnd& window = Open();
    // Two items that must be refused: index 3 is not identified, and index 4 is identified but
    // also part of the swap set.
    Stock(3, 1, 2101, false);
    SItemInfo swapItem = MakeItem(4, 1, "2102");
    swapItem.m_isIdentified = 1;
    swapItem.m_wearLocation = 1;
    g_clientState.AddItem(swapItem, false);
    g_clientState.PutSwapEquipItem(swapItem);

    EXPECT_EQ(window.SendMsg(nullptr, UIRefiningWnd::kPutItemMsg, 4, 0, 0, 0), -1);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { GMSG_END_DRAG, "", 0 } }));
    window.SendMsg(nullptr, UIRefiningWnd::kPutItemMsg, 3, 0, 0, 0);
    EXPECT_EQ(NoticeText(window), "m2970") << "an unidentified item cannot be refined";
    EXPECT_TRUE(sent.empty());

    SItemDragRecord drag;
    drag.m_kind = 1;
    drag.m_index = kItemIndex;
    // The two drops are one pixel apart and give a single request, so the area that takes an item
    // starts at x 109 on this row.
    window.OnDropItem(108, 201, &drag);
    window.OnDropItem(109, 201, &drag);
    EXPECT_EQ(sent, (std::vector<Bytes> { { 0xA1, 0x0A, 0x02, 0x00 } }));
    EXPECT_EQ(host.modeMessages.size(), 3u) << "every drop ends the drag";

    const Bytes records = Records({ { 984, 50, 1000 } });
    window.SetRefineItem(kItemIndex, records, 1, 0);
    window.OnLBtnDown(120, 220);
    EXPECT_EQ(view.calls, (std::vector<std::string> { "item drag 28 1201 1 -1" }));
    SItemDragRecord out;
    out.m_kind = 28;
    out.m_index = kItemIndex;
    std::unique_ptr<UIItemWnd, InfoWndDeleter> inventory(new UIItemWnd);
    inventory->Create(280, 200);
    inventory->OnDropItem(50, 50, &out);
    EXPECT_EQ(window.GetState(), UIRefiningWnd::kWait) << "dropped on the inventory, the item leaves the window";
    // Taking the item out empties the window without telling the server: the number of packets
    // stays at one.
    EXPECT_TRUE(window.GetMaterials().empty());
    EXPECT_EQ(sent.size(), 1u);

    sent.clear();
    // Cancel sends its packet and deletes the window, so the reference must not be used after
    // this.
    Press(window, UIRefiningWnd::kCancelButtonId);
    EXPECT_EQ(sent, (std::vector<Bytes> { { 0xA4, 0x0A } }));
    EXPECT_EQ(host.deletedIds, (std::vector<int> { UIRefiningWnd::kWindowId }));
}

} // namespace
