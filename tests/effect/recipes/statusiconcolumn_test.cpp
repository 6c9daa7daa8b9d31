// The own character's status icons: pass order, shared slots, layout in columns, restarts and
// the icons past the 99th, which stack on its place.
#include "effect/recipes/routinefixture.h"

#include "effect/recipes/statusiconcolumn.h"
#include "gamedata/luabridge.h"
#include "state/ownstatuslist.h"

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

// Statuses 3001 (A) has an icon in pass 0, 3002 (B) only in pass 2, 3003 (C) none; 42 and 12
// both in pass 0; 4000..4199 each in pass 0.
constexpr const char* kIconScript = R"(
icons = { [3001] = { [0] = 'a.bmp' }, [3002] = { [2] = 'b.bmp' }, [42] = { [0] = 's42.bmp' },
    [12] = { [0] = 's12.bmp' } }
function GetEFSTImgFileName(id, pass)
    if id >= 4000 and id < 4200 and pass == 0 then return 'n' .. id .. '.bmp' end
    local t = icons[id]
    if t and t[pass] then return t[pass] end
    return ''
end
)";

// Swaps a fresh Lua bridge loaded with kIconScript into the global client state, so that the image
// names come from the script above. The status list, the shown icons and the bridge are all global
// state, which is why TearDown has to empty or restore each of them for the tests that follow.
class StatusIconColumnTest : public RoutineFixture {
protected:
    void SetUp() override
    {
        RoutineFixture::SetUp();
        // The expected places in the tests hold for this size: the first column stands at x 768,
        // which is 32 from the right edge, and its twelfth icon at y 570.
        g_Renderer->SetScreenSize(800, 600);
        // m_savedLua starts out null, so after the swap it keeps the old bridge alive and the
        // assignment below destroys nothing.
        m_savedLua.swap(g_clientState.m_luaBridge);
        g_clientState.m_luaBridge = std::make_unique<CLuaBridge>();
        ASSERT_TRUE(g_clientState.m_luaBridge->Open());
        lua_State* lua = g_clientState.m_luaBridge->GetState();
        ASSERT_EQ(luaL_dostring(lua, kIconScript), 0);
        lua_settop(lua, 0);
        g_ownStatusList.Clear();
    }
    void TearDown() override
    {
        g_ownStatusList.Clear();
        g_clientState.m_play.shownStateIcons.clear();
        // Hands the original bridge back. The test's own bridge ends up in m_savedLua and is
        // destroyed together with the fixture.
        g_clientState.m_luaBridge.swap(m_savedLua);
        RoutineFixture::TearDown();
    }
    // Replaces the whole list and keeps the order of the ids, which decides the slots. If Add
    // fails, the assertion leaves only this helper, and the calling test goes on with a shorter
    // list.
    static void SetStatuses(const std::vector<std::uint32_t>& ids)
    {
        g_ownStatusList.Clear();
        for (const std::uint32_t id : ids) {
            ASSERT_TRUE(g_ownStatusList.Add(id, 0, 0, SOwnStatusEntry::kLastingMs, 0));
        }
    }
    static std::vector<std::array<float, 2>> Places(const std::vector<CEffectPrim*>& icons)
    {
        std::vector<std::array<float, 2>> places;
        for (const CEffectPrim* icon : icons) {
            places.push_back({ icon->m_baseOffset[0], icon->m_baseOffset[1] });
        }
        return places;
    }

private:
    std::unique_ptr<CLuaBridge> m_savedLua;
};

TEST_F(StatusIconColumnTest, IconsFollowThePassOrderAndShareTheSlotOf42And12)
{
    // Five statuses give three icons: pass 0 finds 3001, 42 and 12, pass 2 finds 3002, and 3003
    // gets an empty name in each pass. 3002 is second in the list but comes third on screen,
    // because pass 0 is finished first.
    SetStatuses({ 3001, 3002, 42, 12, 3003 });
    CQenEffect& effect = FreshEffect();
    const std::vector<CEffectPrim*> icons = CallAt(effect, 0, recipe::ShowStatusIconColumn);
    ASSERT_EQ(icons.size(), 3u);
    const std::vector<std::array<float, 2>> expectedPlaces { { 768, 185 }, { 768, 220 }, { 768, 255 } };
    EXPECT_EQ(Places(icons), expectedPlaces);
    const std::vector<std::string> images { "a.bmp", "s42.bmp", "b.bmp" };
    // The shared slot shows the picture of 42, which is first in the list, but records 12, the
    // later of the two.
    const std::vector<int> recorded { 3001, 12, 3002 };
    for (std::size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        const CEffectPrim& icon = *icons[i];
        EXPECT_EQ(icon.m_kind, 0);
        ASSERT_EQ(icon.m_frameCount, 2);
        ASSERT_NE(icon.TextureAt(0), nullptr);
        ASSERT_NE(icon.TextureAt(1), nullptr);
        EXPECT_EQ(icon.TextureAt(0)->Name(), images[i]);
        EXPECT_EQ(icon.TextureAt(1)->Name(), "effect\\white02.bmp");
        EXPECT_EQ(icon.m_part[0].state, 'b');
        EXPECT_EQ(icon.m_part[0].index, recorded[i]);
        EXPECT_EQ(icon.m_renderFlags, 0x201);
        EXPECT_EQ(icon.m_useRenderFlags, 1);
        EXPECT_EQ(icon.m_flags, 4u);
        EXPECT_EQ(icon.m_width, 16);
        EXPECT_EQ(icon.m_height, 16);
        EXPECT_EQ(icon.m_duration, 99999999);
    }
    // Later frames build nothing more.
    EXPECT_TRUE(CallAt(effect, 1, recipe::ShowStatusIconColumn).empty());
}

// Effect 164 as the own character launches it: the column leaves in the client state the state
// that each place shows, for the tooltip, and nothing of an earlier column.
TEST_F(StatusIconColumnTest, TheColumnTellsTheClientStateWhichStateEachPlaceShows)
{
    SetRecipeTableOverride(nullptr);
    // The stale content is longer than the column's 100 places and holds a value that no status
    // here has, so the comparison fails if an old entry or the old size survives.
    g_clientState.m_play.shownStateIcons.assign(120, 7);
    SetStatuses({ 3001, 3002, 42, 12, 3003 });
    ASSERT_NE(Launch(164), nullptr);
    Step();
    std::vector<std::int32_t> expected(100, -1);
    expected[0] = 3001;
    expected[1] = 12;
    expected[2] = 3002;
    EXPECT_EQ(g_clientState.m_play.shownStateIcons, expected);
}

TEST_F(StatusIconColumnTest, TheThirteenthIconStartsANewColumnAndFromTheHundredthTheyStack)
{
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = 4000; id < 4013; ++id) {
        ids.push_back(id);
    }
    SetStatuses(ids);
    CQenEffect& effect = FreshEffect();
    std::vector<std::array<float, 2>> places = Places(CallAt(effect, 0, recipe::ShowStatusIconColumn));
    ASSERT_EQ(places.size(), 13u);
    EXPECT_EQ(places[11], (std::array<float, 2> { 768, 570 }));
    // A column holds twelve rows, the last at 185 + 11 * 35 = 570. The thirteenth icon returns to
    // y 185, and its x is 768 - 45 = 723.
    EXPECT_EQ(places[12], (std::array<float, 2> { 723, 185 }));

    // Brings the list to 120 statuses, 4000 to 4119, so that 21 icons have no place of their own.
    for (std::uint32_t id = 4013; id < 4120; ++id) {
        ids.push_back(id);
    }
    SetStatuses(ids);
    CQenEffect& crowded = FreshEffect();
    const std::vector<CEffectPrim*> icons = CallAt(crowded, 0, recipe::ShowStatusIconColumn);
    ASSERT_EQ(icons.size(), ids.size()) << "every status with an icon is shown";
    EXPECT_EQ(icons.back()->m_part[0].index, 4119);
    places = Places(icons);
    // The first 99 have a place each; the others stack on the 99th's.
    std::vector<std::array<float, 2>> own(places.begin(), places.begin() + 99);
    // Sorting brings equal places together, so adjacent_find reaching the end proves that all 99
    // differ.
    std::sort(own.begin(), own.end());
    EXPECT_EQ(std::adjacent_find(own.begin(), own.end()), own.end());
    for (std::size_t i = 99; i < places.size(); ++i) {
        EXPECT_EQ(places[i], places[98]) << i;
    }
}

TEST_F(StatusIconColumnTest, ARestartDetachesTheOldIconsAndBuildsAnewInTheSameCall)
{
    SetStatuses({ 3001 });
    CQenEffect& effect = FreshEffect();
    const std::vector<CEffectPrim*> old = CallAt(effect, 0, recipe::ShowStatusIconColumn);
    ASSERT_EQ(old.size(), 1u);
    SetStatuses({ 3001, 42 });
    // Level 1 asks for the restart. The frame counter stands at 57 because an effect at frame 0
    // builds its icons anyway, which would show nothing about the restart.
    effect.m_level = 1;
    effect.m_frameCount = 57;
    recipe::ShowStatusIconColumn(effect);
    EXPECT_EQ(effect.m_level, 0);
    EXPECT_EQ(effect.m_frameCount, 0);
    EXPECT_EQ(old[0]->Master(), nullptr) << "the old icon was told its master left";
    ASSERT_EQ(effect.m_primList.size(), 2u);
    EXPECT_EQ(effect.m_primList[1]->TextureAt(0)->Name(), "s42.bmp");

    // The frame counter's wrap rebuilds as well.
    const std::vector<CEffectPrim*> wrapped = CallAt(effect, 99999998, recipe::ShowStatusIconColumn);
    // 99999998 is one less than the icons' duration. CallAt returns just the primitives added by
    // this call, so both icons were built again.
    EXPECT_EQ(wrapped.size(), 2u);
}

TEST_F(StatusIconColumnTest, AnEmptyListBuildsNothingAndTheEffectStays)
{
    SetStatuses({});
    CQenEffect& effect = FreshEffect();
    EXPECT_TRUE(CallAt(effect, 0, recipe::ShowStatusIconColumn).empty());
    SetStatuses({ 3003 });
    EXPECT_TRUE(CallAt(effect, 0, recipe::ShowStatusIconColumn).empty());
    Step();
    EXPECT_TRUE(AnyEffectLeft());
}

} // namespace
