// The homunculus, mercenary and pet information windows: the intimacy, hunger and title
// tables, renaming with consent, the feed answer, deleting and dismissing, the contract time,
// the pet's command list and evolution.
#include "windows/companions/uihomuninfownd.h"
#include "windows/companions/uimerinfownd.h"
#include "windows/companions/uipetinfownd.h"
#include "windows/localdatetext.h"

#include "childwindow.h"
#include "gamedata/formatmsg.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/petevolutionmgr.h"
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "support/faketextbackend.h"
#include "support/itemfixture.h"
#include "ui/controls/uicheckbox.h"
#include "ui/text/uieditctrl2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace {

// The three companion windows are real, while the windows around them are recorders that keep what
// they are sent. The records live in the global client state, so a test changes them before it
// opens a window and the destructor empties them for the next test.
class CompanionWndTest : public ::testing::Test {
protected:
    CompanionWndTest()
    {
        LoadMsgStringTable();
        host.factories[UIHomunInfoWnd::kWindowId] = [] {
            auto* window = new UIHomunInfoWnd;
            window->Create(280, 208);
            return window;
        };
        host.factories[UIMerInfoWnd::kWindowId] = [] {
            auto* window = new UIMerInfoWnd;
            window->Create(280, 180);
            return window;
        };
        host.factories[UIPetInfoWnd::kWindowId] = [] {
            auto* window = new UIPetInfoWnd;
            window->Create(280, 160);
            return window;
        };
        // For 31 and 264 only their being open matters: 31 makes the feed answer be refused and
        // 264 the pet's feed command.
        for (int id : { UIHomunInfoWnd::kSkillWindowId, UIMerInfoWnd::kSkillWindowId, 31, 264 }) {
            host.factories[id] = [] { return new InfoWndRecorder; };
        }
        // The pointer is kept so that tests can look at the list after the command that made it.
        // The host owns the window, so the pointer is good only while the host keeps it.
        host.factories[UIPetInfoWnd::kCommandListId] = [this] {
            auto* list = new InfoWndRecorder;
            // Message 31 adds one entry to the list. It is named here as a message with a text, so
            // the recorder keeps the entry's words; the second value is the command id, collected
            // in `listIds`.
            list->textMessages = { 31 };
            list->onMessage = [this](int message, std::intptr_t, std::intptr_t value2) {
                if (message == 31) {
                    listIds.push_back(int(value2));
                }
            };
            commandList = list;
            return list;
        };
        host.factories[UIPetInfoWnd::kEvolutionWindowId] = [this] {
            evolution = new InfoWndRecorder;
            return evolution;
        };
        // Both renaming messages carry the new name as text, which the tests compare.
        host.textModeMessages = { 145, 185 };
        g_clientState.m_homunInfo = SHomunInfo {};
        g_clientState.m_homunInfo.job = 6001;
        g_clientState.m_homunInfo.name.Set("Lif");
        g_clientState.m_petInfo = SPetInfo {};
        g_clientState.m_petInfo.job = 1002;
        g_clientState.m_petInfo.name.Set("Poring");
    }
    ~CompanionWndTest() override
    {
        g_clientState.m_homunInfo = SHomunInfo {};
        g_clientState.m_mercInfo = SMercInfo {};
        g_clientState.m_petInfo = SPetInfo {};
        g_clientState.ClearInventoryAndEquipment();
        g_MannerWords.Clear();
    }
    // The cast is unchecked, so `Window` must be the class that the factory of `windowId` makes.
    // The list of made windows is emptied so that a test sees only what its own commands open.
    template <class Window> Window* Open(int windowId)
    {
        auto* window = static_cast<Window*>(host.MakeWindow(windowId));
        host.madeIds.clear();
        return window;
    }

    // The mercenary window drawn over that record; what it drew is in the text job's log.
    UIMerInfoWnd* DrawMercenary(const SMercInfo& merc)
    {
        g_clientState.m_mercInfo = merc;
        auto* window = Open<UIMerInfoWnd>(UIMerInfoWnd::kWindowId);
        // Clearing the log after the window is made leaves only what OnDraw writes. A text scope
        // must already be alive in the calling test for the log to be filled.
        FakeTextBackend::Log().clear();
        window->OnDraw();
        return window;
    }
    // The text drawn at that y, or null.
    static const STextCall* DrawnText(std::string_view text, int y)
    {
        const auto& log = FakeTextBackend::Log();
        // The x is left out of the search so that a test can check it on the call found. The
        // pointer leads into the log and is lost once the log is cleared or grows.
        const auto drawn = std::find_if(
            log.begin(), log.end(), [&](const STextCall& call) { return call.text == text && call.y == y; });
        return drawn == log.end() ? nullptr : &*drawn;
    }

    InfoWndHost host;
    InfoWndRecorder* commandList = nullptr;
    InfoWndRecorder* evolution = nullptr;
    std::vector<int> listIds;
};

TEST(CompanionTablesTest, IntimacyHungerAndTitles)
{
    // The pairs sit on the edges of the bands: 3 and 4 differ, and so do 910 and 911. Zero still
    // belongs to the lowest band, while -1 and 1001 fall outside the scale and give 676.
    for (const auto& [intimacy, msg] : { std::pair { 3, 1022 }, std::pair { 4, 1021 }, std::pair { 910, 674 },
             std::pair { 911, 675 }, std::pair { 1001, 676 }, std::pair { -1, 676 }, std::pair { 0, 1022 } }) {
        EXPECT_EQ(UIHomunInfoWnd::IntimacyMsg(intimacy), msg) << intimacy;
    }
    using I = UIPetInfoWnd::SIntimacy;
    struct PetCase {
        int intimacy, job;
        I expected;
    };
    // The second number of the result is the bar's percentage within the band: 900 fills its band
    // at 100 and 901 starts the next at 1. The job matters too: an intimacy of 30 gives text 672
    // at 30 percent for job 0, but text 1021 at 50 percent for job 4051.
    for (const PetCase& c :
        { PetCase { 901, 0, I { 675, 1 } }, PetCase { 900, 0, I { 674, 100 } }, PetCase { 30, 4051, I { 1021, 50 } },
            PetCase { 30, 0, I { 672, 30 } }, PetCase { 10, 4050, I { 1022, 10 } }, PetCase { -1, 0, I { 676, 0 } },
            PetCase { 1001, 4052, I { 676, 0 } } }) {
        EXPECT_EQ(UIPetInfoWnd::IntimacyOf(c.intimacy, c.job), c.expected) << c.intimacy << "/" << c.job;
    }
    // A hunger of 10 is the last value of its band and 11 the first of the next; values outside 0
    // to 100 give 676.
    for (const auto& [hunger, msg] : { std::pair { 10, 667 }, std::pair { 11, 668 }, std::pair { 75, 669 },
             std::pair { 100, 671 }, std::pair { 101, 676 }, std::pair { -1, 676 } }) {
        EXPECT_EQ(UIPetInfoWnd::HungerMsg(hunger), msg) << hunger;
    }
    // Three runs of ten jobs have a title each: 6017 to 6026, 6027 to 6036 and 6037 to 6046. The
    // message numbers do not rise with the jobs, as the second run has 1183 and the third 1182.
    // The jobs just outside give 1367.
    for (const auto& [job, msg] :
        { std::pair { 6016, 1367 }, std::pair { 6017, 1181 }, std::pair { 6026, 1181 }, std::pair { 6027, 1183 },
            std::pair { 6036, 1183 }, std::pair { 6037, 1182 }, std::pair { 6046, 1182 }, std::pair { 6047, 1367 } }) {
        EXPECT_EQ(UIMerInfoWnd::TitleMsg(job), msg) << job;
    }
}

TEST(CompanionTablesTest, ContractEndIsShownInLocalTime)
{
    const char* oldZone = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer that getenv returned. The
    // pointer is later only tested for null, to tell an unset zone from an empty one.
    const std::string saved = oldZone ? oldZone : "";
    setenv("TZ", "UTC", 1);
    // The C library takes up the changed TZ only when tzset runs, so it is called after setting
    // the zone and again after putting it back.
    tzset();
    LoadMsgStringTable();
    // 31 full days after the start of 1970 is the first of February, and the rest of the sum adds
    // 5 hours and 7 minutes.
    EXPECT_EQ(LocalDateText(86400 * 31 + 3600 * 5 + 60 * 7), "02월 01일 05시 07분");
    if (oldZone) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(CompanionWndTest, RenameNeedsAValidNameAndConsent)
{
    struct Case {
        std::string name;
        int answer;
        std::vector<int> boxes; // message texts of the boxes, 0 for the confirmation
        bool renamed;
        std::string editAfter;
    };
    const std::string name23(23, 'a');
    const std::string name24(24, 'a');
    // A name of 23 bytes passes and one of 24 is refused before any question. Markup is refused
    // just as early, but a forbidden word is refused only after the yes, hence its two boxes.
    // Answer 171 puts the old name back into the edit, while 168 and 167 leave the typed text
    // there.
    const Case cases[] = {
        { name24, 170, { 938 }, false, name24 },
        { name23, 170, { 0 }, true, name23 },
        { "x<ITEML>1</ITEML>", 170, { 2812 }, false, "x<ITEML>1</ITEML>" },
        { "Neo", 171, { 0 }, false, "Lif" },
        { "Neo", 168, { 0 }, false, "Neo" },
        { "Neo", 167, { 0 }, false, "Neo" },
        { "badword", 170, { 0, 2948 }, false, "Lif" },
    };
    g_MannerWords.Add("badword");
    for (const Case& c : cases) {
        // A successful case changes the record, so the old name is set again before the window
        // opens and fills its edit from it.
        g_clientState.m_homunInfo.name.Set("Lif");
        auto* window = Open<UIHomunInfoWnd>(UIHomunInfoWnd::kWindowId);
        // The records are emptied after the opening so that only the rename button's own boxes and
        // messages are compared.
        host.boxes.clear();
        host.modeMessages.clear();
        host.boxAnswer = c.answer;
        window->NameEdit()->SetText(c.name);
        window->SendMsg(nullptr, 6, UIHomunInfoWnd::kRenameButton, 0, 0, 0);
        std::vector<SInfoWndCall> expectedBoxes;
        for (int msg : c.boxes) {
            // Kind 2 is the question, with the new name formatted into text 2977; kind 1 is a
            // plain notice.
            expectedBoxes.push_back(
                msg == 0 ? SInfoWndCall { 2, FormatMsg(2977, c.name), 0 } : SInfoWndCall { 1, GetMsgString(msg), 0 });
        }
        EXPECT_EQ(host.boxes, expectedBoxes) << c.name << " " << c.answer;
        EXPECT_EQ(g_clientState.m_homunInfo.name.Get(), c.renamed ? c.name : "Lif") << c.name;
        const std::vector<SInfoWndCall> expectedMode
            = c.renamed ? std::vector<SInfoWndCall> { { 185, c.name, 0 } } : std::vector<SInfoWndCall> {};
        EXPECT_EQ(host.modeMessages, expectedMode) << c.name;
        EXPECT_EQ(window->NameEdit()->GetText(), c.editAfter) << c.name << " " << c.answer;
        // The window is closed so that the next case starts with a new one and not with this
        // case's edit text.
        host.DeleteWindow(UIHomunInfoWnd::kWindowId);
    }

    // The pet's window goes the same way but reports the name with message 145 instead of 185.
    auto* pet = Open<UIPetInfoWnd>(UIPetInfoWnd::kWindowId);
    host.boxAnswer = 170;
    host.modeMessages.clear();
    pet->NameEdit()->SetText("Drops");
    pet->SendMsg(nullptr, 6, UIPetInfoWnd::kRenameButton, 0, 0, 0);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 145, "Drops", 0 } }));
    EXPECT_EQ(g_clientState.m_petInfo.name.Get(), "Drops");
}

TEST_F(CompanionWndTest, TheSelfFeedingBoxShowsTheServersLastAnswer)
{
    for (const std::uint8_t answered : { std::uint8_t(1), std::uint8_t(0) }) {
        // The flag is set before the window opens because the box takes its state from it then;
        // both values are tried so that a fixed state cannot pass.
        g_clientState.m_homunAutoFeed = answered;
        auto* homun = Open<UIHomunInfoWnd>(UIHomunInfoWnd::kWindowId);
        const UICheckBox* box = ChildWithId<UICheckBox>(*homun, UIHomunInfoWnd::kSelfFeedBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetCheck(), answered);
        host.DeleteWindow(UIHomunInfoWnd::kWindowId);
    }
}

TEST_F(CompanionWndTest, FeedAnswerIsRefusedWhileTrading)
{
    auto* homun = Open<UIHomunInfoWnd>(UIHomunInfoWnd::kWindowId);
    // Only 170 counts as yes. The 171 sent first must leave nothing behind, so exactly one message
    // with value 1 is expected after both.
    homun->SendMsg(nullptr, 6, UIHomunInfoWnd::kFeedAnswer, 171, 0, 0);
    homun->SendMsg(nullptr, 6, UIHomunInfoWnd::kFeedAnswer, 170, 0, 0);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 184, "", 1 } }));
    host.MakeWindow(31);
    homun->SendMsg(nullptr, 6, UIHomunInfoWnd::kFeedAnswer, 170, 0, 0);
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, GetMsgString(3551), 0x0000FF } }));

    // The trade window opened above is still there, so the pet's yes is refused as well, with text
    // 3550 instead of 3551.
    auto* pet = Open<UIPetInfoWnd>(UIPetInfoWnd::kWindowId);
    host.modeMessages.clear();
    pet->SendMsg(nullptr, 6, UIPetInfoWnd::kFeedAnswer, 170, 0, 0);
    EXPECT_EQ(host.ChatLines().back(), (SInfoWndCall { 0, GetMsgString(3550), 0x0000FF }));
    EXPECT_TRUE(host.modeMessages.empty());
}

TEST_F(CompanionWndTest, DeletingAndDismissingNeedAYes)
{
    auto* homun = Open<UIHomunInfoWnd>(UIHomunInfoWnd::kWindowId);
    g_clientState.m_hasHomun = true;
    // The status is filled with values other than zero so that the clearing after the yes can be
    // seen.
    g_clientState.m_homunStatus.fill(3);
    host.boxAnswer = 168;
    homun->SendMsg(nullptr, 6, UIHomunInfoWnd::kDeleteButton, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_TRUE(host.deletedIds.empty());

    host.boxAnswer = 170;
    homun->SendMsg(nullptr, 6, UIHomunInfoWnd::kDeleteButton, 0, 0, 0);
    // Message 184 is shared with feeding: value 1 feeds and value 2 deletes. Window 114 must close
    // before 113.
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 184, "", 2 } }));
    EXPECT_EQ(host.deletedIds, (std::vector<int> { 114, 113 }));
    EXPECT_FALSE(g_clientState.m_hasHomun) << "the hotkeys and the AI no longer see a homunculus";
    EXPECT_EQ(g_clientState.m_homunStatus, (std::array<int, 6> {}));
    EXPECT_EQ(g_clientState.m_homunInfo.job, 6001) << "the record stays for the next information packet";
    EXPECT_EQ(host.boxes.back().text, GetMsgString(955));

    // The record is filled before the window opens. The box answer is still 170 from above, so the
    // dismissal is confirmed without setting it again.
    g_clientState.m_mercInfo.job = 6020;
    g_clientState.m_hasMerc = true;
    auto* merc = Open<UIMerInfoWnd>(UIMerInfoWnd::kWindowId);
    host.modeMessages.clear();
    host.deletedIds.clear();
    merc->SendMsg(nullptr, 6, UIMerInfoWnd::kDismissButton, 0, 0, 0);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 186, "", 2 } }));
    EXPECT_EQ(host.deletedIds, (std::vector<int> { 126, 125 }));
    EXPECT_FALSE(g_clientState.m_hasMerc);
}

TEST_F(CompanionWndTest, SkillButtonsToggleTheSkillWindows)
{
    auto* homun = Open<UIHomunInfoWnd>(UIHomunInfoWnd::kWindowId);
    homun->SendMsg(nullptr, 6, UIHomunInfoWnd::kSkillButton, 0, 0, 0);
    EXPECT_NE(host.GetWindow(UIHomunInfoWnd::kSkillWindowId), nullptr);
    homun->SendMsg(nullptr, 6, UIHomunInfoWnd::kSkillButton, 0, 0, 0);
    EXPECT_EQ(host.GetWindow(UIHomunInfoWnd::kSkillWindowId), nullptr);

    auto* merc = Open<UIMerInfoWnd>(UIMerInfoWnd::kWindowId);
    merc->SendMsg(nullptr, 6, UIMerInfoWnd::kSkillButton, 0, 0, 0);
    EXPECT_NE(host.GetWindow(UIMerInfoWnd::kSkillWindowId), nullptr);
}

TEST_F(CompanionWndTest, PetCommandListOffersEvolutionAndAutomaticFeeding)
{
    CPetEvolutionMgr evolutions;
    // The chain under test runs from the egg's inventory index 7 to the item named "9001" and from
    // there to the recipes that start at 9001. Two recipes make two evolution entries, and the
    // feeding registration makes the automatic feeding entry.
    evolutions.InsertRecipe(9001, 9101, 501, 1);
    evolutions.InsertRecipe(9001, 9102, 502, 1);
    evolutions.AddAutoFeedingPet(9001);
    g_PetEvolutionMgr = &evolutions;
    g_clientState.AddItem(MakeItem(7, 1, "9001"), false);
    g_clientState.m_petInfo.eggItemIndex = 7;

    auto* pet = Open<UIPetInfoWnd>(UIPetInfoWnd::kWindowId);
    pet->Move(100, 50);
    pet->SendMsg(nullptr, 6, UIPetInfoWnd::kCommandButton, 0, 0, 0);
    // The manager is a local object, so the global pointer is taken back before the first
    // assertion that could leave the test early. The evolve commands further down work without it.
    g_PetEvolutionMgr = nullptr;
    ASSERT_NE(commandList, nullptr);
    // Command 454 appears once for each recipe, so the entries share an id and differ in their
    // text; 455 is the automatic feeding entry.
    EXPECT_EQ(listIds, (std::vector<int> { 450, 451, 452, 453, 454, 454, 455 }));
    // Entry 4 is the first evolution. Cutting the first 7 bytes leaves the item's name, and
    // formatting that name into text 2568 must give the same entry again.
    EXPECT_EQ(commandList->messages[4].text, FormatMsg(2568, commandList->messages[4].text.substr(7)));
    // The height is 16 for each of the seven entries. With the pet window at 100, 50 the list
    // stands 160 to the right of its corner and 44 below it.
    EXPECT_EQ(commandList->GetHeight(), 112);
    EXPECT_EQ(commandList->GetWidth(), 110);
    EXPECT_EQ(commandList->GetX(), 260);
    EXPECT_EQ(commandList->GetY(), 94);
    // The last message tells the list which window its choices go to: 88 is the pet window's id.
    EXPECT_EQ(commandList->messages.back(), (InfoWndRecorder::SMessage { 83, 88, "" }));

    // Evolving is refused at 900 and allowed from 901, the same edge at which the intimacy text
    // changes from 674 to 675. The command list, window 260, closes in both cases.
    g_clientState.m_petInfo.intimacy = 900;
    pet->SendMsg(nullptr, 39, UIPetInfoWnd::kEvolve, 9102, 0, 0);
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, GetMsgString(2576), 0x0000FF } }));
    EXPECT_EQ(evolution, nullptr);
    EXPECT_EQ(host.deletedIds, std::vector<int> { 260 });

    g_clientState.m_petInfo.intimacy = 901;
    pet->SendMsg(nullptr, 39, UIPetInfoWnd::kEvolve, 9102, 0, 0);
    ASSERT_NE(evolution, nullptr);
    // The evolution window is told the egg the pet comes from, 9001, and not the chosen result
    // 9102.
    EXPECT_EQ(evolution->messages, (std::vector<InfoWndRecorder::SMessage> { { 142, 9001, "" } }));
    EXPECT_EQ(host.deletedIds, (std::vector<int> { 260, 260, 88 })) << "the pet window closes";
}

TEST_F(CompanionWndTest, PetCommandsReachTheGameMode)
{
    auto* pet = Open<UIPetInfoWnd>(UIPetInfoWnd::kWindowId);
    for (int id : { UIPetInfoWnd::kPerform, UIPetInfoWnd::kUnequip, UIPetInfoWnd::kToEgg }) {
        pet->SendMsg(nullptr, 39, id, 0, 0, 0);
    }
    // The three commands share message 150 and differ only in the value, which is 2 for
    // performing, 4 for unequipping and 3 for going back to the egg.
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 150, "", 2 }, { 150, "", 4 }, { 150, "", 3 } }));
    host.MakeWindow(264);
    pet->SendMsg(nullptr, 39, UIPetInfoWnd::kFeed, 0, 0, 0);
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, GetMsgString(2985), 0x0000FF } }));
}

TEST_F(CompanionWndTest, PetIntimacyUpdatesTheTextAndBar)
{
    g_clientState.m_petInfo.intimacy = 901;
    auto* pet = Open<UIPetInfoWnd>(UIPetInfoWnd::kWindowId);
    EXPECT_EQ(pet->GetIntimacyMsg(), 675);
    EXPECT_EQ(pet->GetBarPercent(), 1);
    // A value off the scale must also reset the bar, not leave the 1 percent of 901 standing.
    // UpdateIntimacy has to be called for the window to take up the changed record.
    g_clientState.m_petInfo.intimacy = 5000;
    pet->UpdateIntimacy();
    EXPECT_EQ(pet->GetIntimacyMsg(), 676);
    EXPECT_EQ(pet->GetBarPercent(), 0);
}

TEST_F(CompanionWndTest, AnEmptyNameTakesTheJobName)
{
    // The job name is written back into the record as well as shown in the edit, so later readers
    // of the record do not meet an empty name.
    g_clientState.m_homunInfo.name.Set("");
    auto* homun = Open<UIHomunInfoWnd>(UIHomunInfoWnd::kWindowId);
    EXPECT_EQ(homun->NameEdit()->GetText(), g_clientState.GetJobName(6001, -1));
    EXPECT_EQ(g_clientState.m_homunInfo.name.Get(), g_clientState.GetJobName(6001, -1));

    SCompanionName name;
    name.Set(std::string(40, 'z'));
    EXPECT_EQ(name.Get(), std::string(31, 'z')) << "the field keeps its terminator";
}

TEST_F(CompanionWndTest, TheHomunculusFullnessIsANumberEndingAtItsColumn)
{
    // Drawn like the window's other numbers, it ends at x 200 and stays clear of the hint
    // text that starts at x 225.
    FakeTextScope text;
    g_clientState.m_homunInfo.hunger = 50;
    auto* homun = Open<UIHomunInfoWnd>(UIHomunInfoWnd::kWindowId);
    FakeTextBackend::Log().clear();
    homun->OnDraw();
    const auto& log = FakeTextBackend::Log();
    const auto fullness = std::find_if(log.begin(), log.end(), [](const STextCall& c) { return c.text == "50 / 100"; });
    ASSERT_NE(fullness, log.end());
    // The text "50 / 100" has 8 characters of equal width in the fake font, so a text ending at x
    // 200 starts 8 advances to its left.
    EXPECT_EQ(fullness->x, 200 - 8 * FakeTextBackend::kAdvance);
    EXPECT_EQ(fullness->y, 130);
    EXPECT_EQ(fullness->font, 1);
    EXPECT_EQ(fullness->size, 14);
}

TEST_F(CompanionWndTest, TheMercenaryValuesStartAtTheirColumns)
{
    // The HP and SP texts stand to the right of their gauges (which end at x 202) and the three
    // counts start at their columns; the status values stay right-aligned at x 79.
    FakeTextScope text;
    SMercInfo merc;
    merc.job = 6017;
    merc.hp = 421;
    merc.maxHp = 530;
    merc.sp = 230;
    merc.maxSp = 410;
    merc.faith = 27;
    merc.summonCount = 12;
    merc.killCount = 1548;
    merc.stats[0] = 210;
    DrawMercenary(merc);
    struct Case {
        const char* text;
        int x, y;
    };
    // Left-aligned values are expected at the column itself. Only "210" is right-aligned, so its
    // start is 79 less the width of its 3 characters.
    for (const Case c : { Case { "421 / 530", 218, 70 }, Case { "230 / 410", 218, 85 }, Case { "27", 170, 133 },
             Case { "12", 170, 157 }, Case { "1548", 245, 157 }, Case { "210", 79 - 3 * FakeTextBackend::kAdvance, 24 } }) {
        const STextCall* drawn = DrawnText(c.text, c.y);
        ASSERT_NE(drawn, nullptr) << c.text;
        EXPECT_EQ(drawn->x, c.x) << c.text;
        EXPECT_EQ(drawn->font, 1) << c.text;
        EXPECT_EQ(drawn->size, 14) << c.text;
    }
}

TEST_F(CompanionWndTest, AMercenaryValueTooWideForTheWindowIsDrawnSmallerAndWhole)
{
    // In the real fonts four-digit hit points beside their gauge, and a long kill count, would
    // run past the window's right edge (the player read "4210 / 53"): they keep their columns
    // and are drawn in a smaller size that holds them. Narrower values keep the 14-pixel font.
    RealTextLogScope text;
    SMercInfo merc;
    merc.job = 6017;
    merc.hp = 4210;
    merc.maxHp = 5300;
    merc.sp = 23;
    merc.maxSp = 41;
    merc.killCount = 123456;
    UIMerInfoWnd* window = DrawMercenary(merc);
    struct Case {
        const char* text;
        int x, y;
        bool smaller;
    };
    for (const Case c : { Case { "4210 / 5300", 218, 70, true }, Case { "123456", 245, 157, true },
             Case { "23 / 41", 218, 85, false } }) {
        const STextCall* drawn = DrawnText(c.text, c.y);
        ASSERT_NE(drawn, nullptr) << c.text;
        EXPECT_EQ(drawn->x, c.x) << c.text;
        // This checks both ways: the two wide values must be below size 14, and the narrow one
        // must not have been reduced.
        EXPECT_EQ(drawn->size < 14, c.smaller) << c.text << " at " << drawn->size;
        // The width is measured with the font and size that were really drawn, so the whole text
        // has to end inside the window's right edge.
        EXPECT_LE(c.x + window->GetTextWidth(c.text, 0, drawn->font, drawn->size), window->GetWidth()) << c.text;
    }
}

} // namespace
