/*
 * Delivers pet, homunculus and egg packets and checks both the stored values and what the player
 * is shown. Static builders produce the packet bytes, Run delivers them, and the results are read
 * from g_clientState, the host's log, the actors or a probe window registered with the host. The
 * probes implement the interfaces through which the handlers pass data to a window. Pet state is
 * reset before and after each test because it is global.
 */
#include "gamedata/gamedatahooks.h"
#include "infopacketfixture.h"
#include "mode/game/handlerwindows.h"
#include "support/bytewriter.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An item's information window: the pet it was given.
class PetItemProbeWnd final : public UIWindow, public IPetItemInfo {
public:
    // Keeps a copy, so the test can look at the pet after the handler has returned.
    void SetPetInfo(const SPetInfo& pet) override { shown = pet; }
    SPetInfo shown;
};

// The pet information window: its name control and how often its texts were rebuilt.
class PetNameProbeWnd final : public UIWindow, public IPetNameDisplay, public IPetTextsDisplay {
public:
    // Assigning to a string copies the text; the view itself need not outlive the call.
    void SetPetName(std::string_view text) override { name = text; }
    void UpdatePetTexts() override { ++textUpdates; }
    std::string name;
    int textUpdates = 0;
};

class PetInfoPacketsTest : public InfoPacketFixture {
protected:
    void SetUp() override
    {
        InfoPacketFixture::SetUp();
        // Runs after the base SetUp, so the test starts from these empty values whatever the base
        // has prepared.
        ResetPetState();
    }
    void TearDown() override
    {
        ResetPetState();
        InfoPacketFixture::TearDown();
    }
    // Other tests' packets may have left pet values behind.
    static void ResetPetState()
    {
        g_clientState.m_petInfo = SPetInfo {};
        g_clientState.m_pet = SPetValues {};
        g_clientState.m_homunInfo = SHomunInfo {};
        g_clientState.m_homun = SHomunValues {};
        g_clientState.m_companionAi = SCompanionAiState {};
        // The egg test looks items up by inventory index, so a leftover item could turn an unknown
        // index into a known one.
        g_clientState.m_itemList.clear();
        g_clientState.m_petAid = 0;
        g_clientState.m_petTalkDoc.Clear();
        g_clientState.m_play = SPlayValues {};
        g_clientState.m_cmdNoTalkMsg2 = 0;
        // Also removes the service type and code page hooks that the reaction test installs.
        SetGameDataHooks({});
    }
    static std::vector<std::uint8_t> PetInfo(std::uint16_t level, std::int16_t hunger)
    {
        // Only level and hunger vary. The rest is fixed and checked by value: name flag 1,
        // intimacy 900, accessory 10013 and job 1002.
        return ByteWriter()
            .U16(0x01A2)
            .Fixed("Poring", 24)
            .U8(1)
            .U16(level)
            .I16(hunger)
            .I16(900)
            .U16(10013)
            .I16(1002)
            .Data();
    }
    // A homunculus record of either layout with its fullness and hit points.
    static std::vector<std::uint8_t> HomunInfo(std::uint16_t id, std::int16_t fullness, std::int32_t hp)
    {
        ByteWriter packet;
        packet.U16(id).Fixed("Lif", 24).U8(1).I16(20).I16(fullness).I16(250);
        // The two layouts differ in the middle only. 0x022E has an extra 32-bit value before the
        // eight stats and 16-bit hit points after them, while 0x0B2F has no extra value and 32-bit
        // hit points.
        if (id == 0x022E) {
            packet.I32(77);
            for (std::int16_t n = 1; n <= 8; ++n) {
                packet.I16(n);
            }
            packet.U16(static_cast<std::uint16_t>(hp)).U16(static_cast<std::uint16_t>(hp));
        } else {
            for (std::int16_t n = 1; n <= 8; ++n) {
                packet.I16(n);
            }
            packet.I32(hp).I32(hp);
        }
        // The shared tail holds the spell points and their maximum, the experience and the amount
        // needed, the skill points and the attack range.
        return packet.I16(30).I16(40).I32(500).I32(1000).I16(3).I16(5).Data();
    }
    static std::vector<std::uint8_t> Reaction(std::uint32_t id, std::int32_t value)
    {
        return ByteWriter().U16(0x01AA).U32(id).I32(value).Data();
    }
    int Lines(const std::string& line) const { return host.Count(line); }
};

TEST_F(PetInfoPacketsTest, AnItemsPetGoesToItsWindowAndTheOwnPetKeepsItsValues)
{
    PetItemProbeWnd itemWindow;
    host.windowObjects[12] = &itemWindow;
    // Values unlike those in the packet, so an overwrite of the own pet would show below.
    g_clientState.m_petInfo.hunger = 50;
    g_clientState.m_petInfo.level = 7;

    // Level 10003 marks an item's pet and is shown as level 3, with 10000 taken off.
    const std::vector<std::string> log = Run(PetInfo(10003, 40));
    EXPECT_NE(host.Find("make 12"), -1);
    // Find gives a position in the log, so this checks that the window is made before it gets its
    // message.
    EXPECT_GT(host.Find("window 12 msg 29"), host.Find("make 12"));
    EXPECT_EQ(itemWindow.shown.level, 3);
    EXPECT_EQ(itemWindow.shown.hunger, 40);
    EXPECT_EQ(itemWindow.shown.intimacy, 900);
    EXPECT_EQ(itemWindow.shown.accessory, 10013);
    EXPECT_EQ(itemWindow.shown.nameChanged, 1);
    EXPECT_EQ(itemWindow.shown.name.Get(), "Poring");
    EXPECT_EQ(g_clientState.m_petInfo.job, 1002) << "the display job is stored in both cases";
    EXPECT_EQ(g_clientState.m_petInfo.hunger, 50);
    EXPECT_EQ(g_clientState.m_petInfo.level, 7);
    EXPECT_TRUE(g_clientState.m_petInfo.name.IsEmpty());
}

TEST_F(PetInfoPacketsTest, TheOwnPetKeepsItsPreviousHungerAndRenamesItsWindow)
{
    PetNameProbeWnd petWindow;
    host.windowObjects[88] = &petWindow;
    // The old hunger has to be moved to previousHunger before the new one is stored; the other way
    // round both would read 40.
    g_clientState.m_petInfo.hunger = 50;

    Run(PetInfo(5, 40));
    const SPetInfo& pet = g_clientState.m_petInfo;
    EXPECT_EQ(pet.previousHunger, 50);
    EXPECT_EQ(pet.hunger, 40);
    EXPECT_EQ(pet.intimacy, 900);
    EXPECT_EQ(pet.accessory, 10013);
    EXPECT_EQ(pet.level, 5);
    EXPECT_EQ(pet.nameChanged, 1);
    EXPECT_EQ(pet.job, 1002);
    EXPECT_EQ(pet.name.Get(), "Poring");
    EXPECT_EQ(petWindow.name, "Poring");
    EXPECT_EQ(petWindow.textUpdates, 1);
    EXPECT_TRUE(petWindow.IsDirty());
    // A plain level such as 5 must not open the item window.
    EXPECT_EQ(host.Find("make 12"), -1);
}

// A one-line talk table, so the random pick has one choice: job 1010 in hunger word 2
// ("noting") and situation 1 ("hunting"). The pet's name card is not known, so the pet speaks
// under the name its information packet gave.
TEST_F(PetInfoPacketsTest, ReactionsShowEmotionsOrSpokenLines)
{
    // The file and the hooks have to be in place before LoadXmlTables runs, because the table is
    // read there. The tabs around the spoken text do not appear in the expected lines.
    root->WriteFile("data/PetTalkTable.xml",
        "<monster_talk_table><wilow><noting><hunting>\t오빠 안녕\t</hunting></noting></wilow></monster_talk_table>");
    // The talk table's names are read unscrambled outside the Korean service.
    SGameDataHooks hooks;
    hooks.serviceType = [] { return 1; };
    hooks.languageCodePage = [] { return 949; };
    SetGameDataHooks(hooks);
    g_clientState.LoadXmlTables();
    // The reactions below use this id, and the information packet after it supplies the name
    // "Poring" that stands before the spoken line.
    g_clientState.m_petAid = static_cast<int>(kActorWorldStrangerId);
    Run(PetInfo(5, 40));

    // The last decimal digit is the type and the rest its argument: 342 is type 2 with emotion 34.
    Run(Reaction(kActorWorldStrangerId, 342));
    EXPECT_EQ(actorLog, std::vector<std::string> { "msg 21 34 0 0 0" });

    struct Case {
        std::int32_t value;
        const char* line; // null: nothing is said
    };
    // A talk value splits the same way: 1010120 is job 1010, situation 1, hunger word 2 and type
    // 0. Type 1 speaks the table's words unchanged. Division in C++ truncates toward zero, so -342
    // gives type -2 and does not pass for the emotion type.
    const Case cases[] = {
        { 1010120, "Poring : 언니 안녕" }, // type 0: the owner's female word forms
        { 1010121, "Poring : 오빠 안녕" },
        { 1002120, nullptr }, // a job the table has no talk for
        { -342, nullptr }, // type -2 looks up a negative job and finds nothing
    };
    for (const Case& c : cases) {
        // The actor collects its spoken texts, so a line from the previous case would otherwise be
        // compared again.
        actors[2]->texts.clear();
        const std::vector<std::string> log = Run(Reaction(kActorWorldStrangerId, c.value));
        if (!c.line) {
            EXPECT_TRUE(actorLog.empty()) << c.value;
            EXPECT_TRUE(log.empty()) << c.value;
            continue;
        }
        EXPECT_EQ(actors[2]->texts, std::vector<std::string> { c.line }) << c.value;
        // Comparing the whole log also proves that nothing but the one chat line was produced.
        EXPECT_EQ(log, std::vector<std::string> { std::string("chat FAFAFA ") + c.line }) << c.value;
    }

    g_clientState.m_cmdNoTalkMsg2 = 1;
    EXPECT_TRUE(Run(Reaction(kActorWorldStrangerId, 1010121)).empty()) << "hidden from the chat window";
    EXPECT_EQ(actorLog.size(), 1u) << "the balloon still shows";

    Run(Reaction(999, 342));
    EXPECT_TRUE(actorLog.empty()) << "a pet out of view";
}

TEST_F(PetInfoPacketsTest, HomunculusLayoutsAndFullnessWarnings)
{
    Run(HomunInfo(0x0B2F, 50, 40000));
    // A reference to the global record, so the checks after the second packet read the new values
    // through it.
    const SHomunInfo& homun = g_clientState.m_homunInfo;
    EXPECT_EQ(homun.hp, 40000);
    EXPECT_EQ(homun.maxHp, 40000);
    EXPECT_EQ(homun.name.Get(), "Lif");
    EXPECT_EQ(homun.level, 20);
    EXPECT_EQ(homun.hunger, 50);
    EXPECT_EQ(homun.intimacy, 250);
    EXPECT_EQ(homun.stats, (std::array<std::int32_t, 8> { 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(homun.sp, 30);
    EXPECT_EQ(homun.maxSp, 40);
    EXPECT_EQ(homun.exp, 500);
    EXPECT_EQ(homun.expNeeded, 1000);
    EXPECT_EQ(g_clientState.m_homun.m_skillPoints, 3);
    EXPECT_EQ(g_clientState.m_companionAi.attackRange[0], 5) << "the scripts' GetV 4";

    Run(HomunInfo(0x022E, 50, 40000));
    // 40000 does not fit a signed 16-bit value and wraps to -25536.
    EXPECT_EQ(homun.hp, 40000 - 65536) << "16-bit signed";
    EXPECT_EQ(homun.stats, (std::array<std::int32_t, 8> { 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(g_clientState.m_homun.m_fourthValue, 77);

    // The homunculus window is told to refresh only once it is listed as existing.
    host.existingWindows.insert(114);
    const std::vector<std::string> log = Run(HomunInfo(0x0B2F, 50, 100));
    EXPECT_NE(std::find(log.begin(), log.end(), "window 114 msg 23"), log.end());
}

TEST_F(PetInfoPacketsTest, EachFullnessWarningLevelIsAnnouncedOnceUntilAnotherIs)
{
    struct Case {
        std::vector<std::int16_t> fullness;
        int warnings;
    };
    // Only the last announced level is remembered. In 5, 10, 5 the 10 replaces the first 5, so the
    // second 5 warns again. A 50 is no warning level and does not clear the memory, so 1, 50, 1
    // warns once. The value 2 is no level either.
    const Case cases[] = {
        { { 5, 5 }, 1 },
        { { 5, 10, 5 }, 3 },
        { { 1, 50, 1 }, 1 },
        { { 2, 50 }, 0 },
    };
    for (const Case& c : cases) {
        // Without this reset the second case would start with 5 already announced by the first and
        // count 2 warnings where 3 are expected.
        g_clientState.m_homun.m_lastWarnedFullness = 0;
        int warnings = 0;
        for (const std::int16_t fullness : c.fullness) {
            Run(HomunInfo(0x0B2F, fullness, 100));
            // Run starts with a fresh log, so the counts of the single packets are added up.
            warnings += Lines("chat 0000FF m1018");
        }
        EXPECT_EQ(warnings, c.warnings) << c.fullness.size();
    }
}

TEST_F(PetInfoPacketsTest, RequestResultsAndTheEggList)
{
    // Kinds 0 to 5 map to consecutive messages, from 2571 up to 2576.
    for (std::uint32_t kind = 0; kind < 6; ++kind) {
        EXPECT_EQ(Run(ByteWriter().U16(0x09FC).U32(kind).Data()),
            std::vector<std::string> { "chat 0000FF m" + std::to_string(2571 + kind) });
    }
    // Kind 6 prints nothing and resets both fields to -1, so they are given other values first.
    g_clientState.m_petInfo.eggItemIndex = 4;
    g_clientState.m_petInfo.job = 1002;
    EXPECT_TRUE(Run(ByteWriter().U16(0x09FC).U32(6).Data()).empty());
    EXPECT_EQ(g_clientState.m_petInfo.eggItemIndex, -1);
    EXPECT_EQ(g_clientState.m_petInfo.job, -1);
    // Set again because kind 6 has just cleared it; kind 7 must leave it alone.
    g_clientState.m_petInfo.job = 1002;
    EXPECT_TRUE(Run(ByteWriter().U16(0x09FC).U32(7).Data()).empty());
    EXPECT_EQ(g_clientState.m_petInfo.job, 1002);

    SItemInfo egg;
    egg.m_index = 5;
    egg.SetItemId(9001);
    g_clientState.m_itemList.push_back(egg);
    std::vector<std::string> added;
    // The item text is passed as a pointer in the first value and is copied here while the message
    // is being handled.
    host.onWindowMsg = [&](int id, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t, std::intptr_t) {
        if (id == 90 && message == 31) {
            added.push_back(std::string(reinterpret_cast<const char*>(v1)) + " " + std::to_string(v2));
        }
    };
    // The length 8 covers the 4-byte header and two 16-bit inventory indexes, 6 and 5. Only the 5
    // yields a message 31.
    const std::vector<std::string> log = Run(ByteWriter().U16(0x01A6).U16(8).U16(6).U16(5).Data());
    EXPECT_EQ(log,
        (std::vector<std::string> { "make 90", "window 90 msg 75", "window 90 msg 31", "window 90 msg 60" }));
    EXPECT_EQ(added, std::vector<std::string> { "9001 5" }) << "index 6 is not in the inventory";
}

} // namespace
