/*
 * Animates a map's water and queues it cell by cell as blended screen quads. The settings are
 * stored first; each animation step then picks the texture frame and moves the wave phase, and
 * drawing reads both, so cells drawn between two steps share one frame and one phase. Heights
 * follow a sine over column plus row, so neighbouring cells agree at their shared corners.
 */
#include "3dlib/renderer.h"
#include "3dlib/screenquad.h"
#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "resource/floattoint.h"
#include "world/3dground.h"
#include "world/mapenvironment.h"
#include "world/playerblindflag.h"

#include <cstdio>

namespace {

constexpr std::int32_t kWaterFrames = 32;
constexpr std::uint32_t kWaterColor = 0x90FFFFFF;
constexpr std::int32_t kOpaqueWaterType = 4;

// Keeps the low byte instead of saturating: 1.0 gives 255, but 2.0 gives 510 and so 254. A value
// that cannot be converted counts as 0.
std::uint32_t LowByteOf255Times(float value)
{
    return std::uint32_t(TruncToInt32(255.0f * value).value_or(0)) & 0xFF;
}

} // namespace

void C3dGround::SetWater(
    float level, std::int32_t type, std::int32_t animSpeed, std::int32_t pitch, std::int32_t speed, float waveHeight)
{
    m_waterLevel = level;
    m_waterType = type;
    m_waterAnimSpeed = animSpeed < 1 ? 1 : animSpeed;
    m_wavePitch = pitch;
    // The remainder keeps its sign and lies within -359..359, so one correction by 360 in
    // AdvanceWater is enough: 180 + 359 = 539 becomes 179.
    m_waveSpeed = speed % 360;
    m_waveHeight = waveHeight;
}

void C3dGround::ResetWaterAnimation()
{
    m_waterFrameCounter = 0;
    m_wavePhase = 0;
}

void C3dGround::AdvanceWater()
{
    // Each frame lasts m_waterAnimSpeed steps: at speed 3 the counter runs from 0 to 95, and 50
    // shows frame 16.
    if (++m_waterFrameCounter >= m_waterAnimSpeed * kWaterFrames) {
        m_waterFrameCounter = 0;
    }
    const std::int32_t frame = (m_waterFrameCounter / m_waterAnimSpeed) % kWaterFrames;
    char name[64];
    std::snprintf(name, sizeof(name), "워터\\water%d%02d.jpg", m_waterType, frame);
    m_waterTexture = g_TexMgr.GetTexture(name, false, false);
    // The phase stays within -180..180 both ways; adding or taking 360 changes no sine.
    m_wavePhase += m_waveSpeed;
    if (m_wavePhase > 180) {
        m_wavePhase -= 360;
    } else if (m_wavePhase < -180) {
        m_wavePhase += 360;
    }
}

float C3dGround::WaveHeightAt(std::int32_t column, std::int32_t row) const
{
    if (m_waveHeight == 0.0f) {
        return m_waterLevel;
    }
    // In 64 bits and reduced first: a large map times a large pitch overflows 32 bits.
    const std::int64_t angle
        = ((std::int64_t(column) + row - 1) * m_wavePitch + m_wavePhase) % 360;
    return m_waterLevel + GetSin(int(angle)) * m_waveHeight;
}

void C3dGround::DrawWaterQuad(const CMatrix& matrix, SGroundCell& cell, std::int32_t col, std::int32_t row)
{
    const float y0 = WaveHeightAt(col, row);
    const float y1 = WaveHeightAt(col + 1, row);
    // Corners (col + 1, row) and (col, row + 1) have the same index sum, so y1 serves both and
    // three heights cover four corners.
    const float y3 = WaveHeightAt(col + 1, row + 1);
    bool reachesAbove = false;
    for (const SGroundVertex& v : cell.top->vertex) {
        reachesAbove = reachesAbove || v.y > y1;
    }
    if (!reachesAbove) {
        return;
    }
    cell.water[0][1] = y0;
    cell.water[1][1] = y1;
    cell.water[2][1] = y1;
    cell.water[3][1] = y3;
    D3DTLVERTEX s[4];
    for (int k = 0; k < 4; ++k) {
        g_Renderer->ProjectVertex(cell.water[std::size_t(k)].data(), matrix, s[k]);
    }
    // Only a quad that turns one way on screen is drawn; one whose first three corners lie in line
    // is dropped too.
    if (!((s[2].x - s[0].x) * (s[1].y - s[0].y) > (s[1].x - s[0].x) * (s[2].y - s[0].y))) {
        return;
    }
    if (!m_waterTexture) {
        AdvanceWater();
    }
    std::uint32_t color = kWaterColor;
    if (!PlayerBlindFlag && m_waterType == kOpaqueWaterType) {
        const auto& ambient = g_MapEnvironment.Ambient();
        color = 0xFF000000u | LowByteOf255Times(ambient[0]) << 16 | LowByteOf255Times(ambient[1]) << 8
            | LowByteOf255Times(ambient[2]);
    }
    // One texture spans four by four cells: column 5 takes u from 0.25 to 0.5.
    const float u0 = float(col % 4) / 4.0f, v0 = float(row % 4) / 4.0f;
    const float u[4] = { u0, u0 + 0.25f, u0, u0 + 0.25f };
    const float v[4] = { v0, v0, v0 + 0.25f, v0 + 0.25f };
    SQuadPrim* quad = BorrowScreenQuad(*g_Renderer, m_waterTexture);
    for (int k = 0; k < 4; ++k) {
        SetQuadCorner(*quad, k, s[k].x, s[k].y, s[k].z, s[k].rhw, color, u[k], v[k]);
    }
    g_Renderer->AddPrimitive(quad, kRenderBlend);
}
