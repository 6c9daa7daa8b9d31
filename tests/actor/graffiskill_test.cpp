/*
 * Checks how a text becomes placed letters on the graffiti canvas, and how a skill object takes
 * such a text and maps the canvas onto ground cells. The layout tests call LayOutGraffiti directly
 * and compare glyph indices and pixel positions; the last test goes through the world and SendMsg.
 * Teardown empties the texture manager before the base fixture goes, since that manager outlives
 * each test.
 */
#include "actordoubles.h"

#include "3dlib/texmgr.h"
#include "actor/actormsg.h"
#include "actor/graffiskill.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GraffitiTest : public ActorWorldFixture {
protected:
    void TearDown() override
    {
        // The letter atlas is cached by the process's texture manager.
        g_TexMgr.ReleaseAll();
        ActorWorldFixture::TearDown();
    }
};

TEST_F(GraffitiTest, GlyphsAndWidthsOfTheLetterAtlas)
{
    const std::vector<SGraffitiGlyph> glyphs = LayOutGraffiti("Aa0!?9z");
    // Capitals start at 0, small letters at 26 and digits at 54, so z is 26 + 25 = 51 and 9 is 54
    // + 9 = 63. Here '0' and '!' share index 54 and differ in width.
    const int expected[] = { 0, 26, 54, 54, 53, 63, 51 };
    ASSERT_EQ(glyphs.size(), std::size(expected));
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        EXPECT_EQ(glyphs[k].glyph, expected[k]) << k;
    }
    EXPECT_EQ(glyphs[2].width, 32);
    EXPECT_EQ(glyphs[3].width, 16);

    EXPECT_EQ(LayOutGraffiti("A B")[2].x, 64); // a space after a letter is 32 wide
    EXPECT_EQ(LayOutGraffiti("? B")[2].x, 32); // after a question mark 16
    EXPECT_EQ(LayOutGraffiti(" B")[1].x, 16);
    EXPECT_EQ(LayOutGraffiti("A#B")[2].x, 48); // other characters draw nothing and are 16 wide
    EXPECT_EQ(LayOutGraffiti("A#B")[1].glyph, -1);
}

TEST_F(GraffitiTest, ShortTextsStartLowerAndLongWordsMoveToTheNextLine)
{
    EXPECT_EQ(LayOutGraffiti(std::string(144, 'A'))[0].y, 0);
    EXPECT_EQ(LayOutGraffiti(std::string(96, 'A'))[0].y, 72);

    // Eight letters end at 256, the space at 288 and BBB would end at 384, which is too far. With
    // seven letters the word ends at 352 and stays on the line.
    const std::vector<SGraffitiGlyph> wrapped = LayOutGraffiti(std::string(8, 'A') + " BBB");
    const int firstY = wrapped[0].y;
    EXPECT_EQ(wrapped[8].x, 0); // the space breaks the line before the word
    EXPECT_EQ(wrapped[8].y, firstY + 36);
    EXPECT_EQ(wrapped[9].x, 32);
    EXPECT_EQ(wrapped[9].y, firstY + 36);

    const std::vector<SGraffitiGlyph> fits = LayOutGraffiti(std::string(7, 'A') + " BBB");
    EXPECT_EQ(fits[8].y, fits[0].y);

    // A word longer than a line breaks before it would reach the end.
    for (const SGraffitiGlyph& glyph : LayOutGraffiti(std::string(40, 'W'))) {
        EXPECT_LE(glyph.x + glyph.width, CGraffiSkill::kLineEnd);
    }
}

TEST_F(GraffitiTest, LongTextsStayOnOneCanvasAndTheCornersTurnWithTheAngle)
{
    auto* unit = static_cast<CGraffiSkill*>(m_world->AddSkill(std::make_unique<CGraffiSkill>()));
    const std::string text = std::string(400, 'x') + " " + std::string(40, 'Q');
    unit->SendMsg(nullptr, AMSG_EFFECT_OBJ_117, reinterpret_cast<std::intptr_t>(text.c_str()), 30, 40, 0);
    EXPECT_EQ(unit->m_text, text);
    EXPECT_EQ(unit->m_centerCellX, 30);
    // A second message replaces the long text completely, so the same unit can be given a new one.
    unit->SendMsg(nullptr, AMSG_EFFECT_OBJ_117, reinterpret_cast<std::intptr_t>("Hello"), 30, 40, 0);
    EXPECT_EQ(unit->m_text, "Hello");
    EXPECT_TRUE(unit->OnProcess());

    float uvs[8];
    unit->m_angle = 0;
    unit->CellTexCoords(0, 0, uvs);
    EXPECT_FLOAT_EQ(uvs[0], 1);
    EXPECT_FLOAT_EQ(uvs[1], 0);
    EXPECT_FLOAT_EQ(uvs[6], 1 - 1.0f / 18);
    EXPECT_FLOAT_EQ(uvs[7], 1.0f / 18);
    // A quarter turn about the canvas centre (0.5, 0.5) takes corner (1, 0) to (1, 1) and (17/18,
    // 1/18) to (17/18, 17/18).
    unit->m_angle = 90;
    unit->CellTexCoords(0, 0, uvs);
    EXPECT_NEAR(uvs[0], 1, 1e-5f);
    EXPECT_NEAR(uvs[1], 1, 1e-5f);
    EXPECT_NEAR(uvs[6], 1 - 1.0f / 18, 1e-5f);
    EXPECT_NEAR(uvs[7], 1 - 1.0f / 18, 1e-5f);
}

} // namespace
