// The social-network posts: the two addresses from the scripts, the post's form as the web
// service receives it, and the chat line of its outcome.
#include "contents/twitterdatamgr.h"

#include "contents/asyncworkmgr.h"
#include "contents/clientworkpools.h"
#include "contents/curlmgr.h"
#include "gamedata/msgstringtable.h"
#include "nlib/asyncworkmgr.h"
#include "nlib/messagemgr.h"
#include "state/clientstate.h"
#include "support/loopbackhttp.h"
#include "support/mainluascope.h"
#include "support/numberedmsgtable.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowclass.h"
#include "ui/window/uiwindow.h"
#include "windows/contentshooks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Message number of a chat line: value1 carries a pointer to the text and value2 the colour.
constexpr int kPostLineMsg = 37;
// The chat lines of the outcomes: text and colour, as the chat window takes them.
std::vector<std::string> s_postLines;

// Takes the chat window's place as window class 1. Joining text and colour into one string lets a
// single vector comparison check wording, colour, order and number of lines.
class PostLineWindow : public UIWindow {
public:
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t,
        std::intptr_t) override
    {
        if (message == kPostLineMsg) {
            // The text is copied, so the record does not depend on how long the sender's buffer
            // lives.
            s_postLines.push_back(std::string(reinterpret_cast<const char*>(value1)) + " @" + std::to_string(value2));
        }
        return 0;
    }
};

// Both outcomes are red lines.
std::string RedLine(int msgId)
{
    // 255 is 0x0000FF, red in the lowest byte, written in decimal because SendMsg above formats
    // value2 with to_string.
    return std::string(GetMsgString(msgId)) + " @255";
}

// Puts the look-up function behind the given table definition. The key is added to the global
// `asked` before the table is checked, so a look-up that fails is recorded too: a table with only
// Upload leaves "Upload;Auth;".
std::string UrlScript(const std::string& table)
{
    return table + R"(
function GetTableStringValueForC(tableName, key)
    asked = (asked or "") .. key .. ";"
    local t = _G[tableName]
    if type(t) ~= "table" or type(t[key]) ~= "string" then
        error("no " .. key)
    end
    return t[key]
end)";
}

class CTwitterDataMgrTest : public ::testing::Test {
protected:
    CTwitterDataMgrTest()
    {
        s_postLines.clear();
        LoadNumberedMsgTable(root);
        // The global points at a member of this fixture, so the destructor has to clear it before
        // `mgr` goes.
        g_WindowMgr = &mgr;
        mgr.RegisterWindowClass(1, { [](int) -> UIWindow* { return new PostLineWindow; } });
        mgr.MakeWindow(1);
    }
    ~CTwitterDataMgrTest() override
    {
        // Tears down in the reverse of the order in which the post test creates: the poster first,
        // then the async works, the messages and the curl manager.
        CTwitterDataMgr::DestroyInstance();
        // Only the post test starts the async work manager, so the other test gets here without
        // one.
        if (g_AsyncWorkMgr) {
            CAsyncWorkMgr::DestroyInstance();
        }
        NMessageMgr::DestroyInstance();
        CCURLMgr::DestroyInstance();
        g_WindowMgr = nullptr;
        // The client state is global and outlives the fixture; an account or token left here would
        // reach later tests.
        g_clientState.m_accountId = 0;
        g_clientState.m_login.webToken = {};
    }
    // Drains finished works until `count` chat lines arrived (bounded).
    bool WaitForLines(std::size_t count)
    {
        // At most 500 rounds of 10 ms, about five seconds. The lines come from finished works,
        // which are handled on this thread by ProcessClientWorks, so sleeping alone would never
        // bring one.
        for (int i = 0; i < 500 && s_postLines.size() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ProcessClientWorks(1000);
        }
        // Equality, not "at least": a surplus line fails the wait as well.
        return s_postLines.size() == count;
    }

    TempInstallRoot root;
    UIWindowMgr mgr;
    MainLuaScope lua;
};

TEST_F(CTwitterDataMgrTest, BothAddressesMustComeFromTheScripts)
{
    struct Case {
        const char* what;
        std::string script;
        bool created;
        // The keys the scripts were asked for, in order: without an upload address the sign-in
        // address is not asked for.
        const char* asked;
    };
    // Each row gets one step further through the look-ups: no function to call, a failure at
    // Upload, a failure at Auth, then success.
    const Case cases[] = {
        { "no function", "TwitterDataUrl = { Upload = 'u', Auth = 'a' }", false, "" },
        { "no table", UrlScript(""), false, "Upload;" },
        { "no upload", UrlScript("TwitterDataUrl = { Auth = 'a' }"), false, "Upload;" },
        { "no sign-in", UrlScript("TwitterDataUrl = { Upload = 'u' }"), false, "Upload;Auth;" },
        { "both",
            UrlScript("TwitterDataUrl = { Upload = 'http://up.example/post', Auth = 'https://web.example:3000/in' }"),
            true, "Upload;Auth;" },
    };
    for (const Case& c : cases) {
        // A scope for each row, so that `asked` and TwitterDataUrl start unset. The "no table" row
        // would otherwise find the table of the row before.
        MainLuaScope scope;
        ASSERT_EQ(scope.Run(c.script), "") << c.what;
        EXPECT_EQ(CTwitterDataMgr::CreateInstance(), c.created) << c.what;
        // The comparison runs inside Lua; on a mismatch error() makes Run return a message instead
        // of an empty string.
        EXPECT_EQ(scope.Run("if (asked or '') ~= '" + std::string(c.asked) + "' then error(asked) end"), "") << c.what;
        EXPECT_EQ(SnsPostService() != nullptr, c.created) << c.what;
        if (c.created) {
            EXPECT_EQ(SnsPostService()->GetUploadUrl(), "http://up.example/post");
            EXPECT_EQ(SnsPostService()->GetAuthUrl(), "https://web.example:3000/in");
            EXPECT_FALSE(CTwitterDataMgr::CreateInstance()) << "only one";
        }
        CTwitterDataMgr::DestroyInstance();
        EXPECT_EQ(SnsPostService(), nullptr);
    }
}

TEST_F(CTwitterDataMgrTest, APostSendsItsFieldsInOrderAndReportsTheOutcome)
{
    SHttpReply reply;
    reply.status = 500;
    reply.body = "whatever";
    LoopbackHttpServer server({ reply });
    ASSERT_TRUE(server.IsOk());
    // The server has to be up first, since its address goes into the script, and the script has to
    // run before CreateInstance, which fails without both addresses. Auth only needs to be a
    // string here.
    ASSERT_EQ(lua.Run(UrlScript("TwitterDataUrl = { Upload = '" + server.Url("/sns/post") + "', Auth = 'x' }")), "");
    ASSERT_TRUE(CCURLMgr::CreateInstance());
    ASSERT_TRUE(NMessageMgr::CreateInstance());
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2, kClientWorkPools));
    ASSERT_TRUE(g_AsyncWorkMgr->Start());
    ASSERT_TRUE(CTwitterDataMgr::CreateInstance());

    const std::string picture = ::testing::TempDir() + "sns_post_shot.jpg";
    std::ofstream(picture, std::ios::binary) << std::string("\xFF\xD8jpeg\x00bytes", 12);
    // 2147483648 is 2^31, one more than a signed int holds, so the member becomes -2147483648. The
    // AID field must still read "2147483648", which shows that the account is written as unsigned.
    g_clientState.m_accountId = static_cast<int>(2147483648u);
    const std::string token = "0123456789abcdef";
    std::copy(token.begin(), token.end(), g_clientState.m_login.webToken.begin());

    // Text in the install's code page (1252 here) arrives in UTF-8; an empty text is an empty field.
    SnsPostService()->Send("caf\xE9 hi", picture);
    // Waiting for the first outcome before the second post fixes the order of the requests, on
    // which the index `i` below relies.
    ASSERT_TRUE(WaitForLines(1));
    // The posting window names its capture as the game names files, which is found on the disk.
    root.WriteFile("screenshot/ForSnsScreen000.jpg", std::string("\xFF\xD8jpeg\x00bytes", 12));
    // Backslash and letter case differ from the file just written. The form must carry the
    // spelling on the disk, ForSnsScreen000.jpg.
    SnsPostService()->Send("", "ScreenShot\\ForSnsscreen000.jpg");
    ASSERT_TRUE(WaitForLines(2));
    // A completed exchange is a success whatever the service answered.
    EXPECT_EQ(s_postLines, (std::vector<std::string> { RedLine(3240), RedLine(3240) }));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto& parts = requests[i].parts;
        // Stops the test here if the number differs, because the next lines index all five parts.
        ASSERT_EQ(parts.size(), 5u);
        const std::vector<std::string> names { parts[0].name, parts[1].name, parts[2].name, parts[3].name, parts[4].name };
        EXPECT_EQ(names, (std::vector<std::string> { "image", "tweet", "AID", "AuthToken", "submit" }));
        EXPECT_EQ(parts[0].fileName, i == 0 ? "sns_post_shot.jpg" : "ForSnsScreen000.jpg");
        EXPECT_EQ(parts[0].bytes, std::string("\xFF\xD8jpeg\x00bytes", 12));
        EXPECT_EQ(parts[1].bytes, i == 0 ? "caf\xC3\xA9 hi" : "");
        EXPECT_EQ(parts[2].bytes, "2147483648");
        EXPECT_EQ(parts[3].bytes, token);
        EXPECT_EQ(parts[4].bytes, "submit");
    }

    // A picture that is gone: the post fails.
    s_postLines.clear();
    SnsPostService()->Send("gone", ::testing::TempDir() + "sns_no_such_shot.jpg");
    // Counts from the cleared list. With the two earlier lines still in it, the wait would return
    // false at once, as 2 is not 1.
    ASSERT_TRUE(WaitForLines(1));
    EXPECT_EQ(s_postLines, (std::vector<std::string> { RedLine(3478) }));
    // Still the two earlier requests: the failed post never reached the server.
    EXPECT_EQ(server.Requests().size(), 2u);
}

} // namespace
