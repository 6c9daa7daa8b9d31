// The own shop's backup: the saved document and form, a loaded backup read strictly and
// handed to the open set-up window, the items taken back into the shop-making list, and the
// chat line of a finished save.
#include "contents/mcstoreinfobackup.h"

#include "appbase/clientinfo.h"
#include "contents/asyncworkmgr.h"
#include "contents/clientworkpools.h"
#include "contents/curlmgr.h"
#include "contents/webjson.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/handlerwindows.h"
#include "nlib/asyncworkmgr.h"
#include "nlib/messagemgr.h"
#include "state/clientstate.h"
#include "support/loopbackhttp.h"
#include "support/numberedmsgtable.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowclass.h"
#include "ui/text/uieditctrl.h"
#include "ui/window/uiwindow.h"
#include "windows/contentshooks.h"
#include "windows/items/uimerchantshopmakewnd.h"
#include "windows/items/vendingrules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kBackupChatWnd = 1;
constexpr int kBackupLineMsg = 37;
constexpr int kBackupShownMsg = 16;

// What the chat window was told: "shown", or a line with its colour.
std::vector<std::string> s_backupChat;
// Counts of ApplyBackup calls by window class, 41 and 174. They live outside the windows because
// the window manager creates those.
int s_backupApplied41 = 0;
int s_backupApplied174 = 0;

// Records what it is told in a file-level list, so tests can read it without holding the window.
// The text pointer is copied into a string at once and not kept past the call.
class BackupChatWindow : public UIWindow {
public:
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t,
        std::intptr_t) override
    {
        if (message == kBackupShownMsg) {
            s_backupChat.emplace_back("shown");
        } else if (message == kBackupLineMsg) {
            s_backupChat.push_back(std::string(reinterpret_cast<const char*>(value1)) + " @" + std::to_string(value2));
        }
        return 0;
    }
};

// Both a window, so the manager can create it, and a shop set-up window, so a loaded backup can be
// announced to it. The counter is held by reference and has to outlive the window, which the two
// file-level counters do.
class BackupMakeWindow : public UIWindow, public IShopMakeWindow {
public:
    explicit BackupMakeWindow(int& applied)
        : m_applied(applied)
    {
    }
    void SetWaiting(bool) override { }
    void OpenShopMake(std::span<const std::uint16_t>) override { }
    void ApplyBackup() override { ++m_applied; }

private:
    int& m_applied;
};

SItemInfo BackupItem(int index, const char* id, int count, int price)
{
    SItemInfo item;
    item.m_index = index;
    item.m_itemId = id;
    item.m_count = count;
    item.m_price = price;
    item.m_isIdentified = 1;
    return item;
}

// Points the start-up configuration's live web-service base (server kind 0, no launch tag) at
// `base`.
void UseWebServiceBase(const TempInstallRoot& root, const std::string& base)
{
    // The base goes into the XML unescaped, so it must not contain markup characters. The file has
    // to exist before LoadClientInfo reads it.
    root.WriteFile("data/clientinfo.xml",
        "<clientinfo><servicetype>korea</servicetype><servertype>primary</servertype><webservice><live>" + base
            + "</live></webservice></clientinfo>");
    LoadClientInfo(kDefaultClientInfoFile, false);
}

// The data is pasted in as raw JSON text, which lets the cases pass values of the wrong type.
std::string BackupReply(const std::string& data)
{
    return R"({"Type": 1, "data": )" + data + "}";
}

// Leaves the chat window open, registers both set-up windows without opening them, and fills the
// client state that goes into the forms. Works run only after StartWorks; tests that do not call
// it hand replies straight to OnLoadResult.
class CMCStoreInfoBackupTest : public ::testing::Test {
protected:
    CMCStoreInfoBackupTest()
    {
        s_backupChat.clear();
        s_backupApplied41 = s_backupApplied174 = 0;
        LoadNumberedMsgTable(root);
        g_WindowMgr = &mgr;
        mgr.RegisterWindowClass(kBackupChatWnd, { [](int) -> UIWindow* { return new BackupChatWindow; } });
        mgr.RegisterWindowClass(41, { [](int) -> UIWindow* { return new BackupMakeWindow(s_backupApplied41); } });
        mgr.RegisterWindowClass(174, { [](int) -> UIWindow* { return new BackupMakeWindow(s_backupApplied174); } });
        mgr.MakeWindow(kBackupChatWnd);
        g_clientState.m_accountId = 2000001;
        g_clientState.m_charId = 150001;
        g_clientState.m_worldName = "Lumen";
        const std::string token = "0123456789abcdef";
        std::copy(token.begin(), token.end(), g_clientState.m_login.webToken.begin());
        EXPECT_TRUE(CMCStoreInfoBackup::CreateInstance());
        good.ok = true;
    }
    ~CMCStoreInfoBackupTest() override
    {
        CMCStoreInfoBackup::DestroyInstance();
        if (g_AsyncWorkMgr) {
            CAsyncWorkMgr::DestroyInstance();
        }
        NMessageMgr::DestroyInstance();
        CCURLMgr::DestroyInstance();
        // The manager is a member and dies after this body, so the global pointer is cleared while
        // it is still valid.
        g_WindowMgr = nullptr;
        // The shop lists, title and client state are process-wide; a leftover item would change
        // the counts of the next test.
        g_clientState.ClearMyShopList();
        g_clientState.ClearMyShopMakeList();
        g_clientState.ClearMirrorList();
        g_clientState.m_sellShopSlotCount = 0;
        g_clientState.m_accountId = 0;
        g_clientState.m_charId = 0;
        g_clientState.m_worldName.clear();
        g_clientState.m_login.webToken = {};
        g_rememberedShopTitle.clear();
        ResetClientInfo();
    }
    void StartWorks()
    {
        ASSERT_TRUE(CCURLMgr::CreateInstance());
        ASSERT_TRUE(NMessageMgr::CreateInstance());
        ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2, kClientWorkPools));
        ASSERT_TRUE(g_AsyncWorkMgr->Start());
    }
    // Drains finished works until `done` holds (bounded).
    static bool DrainUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 500 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ProcessClientWorks(1000);
        }
        return done();
    }
    static Json::Value Written()
    {
        Json::Value data;
        g_MCStoreInfoBackup->WriteData(data);
        return data;
    }

    TempInstallRoot root;
    UIWindowMgr mgr;
    SAsyncWorkResult good;
};

TEST_F(CMCStoreInfoBackupTest, TheSavedDocumentKeepsNullListsAndNumericIds)
{
    EXPECT_EQ(StoreBackup(), g_MCStoreInfoBackup);
    g_rememberedShopTitle = "Cheap";
    // The Item key stays in the document as null when there is nothing to list. The text is
    // compared whole, so the key order and the three-space indent count as well.
    EXPECT_EQ(WriteWebDocument(Written()), "{\n   \"Item\" : null,\n   \"Title\" : \"Cheap\"\n}\n")
        << "an empty shop saves a null list beside the title";

    SItemInfo plain = BackupItem(3, "501", 4, 1200);
    plain.m_refineLevel = 7;
    plain.m_cards = { 4001, 0, 0, 4002 };
    SItemInfo optioned = BackupItem(5, "1201", 1, 99);
    optioned.m_optionCount = 2;
    // 0xFFFE is 65534, which as a signed 16-bit value is -2; 0x8001 is 32769 and becomes 32769 -
    // 65536 = -32767. The 200 must stay 200, where a signed byte would turn it into -56.
    optioned.m_options[0] = { 0xFFFE, 0x8001, 200 };
    optioned.m_options[1] = { 17, 3, 0 };
    g_clientState.AddMyShopItem(plain);
    g_clientState.AddMyShopItem(optioned);
    const Json::Value data = Written();
    ASSERT_EQ(data["Item"].size(), 2u);
    const Json::Value& first = data["Item"][0];
    EXPECT_TRUE(first["ID"].isInt());
    EXPECT_EQ(first["ID"].asInt(), 501);
    EXPECT_EQ(first["Count"].asInt(), 4);
    EXPECT_TRUE(first["Identified"].asBool());
    EXPECT_EQ(first["RefiningLevel"].asInt(), 7);
    EXPECT_EQ(first["Slot_1"].asInt(), 4001);
    EXPECT_EQ(first["Slot_4"].asInt(), 4002);
    EXPECT_EQ(first["RandomOptionCount"].asInt(), 0);
    EXPECT_TRUE(first["RandomOptionList"].isNull());
    EXPECT_EQ(first["Price"].asInt(), 1200);
    const Json::Value& options = data["Item"][1]["RandomOptionList"];
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0]["OptIndex"].asInt(), -2) << "signed 16-bit";
    EXPECT_EQ(options[0]["Value"].asInt(), -32767);
    EXPECT_EQ(options[0]["Parm1"].asInt(), 200);
    EXPECT_EQ(options[1]["OptIndex"].asInt(), 17);
}

TEST_F(CMCStoreInfoBackupTest, LoadedBackupsAreReadStrictlyAndTellTheOpenSetUpWindow)
{
    struct Case {
        const char* what;
        std::string reply;
        bool applied; // the backup took the reply
        int windowTold;
    };
    // Claims nine options but lists seven, the second of them null; the count that is kept may
    // follow neither.
    const std::string item501 = R"({"ID": 501, "Count": 3, "Identified": true, "Price": 50,
        "RandomOptionCount": 9, "RandomOptionList": [{"OptIndex": -2, "Value": 5, "Parm1": 1}, null, {}, {}, {}, {}, {}]})";
    // In the refused cases one wrongly typed value rejects the whole reply and leaves the title
    // alone. A null item and a number in the list are tolerated, and an empty title without items
    // is taken but not announced to the window.
    const Case cases[] = {
        { "a backup", BackupReply(R"({"Title": "Mine", "Item": [)" + item501 + R"(, null, 7]})"), true, 1 },
        { "title only", BackupReply(R"({"Title": "Mine"})"), true, 1 },
        { "empty title, no items", BackupReply(R"({"Title": ""})"), true, 0 },
        { "no backup stored", R"({"Type": 4})", false, 0 },
        { "text Type", R"({"Type": "1", "data": {"Title": "Mine"}})", false, 0 },
        { "text ID", BackupReply(R"({"Title": "Mine", "Item": [{"ID": "501"}]})"), false, 0 },
        { "text Identified", BackupReply(R"({"Title": "Mine", "Item": [{"Identified": "yes"}]})"), false, 0 },
        { "number title", BackupReply(R"({"Title": 5})"), false, 0 },
        { "list as object", BackupReply(R"({"Title": "Mine", "Item": {}})"), false, 0 },
        { "option as number", BackupReply(R"({"Title": "Mine", "Item": [{"RandomOptionList": [3]}]})"), false, 0 },
        { "not JSON", "<html>", false, 0 },
    };
    mgr.MakeWindow(174);
    for (const Case& c : cases) {
        // A marker no case sends as its title, so a changed title shows that the reply was taken,
        // even when the new title is empty.
        g_rememberedShopTitle = "before";
        g_MCStoreInfoBackup->ClearItems();
        s_backupApplied174 = 0;
        g_MCStoreInfoBackup->OnLoadResult(good, c.reply);
        EXPECT_EQ(g_rememberedShopTitle != "before", c.applied) << c.what;
        EXPECT_EQ(s_backupApplied174, c.windowTold) << c.what;
    }
    // The loop ended on refused replies with the items cleared, so the first case is loaded again
    // to look at its items.
    g_MCStoreInfoBackup->OnLoadResult(good, cases[0].reply);
    const std::vector<SItemInfo>& items = g_MCStoreInfoBackup->GetItems();
    ASSERT_EQ(items.size(), 2u) << "a null element is an empty item, a number is skipped";
    EXPECT_EQ(items[0].m_itemId, "501");
    EXPECT_EQ(items[0].m_count, 3);
    EXPECT_EQ(items[0].m_isIdentified, 1);
    EXPECT_EQ(items[0].m_price, 50);
    EXPECT_EQ(items[0].m_optionCount, 5) << "nine claimed, seven sent, five kept";
    EXPECT_EQ(items[0].m_options[0], (SItemOption { 0xFFFE, 5, 1 }));
    // The null element has no ID; it reads as the number 0 and becomes the text 0.
    EXPECT_EQ(items[1].m_itemId, "0");
    EXPECT_EQ(g_rememberedShopTitle, "Mine");

    // The sale shop's window comes first; a failed transfer changes nothing.
    mgr.MakeWindow(41);
    g_MCStoreInfoBackup->OnLoadResult(good, BackupReply(R"({"Title": "Again"})"));
    EXPECT_EQ(s_backupApplied41, 1);
    // Still 1 from the reload after the loop: with both windows open, only class 41 is told.
    EXPECT_EQ(s_backupApplied174, 1);
    SAsyncWorkResult failed;
    g_MCStoreInfoBackup->OnLoadResult(failed, BackupReply(R"({"Title": "Lost"})"));
    EXPECT_EQ(g_rememberedShopTitle, "Again");
}

TEST_F(CMCStoreInfoBackupTest, ApplyingMovesMatchesIntoTheMakeListWithinTheRows)
{
    // Twelve saved items; the source list holds matches for all but the second and the last.
    std::string list;
    // Ids run from 600 to 611. The first is saved with a count of 10 but held as 4, the others are
    // saved with 3 and held, where present, as 7, so both ways of limiting the amount occur.
    for (int n = 0; n < 12; ++n) {
        list += (n ? "," : "") + std::string(R"({"ID": )") + std::to_string(600 + n) + R"(, "Count": )"
            + std::to_string(n == 0 ? 10 : 3) + R"(, "Identified": true, "Price": )" + std::to_string(100 + n) + "}";
        if (n != 1 && n != 11) {
            g_clientState.AddMirrorItem(BackupItem(20 + n, std::to_string(600 + n).c_str(), n == 0 ? 4 : 7, 0), 0, 0);
        }
    }
    g_MCStoreInfoBackup->OnLoadResult(good, BackupReply(R"({"Title": "T", "Item": [)" + list + "]}"));
    ASSERT_EQ(g_MCStoreInfoBackup->GetItems().size(), 12u);

    // The result lists the items that were moved. Items 600 to 609 use up the ten rows, and 601
    // spends one without a match, so nine move; 610 has a match but no row.
    const std::vector<SItemInfo> left = g_MCStoreInfoBackup->ApplyToMakeList(false, 10);
    // Ten rows examined (the unmatched second among them); the last two have no row.
    ASSERT_EQ(left.size(), 9u);
    EXPECT_EQ(left[0].m_itemId, "600");
    EXPECT_EQ(left[1].m_itemId, "602");
    EXPECT_EQ(left[8].m_itemId, "609");
    EXPECT_EQ(g_clientState.GetMyShopMakeItemCount(), 9);
    EXPECT_EQ(g_clientState.GetMyShopMakeItemAt(0).m_count, 4) << "saved 10, held 4";
    EXPECT_EQ(g_clientState.GetMyShopMakeItemAt(1).m_count, 3) << "saved 3, held 7";
    // Ten goods were held. 600 goes whole, as all 4 are taken, which leaves nine; 602 is now first
    // with 7 - 3 = 4, and 610 is untouched.
    EXPECT_EQ(g_clientState.GetMirrorItemCount(), 9) << "the first is taken whole, the others keep the rest";
    EXPECT_EQ(g_clientState.GetMirrorItemAt(0).m_count, 4);
    g_MCStoreInfoBackup->ClearItems();
    EXPECT_TRUE(g_MCStoreInfoBackup->GetItems().empty());

    // A buying store takes what is held, whatever was saved.
    g_clientState.ClearMyShopMakeList();
    g_clientState.ClearMirrorList();
    g_clientState.AddMirrorItem(BackupItem(9, "700", 2, 0), 1, 0);
    // A number is accepted for Identified, although text was refused.
    g_MCStoreInfoBackup->OnLoadResult(good, BackupReply(R"({"Title": "B", "Item": [{"ID": 700, "Count": 30, "Identified": 1}]})"));
    g_MCStoreInfoBackup->ApplyToMakeList(true, 5);
    ASSERT_EQ(g_clientState.GetMyShopMakeItemCount(), 1);
    EXPECT_EQ(g_clientState.GetMyShopMakeItemAt(0).m_count, 2);
    EXPECT_EQ(g_clientState.GetMirrorItemCount(), 0);
}

TEST_F(CMCStoreInfoBackupTest, ALoadedBackupFillsOnlyTheRowsTheServerAllows)
{
    // A shop saved with five goods, loaded into a set-up the server gave three rows.
    mgr.RegisterWindowClass(41, { [](int) -> UIWindow* { return new UIMerchantShopMakeWnd(0); } });
    g_clientState.m_sellShopSlotCount = 3;
    // The cast succeeds only if the registration above replaced the one for class 41 made by the
    // fixture.
    auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(mgr.MakeWindow(41));
    ASSERT_NE(setup, nullptr);
    std::string list;
    for (int n = 0; n < 5; ++n) {
        g_clientState.AddMirrorItem(BackupItem(20 + n, std::to_string(600 + n).c_str(), 2, 0), 0, 0);
        list += (n ? "," : "") + std::string(R"({"ID": )") + std::to_string(600 + n)
            + R"(, "Count": 2, "Identified": true, "Price": )" + std::to_string(100 * (n + 1)) + "}";
    }
    // No explicit apply follows: loading tells the open window, and the window fills the rows.
    // Three of five goods get a row, two remain, and the third row has price 100 * 3 = 300.
    g_MCStoreInfoBackup->OnLoadResult(good, BackupReply(R"({"Title": "Five", "Item": [)" + list + "]}"));

    EXPECT_EQ(g_clientState.GetMyShopMakeItemCount(), 3);
    EXPECT_EQ(setup->Items().size(), 3u);
    EXPECT_EQ(g_clientState.GetMirrorItemCount(), 2) << "the goods without a row stay in the cart";
    EXPECT_EQ(setup->PriceEdit(2)->GetText(), "300");
}

TEST_F(CMCStoreInfoBackupTest, SavesAndLoadsReachTheServiceAndEachSaveNamesItsOwnStore)
{
    SHttpReply saved;
    saved.body = R"({"Type": 1})";
    LoopbackHttpServer server({ saved });
    ASSERT_TRUE(server.IsOk());
    StartWorks();
    // The address contains the server's port, so the configuration can be written only now; Reset
    // then has to pick it up, as the instance was created earlier.
    UseWebServiceBase(root, server.Url(""));
    g_rememberedShopTitle = "kept until the login window";
    g_MCStoreInfoBackup->Reset();
    EXPECT_EQ(g_rememberedShopTitle, "");
    EXPECT_EQ(g_MCStoreInfoBackup->GetSaveUrl(), server.Url("/MerchantStore/save"));
    EXPECT_EQ(g_MCStoreInfoBackup->GetLoadUrl(), server.Url("/MerchantStore/load"));

    g_rememberedShopTitle = "Cheap";
    g_clientState.AddMyShopItem(BackupItem(3, "501", 4, 1200));
    g_MCStoreInfoBackup->Save(0);
    // The second save starts while the first may still be running, and the stored type is already
    // 1. The chat line must therefore use the type carried by the save itself, not GetStoreType.
    g_MCStoreInfoBackup->Save(1);
    EXPECT_EQ(g_MCStoreInfoBackup->GetStoreType(), 1);
    ASSERT_TRUE(DrainUntil([] { return s_backupChat.size() == 4; }));
    const std::vector<std::string> shown { s_backupChat[0], s_backupChat[2] };
    std::vector<std::string> lines { s_backupChat[1], s_backupChat[3] };
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(shown, (std::vector<std::string> { "shown", "shown" }));
    EXPECT_EQ(lines, (std::vector<std::string> { "m3685 @65535", "m3686 @65535" }))
        << "each completion names the store type of its own save";

    // The first two calls have a zero account or character id and must post nothing; only the
    // third reaches the server.
    g_MCStoreInfoBackup->Load(0, 150001, "Lumen", 0);
    g_MCStoreInfoBackup->Load(2000001, 0, "Lumen", 0);
    g_MCStoreInfoBackup->Load(2000001, 150001, "Lumen", 1);
    ASSERT_TRUE(DrainUntil([&server] { return server.Requests().size() == 3; }));
    // Leaves time for a request that should not come, so that the count below would show it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::vector<SHttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u) << "no load for a zero id";
    const auto names = [](const SHttpRequest& request) {
        std::vector<std::string> out;
        for (const SHttpFormPart& part : request.parts) {
            out.push_back(part.name + "=" + (part.name == "data" ? "" : part.bytes));
        }
        return out;
    };
    for (int n = 0; n < 2; ++n) {
        const SHttpRequest& save = requests[static_cast<std::size_t>(n)];
        EXPECT_EQ(save.path, "/MerchantStore/save");
        // The saves may arrive in either order, so the type is read from the request; the size
        // test guards the index, because the part count is only asserted afterwards.
        const std::string type = save.parts.size() > 4 ? save.parts[4].bytes : "";
        EXPECT_EQ(names(save),
            (std::vector<std::string> { "AID=2000001", "GID=150001", "AuthToken=0123456789abcdef", "WorldName=Lumen",
                "Type=" + type, "data=" }));
        ASSERT_EQ(save.parts.size(), 6u);
        const std::optional<Json::Value> data = ParseWebReply(save.parts[5].bytes);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ((*data)["data"]["Title"].asString(), "Cheap");
        EXPECT_EQ((*data)["data"]["Item"][0]["ID"].asInt(), 501);
    }
    // The load is last for certain, as it was asked for only after both saves had reported back.
    // Its Type comes before WorldName, the other way round from a save.
    EXPECT_EQ(requests[2].path, "/MerchantStore/load");
    EXPECT_EQ(names(requests[2]),
        (std::vector<std::string> { "AID=2000001", "GID=150001", "AuthToken=0123456789abcdef", "Type=1",
            "WorldName=Lumen" }));
}

} // namespace
