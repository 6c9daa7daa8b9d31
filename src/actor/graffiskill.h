#pragma once

#include "actor/skill.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTexture;

// One character of a ground writing laid out on the canvas: its glyph in the letter atlas
// (-1: draws nothing), its top-left corner and its width (the height is always 32).
struct SGraffitiGlyph {
    int glyph = -1;
    int x = 0;
    int y = 0;
    int width = 0;
};

// The ground-writing unit: a text laid out with a letter atlas into a 384 x 384 canvas and
// painted over 18 x 18 ground cells around its centre, turned by the own character's facing
// when it was written. Owns its canvas. Owned by the world's object list; main thread only.
class CGraffiSkill final : public CSkill {
public:
    static constexpr int kCanvasSize = 384;
    static constexpr int kLineEnd = 352;
    static constexpr int kLineHeight = 36;
    static constexpr int kGlyphSize = 32;
    static constexpr int kCells = 18;

    CGraffiSkill();
    ~CGraffiSkill() override;

    // 22 (owner id), 115 (kept), 117 (value 1 the text, values 2 and 3 the centre cell: lays the
    // text out); the rest go to CGameActor.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    bool OnProcess() override { return true; }
    // Paints the canvas over the cells.
    void Render(const CMatrix& viewMatrix) override;

    // Lays the text out into a new canvas (the previous one is released first) and takes the
    // own character's facing.
    void BuildTexture();
    void ReleaseCanvas();
    // The texture coordinates (u, v) of the corners of cell (column i, row f) of the square, in
    // the ground's corner order (x0, z0), (x1, z0), (x0, z1), (x1, z1).
    void CellTexCoords(int i, int f, float uvs[8]) const;

    CTexture* m_atlas = nullptr; // the texture cache's
    std::unique_ptr<CTexture> m_canvas;
    std::uint32_t m_ownerId = 0;
    std::int32_t m_value115 = 0;
    std::string m_text;
    std::int32_t m_centerCellX = 0;
    std::int32_t m_centerCellY = 0;
    std::int32_t m_penX = 0;
    std::int32_t m_penY = 0;
    float m_angle = 0;

private:
    // Copies a glyph of the atlas onto the canvas, cut to the canvas.
    void CopyGlyph(const SGraffitiGlyph& glyph);
};

// Lays a ground-writing text out: one entry per character, in order.
std::vector<SGraffitiGlyph> LayOutGraffiti(std::string_view text);
