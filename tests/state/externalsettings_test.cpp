/*
 * Checks which settings script is chosen and what LoadExternalSettings takes from it.
 * ExternalSettingsFile turns service number, server kind and launch tag into a path; the other
 * tests write a script into a temporary install folder, load it and read the limits, auras and
 * race flag from the state. The values come through the two Lua accessor functions, so the fixture
 * loads those first. Errors are read from a message sink, because loading carries on after them.
 */
#include "gamedata/gamedatahooks.h"
#include "gamedata/luabridge.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/externalsettings.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(ExternalSettingsFile, ChosenByServiceServerKindAndLaunchTag)
{
    struct SCase {
        int service;
        int server;
        const char* tag;
        const char* file;
    };
    // The tag matters only for some server kinds. For service 0 and server 1, "xQmPelumex" adds
    // "_qm" after "_pel" while "Dev" does not; for server 0 "Dev" does add it, and for server 5 it
    // is ignored. Services 8 and 19 have no file and give an empty path.
    const SCase cases[] = {
        { 0, 1, "xQmPelumex", "Lua Files\\service_korea\\ExternalSettings_kr_pel_qm" },
        { 0, 1, "Dev", "Lua Files\\service_korea\\ExternalSettings_kr_pel" },
        { 0, 2, "", "Lua Files\\service_korea\\ExternalSettings_kr_indoor" },
        { 0, 0, "Dev", "Lua Files\\service_korea\\ExternalSettings_kr_qm" },
        { 0, 0, "", "Lua Files\\service_korea\\ExternalSettings_kr" },
        { 0, 5, "Dev", "Lua Files\\service_korea\\ExternalSettings_kr" },
        { 1, 0, "", "Lua Files\\service_usa\\ExternalSettings_usa" },
        { 2, 1, "", "Lua Files\\service_japan\\ExternalSettings_jp_pel" },
        { 12, 2, "", "Lua Files\\service_brazil\\ExternalSettings_br" },
        { 18, 1, "", "Lua Files\\service_france\\ExternalSettings_fr_pel" },
        { 8, 0, "", "" },
        { 19, 1, "", "" },
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(ExternalSettingsFile(c.service, c.server, c.tag), c.file) << c.service << " " << c.server;
    }
}

// The accessors the service's Lua data provide: the value under a key, -1 when it is missing.
constexpr const char* kAccessors
    = "function GetTableIntValueForC(t, k)\n"
      "  local v = _G[t] and _G[t][k]\n"
      "  if type(v) ~= 'number' then return -1 end\n"
      "  return v\n"
      "end\n"
      "function GetTableBoolValueForC(t, k) return _G[t] ~= nil and _G[t][k] == true end\n";

// Gives each test its own install folder, Lua bridge and message sink. A test chooses its service
// with UseService, writes a script where one is needed and then calls LoadExternalSettings.
class ServiceSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.m_luaBridge = std::make_unique<CLuaBridge>();
        ASSERT_TRUE(state.m_luaBridge->Open());
        // The accessors are a file of their own in the install root, so a settings script holds
        // nothing but tables.
        root.WriteFile("Accessors.lua", kAccessors);
        ASSERT_TRUE(state.m_luaBridge->LoadFile("Accessors", false, true));
    }
    void TearDown() override
    {
        SetGameDataHooks({});
        SetClientStateHooks({});
    }

    // Takes function pointers, so the lambdas passed in cannot capture. Both hook sets are
    // replaced as a whole, with only the service and the server kind filled in.
    void UseService(int (*service)(), int (*server)())
    {
        SGameDataHooks gameData;
        gameData.serviceType = service;
        SetGameDataHooks(gameData);
        SClientStateHooks hooks;
        hooks.serverType = server;
        SetClientStateHooks(hooks);
    }

    void WriteSettings(const char* folder, const std::string& script)
    {
        // Uses forward slashes under data/LuaFiles514, while ExternalSettingsFile gives the same
        // folder and file names with backslashes.
        root.WriteFile(std::string("data/LuaFiles514/Lua Files/") + folder + ".lua", script);
    }

    // Joins caption and text, so one comparison covers number, order and content of the boxes.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Boxes()) {
            texts.push_back(box.caption + ": " + box.text);
        }
        return texts;
    }

    TempInstallRoot root;
    RecordingMessageSink boxes;
    ScopedMessageSink scopedBoxes { boxes };
    CClientState state;
};

TEST_F(ServiceSettings, TheScriptsTablesFillTheLimitsTheAurasAndTheRaceFlag)
{
    // Service 0, server kind 1 and this tag together select the "_pel_qm" file, so the script has
    // to be written under that name to be found.
    UseService([] { return 0; }, [] { return 1; });
    state.m_launchTag = "QmPelume";
    WriteSettings("service_korea/ExternalSettings_kr_pel_qm",
        "MaxLevelTable = { BaseLevel = 175, BaseLevel3rd = 185, BaseLevelExtend2 = 160, BaseLevelUpperJob = 99,\n"
        "  BaseLevelHomun = 150, JobLevelNovice = 10, JobLevelSuperNovice = 70, JobLevelBase = 50,\n"
        "  JobLevel2nd = 50, JobLevel3rd = 60, JobLevelExtend2 = 60, JobLevelUpperJob = 70,\n"
        "  BaseLevelDoram = 200, JobLevelDoram = 65 }\n"
        "MakeableRace = { Doram = true }\n"
        "Level99AuraTable = { Default99LvAura = 1, Boss99LvAura_sub = 9 }\n"
        "MaxLevelAuraTable = { Default150LvAura = 10, Default185LvAura_sub = 17 }\n");
    state.LoadExternalSettings();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(state.m_maxBaseLevel, 175);
    EXPECT_EQ(state.m_maxJobLevelUpperJob, 70);
    EXPECT_EQ(state.m_maxBaseLevelDoram, 200);
    EXPECT_EQ(state.m_maxJobLevelDoram, 65);
    EXPECT_EQ(state.m_isDoramMakeable, 1);
    // The two aura tables share one array: the level 99 entries start at index 0 and end at 8, and
    // those of the second table run from 9 to 16. A key the script leaves out, as at index 1,
    // gives -1.
    EXPECT_EQ(state.m_levelAuras[0], 1);
    EXPECT_EQ(state.m_levelAuras[1], -1);
    EXPECT_EQ(state.m_levelAuras[8], 9);
    EXPECT_EQ(state.m_levelAuras[9], 10);
    EXPECT_EQ(state.m_levelAuras[16], 17);
}

TEST_F(ServiceSettings, AServiceWithoutAFileReportsTheMissingLimitsTwice)
{
    // No script is loaded for service 8, but the accessors are, so each look-up works and returns
    // -1. The two boxes stand for the whole set of limits, not one for each value.
    UseService([] { return 8; }, [] { return 0; });
    state.LoadExternalSettings();
    EXPECT_EQ(BoxTexts(),
        (std::vector<std::string> { "Error: Error ExternSettings Value", "Error: Error ExternSettings Value" }));
    EXPECT_EQ(state.m_maxBaseLevel, -1);
    EXPECT_EQ(state.m_maxJobLevelDoram, -1);
    // Here the accessor itself answers false, unlike in the next test, where the call fails and
    // the flag becomes 1.
    EXPECT_EQ(state.m_isDoramMakeable, 0);
}

TEST_F(ServiceSettings, WithoutTheScriptOneLookUpBoxThenTheLimitBoxes)
{
    UseService([] { return 8; }, [] { return 0; });
    // Replaces the fixture's bridge with one that has no accessors, so the look-ups themselves
    // fail.
    state.m_luaBridge = std::make_unique<CLuaBridge>();
    ASSERT_TRUE(state.m_luaBridge->Open());
    state.LoadExternalSettings();
    // Counted by caption because the limit boxes appear as well. Many integer values are asked
    // for, yet the failed function is reported once.
    int lookUpBoxes = 0;
    for (const auto& box : boxes.Boxes()) {
        lookUpBoxes += box.caption == "GetTableIntValueForC" ? 1 : 0;
    }
    EXPECT_EQ(lookUpBoxes, 1);
    EXPECT_EQ(state.m_maxBaseLevel, -1);
    EXPECT_EQ(state.m_levelAuras[0], -1);
    EXPECT_EQ(state.m_isDoramMakeable, 1) << "a failed look-up leaves the race open";
}

TEST_F(ServiceSettings, OnlyTheDoramJobLevelIsCheckedOfTheDoramLimits)
{
    // The twelve limits outside the Doram pair. The table is left open so each script below can
    // add one Doram key and close it.
    const std::string twelve = "MaxLevelTable = { BaseLevel = 1, BaseLevel3rd = 1, BaseLevelExtend2 = 1,\n"
                               "  BaseLevelUpperJob = 1, BaseLevelHomun = 1, JobLevelNovice = 1,\n"
                               "  JobLevelSuperNovice = 1, JobLevelBase = 1, JobLevel2nd = 1, JobLevel3rd = 1,\n"
                               "  JobLevelExtend2 = 1, JobLevelUpperJob = 1";
    UseService([] { return 0; }, [] { return 5; });
    // Only BaseLevelDoram is left out. It is stored as -1 without a box.
    WriteSettings("service_korea/ExternalSettings_kr", twelve + ", JobLevelDoram = 50 }\n");
    state.LoadExternalSettings();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(state.m_maxBaseLevelDoram, -1);

    // Overwrites the script and loads it into the same Lua state. The new table replaces the old
    // one, so JobLevelDoram is gone and its check gives one box.
    WriteSettings("service_korea/ExternalSettings_kr", twelve + ", BaseLevelDoram = 50 }\n");
    state.LoadExternalSettings();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string> { "Error: Error ExternSettings Value" }));
}

} // namespace
