/*
 * Times flat cards and ring waves by the effect's frame counter. The public routines follow the
 * master on each call and launch when the counter equals a fixed frame, so a frame that is skipped
 * loses its cards. Cards go through LaunchCards, which turns a list of SCard into the parts of one
 * primitive; LaunchGlyphRow works out such a list for a row. Negative start values stagger the
 * cards within one launch, and so a single launch can play out over many frames.
 */
#include "effect/recipes/cardletters.h"

#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"
#include "gamedata/skillinfo.h"
#include "platform/fs.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

namespace {

constexpr int kGlyphMinDuration = 350;
// The skill whose icon mode 2 shows.
constexpr int kIconModeSkill = 2285;

// One card as the callers describe it; texture is a position in the list handed to LaunchCards
// along with it.
struct SCard {
    std::uint8_t texture;
    int start; // a negative start delays the card
    float position;
    float size;
    std::uint8_t mode;
};

// One card primitive: each card is one part, drawn with the texture of its index.
void LaunchCards(CQenEffect& effect, std::initializer_list<std::string_view> textures, std::initializer_list<SCard> cards)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, 68);
    if (!prim) {
        return;
    }
    prim->m_renderFlags = 5;
    prim->m_duration = effect.GetDuration();
    recipe::SetPrimTextures(*prim, textures);
    // Clears the layers before the loop switches on those that hold a card, so parts beyond the
    // list stay off.
    recipe::LayersOff(*prim);
    std::size_t i = 0;
    for (const SCard& card : cards) {
        // The checked access throws if more cards are listed than the primitive has parts.
        SPrimPart& part = prim->m_part.at(i++);
        part.state = 1;
        part.age = card.start;
        part.alpha = 0;
        part.bytes[0] = card.texture;
        part.params[0] = card.position;
        part.param = card.size;
        part.bytes[4] = card.mode;
        // Clears params 1 to 10 and leaves params 0, which holds the card's position.
        std::fill_n(part.params.begin() + 1, 10, 0.0f);
    }
}

// A row of three glyphs: the first row grows leftwards, the second rightwards.
void LaunchGlyphRow(CQenEffect& effect, std::initializer_list<std::string_view> textures, bool secondSet, bool rightRow)
{
    const float size = secondSet ? 24.0f : 18.0f;
    const float spacing = secondSet ? 16.0f : 12.0f;
    // Half the spacing, so the two rows mirror each other about 0: 6, 18 and 30 on one side, -6,
    // -18 and -30 on the other.
    const float first = secondSet ? 8.0f : 6.0f;
    const std::uint8_t mode = secondSet ? 3 : 0;
    const float side = rightRow ? 1.0f : -1.0f;
    // The left row gets starts -40, -20 and 0, so its outermost card comes first; the right row
    // gets -40, -60 and -80. With launches on frames 1 and 21, the six cards appear from left to
    // right on frames 1, 21, 41, 61, 81 and 101.
    const int delay = rightRow ? -20 : 20;
    std::array<SCard, 3> cards {};
    for (std::uint8_t k = 0; k < 3; ++k) {
        cards[k] = { k, -40 + delay * k, side * (first + spacing * k), size, mode };
    }
    LaunchCards(effect, textures, { cards[0], cards[1], cards[2] });
}

std::string SkillIconName(int skillId)
{
    // The skill's name passes through SafeComponent because it becomes part of a path.
    return "유저인터페이스\\item\\" + plat::SafeComponent(GetSkillIdName(skillId)) + ".bmp";
}

} // namespace

namespace recipe {

void CastDoubleRingWave(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        LaunchRingWave(effect, 45, "effect\\ring_white.tga", 22);
        LaunchRingWave(effect, 25, "effect\\ring_yellow.tga", 22);
    }
}

void CastBlueRingWave(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        PlayWaveAtEffect(effect, recipe::kBeginSpell, -100);
        LaunchRingWave(effect, 45, "effect\\ring_blue.tga", 5);
        LaunchRingWave(effect, 25, "effect\\ring_blue.tga", 5);
    }
}

void CastAsuraGlyphs(CQenEffect& effect, std::uint8_t glyphSet)
{
    Follow(effect);
    const bool second = glyphSet != 0;
    switch (effect.m_frameCount) {
    case 0:
        // Raised on frame 0, before the rows of frames 1 and 21 copy the duration into their
        // primitives.
        if (effect.GetDuration() < kGlyphMinDuration) {
            effect.SetDuration(kGlyphMinDuration);
        }
        PlayWaveAtEffect(effect, recipe::kBeginSpell);
        LaunchRingWave(effect, 45, "effect\\ring_white.tga", 2);
        LaunchRingWave(effect, 25, "effect\\ring_white.tga", 2);
        break;
    case 1:
        if (second) {
            LaunchGlyphRow(effect, { "effect\\asura13.tga", "effect\\asura12.tga", "effect\\asura11.tga" }, true, false);
        } else {
            // Listed from 3 down to 1 because the first texture sits nearest the centre; seen from
            // the left, the row runs 1, 2, 3.
            LaunchGlyphRow(effect, { "effect\\asura3.tga", "effect\\asura2.tga", "effect\\asura1.tga" }, false, false);
        }
        break;
    case 21:
        if (second) {
            LaunchGlyphRow(effect, { "effect\\asura14.tga", "effect\\asura15.tga", "effect\\asura16.tga" }, true, true);
        } else {
            LaunchGlyphRow(effect, { "effect\\asura4.tga", "effect\\asura5.tga", "effect\\asura6.tga" }, false, true);
        }
        break;
    default: break;
    }
}

void SpellSoulLinkLetters(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount == 1) {
        // The letters are listed from the centre outwards, but S has start 0 and L has -60, so the
        // word builds up from S on frame 1 to L on frame 61.
        LaunchCards(effect, { "effect\\soul_l.tga", "effect\\soul_u.tga", "effect\\soul_o.tga", "effect\\soul_s.tga" },
            { { 0, -60, -4, 5, 2 }, { 1, -40, -10, 5, 2 }, { 2, -20, -16, 5, 2 }, { 3, 0, -22, 5, 2 } });
    } else if (effect.m_frameCount == 21) {
        // Launched on frame 21 with delays of 60 to 120, L appears on frame 81 and K on frame 141,
        // which continues the 20-frame rhythm of the first word.
        LaunchCards(effect, { "effect\\soul_k.tga", "effect\\soul_n.tga", "effect\\soul_i.tga", "effect\\soul_l.tga" },
            { { 0, -120, 22, 5, 2 }, { 1, -100, 16, 5, 2 }, { 2, -80, 10, 5, 2 }, { 3, -60, 4, 5, 2 } });
    }
}

void SpawnIconCard(CQenEffect& effect, std::string_view texture, std::int16_t launchFrame, std::int16_t iconMode)
{
    Follow(effect);
    if (effect.m_frameCount != launchFrame) {
        return;
    }
    std::string name;
    // Icon mode 2 is tested first and so wins over a texture passed in by the caller.
    if (iconMode == 2) {
        name = SkillIconName(kIconModeSkill);
    } else if (launchFrame < 1) {
        name = texture;
    } else {
        const bool low = EffectRand(2) == 0;
        // Picks a skill id from 9 to 20 or from 80 to 92, each range with an even chance.
        name = SkillIconName(low ? 9 + EffectRand(12) : 80 + EffectRand(13));
    }
    // Depends on the launch frame alone: icon mode 2 with launch frame 0 shows the skill icon but
    // gets the position, size and mode of a textured card.
    const bool textured = launchFrame < 1;
    const SCard card { 0, 0, textured ? 0.0f : 1.0f, textured ? (iconMode == 3 ? 7.0f : 18.0f) : 5.0f,
        std::uint8_t(textured ? 1 : 4) };
    LaunchCards(effect, { name }, { card });
}

} // namespace recipe
