// Cards, letters and casting waves: the skill-icon card's names, the glyph rows and the raised
// duration.
#include "effect/recipes/routinefixture.h"

#include "effect/recipes/cardletters.h"
#include "effect/support/scopedeffectrandom.h"
#include "support/mainluascope.h"

#include <string>
#include <vector>

namespace {

// The tests run card and letter routines frame by frame on a fresh effect and look at the cards
// launched on each frame. Skill icons take their texture name from a Lua function, so those tests
// first define that function in the main Lua state. For the glyph and letter rows, the launch
// frame and the negative start ages have to be read together, because the order of appearance
// follows from both.
class CardLettersTest : public RoutineFixture {
protected:
    // Id 808's step: five icon cards of skill 2285 on the odd frames 1 to 9.
    static void IconCardsOf808(CQenEffect& effect)
    {
        // The five calls are made on every frame, but a call launches just when the effect's frame
        // equals its argument. On frame 3 one card appears, not five.
        for (const std::int16_t frame : { 1, 3, 5, 7, 9 }) {
            recipe::SpawnIconCard(effect, "", frame, 2);
        }
    }
    // The texture names of the cards launched on each frame 0..frames-1, by frame.
    std::vector<std::vector<std::string>> Run(const std::function<void(CQenEffect&)>& routine, int frames)
    {
        CQenEffect& effect = FreshEffect();
        std::vector<std::vector<std::string>> names;
        for (int frame = 0; frame < frames; ++frame) {
            // An entry is added before the call, so the index equals the frame number even when
            // nothing is launched on that frame.
            names.emplace_back();
            for (const CEffectPrim* card : CallAt(effect, frame, routine)) {
                EXPECT_EQ(card->m_kind, 68);
                names.back().push_back(card->TextureAt(0) ? card->TextureAt(0)->Name() : "");
            }
        }
        return names;
    }
};

TEST_F(CardLettersTest, SkillIconCardsUseTheSkillNameAsOneSafeComponent)
{
    MainLuaScope lua;
    ASSERT_TRUE(lua.IsOpen());
    const std::string icon = "유저인터페이스\\item\\";
    // The second script is valid when it is defined and fails when it is called, by adding to nil,
    // which leads to the fallback name. In the third, two levels of escaping leave Lua with single
    // backslashes. Each becomes an underscore, so the result stays one file name and adds no
    // folders to the path.
    const struct {
        const char* script;
        std::string file;
    } cases[] = {
        { "function GetSkillIdName(id) if id == 2285 then return 'SK_MARK' end return 'x' end", icon + "SK_MARK.bmp" },
        { "function GetSkillIdName(id) return nil + 1 end", icon + "Zero Skill.bmp" },
        { "function GetSkillIdName(id) return '..\\\\..\\\\evil' end", icon + ".._.._evil.bmp" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_EQ(lua.Run(c.script), "");
        const std::vector<std::vector<std::string>> names = Run(IconCardsOf808, 11);
        // Eleven frames go one past the last card on frame 9, so the run also shows that the
        // series stops.
        for (int frame = 0; frame < 11; ++frame) {
            const std::vector<std::string> expected = frame % 2 == 1 ? std::vector<std::string> { c.file }
                                                                     : std::vector<std::string> {};
            EXPECT_EQ(names[std::size_t(frame)], expected) << "frame " << frame;
        }
    }
    CQenEffect& effect = FreshEffect();
    const std::vector<CEffectPrim*> cards = CallAt(effect, 3, IconCardsOf808);
    ASSERT_EQ(cards.size(), 1u);
    const SPrimPart& card = cards[0]->m_part[0];
    EXPECT_EQ(card.param, 5);
    EXPECT_EQ(card.params[0], 1);
    EXPECT_EQ(card.bytes[4], 4);
    EXPECT_EQ(cards[0]->m_part[1].state, 0);
}

TEST_F(CardLettersTest, TextureCardsOnFrameZeroAndRandomSkillIcons)
{
    CQenEffect& effect = FreshEffect();
    const std::vector<CEffectPrim*> moon = CallAt(effect, 0, [](CQenEffect& e) { recipe::SpawnIconCard(e, "effect\\hanmoon1.tga", 0, 0); });
    ASSERT_EQ(moon.size(), 1u);
    EXPECT_EQ(moon[0]->TextureAt(0)->Name(), "effect\\hanmoon1.tga");
    EXPECT_EQ(moon[0]->m_part[0].param, 18);
    EXPECT_EQ(moon[0]->m_part[0].bytes[4], 1);
    const std::vector<CEffectPrim*> small = CallAt(effect, 0, [](CQenEffect& e) { recipe::SpawnIconCard(e, "t.tga", 0, 3); });
    EXPECT_EQ(small.at(0)->m_part[0].param, 7);

    // Even odds pick the skill range: 1 gives 80 + r % 13, 0 gives 9 + r % 12.
    MainLuaScope lua;
    ASSERT_EQ(lua.Run("function GetSkillIdName(id) return 'S' .. id end"), "");
    // The two runs share this script, so their order matters. The first takes 1 and 5 and gets 80
    // + 5 = 85, the second takes 0 and 11 and gets 9 + 11 = 20. Frame 0 must draw nothing, or the
    // first run would already find the second pair. The Lua function above puts the drawn id into
    // the texture name, which makes it visible here.
    ScopedEffectRandom random({ 1, 5, 0, 11 });
    EXPECT_EQ(Run([](CQenEffect& e) { recipe::SpawnIconCard(e, "", 1, 0); }, 2)[1],
        std::vector<std::string> { "유저인터페이스\\item\\S85.bmp" });
    EXPECT_EQ(Run([](CQenEffect& e) { recipe::SpawnIconCard(e, "", 1, 0); }, 2)[1],
        std::vector<std::string> { "유저인터페이스\\item\\S20.bmp" });
}

TEST_F(CardLettersTest, AsuraGlyphsLastAtLeast350FramesAndLaunchTwoRows)
{
    for (const int set : { 0, 1 }) {
        SCOPED_TRACE(set);
        CQenEffect& effect = FreshEffect();
        effect.SetDuration(100);
        const auto glyphs = [set](CQenEffect& e) { recipe::CastAsuraGlyphs(e, std::uint8_t(set)); };
        EXPECT_EQ(CallAt(effect, 0, glyphs).size(), 2u) << "two ring waves";
        EXPECT_EQ(effect.GetDuration(), 350);
        const std::vector<CEffectPrim*> left = CallAt(effect, 1, glyphs);
        const std::vector<CEffectPrim*> right = CallAt(effect, 21, glyphs);
        ASSERT_EQ(left.size(), 1u);
        ASSERT_EQ(right.size(), 1u);
        EXPECT_EQ(left[0]->TextureAt(0)->Name(), set ? "effect\\asura13.tga" : "effect\\asura3.tga");
        EXPECT_EQ(right[0]->TextureAt(2)->Name(), set ? "effect\\asura16.tga" : "effect\\asura6.tga");
        const float size = set ? 24.0f : 18.0f;
        const std::array<float, 3> leftAt = set ? std::array<float, 3> { -8, -24, -40 } : std::array<float, 3> { -6, -18, -30 };
        // A card with a negative age waits that many frames. The left row starts on frame 1, so
        // its parts 2, 1 and 0 show on frames 1, 21 and 41. The right row starts on frame 21, so
        // its parts 0, 1 and 2 show on 61, 81 and 101. The six glyphs thus appear 20 frames apart
        // from the far left to the far right, although the part order is mirrored between the
        // rows.
        const std::array<int, 3> leftStart { -40, -20, 0 };
        const std::array<int, 3> rightStart { -40, -60, -80 };
        for (std::size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(left[0]->m_part[k].age, leftStart[k]);
            EXPECT_EQ(left[0]->m_part[k].params[0], leftAt[k]);
            EXPECT_EQ(right[0]->m_part[k].params[0], -leftAt[k]);
            EXPECT_EQ(right[0]->m_part[k].age, rightStart[k]);
            EXPECT_EQ(left[0]->m_part[k].param, size);
            EXPECT_EQ(left[0]->m_part[k].bytes[0], k);
            EXPECT_EQ(right[0]->m_part[k].bytes[4], set ? 3 : 0);
        }
        EXPECT_EQ(left[0]->m_part[3].state, 0);
    }
}

TEST_F(CardLettersTest, SoulLinkSpellsItsLettersFromLeftToRight)
{
    CQenEffect& effect = FreshEffect();
    const std::vector<CEffectPrim*> soul = CallAt(effect, 1, recipe::SpellSoulLinkLetters);
    // LINK starts 20 frames after SOUL and its first letter waits 60 more, so it shows on frame
    // 81. That is 20 frames after the last letter of SOUL, which starts on frame 1 and waits 60.
    // The final letter waits 120 and closes the word on frame 141.
    const std::vector<CEffectPrim*> link = CallAt(effect, 21, recipe::SpellSoulLinkLetters);
    ASSERT_EQ(soul.size(), 1u);
    ASSERT_EQ(link.size(), 1u);
    // S stands leftmost at -22 and shows at once, L waits 60 frames; LINK starts at 4.
    EXPECT_EQ(soul[0]->m_part[3].params[0], -22);
    EXPECT_EQ(soul[0]->TextureAt(3)->Name(), "effect\\soul_s.tga");
    EXPECT_EQ(soul[0]->m_part[0].age, -60);
    EXPECT_EQ(link[0]->m_part[3].params[0], 4);
    EXPECT_EQ(link[0]->m_part[3].age, -60);
    EXPECT_EQ(link[0]->m_part[0].age, -120);
    EXPECT_EQ(link[0]->m_part[0].bytes[4], 2);
}

} // namespace
