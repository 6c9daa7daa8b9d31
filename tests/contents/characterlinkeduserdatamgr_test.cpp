// The character-bound settings: load replies applied to the chosen skill levels, the local
// store taken when the service holds nothing, and saves of the changed lists under the right
// character only.
#include "contents/characterlinkeduserdatamgr.h"

#include "appbase/clientinfo.h"
#include "appbase/setupsettings.h"
#include "contents/asyncworkmgr.h"
#include "contents/clientworkpools.h"
#include "contents/curlmgr.h"
#include "contents/webjson.h"
#include "gamedata/skillinfo.h"
#include "nlib/asyncworkmgr.h"
#include "nlib/messagemgr.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "support/loopbackhttp.h"
#include "support/mainluascope.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/contentshooks.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Only the id is filled in; the chosen levels live in the client state, not in the skill record.
SSkillInfo CharacterSkill(int id)
{
    SSkillInfo skill;
    skill.m_skillId = id;
    return skill;
}

// Builds the client around the settings manager: a temporary install folder, a Lua state, a local
// HTTP server and the global client state. The members are constructed before the constructor body
// and destroyed after the destructor body, so the server and folder outlast the managers that use
// them.
class CCharacterLinkedUserDataMgrTest : public ::testing::Test {
protected:
    CCharacterLinkedUserDataMgrTest()
    {
        plat::UseRegistryFile(root.Path() / "registry.json");
        // The stored value names are built from this function's result followed by the character
        // slot. Skill 28 becomes S28, and with slot 1 its level is looked up as S281; skill 8001
        // becomes S80011.
        EXPECT_EQ(lua.Run("function GetSkillIdName(id) return 'S' .. id end\n"
                          "function IsLevelUseSkill(id) return true end"),
            "");
        g_WindowMgr = &mgr;
        g_clientState.m_skillUseLevels.assign(5253, 0);
        // The 45 entries stand for ids 8000 to 8044, so 8045 is the first id past the end.
        g_clientState.m_skillUseLevels8000.assign(45, 0);
        // Own skills are spread over two of the tree lists, so a save that looked only at the
        // first list would miss skill 40.
        g_clientState.m_skillTreeLists[0] = { CharacterSkill(28), CharacterSkill(5) };
        g_clientState.m_skillTreeLists[2] = { CharacterSkill(40) };
        g_clientState.m_homunSkillList = { CharacterSkill(8001) };
        g_clientState.m_login.selectedSlot = 1;
        g_clientState.m_accountId = 2000001;
        g_clientState.m_charId = 150001;
        const std::string token = "0123456789abcdef";
        std::copy(token.begin(), token.end(), g_clientState.m_login.webToken.begin());
        EXPECT_TRUE(server.IsOk());
        // Written only once the server is running, because its address goes into the file.
        // LoadClientInfo has to follow before the settings manager works out its addresses.
        root.WriteFile("data/clientinfo.xml",
            "<clientinfo><servicetype>korea</servicetype><servertype>primary</servertype><webservice><live>"
                + server.Url("") + "</live></webservice></clientinfo>");
        LoadClientInfo(kDefaultClientInfoFile, false);
        EXPECT_TRUE(CCURLMgr::CreateInstance());
        EXPECT_TRUE(NMessageMgr::CreateInstance());
        EXPECT_TRUE(CAsyncWorkMgr::CreateInstance(2, kClientWorkPools));
        EXPECT_TRUE(g_AsyncWorkMgr->Start());
        EXPECT_TRUE(CCharacterLinkedUserDataMgr::CreateInstance());
        // Reset takes the save and load addresses from the client info, so it must come after
        // LoadClientInfo.
        Mgr().Reset();
        good.ok = true;
    }
    ~CCharacterLinkedUserDataMgrTest() override
    {
        // The worker manager goes first, then the message and CURL managers it was started after,
        // in reverse order of creation.
        CAsyncWorkMgr::DestroyInstance();
        NMessageMgr::DestroyInstance();
        CCURLMgr::DestroyInstance();
        CCharacterLinkedUserDataMgr::DestroyInstance();
        ResetClientInfo();
        g_WindowMgr = nullptr;
        // The client state is global, so everything the constructor or a test put there is undone.
        // A change mark left at 1 could make the next test's Save send a list it did not expect.
        g_clientState.SetKeyedValue(CCharacterLinkedUserDataMgr::kOwnSkillsChangedKey, 0);
        g_clientState.SetKeyedValue(CCharacterLinkedUserDataMgr::kHomunSkillsChangedKey, 0);
        g_clientState.m_skillUseLevels.clear();
        g_clientState.m_skillUseLevels8000.clear();
        for (auto& list : g_clientState.m_skillTreeLists) {
            list.clear();
        }
        g_clientState.m_homunSkillList.clear();
        g_clientState.m_login = {};
        g_clientState.m_accountId = 0;
        g_clientState.m_charId = 0;
    }
    static CCharacterLinkedUserDataMgr& Mgr() { return *g_CharacterLinkedUserDataMgr; }
    // Hands a reply straight to the load handler with a successful result, so no load request
    // reaches the server and Requests() shows saves only.
    void Reply(const std::string& reply, std::uint32_t characterId = 150001)
    {
        Mgr().OnLoadResult(good, 2000001, characterId, "Lumen", reply);
    }
    // Waits until every posted save completed, then a little for stray requests (bounded).
    std::vector<SHttpRequest> Requests()
    {
        // Completions are delivered on the thread that calls ProcessClientWorks, so each pass has
        // to drain as well as wait. 500 passes of 10 ms bound the loop at about five seconds.
        for (int i = 0; i < 500 && Mgr().GetOutstandingSaves() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ProcessClientWorks(1000);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return server.Requests();
    }
    // The settings document is the last part of the posted form. If it does not parse, the
    // expectation fails and a null value is returned, so the caller's own checks still run.
    static Json::Value SavedData(const SHttpRequest& request)
    {
        const std::optional<Json::Value> document
            = ParseWebReply(request.parts.empty() ? std::string() : request.parts.back().bytes);
        EXPECT_TRUE(document.has_value());
        return document ? (*document)["data"] : Json::Value();
    }

    TempInstallRoot root;
    MainLuaScope lua;
    UIWindowMgr mgr;
    LoopbackHttpServer server;
    // A default result counts as failed; the constructor sets ok on this one, and the failure case
    // further down passes a fresh one.
    SAsyncWorkResult good;
};

TEST_F(CCharacterLinkedUserDataMgrTest, NothingStoredImportsTheLocalLevelsAndSavesBothLists)
{
    EXPECT_EQ(CharacterLinkedSave(), g_CharacterLinkedUserDataMgr);
    EXPECT_EQ(Mgr().GetSaveUrl(), server.Url("/charconfig/save"));
    EXPECT_EQ(Mgr().GetLoadUrl(), server.Url("/charconfig/load"));
    // Without the local store both lists still go, null.
    Reply(R"({"Type": 4})");
    EXPECT_TRUE(Mgr().IsLoaded());
    Mgr().Save();
    // With it, the selected slot's levels go.
    const std::string key = std::string(kProgramKey) + "\\SkillUseLevelInfo";
    ASSERT_TRUE(plat::Registry().CreateKey(plat::RegRoot::Machine, key));
    ASSERT_TRUE(plat::Registry().SetNumber32(plat::RegRoot::Machine, key, "S281", 3));
    ASSERT_TRUE(plat::Registry().SetNumber32(plat::RegRoot::Machine, key, "S282", 9)); // another slot
    ASSERT_TRUE(plat::Registry().SetNumber32(plat::RegRoot::Machine, key, "S80011", 2));
    Reply(R"({"Type": 4})");
    // Read from S281, as slot 1 is selected; the 9 under S282 must not be picked up.
    EXPECT_EQ(g_clientState.GetSkillUseLevel(28), 3);
    EXPECT_EQ(g_clientState.GetKeyedValue(7), 1);
    EXPECT_EQ(g_clientState.GetKeyedValue(8), 1);
    CharacterLinkedSave()->Save();
    std::vector<SHttpRequest> requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The two saves are separate works of the background workers, which may send them in either
    // order: the first save is the one whose lists are null.
    if (SavedData(requests[1])["UseSkillInfo"].isNull()) {
        std::swap(requests[0], requests[1]);
    }
    std::string fields;
    // The content of the data part is blanked here because it is compared as JSON below. The other
    // fields are compared with their order and values.
    for (const SHttpFormPart& part : requests[1].parts) {
        fields += part.name + "=" + (part.name == "data" ? "" : part.bytes) + " ";
    }
    EXPECT_EQ(fields, "AID=2000001 GID=150001 AuthToken=0123456789abcdef WorldName=Lumen data= ");
    EXPECT_EQ(requests[1].path, "/charconfig/save");
    EXPECT_EQ(WriteWebDocument(SavedData(requests[0])),
        "{\n   \"HomunSkillInfo\" : null,\n   \"UseSkillInfo\" : null\n}\n");
    // Skills 5 and 40 have no stored level and stay at 0, and a level of 0 is left out of the
    // list. Only 28 with level 3 is sent.
    EXPECT_EQ(WriteWebDocument(SavedData(requests[1])),
        "{\n   \"HomunSkillInfo\" : [\n      {\n         \"HomunSKID\" : 8001,\n         \"HomunSKLv\" : 2\n      }\n   ],\n"
        "   \"UseSkillInfo\" : [\n      {\n         \"SKID\" : 28,\n         \"SKLv\" : 3\n      }\n   ]\n}\n");
}

TEST_F(CCharacterLinkedUserDataMgrTest, ListedLevelsApplyAloneAndSaveNothingUnchanged)
{
    // Set before the reply to tell two cases apart: 28 is listed without a level and drops from 5
    // to 0, while 40 appears only under a text id and keeps its 6.
    g_clientState.SetSkillUseLevel(28, 5);
    g_clientState.SetSkillUseLevel(40, 6);
    Reply(R"({"Type": 1, "data": {"UseSkillInfo": [{"SKID": 28}, {"SKID": 5, "SKLv": 2}, {"SKID": 6000, "SKLv": 1},
        {"SKID": "40", "SKLv": 1}, 7],
        "HomunSkillInfo": [{"HomunSKID": 8001, "HomunSKLv": 4}, {"HomunSKID": 8045, "HomunSKLv": 9},
        {"HomunSKID": 7999, "HomunSKLv": 9}]}})");
    EXPECT_TRUE(Mgr().IsLoaded());
    EXPECT_EQ(g_clientState.GetSkillUseLevel(28), 0) << "a missing level reads 0";
    EXPECT_EQ(g_clientState.GetSkillUseLevel(5), 2);
    EXPECT_EQ(g_clientState.GetSkillUseLevel(40), 6) << "a text id skips its element";
    EXPECT_EQ(g_clientState.GetSkillUseLevel8000(8001), 4);
    EXPECT_EQ(g_clientState.m_skillUseLevels8000.size(), 45u) << "ids outside 8000-8044 are skipped";
    EXPECT_EQ(g_clientState.GetKeyedValue(7), 0);
    Mgr().Save();
    EXPECT_EQ(Mgr().GetOutstandingSaves(), 0) << "no list changed";

    // A changed level sends every chosen level of the three lists.
    g_clientState.SetKeyedValue(7, 1);
    Mgr().Save();
    const std::vector<SHttpRequest> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    const Json::Value data = SavedData(requests[0]);
    EXPECT_FALSE(data.isMember("HomunSkillInfo"));
    // Skill 28 now has level 0 and is left out. Skill 5 comes from the first tree list and 40 from
    // the third, which fixes their order.
    ASSERT_EQ(data["UseSkillInfo"].size(), 2u);
    EXPECT_EQ(data["UseSkillInfo"][0]["SKID"].asInt(), 5);
    EXPECT_EQ(data["UseSkillInfo"][1]["SKID"].asInt(), 40);
}

TEST_F(CCharacterLinkedUserDataMgrTest, NoRequestWithoutIdsOrForAnotherCharacter)
{
    // A zero account id or character id must stop the load before anything is sent. The empty
    // request list near the end of the test confirms it.
    Mgr().Load(0, 150001, "Lumen");
    Mgr().Load(2000001, 0, "Lumen");
    // With the change mark raised there is something to save, so only the missing load can hold
    // this Save back.
    g_clientState.SetKeyedValue(7, 1);
    Mgr().Save();
    EXPECT_EQ(Mgr().GetOutstandingSaves(), 0) << "not loaded";
    // The first character's load applied; the second's failed: its levels must not go under
    // the first one's ids.
    Reply(R"({"Type": 1})", 150001);
    g_clientState.m_charId = 150002;
    // The reply text is the same as the good one; the default result alone makes this load fail.
    // The earlier success for 150001 must no longer allow a save.
    Mgr().OnLoadResult(SAsyncWorkResult {}, 2000001, 150002, "Lumen", R"({"Type": 1})");
    Mgr().Save();
    EXPECT_EQ(Mgr().GetOutstandingSaves(), 0);
    // An unknown type records the ids without loading.
    Mgr().Reset();
    Reply(R"({"Type": 2})", 150002);
    EXPECT_FALSE(Mgr().IsLoaded());
    Mgr().Save();
    EXPECT_TRUE(Requests().empty());

    // Server kind 3 chooses no host: the addresses stay as they were.
    ResetClientInfo();
    root.WriteFile("data/clientinfo.xml",
        "<clientinfo><servicetype>korea</servicetype><servertype>pk</servertype></clientinfo>");
    LoadClientInfo(kDefaultClientInfoFile, false);
    Mgr().Reset();
    EXPECT_EQ(Mgr().GetSaveUrl(), server.Url("/charconfig/save"));
}

} // namespace
