// The clan information window (237): what it shows before and after the clan packets, its
// emblem and illustration files, the territory's display name, the relation lists, the
// placement record and closing.
#include "windows/social/uiclaninfomanagewnd.h"

#include "gamedata/claninfomgr.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "socialfixture.h"
#include "state/clientstatehooks.h"
#include "support/bmpwriter.h"
#include "ui/manager/uilayoutstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Fixture for the clan window. The window class and the bmp type are registered here, because
// MakeWindow and the loading of the clan pictures depend on them; the tests then fill the global
// clan info directly.
class ClanWindowTest : public SocialFixture {
protected:
    ClanWindowTest()
    {
        CClanInfoMgr::CreateInstance();
        InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
        g_WindowMgr->RegisterWindowClass(
            UIClanInfoManageWnd::kWindowId, { [](int) -> UIWindow* { return new UIClanInfoManageWnd(); } });
        SClientStateHooks hooks = ClientStateHooks();
        hooks.mapDisplayName = [](std::string_view map) { return "[" + std::string(map) + "]"; };
        SetClientStateHooks(hooks);
    }
    ~ClanWindowTest() override
    {
        SClientStateHooks hooks = ClientStateHooks();
        hooks.mapDisplayName = nullptr;
        SetClientStateHooks(hooks);
        // Loaded bitmaps are dropped so that a clan file written by one test cannot satisfy the
        // same name in the next.
        InstanceCResMgr().UnloadAll();
        CClanInfoMgr::DestroyInstance();
    }

    void WriteClanBitmap(const std::string& name)
    {
        const std::vector<std::uint8_t> bytes = WriteBmp24(4, 4, std::vector<std::uint32_t>(16, 0x406080));
        // The u8 prefix makes the path read as UTF-8, so the folder name does not depend on the
        // system's code page.
        root.WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/clan_system") / name,
            std::string(bytes.begin(), bytes.end()));
    }
    // Puts the clan info into its joined state by hand. The id also picks the emblem and
    // illustration files, and the level stays at what Reset gives.
    static void JoinClan(int emblemId)
    {
        CClanInfoMgr& clan = *g_ClanInfoMgr;
        clan.Reset();
        clan.m_inClan = true;
        clan.m_clanId = emblemId;
        clan.m_clanName = "Wolves";
        clan.m_masterName = "Alpha";
        clan.m_memberCount = 42;
        clan.m_territory = "town01.gat";
    }
    // The window manager keeps the window; the reference holds only until the window is deleted.
    UIClanInfoManageWnd& Open()
    {
        auto* window = dynamic_cast<UIClanInfoManageWnd*>(g_WindowMgr->MakeWindow(UIClanInfoManageWnd::kWindowId));
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // The texts of one drawing of the window.
    static std::vector<std::string> DrawnTexts(UIClanInfoManageWnd& window)
    {
        // The log is emptied and the whole window invalidated first, so the result holds the texts
        // of this drawing and none from earlier ones.
        FakeTextBackend::Log().clear();
        window.InvalidateAll();
        window.DoDraw(true);
        std::vector<std::string> texts;
        for (const STextCall& call : FakeTextBackend::Log()) {
            texts.push_back(call.text);
        }
        return texts;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::ranges::find(texts, text) != texts.end();
    }
};

TEST_F(ClanWindowTest, ShowsTheClanAsThePacketsLeftIt)
{
    UIClanInfoManageWnd& before = Open();
    EXPECT_EQ(before.GetX(), 0);
    std::vector<std::string> texts = DrawnTexts(before);
    EXPECT_TRUE(Has(texts, "m2357 : "));
    EXPECT_TRUE(Has(texts, "m2356 : 0"));
    EXPECT_TRUE(Has(texts, "   0"));
    // The offset follows membership and not the file: 50 without a clan, 8 in one, even when the
    // default picture is shown.
    EXPECT_EQ(UIClanInfoManageWnd::Illustration(),
        (UIClanInfoManageWnd::SIllustration { UIClanInfoManageWnd::kDefaultIllustration, 50 }));
    EXPECT_EQ(before.EmblemName(), "");
    g_WindowMgr->DeleteWindow(UIClanInfoManageWnd::kWindowId);

    JoinClan(7);
    // Kinds 0 and 1 are the two relation lists. Four names of kind 0 are given but the window
    // draws three, so A4 is left out.
    g_ClanInfoMgr->m_relations = { { 0, "A1" }, { 1, "H1" }, { 0, "A2" }, { 0, "A3" }, { 0, "A4" } };
    WriteClanBitmap("clan_emblem07.bmp");
    WriteClanBitmap("clan_illust07.bmp");
    UIClanInfoManageWnd& window = Open();
    // JoinClan sets no level; opening the window raises it from 0 to 1.
    EXPECT_EQ(g_ClanInfoMgr->m_level, 1);
    EXPECT_EQ(window.EmblemName(), "유저인터페이스\\clan_system\\clan_emblem07.bmp");
    EXPECT_EQ(UIClanInfoManageWnd::Illustration(),
        (UIClanInfoManageWnd::SIllustration { "유저인터페이스\\clan_system\\clan_illust07.bmp", 8 }));
    texts = DrawnTexts(window);
    for (const char* shown : { "m2357 : Wolves", "m2356 : 1", "m2362 : Alpha", "m2363 : ", "   42",
             "m2364 : [town01.rsw]", "A1", "A2", "A3", "H1" }) {
        EXPECT_TRUE(Has(texts, shown)) << shown;
    }
    EXPECT_FALSE(Has(texts, "A4"));

    // A clear and the refresh: empty names, level 0, the default illustration; the emblem
    // loaded before stays.
    g_ClanInfoMgr->Reset();
    window.SendMsg(nullptr, UIClanWnd::kRefreshMsg, 0, 0, 0, 0);
    texts = DrawnTexts(window);
    EXPECT_TRUE(Has(texts, "m2357 : "));
    EXPECT_TRUE(Has(texts, "m2356 : 0"));
    EXPECT_EQ(UIClanInfoManageWnd::Illustration().x, 50);
    EXPECT_EQ(window.EmblemName(), "유저인터페이스\\clan_system\\clan_emblem07.bmp");
}

TEST_F(ClanWindowTest, MissingFilesFallBackAndNamesFollowTheirRules)
{
    // The id is padded to at least two digits and not cut: 3 becomes 03 and 123 stays.
    EXPECT_EQ(UIClanInfoManageWnd::EmblemPath(123), "유저인터페이스\\clan_system\\clan_emblem123.bmp");
    EXPECT_EQ(UIClanInfoManageWnd::IllustrationPath(3), "유저인터페이스\\clan_system\\clan_illust03.bmp");
    // No files are written in this test, so clan 9 gets the name of emblem 01 and the default
    // illustration.
    JoinClan(9);
    UIClanInfoManageWnd& window = Open();
    EXPECT_EQ(window.EmblemName(), "유저인터페이스\\clan_system\\clan_emblem01.bmp");
    EXPECT_EQ(UIClanInfoManageWnd::Illustration(),
        (UIClanInfoManageWnd::SIllustration { UIClanInfoManageWnd::kDefaultIllustration, 8 }));

    // Only the first .gat becomes .rsw, and only when something stands before it; a name without
    // it passes unchanged.
    const std::pair<const char*, const char*> territories[] = {
        { "town01.gat", "[town01.rsw]" },
        { "a.gat.gat", "[a.rsw.gat]" },
        { ".gat", "[.gat]" },
        { "town01", "[town01]" },
    };
    for (const auto& [territory, shown] : territories) {
        EXPECT_EQ(UIClanInfoManageWnd::TerritoryDisplayName(territory), shown) << territory;
    }
}

TEST_F(ClanWindowTest, PlacementIsCheckedStoredAndTheCloseButtonDeletes)
{
    SPlacementRecord record { .x = 10, .y = 20, .w = 400, .h = 318 };
    UIClanInfoManageWnd& window = Open();
    // The window corrects the record in place, 10, 20 to 0, 34 and the height 318 to 317, and
    // takes its own position from the result. StoreInfo later writes 30, 40 into the same record,
    // so the record must outlive that call.
    window.SendMsg(nullptr, UIClanWnd::kPlacementMsg, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    EXPECT_EQ(record.x, 0);
    EXPECT_EQ(record.y, 34);
    EXPECT_EQ(record.w, 400);
    EXPECT_EQ(record.h, 317);
    EXPECT_EQ(window.GetY(), 34);
    window.Move(30, 40);
    window.StoreInfo();
    EXPECT_EQ(record.x, 30);
    EXPECT_EQ(record.y, 40);
    EXPECT_EQ(window.GetPageKind(), 0);

    window.SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
    // The lookup follows one manager pass, so a deletion put off until then counts too.
    g_WindowMgr->OnProcess();
    EXPECT_EQ(g_WindowMgr->GetWindow(UIClanInfoManageWnd::kWindowId), nullptr);
}

} // namespace
