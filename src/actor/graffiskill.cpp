/*
 * Paints a text on the ground as a rotated decal. Message 117 stores the text and centre cell,
 * then builds the canvas: LayOutGraffiti turns the text into positioned glyphs, and CopyGlyph
 * copies their cells from the letter atlas. The player's facing is taken at that moment, so
 * turning later does not turn the writing. Render then spreads the finished canvas over the ground
 * cells, with CellTexCoords doing the rotation, and draws nothing while there is no canvas.
 */
#include "actor/graffiskill.h"

#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/renderobject.h"
#include "world/3dground.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr const char* kAtlasName = "effect\\alpabet.bmp";
constexpr int kAtlasColumns = 8;
constexpr int kNarrow = 16;
// A text of this many characters starts at the top; a shorter one moves down a line for
// every 24 characters it is shorter.
constexpr int kFullText = 144;
constexpr int kCharsPerLineStep = 24;

bool IsLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

int GlyphOf(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return 26 + (c - 'a');
    }
    if (c >= '0' && c <= '9') {
        return c + 6;
    }
    if (c == '?') {
        return 53;
    }
    if (c == '!') {
        return 54;
    }
    return -1;
}

int WidthOf(char c)
{
    // Anything else is half as wide, and a character without a glyph still takes up this width.
    return IsLetterOrDigit(c) ? CGraffiSkill::kGlyphSize : kNarrow;
}

} // namespace

std::vector<SGraffitiGlyph> LayOutGraffiti(std::string_view text)
{
    std::vector<SGraffitiGlyph> out;
    out.reserve(text.size());
    const auto length = std::int64_t(text.size());
    // Computed in 64 bits: a long text starts above the canvas, and its glyphs are cut there.
    std::int64_t penY = (kFullText - length) / kCharsPerLineStep * CGraffiSkill::kLineHeight;
    std::int64_t penX = 0;
    const auto breakLine = [&penX, &penY] {
        penY += CGraffiSkill::kLineHeight;
        penX = 0;
    };
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        int width = WidthOf(c);
        if (c == ' ') {
            // A space is as wide as the character before it, so it takes 32 after a letter and 16
            // after punctuation, another space or at the start.
            width = k == 0 ? kNarrow : WidthOf(text[k - 1]);
            std::int64_t tested = penX;
            if (k + 1 < text.size() && text[k + 1] != ' ') {
                // The look-ahead counts 32 for each character of the next word, punctuation
                // included, and leaves out the space itself. With the pen at 192, a five-letter
                // word gives 192 + 160 = 352 and breaks the line. The break comes before the space
                // is placed, so the space opens the new line. The last word has no space after it,
                // and min turns npos into the text's end.
                const std::size_t wordEnd = std::min(text.find(' ', k + 1), text.size());
                tested += std::int64_t(wordEnd - (k + 1)) * CGraffiSkill::kGlyphSize;
            }
            if (tested >= CGraffiSkill::kLineEnd) {
                breakLine();
            }
        }
        // Reaching the line end exactly also wraps: a letter at 320 would end at 352, so a line
        // holds ten full-width letters. This also splits a word too long for one line.
        if (penX + width >= CGraffiSkill::kLineEnd) {
            breakLine();
        }
        SGraffitiGlyph glyph;
        // Spaces and unknown characters keep an entry with glyph -1, so the result stays one entry
        // per character.
        glyph.glyph = c == ' ' ? -1 : GlyphOf(c);
        glyph.x = int(penX);
        // The bound of 2^30 keeps the narrowing to int exact and leaves room for CopyGlyph to add
        // the glyph height without overflow.
        glyph.y = int(std::clamp<std::int64_t>(penY, -0x40000000LL, 0x40000000LL));
        glyph.width = width;
        out.push_back(glyph);
        penX += width;
    }
    return out;
}

// Defined here, where the texture header is included, because the unique_ptr member needs the
// complete CTexture to destroy it and the class header only declares that type.
CGraffiSkill::CGraffiSkill() = default;

CGraffiSkill::~CGraffiSkill()
{
    ReleaseCanvas();
}

std::intptr_t CGraffiSkill::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case AMSG_EFFECT_OWNER:
        m_ownerId = std::uint32_t(value1);
        return 0;
    case AMSG_EFFECT_OBJ_115:
        m_value115 = std::int32_t(value1);
        return 0;
    case AMSG_EFFECT_OBJ_117: {
        const char* text = FromArg<const char>(value1);
        // A std::string must not be assigned a null pointer, so null becomes an empty text. The
        // member has to be set before BuildTexture, which reads it.
        m_text = text ? text : "";
        m_centerCellX = std::int32_t(value2);
        m_centerCellY = std::int32_t(value3);
        BuildTexture();
        return 0;
    }
    default:
        return CGameActor::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void CGraffiSkill::ReleaseCanvas()
{
    m_canvas.reset();
}

void CGraffiSkill::BuildTexture()
{
    ReleaseCanvas();
    m_penX = m_penY = 0;
    m_atlas = g_TexMgr.GetTexture(kAtlasName, false, false);
    // The canvas is created in the atlas's own pixel format.
    m_canvas = g_TexMgr.CreateTexture(kCanvasSize, kCanvasSize, m_atlas->Format());
    const std::vector<SGraffitiGlyph> glyphs = LayOutGraffiti(m_text);
    for (const SGraffitiGlyph& glyph : glyphs) {
        CopyGlyph(glyph);
        // The pen members end up just past the last character, drawn or not.
        m_penX = glyph.x + glyph.width;
        m_penY = glyph.y;
    }
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    // The cast of a null pointer gives null, so without a host, world or player the angle keeps
    // its earlier value.
    if (const auto* player = dynamic_cast<const CRenderObject*>(world ? world->Player() : nullptr)) {
        m_angle = player->m_dirAngle;
    }
}

void CGraffiSkill::CopyGlyph(const SGraffitiGlyph& glyph)
{
    if (glyph.glyph < 0 || !m_canvas || !m_atlas) {
        return;
    }
    const int left = std::max(glyph.x, 0);
    const int top = std::max(glyph.y, 0);
    const int right = std::min(glyph.x + glyph.width, kCanvasSize);
    const int bottom = std::min(glyph.y + kGlyphSize, kCanvasSize);
    // A glyph wholly outside the canvas stops here. So does one of width 0, which would otherwise
    // divide by zero below.
    if (left >= right || top >= bottom) {
        return;
    }
    // The atlas cell maps onto width x 32 pixels; a cut glyph takes the matching part of it.
    const int cellX = glyph.glyph % kAtlasColumns * kGlyphSize;
    // Glyph 53 lies in column 53 % 8 = 5 and row 53 / 8 = 6, so its cell starts at (160, 192).
    const int cellY = glyph.glyph / kAtlasColumns * kGlyphSize;
    // Across, the canvas span is scaled back to the 32-pixel cell, so a 16-wide glyph takes the
    // full cell squeezed to half. Down, the scale is 1: at y 360 the bottom is cut to 384 and 24
    // rows are copied.
    const int sourceX = cellX + (left - glyph.x) * kGlyphSize / glyph.width;
    const int sourceRight = cellX + (right - glyph.x) * kGlyphSize / glyph.width;
    const int sourceY = cellY + (top - glyph.y);
    const int sourceBottom = cellY + (bottom - glyph.y);
    m_canvas->CopyFrom(*m_atlas, std::uint32_t(sourceX), std::uint32_t(sourceY), std::uint32_t(sourceRight - sourceX),
        std::uint32_t(sourceBottom - sourceY), std::uint32_t(left), std::uint32_t(top), std::uint32_t(right - left),
        std::uint32_t(bottom - top));
}

void CGraffiSkill::CellTexCoords(int i, int f, float uvs[8]) const
{
    const float radians = m_angle / 180.0f * std::numbers::pi_v<float>;
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    const float half = float(kCells) / 2;
    const int corners[4][2] = { { i, f }, { i + 1, f }, { i, f + 1 }, { i + 1, f + 1 } };
    for (std::size_t k = 0; k < 4; ++k) {
        // Corners are taken relative to the centre of the square, so the rotation turns the
        // writing about its middle.
        const float ci = float(corners[k][0]) - half;
        const float cf = float(corners[k][1]) - half;
        // The u axis is mirrored: at angle 0, corner (0, 0) gives (1, 0) and corner (18, 18) gives
        // (0, 1). At slanted angles the outer corners fall outside 0 to 1.
        uvs[2 * k] = 1 - (cf * s + ci * c + half) / float(kCells);
        uvs[2 * k + 1] = (cf * c - ci * s + half) / float(kCells);
    }
}

void CGraffiSkill::Render(const CMatrix& viewMatrix)
{
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    C3dGround* ground = world ? world->Ground() : nullptr;
    if (!ground || !m_canvas) {
        return;
    }
    for (int f = 0; f < kCells; ++f) {
        for (int i = 0; i < kCells; ++i) {
            float uvs[8];
            CellTexCoords(i, f, uvs);
            // With 18 cells a side, the square runs from 9 cells before the centre cell to 8 after
            // it.
            ground->DrawTextureOnCell(viewMatrix, m_centerCellX + i - kCells / 2, m_centerCellY + f - kCells / 2,
                0xFFFFFFFFu, m_canvas.get(), uvs);
        }
    }
}
