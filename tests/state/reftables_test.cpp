/*
 * Tests tables that are filled at startup: the numbers of MapInfoTable.scp, the emotion shortcut
 * texts from the registry, and the pet and skill effect tables. The scanner is first run on plain
 * strings; then LoadMapInfoTable fills the map property manager, from which the CClientState
 * getters read by map number. Hooks, manager and registry file are shared by the process, so the
 * tests that replace them put them back at the end.
 */
#include "appbase/setupsettings.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/mapinfotable.h"
#include "state/mappropertymgr.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<SMapPropertyValue> ScanText(std::string_view text)
{
    return ScanMapInfoTable({ reinterpret_cast<const std::uint8_t*>(text.data()), text.size() });
}

// Kept outside the test so that the hook lambda can read it without a capture; changing it
// switches the service without installing the hooks again.
int s_refTablesService = 0;

} // namespace

TEST(MapInfoTable, Scanning)
{
    using Values = std::vector<SMapPropertyValue>;
    // Each value is row, column, number. Line ends do not start a row: the 3 on the second line is
    // still row 0, column 2.
    EXPECT_EQ(ScanText("1 2 // c\r\n3\r\n"), (Values { { 0, 0, 1 }, { 0, 1, 2 }, { 0, 2, 3 } }));
    EXPECT_EQ(ScanText("1 2 // c\n3\n"), (Values { { 0, 0, 1 }, { 0, 1, 2 }, { 0, 2, 3 } })) << "LF line ends";
    EXPECT_EQ(ScanText("1\r2"), (Values { { 0, 0, 1 }, { 0, 1, 2 } })) << "a lone CR does not swallow the 2";
    EXPECT_EQ(ScanText("/* 9 */ 4 /* 5"), (Values { { 0, 0, 4 } })) << "an open comment runs to the end";
    // A word that is no number still takes a column, with the value 0, so the numbers after it
    // keep their places.
    EXPECT_EQ(ScanText("abc\t-7"), (Values { { 0, 0, 0 }, { 0, 1, -7 } }));
    // The first 15 digits give 123456789012345, which is above the 32-bit maximum. The other five
    // digits are skipped, not read as a second number.
    EXPECT_EQ(ScanText("12345678901234567890 5"), (Values { { 0, 0, 2147483647 }, { 0, 1, 5 } }))
        << "15 bytes read, the value clamped";
    EXPECT_EQ(ScanText("123456789012345-1"), (Values { { 0, 0, 2147483647 } })) << "the 16th byte is dropped";
    EXPECT_TRUE(ScanText("").empty());
    // A single slash opens no comment and counts as a word.
    EXPECT_TRUE(ScanText("/").size() == 1u);

    std::string numbers;
    // The table holds 30 rows of 27 columns, 810 numbers, so 811 is one too many. The last one
    // kept, 809, is 29 * 27 + 26.
    for (int i = 0; i < 811; ++i) {
        numbers += std::to_string(i) + " ";
    }
    const Values all = ScanText(numbers);
    ASSERT_EQ(all.size(), 810u) << "the 811th number would be row 30";
    EXPECT_EQ(all[27], (SMapPropertyValue { 1, 0, 27 })) << "the 28th number starts row 1";
    EXPECT_EQ(all.back(), (SMapPropertyValue { 29, 26, 809 }));
}

TEST(MapInfoTable, LoadingIntoThePropertyManager)
{
    TempInstallRoot root;
    RecordingMessageSink boxes;
    ScopedMessageSink scoped { boxes };
    SGameDataHooks dataHooks;
    dataHooks.serviceType = [] { return s_refTablesService; };
    SetGameDataHooks(dataHooks);
    ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    // A marker for whether the manager gets emptied. A row has only columns 0 to 26, so no loaded
    // file can write key 40.
    g_MapPropertyMgr->SetProperty(9, 40, 1);
    CClientState state;

    s_refTablesService = 0;
    // The temporary root has no table file yet, so this load fails. Service 0 reports that in a
    // box; service 1 below shows no further box.
    state.LoadMapInfoTable();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Load MapInfoTable Failed!");
    EXPECT_EQ(g_MapPropertyMgr->GetProperty(9, 40), 1) << "the default service keeps what it had";
    s_refTablesService = 1;
    state.LoadMapInfoTable();
    EXPECT_EQ(g_MapPropertyMgr->GetProperty(9, 40), 0) << "other services empty the manager";
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    // The eighth number lands in column 7, where GetMapProperty7 finds the 77 for map 0.
    root.WriteFile("data/MapInfoTable.scp", "5 6 0 0 0 0 0 77\r\n");
    state.LoadMapInfoTable();
    EXPECT_EQ(g_MapPropertyMgr->GetProperty(0, 0), 5);
    EXPECT_EQ(g_MapPropertyMgr->GetProperty(0, 1), 6);
    state.m_mapNumber = 0;
    ASSERT_NE(state.GetMapProperty7(), nullptr);
    EXPECT_EQ(*state.GetMapProperty7(), 77);
    EXPECT_EQ(state.GetMapProperty15(), nullptr) << "a key the row does not reach is absent";
    CMapPropertyMgr::DestroyInstance();
    SetGameDataHooks({});
}

TEST(StartupTables, EmotionShortcutTexts)
{
    TempInstallRoot root;
    // Registry access goes to a file in the temporary root from here on, until the last line
    // switches back.
    plat::UseRegistryFile(root.Path() / "registry.json");
    CClientState state;
    state.LoadEmotionShortcutTexts();
    // 548 is missing from the ids, so from slot 4 on the id is the slot plus 545, not 544.
    const int ids[] = { 544, 545, 546, 547, 549, 550, 551, 552, 553, 554 };
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(state.m_emotionShortcutTexts[i], GetMsgString(ids[i])) << "no key: the defaults";
    }

    const std::string key = std::string(kProgramKey) + "\\ShortCutList";
    ASSERT_TRUE(plat::Registry().CreateKey(plat::RegRoot::Machine, key));
    // ASSERT_TRUE returns from the function it stands in, so this lambda must return nothing, and
    // a failure leaves only the lambda.
    const auto set = [&](const char* name, std::string_view text) {
        ASSERT_TRUE(plat::Registry().SetValue(plat::RegRoot::Machine, key, name, plat::RegType::Text, text));
    };
    set("2", "/기쁨");
    set("3", "hello");
    set("4", std::string(60, 'x'));
    set("5", "");
    set("6", std::string("mine\0", 5));
    state.LoadEmotionShortcutTexts();
    EXPECT_EQ(state.m_emotionShortcutTexts[2], GetMsgString(546)) << "an old default stands for its message";
    EXPECT_EQ(state.m_emotionShortcutTexts[3], "hello");
    EXPECT_EQ(state.m_emotionShortcutTexts[4], GetMsgString(549)) << "longer than 50 bytes: ignored";
    EXPECT_EQ(state.m_emotionShortcutTexts[5], GetMsgString(550)) << "empty: ignored";
    // Five bytes were stored, with a zero at the end that must not become part of the text.
    EXPECT_EQ(state.m_emotionShortcutTexts[6], "mine");
    plat::UseRegistryFile(plat::DefaultRegistryFile());
}

TEST(StartupTables, PetEmotionsTalkCodesAndSkillEffects)
{
    CClientState state;
    state.InitPetEmotionTable();
    struct Case {
        int hunger;
        int intimacy;
        int situation;
        int value;
    };
    // The cell 4, 4, 6 is accepted, while hunger 5, intimacy -1 and situation 7 lie outside. -1 is
    // also the answer for 0, 2, 2 inside the table, so it does not prove a bad index.
    for (const Case& c : std::vector<Case> { { 0, 0, 0, 322 }, { 0, 2, 2, -1 }, { 0, 0, 6, 2 }, { 4, 4, 6, 302 },
             { 5, 0, 0, -1 }, { 0, -1, 0, -1 }, { 0, 0, 7, -1 } }) {
        EXPECT_EQ(state.GetCubeTableValue(c.hunger, c.intimacy, c.situation), c.value)
            << c.hunger << " " << c.intimacy << " " << c.situation;
    }
    state.m_sex = 1;
    // The code is put together from decimal digits: 1010 * 1000 + 4 * 100 + 2 * 10 + 1, where the
    // last 1 fits m_sex.
    EXPECT_EQ(state.GetPetTalkCode(1010, 4, 2), 1010421);
    EXPECT_EQ(state.m_sexCached, 1);

    state.InitSkillEffectTables();
    EXPECT_EQ(state.GetSkillEffectA(7), 16);
    EXPECT_EQ(state.GetSkillEffectA(8), -1);
    EXPECT_EQ(state.GetSkillEffectA(6000), -1);
    EXPECT_EQ(state.GetSkillEffectB(7), 17);
    EXPECT_EQ(state.GetSkillEffectB(2518), 1);
    int countA = 0;
    int countB = 0;
    // Counting the filled ids catches an entry lost or added anywhere in the range; whoever
    // changes a table must change its total below.
    for (int id = 0; id <= 5252; ++id) {
        countA += state.GetSkillEffectA(id) != -1 ? 1 : 0;
        countB += state.GetSkillEffectB(id) != -1 ? 1 : 0;
    }
    EXPECT_EQ(countA, 39);
    EXPECT_EQ(countB, 140);
}
