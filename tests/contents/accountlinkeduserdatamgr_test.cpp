// The account-bound settings: load replies applied to the whisper, emotion and hotkey
// managers, the changed parts saved as the service expects them, and nothing saved in a login
// whose load failed.
#include "contents/accountlinkeduserdatamgr.h"

#include "contents/asyncworkmgr.h"
#include "contents/clientworkpools.h"
#include "contents/curlmgr.h"
#include "contents/userhotkeymgr.h"
#include "contents/webjson.h"
#include "contents/whisperblockmgr.h"
#include "nlib/asyncworkmgr.h"
#include "nlib/messagemgr.h"
#include "platform/codepage.h"
#include "state/clientstate.h"
#include "support/loopbackhttp.h"
#include "support/statelua.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The address table and hotkey scripts of these tests: tab 1 lists two hotkeys, the others
// none; every hotkey call is recorded.
constexpr const char* kAccountScripts = R"(
function GetTableStringValueForC(tableName, key)
    local t = _G[tableName]
    if type(t) ~= "table" or type(t[key]) ~= "string" then error("no " .. key) end
    return t[key]
end
calls = {}
local function record(...)
    local parts = {}
    for i = 1, select('#', ...) do parts[#parts + 1] = tostring(select(i, ...)) end
    calls[#calls + 1] = table.concat(parts, ",")
end
sizes = { 2, 0, 0, 0 }
user = { [1] = { [0] = "jump", [1] = "sit" } }
function GetOriginalHotKeyListSize(tab) return sizes[tab] end
function GetUserHotKeyInfo(tab, index) return 10 * tab + index, 7, "x", (user[tab] or {})[index] or "" end
function GetOriginalHotKeyInfo(tab, index) return 0, 0, "x", "" end
function ChangeUserHotKey(tab, index, description, key1, key2) record("change", tab, index, description, key1, key2) end
function ClearUserHotKeys(file) record("clear"); user = {} end
function SaveUserHotKeys(file) record("save") end
)";

// Sets up the managers that the account settings touch, a Lua state with recording scripts, and a
// local HTTP server that receives the saves and loads. Tests pass replies straight to OnLoadResult
// and read saves back from the server's requests, so each side can be checked on its own.
class CAccountLinkedUserDataMgrTest : public ::testing::Test {
protected:
    CAccountLinkedUserDataMgrTest()
    {
        // The Lua state is a member and has already run its scripts by now; an error there would
        // make the later hotkey checks meaningless.
        EXPECT_EQ(lua.Error(), "");
        EXPECT_TRUE(CAccountLinkedUserDataMgr::CreateInstance());
        EXPECT_TRUE(CWhisperBlockMgr::CreateInstance());
        EXPECT_TRUE(CUserHotkeyMgr::CreateInstance());
        EXPECT_TRUE(server.IsOk());
        // The addresses are known only once the server member exists, so this table is added here
        // and not in kAccountScripts.
        Script("AccountLinkedUserDataUrl = { Save = '" + server.Url("/save") + "', Load = '" + server.Url("/load")
            + "' }");
        EXPECT_TRUE(CCURLMgr::CreateInstance());
        EXPECT_TRUE(NMessageMgr::CreateInstance());
        EXPECT_TRUE(CAsyncWorkMgr::CreateInstance(2, kClientWorkPools));
        EXPECT_TRUE(g_AsyncWorkMgr->Start());
        const std::string token = "0123456789abcdef";
        // Saves send these sixteen characters as their AuthToken part.
        std::copy(token.begin(), token.end(), g_clientState.m_login.webToken.begin());
        Mgr().Reset();
        good.ok = true;
    }
    ~CAccountLinkedUserDataMgrTest() override
    {
        // The exact reverse of the creation order, so the background workers go before the
        // managers that were created ahead of them.
        CAsyncWorkMgr::DestroyInstance();
        NMessageMgr::DestroyInstance();
        CCURLMgr::DestroyInstance();
        CUserHotkeyMgr::DestroyInstance();
        CWhisperBlockMgr::DestroyInstance();
        CAccountLinkedUserDataMgr::DestroyInstance();
        // The client state is global and outlives the fixture, so what the tests changed in it is
        // put back to empty for the next one.
        g_clientState.m_luaBridge.reset();
        g_clientState.m_emotionShortcutTexts = {};
        g_clientState.m_loadedEmotionTexts.clear();
        g_clientState.m_login.webToken = {};
    }
    static CAccountLinkedUserDataMgr& Mgr() { return *g_AccountLinkedUserDataMgr; }
    void Script(const std::string& chunk)
    {
        ASSERT_EQ(luaL_dostring(g_clientState.m_luaBridge->GetState(), chunk.c_str()), 0);
    }
    // Reading the recorded calls also empties the record, so a test can call this just to discard
    // what came before.
    std::vector<std::string> Calls() { return TakeLuaCalls(g_clientState.m_luaBridge->GetState()); }
    // Waits until the server has `count` requests and every posted save completed (bounded).
    std::vector<SHttpRequest> Requests(std::size_t count)
    {
        // At most 500 rounds of 10 ms, about five seconds. Finished works are processed on this
        // thread in each round, which lets the count of outstanding saves fall. When time runs out
        // the requests so far are returned and the caller's size check fails. A count of 0 waits
        // for the saves alone.
        for (int i = 0; i < 500 && (server.Requests().size() < count || Mgr().GetOutstandingSaves() > 0); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ProcessClientWorks(1000);
        }
        return server.Requests();
    }
    // A login whose load answered `reply`.
    void LoadWith(const std::string& reply, std::uint32_t account = 2000001, const std::string& world = "Lumen")
    {
        // Reset begins a new login; without it a reply would be ignored once an earlier one had
        // been applied.
        Mgr().Reset();
        Mgr().OnLoadResult(good, account, world, reply);
    }
    // The "data" of the save request `n`, parsed.
    static Json::Value SavedData(const SHttpRequest& request)
    {
        // The settings are the last of the four form parts. A document that does not parse gives a
        // null value, so the lookups in the test fail as checks and do not read an empty optional.
        EXPECT_EQ(request.parts.size(), 4u);
        const std::optional<Json::Value> document = ParseWebReply(request.parts.back().bytes);
        EXPECT_TRUE(document.has_value());
        return document ? (*document)["data"] : Json::Value();
    }

    TempInstallRoot root;
    // Created before the constructor body runs, which already needs the Lua state to add the
    // address table.
    ScopedStateMainLua lua { g_clientState, kAccountScripts };
    LoopbackHttpServer server;
    SAsyncWorkResult good;
};

TEST_F(CAccountLinkedUserDataMgrTest, OnlyAnAppliedLoadLetsTheLoginSave)
{
    struct Case {
        const char* what;
        std::string reply;
        bool failedTransfer;
        bool loaded;
    };
    const std::string settings = R"({"Type": 1, "data": {"WhisperBlockList": ["Ann", 5, "Bob"],
        "EmotionHotkey": ["a", "b"], "UserHotkey_V2": {"InterfaceTab": [{"index": 3, "key1": 65, "key2": 0, "desc": "d"}]}}})";
    // Only the numbers 1 and 2 as "Type" count as a successful load: 1 brings settings, 2 says
    // nothing is stored. A missing type, the text "1" or a failed transfer leaves the login
    // unloaded, even when the reply itself holds good settings.
    const Case cases[] = {
        { "settings", settings, false, true },
        { "nothing stored", R"({"Type": 2, "data": {"WhisperBlockList": ["Zed"]}})", false, true },
        { "another type", R"({"Type": 3})", false, false },
        { "no type", R"({"data": {}})", false, false },
        { "text type", R"({"Type": "1"})", false, false },
        { "not JSON", "<html>", false, false },
        { "failed transfer", settings, true, false },
    };
    for (const Case& c : cases) {
        Mgr().Reset();
        Calls();
        SAsyncWorkResult result;
        result.ok = !c.failedTransfer;
        Mgr().OnLoadResult(result, 2000001, "Lumen", c.reply);
        EXPECT_EQ(Mgr().IsLoaded(), c.loaded) << c.what;
        EXPECT_EQ(g_WhisperBlockMgr->IsLoaded(), c.loaded) << c.what;
        EXPECT_EQ(g_WhisperBlockMgr->GetChangeCount(), 0) << c.what << ": loaded names are no change";
        // An edit makes sure there is something to save, so whether a save is posted depends on
        // the load alone.
        g_clientState.m_emotionShortcutTexts[9] = "edited";
        Mgr().Save();
        EXPECT_EQ(Mgr().GetOutstandingSaves(), c.loaded ? 1 : 0) << c.what;
        // Lets a posted save finish, so that it is not counted in the next case.
        Requests(0);
    }
    // The first case applied the names (a number skipped), the texts and the hotkeys.
    LoadWith(cases[0].reply);
    // The list held "Ann", 5 and "Bob"; the element that is not text is left out without spoiling
    // the others.
    EXPECT_EQ(g_WhisperBlockMgr->GetNames(), (std::set<std::string, std::less<>> { "Ann", "Bob" }));
    EXPECT_EQ(g_clientState.m_emotionShortcutTexts[0], "a");
    EXPECT_EQ(g_clientState.m_emotionShortcutTexts[9], "edited") << "texts beyond the array stay";
    // The reply gave two texts, but the loaded copy is filled up to the ten of the full array.
    EXPECT_EQ(g_clientState.m_loadedEmotionTexts.size(), 10u);
    // The hotkeys replace the local ones as a whole: clear, one change for each entry, then save.
    // InterfaceTab is tab 3 for the scripts.
    EXPECT_EQ(Calls(), (std::vector<std::string> { "clear", "change,3,3,d,65,0", "save" }));
    EXPECT_TRUE(g_UserHotkeyMgr->HasServiceHotkeys());

    // A reply after one was applied in this login is ignored.
    Mgr().OnLoadResult(good, 2000002, "Other", R"({"Type": 2})");
    g_clientState.m_emotionShortcutTexts = {};
    g_WhisperBlockMgr->AddName("Cid");
    Mgr().Save();
    // The two cases that loaded have each sent one save, and this is the third.
    const std::vector<SHttpRequest> requests = Requests(3);
    ASSERT_EQ(requests.size(), 3u);
    // The account of the reply that was applied, not the 2000002 of the ignored one.
    EXPECT_EQ(requests.back().parts[0].bytes, "2000001");
}

TEST_F(CAccountLinkedUserDataMgrTest, HotkeyFormsAndEmotionTexts)
{
    struct Case {
        const char* what;
        std::string data;
        std::vector<std::string> calls;
        int changeCount;
    };
    // The old tabs 0, 1, 2 and 3 become 1, 3, 4 and 4, and missing keys are passed as -1. An old
    // list with entries wins over UserHotkey_V2, while an empty one gives way to it. In the second
    // case the two equal calls come from the first and the last good element: the text index "2"
    // reads as -1, and as it has no description it is let through like an explicit -1.
    const Case cases[] = {
        { "old list: tabs mapped, -1, missing and unknown tabs skipped",
            R"({"UserHotkey": [{"tab": 0, "index": 1, "key1": 2, "key2": 3, "desc": "a"},
                {"tab": 1, "index": 2, "desc": "b"}, {"tab": 2, "index": 3, "desc": "c"},
                {"tab": -1, "index": 4}, {"index": 5}, {"tab": 0, "index": -1}, {"tab": 2147483647, "index": 6},
                {"tab": 3, "index": 7, "desc": "d"}],
               "UserHotkey_V2": {"SkillBar_1Tab": [{"index": 9, "desc": "ignored"}]}})",
            { "clear", "change,1,1,a,2,3", "change,3,2,b,-1,-1", "change,4,3,c,-1,-1", "change,4,7,d,-1,-1", "save" },
            1 },
        { "current form: index -1 only without a description; bad elements skipped",
            R"({"UserHotkey": [], "UserHotkey_V2": {"SkillBar_2Tab": [{"index": -1, "desc": ""},
                {"index": -1, "desc": "x"}, null, 7, {"index": "2"}], "EmotionTab": [{"index": 4, "desc": "e"}]}})",
            { "clear", "change,2,-1,,-1,-1", "change,2,-1,,-1,-1", "change,4,4,e,-1,-1", "save" }, 0 },
        { "neither: local hotkeys stay", R"({"UserHotkey": null, "UserHotkey_V2": {}})", {}, 0 },
    };
    for (const Case& c : cases) {
        Calls();
        LoadWith(R"({"Type": 1, "data": )" + c.data + "}");
        EXPECT_EQ(Calls(), c.calls) << c.what;
        // Hotkeys taken from the old list count as a change, so the next save sends them in the
        // current form; those in the current form do not.
        EXPECT_EQ(g_UserHotkeyMgr->GetChangeCount(), c.changeCount) << c.what;
        EXPECT_EQ(g_UserHotkeyMgr->HasServiceHotkeys(), !c.calls.empty()) << c.what;
    }

    // Four texts replace 0 to 3 and keep the rest; twelve write exactly ten.
    for (int n = 0; n < 10; ++n) {
        // A recognisable value shows afterwards which texts the load left alone.
        g_clientState.m_emotionShortcutTexts[static_cast<std::size_t>(n)] = "local";
    }
    LoadWith(R"({"Type": 1, "data": {"EmotionHotkey": ["0", "1", "2", "3"]}})");
    EXPECT_EQ(g_clientState.m_emotionShortcutTexts[3], "3");
    EXPECT_EQ(g_clientState.m_emotionShortcutTexts[4], "local");
    EXPECT_TRUE(g_clientState.EmotionHotkeysChanged()) << "the local texts differ from the loaded empty ones";
    LoadWith(R"({"Type": 1, "data": {"EmotionHotkey": ["0","1","2","3","4","5","6","7","8","9","10","11"]}})");
    EXPECT_EQ(g_clientState.m_emotionShortcutTexts[9], "9");
    // All ten texts now equal the loaded ones; the eleventh and twelfth were dropped and do not
    // count as a difference.
    EXPECT_FALSE(g_clientState.EmotionHotkeysChanged());
    // One trailing space is enough, as the texts are compared exactly.
    g_clientState.m_emotionShortcutTexts[5] = "5 ";
    EXPECT_TRUE(g_clientState.EmotionHotkeysChanged());
    // With no loaded copy to compare against, the texts count as changed even though they are back
    // to what was loaded before.
    g_clientState.m_loadedEmotionTexts.clear();
    g_clientState.m_emotionShortcutTexts[5] = "5";
    EXPECT_TRUE(g_clientState.EmotionHotkeysChanged()) << "nothing loaded";
}

TEST_F(CAccountLinkedUserDataMgrTest, SavesCarryTheChangedPartsInTheServicesLayout)
{
    // The code page is a process-wide setting, so it is kept here and put back at the end of the
    // test.
    const int previousCp = plat::AnsiCodePage();
    plat::SetAnsiCodePage(949);
    const std::string gana = "\xB0\xA1\xB3\xAA"; // two Korean syllables in CP949
    // Nothing changed after a load of everything: no request.
    LoadWith(R"({"Type": 1, "data": {"EmotionHotkey": ["", "", "", "", "", "", "", "", "", ""],
        "UserHotkey_V2": {"SkillBar_1Tab": [{"index": 0, "desc": "jump"}]}}})");
    // With no user entries every hotkey has an empty description, so no hotkey part is due either.
    Script("user = {}");
    Mgr().Save();
    EXPECT_EQ(Mgr().GetOutstandingSaves(), 0);

    g_WhisperBlockMgr->AddName("Zed");
    g_WhisperBlockMgr->AddName(gana);
    g_clientState.m_emotionShortcutTexts[1] = "hi";
    Mgr().Save();
    // Undoing the edits leads to a second save with different contents. Adding and removing names
    // counts as a change, so the now empty list still goes out; the emotion texts are compared
    // with the loaded ones and drop out again.
    g_WhisperBlockMgr->RemoveName("Zed");
    g_WhisperBlockMgr->RemoveName(gana);
    g_clientState.m_emotionShortcutTexts[1] = "";
    Mgr().Save();
    std::vector<SHttpRequest> requests = Requests(2);
    ASSERT_EQ(requests.size(), 2u);
    // The two saves are separate works of the background workers, which may send them in either
    // order: the first save is the one that carries the names.
    if (SavedData(requests[1]).isMember("EmotionHotkey")) {
        std::swap(requests[0], requests[1]);
    }
    const std::vector<SHttpFormPart>& parts = requests[0].parts;
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(requests[0].path, "/save");
    // The service gets the parts in this order: AID, AuthToken, WorldName and data.
    EXPECT_EQ(parts[0].name + parts[1].name + parts[2].name + parts[3].name, "AIDAuthTokenWorldNamedata");
    EXPECT_EQ(parts[1].bytes, "0123456789abcdef");
    EXPECT_EQ(parts[2].bytes, "Lumen");
    // The bytes of "Zed" start with 0x5A and those of the Korean name with 0xB0, hence the order
    // of the list. All ten emotion texts are sent although just one was edited.
    EXPECT_EQ(parts[3].bytes,
        "{\n   \"data\" : {\n      \"EmotionHotkey\" : [ \"\", \"hi\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\" ],\n"
        "      \"WhisperBlockList\" : [ \"Zed\", \"\\uac00\\ub098\" ]\n   }\n}\n")
        << "names in byte order, a Korean name as its UTF-8 text";
    const Json::Value data = SavedData(requests[0]);
    EXPECT_EQ(data["WhisperBlockList"][1].asString(), "\xEA\xB0\x80\xEB\x82\x98") << "UTF-8 after parsing";
    // An empty list is written as null, not as an empty array.
    EXPECT_EQ(WriteWebDocument(SavedData(requests[1])), "{\n   \"WhisperBlockList\" : null\n}\n")
        << "the last name removed; texts back as loaded";

    // A reply with the name as raw UTF-8 or as escapes applies the same CP949 bytes.
    for (const std::string& list : { std::string("[\"\xEA\xB0\x80\xEB\x82\x98\"]"), std::string("[\"\\uac00\\ub098\"]") }) {
        LoadWith(R"({"Type": 1, "data": {"WhisperBlockList": )" + list + "}}");
        // The name is compared in the client's own code page, so this also checks the conversion
        // back from UTF-8.
        EXPECT_TRUE(g_WhisperBlockMgr->IsBlocked(gana)) << list;
    }
    plat::SetAnsiCodePage(previousCp);
}

TEST_F(CAccountLinkedUserDataMgrTest, HotkeysSurviveTwoSavesInOneLogin)
{
    // Being in the old form, this hotkey counts as a change, and the save below has something to
    // send without any edit.
    LoadWith(R"({"Type": 1, "data": {"UserHotkey": [{"tab": 0, "index": 0, "key1": 1, "key2": 2, "desc": "jump"}]}})");
    EXPECT_EQ(g_UserHotkeyMgr->GetChangeCount(), 1);
    // The load cleared the script's user table and its change calls were only recorded, so the
    // hotkeys to be saved are filled in by hand.
    Script(R"(user = { [1] = { [0] = "jump", [1] = "sit" } })");
    Calls();
    Mgr().Save(); // leaving the character selection
    EXPECT_EQ(Calls(), (std::vector<std::string> { "clear" })) << "the local hotkeys are cleared after the save";
    // The local table is empty by now, yet this save must send the same hotkeys again; the manager
    // therefore has to keep what it read for the first one. Reading the table anew would send
    // empty tabs.
    Mgr().Save(); // quitting
    EXPECT_EQ(Calls(), (std::vector<std::string> { "clear" }));
    const std::vector<SHttpRequest> requests = Requests(2);
    ASSERT_EQ(requests.size(), 2u);
    const Json::Value first = SavedData(requests[0]);
    // Tab 1 lists two hotkeys in the scripts, "jump" and "sit".
    EXPECT_EQ(first["UserHotkey_V2"]["SkillBar_1Tab"].size(), 2u);
    EXPECT_EQ(first["UserHotkey_V2"]["SkillBar_1Tab"][1]["desc"].asString(), "sit");
    EXPECT_TRUE(first["UserHotkey_V2"]["InterfaceTab"].isNull());
    // A missing member would also read as null, so isMember proves that the old list is really
    // sent, as an explicit null.
    EXPECT_TRUE(first.isMember("UserHotkey") && first["UserHotkey"].isNull());
    EXPECT_EQ(SavedData(requests[1])["UserHotkey_V2"], first["UserHotkey_V2"]);
}

TEST_F(CAccountLinkedUserDataMgrTest, ALoadIsPostedOncePerAccountAndWorld)
{
    Mgr().Load(2000001, "Lumen");
    ASSERT_EQ(Requests(1).size(), 1u);
    const std::vector<SHttpFormPart> parts = server.Requests()[0].parts;
    // A load names the account and the world and, unlike a save, carries neither token nor data.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name + "=" + parts[0].bytes + " " + parts[1].name + "=" + parts[1].bytes,
        "AID=2000001 WorldName=Lumen");
    EXPECT_FALSE(Mgr().IsLoaded()) << "the loopback server's empty reply is no settings";
    Mgr().OnLoadResult(good, 2000001, "Lumen", R"({"Type": 2})");
    // The same account and world are already loaded, so this one posts nothing. The next two
    // differ in world or account and post one request each, which with the first load makes three.
    Mgr().Load(2000001, "Lumen");
    Mgr().Load(2000001, "Other");
    Mgr().Load(2000002, "Lumen");
    EXPECT_EQ(Requests(3).size(), 3u);
}

} // namespace
