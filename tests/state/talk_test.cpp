/*
 * Tests the monster skill, monster talk and pet talk tables that CClientState reads from XML
 * files, and the chat lines built from their texts. The fixture installs hooks and a known pet, a
 * test writes the files into a temporary root, and LoadXmlTables has to run before the lookups.
 * GetEnemyMonsterTalk returns a line that already carries the speaker, while GetPetTalk returns
 * the bare text, which FormatTalkLine finishes.
 */
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Has static storage so that the serviceType lambda can read it without a capture, and a test can
// still change the service after SetUp has installed the hook.
int s_talkService = 1;

constexpr const char* kMonsterSkills = "<Monster_Action_Table>"
                                       "<poring><_28><action>3</action><loopType>1</loopType></_28>"
                                       "<_29><action>4</action></_29>"
                                       "<_-12345><action>9</action><loopType>2</loopType></_-12345></poring>"
                                       "</Monster_Action_Table>";
constexpr const char* kMonsterTalk = "<enemy_monster_talk_table><poring>"
                                     "<attack>A</attack><attack>B</attack>"
                                     "<castskill><28>cast 28</28></castskill>"
                                     "</poring></enemy_monster_talk_table>";
constexpr const char* kPetTalk = "<monster_talk_table><wilow><full><stand>\t오빠 안녕\t</stand></full>"
                                 "<hungry><normal>Pet text</normal></hungry></wilow></monster_talk_table>";

class TalkTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_talkService = 1;
        SGameDataHooks hooks;
        hooks.serviceType = [] { return s_talkService; };
        hooks.languageCodePage = [] { return 949; };
        SetGameDataHooks(hooks);
        // Links job 1002 to the <poring> elements, whose tags are lower case. Job 1010 keeps an
        // empty name here, yet the pet tests expect the wilow texts for it.
        state.m_jobSpriteNames.assign(1100, "");
        state.m_jobSpriteNames[1002] = "PORING";
        state.m_talkRandom.seed(7);
        state.m_petAid = 77;
        state.m_petInfo.name.Set("Pet");
    }
    void TearDown() override
    {
        // The hooks are set through free functions and outlive the fixture object, so they are
        // emptied here to keep them from reaching the next test.
        SetGameDataHooks({});
        SetClientStateHooks({});
    }

    // Writes the three tables, scrambled as the Korean service stores them when asked.
    void WriteTables(bool scrambled)
    {
        for (const auto& [file, text] : { std::pair { "data/MonsterSkillInfo.xml", kMonsterSkills },
                 std::pair { "data/MonsterTalkTable.xml", kMonsterTalk },
                 std::pair { "data/PetTalkTable.xml", kPetTalk } }) {
            // A copy is needed because the scrambling works in place and the literals are
            // constant.
            std::string bytes = text;
            if (scrambled) {
                ToggleTextScramble(bytes.data());
            }
            root.WriteFile(file, bytes);
        }
    }

    TempInstallRoot root;
    CClientState state;
};

} // namespace

TEST_F(TalkTables, MonsterSkillActions)
{
    WriteTables(false);
    state.LoadXmlTables();
    int action = 0;
    int loopType = 5;
    state.GetMonsterSkillInfo("Poring", 28, action, loopType);
    EXPECT_EQ(action, 3);
    EXPECT_EQ(loopType, 1);
    // The entry has action 4 but no loop type, and both outputs become 0. They hold 3 and 1 from
    // the call before, so the zeros show that they were overwritten.
    state.GetMonsterSkillInfo("PORING", 29, action, loopType);
    EXPECT_EQ(action, 0) << "an entry without its loop type";
    EXPECT_EQ(loopType, 0);
    loopType = 5;
    state.GetMonsterSkillInfo("poring", -12345, action, loopType);
    EXPECT_EQ(action, 9);
    loopType = 5;
    state.GetMonsterSkillInfo("drops", 28, action, loopType);
    EXPECT_EQ(action, -1);
    EXPECT_EQ(loopType, 5) << "a miss leaves the loop type alone";
}

TEST_F(TalkTables, MonsterTalkPicksEverySameNamedTextAndReadsScrambledFilesAsPlain)
{
    for (const bool scrambled : { false, true }) {
        s_talkService = scrambled ? 0 : 1;
        WriteTables(scrambled);
        state.LoadXmlTables();
        std::set<std::string> lines;
        // One draw shows only one of the two attack texts. Forty draws from the seeded generator
        // have to bring up both, and nothing else.
        for (int i = 0; i < 40; ++i) {
            lines.insert(state.GetEnemyMonsterTalk(1002, 0, 0, 77));
        }
        EXPECT_EQ(lines, (std::set<std::string> { "Pet : A", "Pet : B" })) << scrambled;
        EXPECT_EQ(state.GetEnemyMonsterTalk(1002, 1, 28, 77), "Pet : cast 28");
        EXPECT_EQ(state.GetEnemyMonsterTalk(1002, 1, 29, 77), "");
        EXPECT_EQ(state.GetEnemyMonsterTalk(1002, 7, 0, 77), "");
        EXPECT_EQ(state.GetPetTalk(1010, 0, 99), "Pet text") << "hunger 0 is \"hungry\", situation 99 \"normal\"";
        EXPECT_EQ(state.GetPetTalk(1010, 0, 99), "Pet text") << "the same plain text on every read";
    }
}

TEST_F(TalkTables, MissingFilesFindNothing)
{
    state.LoadXmlTables();
    int action = 0;
    int loopType = 0;
    state.GetMonsterSkillInfo("poring", 28, action, loopType);
    EXPECT_EQ(action, -1);
    EXPECT_EQ(state.GetPetTalk(1010, 3, 4), "");
}

TEST_F(TalkTables, TalkLines)
{
    WriteTables(false);
    state.LoadXmlTables();
    // Hunger 3 with situation 4 selects <full><stand>. The lookup keeps the tabs around the text;
    // FormatTalkLine strips them below.
    const std::string petText = state.GetPetTalk(1010, 3, 4);
    EXPECT_EQ(petText, "\t오빠 안녕\t");
    EXPECT_EQ(state.FormatTalkLine(petText, 77, true), "Pet : 언니 안녕") << "the pet before its actor exists";
    EXPECT_EQ(state.FormatTalkLine("hi", 12, false), "") << "a speaker without a name";

    SClientStateHooks hooks;
    hooks.actorName = [](int aid) { return aid == 12 ? std::string("Bob") : std::string(); };
    SetClientStateHooks(hooks);
    struct Case {
        const char* text;
        const char* line;
    };
    // Only the matched word is exchanged, so a particle after it stays as it was, and every
    // occurrence is replaced. The "%s%n" case requires that the text is never taken as a format
    // string.
    for (const Case& c : std::vector<Case> { { "형씨요", "Bob : 아가씨요" }, { "도련님은", "Bob : 아가씨은" },
             { "오빠, 아빠!", "Bob : 언니, 엄마!" }, { "오빠 오빠", "Bob : 언니 언니" }, { "%s%n", "Bob : %s%n" },
             // The bytes of "아빠" (BE C6 BA FC) straddle these three characters: no key starts here.
             { "\xB0\xBE\xC6\xBA\xFC\xA1", "Bob : \xB0\xBE\xC6\xBA\xFC\xA1" } }) {
        EXPECT_EQ(state.FormatTalkLine(c.text, 12, true), c.line) << c.text;
    }
    EXPECT_EQ(state.FormatTalkLine("오빠", 12, false), "Bob : 오빠");
    // The limit covers the whole line: "Bob : " takes 6 bytes, so 249 of the 400 letters remain.
    const std::string longText(400, 'x');
    EXPECT_EQ(state.FormatTalkLine(longText, 12, false).size(), 255u);
}
