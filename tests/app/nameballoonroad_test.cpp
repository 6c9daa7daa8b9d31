// The name balloon over the object under the mouse, through the program's own window host: it
// lies under every other window, so an open window covers a name behind it.
#include "app/windowmgrsetup.h"

#include "actor/gameactor.h"
#include "actor/item.h"
#include "appbase/clientinfo.h"
#include "mode/moderesources.h"
#include "programgamemode.h"
#include "resource/bitmapres.h"
#include "support/bmpwriter.h"
#include "support/faketextbackend.h"
#include "support/manualclock.h"
#include "ui/controls/uinameballoontext.h"
#include "ui/controls/uiverticalnameballoontext.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class CNamedBystander final : public CGameActor {
public:
    explicit CNamedBystander(std::uint32_t id) { m_gid = static_cast<std::int32_t>(id); }
    bool OnProcess() override { return true; }
};

struct SPlacedText {
    int x = 0;
    int y = 0;
    std::string text;
    bool operator==(const SPlacedText&) const = default;
};

// What a column of single-byte characters draws on the fixed-advance text job: each character
// alone, one character height under the one before.
std::vector<SPlacedText> Column(int x, int y, std::string_view text, int height)
{
    std::vector<SPlacedText> placed;
    for (const char character : text) {
        placed.push_back({ x, y, std::string(1, character) });
        y += height;
    }
    return placed;
}

// The texts the balloon draws in its text colour (the outline passes left out).
std::vector<SPlacedText> TextPasses(UINameBalloonText& balloon)
{
    FakeTextBackend::Log().clear();
    balloon.OnDraw();
    std::vector<SPlacedText> placed;
    for (const STextCall& call : FakeTextBackend::Log()) {
        if (call.color == balloon.GetTextColor()) {
            placed.push_back({ call.x, call.y, call.text });
        }
    }
    return placed;
}

TEST(NameBalloonRoad, TheHoverBalloonLiesUnderEveryOtherWindow)
{
    const SSmallMapInstall install;
    ManualClock clock { 5000 };
    const ScopedClock scopedClock { clock };
    ASSERT_TRUE(CreateWindowMgr());
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        mode.OnInit("yuno.rsw");
        ASSERT_FALSE(mode.LoadFailed());
        auto item = std::make_unique<CItem>();
        item->m_itemObjectId = 6101;
        item->m_name = "Apple";
        mode.World()->AddItem(std::move(item));
        const std::size_t before = g_WindowMgr->Windows().size();
        ASSERT_GT(before, 0u) << "the map's own windows are open";

        mode.SetMouseOverObject(6101);
        const auto& windows = g_WindowMgr->Windows();
        ASSERT_EQ(windows.size(), before + 1);
        const auto balloon = std::ranges::find_if(
            windows, [](const UIWindow* window) { return dynamic_cast<const UINameBalloonText*>(window) != nullptr; });
        ASSERT_NE(balloon, windows.end());
        EXPECT_EQ(balloon, windows.begin()) << "drawn first, under the others";
        mode.OnExit();
    }
    DestroyWindowMgr();
}

// A player who shows names to the side of characters (styles 2 and 3) gets the balloon that
// sets names in columns: an item's name, and a character's card with one column per line under
// its clan emblem, each character under the one before.
TEST(NameBalloonRoad, TheSideStylesSetEachLineInAColumn)
{
    const SSmallMapInstall install;
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    const std::vector<std::uint8_t> emblem = WriteBmp24(24, 24, std::vector<std::uint32_t>(24 * 24, 0x336699));
    install.root.WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/clan_system/clan_emblem07.bmp"),
        std::string(emblem.begin(), emblem.end()));
    ManualClock clock { 5000 };
    const ScopedClock scopedClock { clock };
    const FakeTextScope text;
    ASSERT_TRUE(CreateWindowMgr());
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        mode.OnInit("yuno.rsw");
        ASSERT_FALSE(mode.LoadFailed());
        mode.nameBalloonPos = 3;
        const int height = GetClientInfo().nameBalloonFontHeight; // the fake job's character height

        auto item = std::make_unique<CItem>();
        item->m_itemObjectId = 6101;
        item->m_name = "Apple";
        mode.World()->AddItem(std::move(item));
        mode.SetMouseOverObject(6101);
        const auto& windows = g_WindowMgr->Windows();
        const auto found = std::ranges::find_if(windows,
            [](const UIWindow* window) { return dynamic_cast<const UIVerticalNameBalloonText*>(window) != nullptr; });
        ASSERT_NE(found, windows.end());
        auto& balloon = *dynamic_cast<UIVerticalNameBalloonText*>(*found);
        const int columnStep = balloon.GetFontSize() + 2;
        EXPECT_EQ(balloon.GetWidth(), balloon.GetFontSize() + 8);
        EXPECT_EQ(balloon.GetHeight(), std::max(32, 5 * height + 8));
        EXPECT_EQ(TextPasses(balloon), Column(4, 4, "Apple", height));

        constexpr std::uint32_t kHeroId = 4100;
        auto hero = std::make_unique<CNamedBystander>(kHeroId);
        hero->SetClanEmblem(1, 7);
        CGameActor& actor = *hero;
        mode.World()->AddActor(std::move(hero));
        SNameCardRecord card;
        card.id = kHeroId;
        card.name = "Hero";
        card.extraLine = "Top";
        mode.NameCards().SetCard(card);
        mode.ShowActorNameBalloon(actor);
        ASSERT_EQ(balloon.GetLines(), (std::vector<std::string> { "Top", "Hero" }));
        ASSERT_NE(balloon.GetEmblemName(), "");
        EXPECT_EQ(balloon.GetWidth(), 2 * columnStep + 6);
        EXPECT_EQ(balloon.GetHeight(), std::max(32, 4 * height + 8) + 25) << "the emblem stands above the columns";
        std::vector<SPlacedText> expected = Column(4, 28, "Top", height);
        const std::vector<SPlacedText> second = Column(4 + columnStep, 28, "Hero", height);
        expected.insert(expected.end(), second.begin(), second.end());
        EXPECT_EQ(TextPasses(balloon), expected);
        mode.OnExit();
    }
    DestroyWindowMgr();
    InstanceCResMgr().UnloadAll();
}

} // namespace
