#include "3dlib/3ddevice.h"
#include "3dlib/texeloffsetcache.h"
#include "platform/devicetexture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Candidate c is the offset ((c mod 256) / 256, (c div 256) / 256) texels.
constexpr std::uint32_t kCentreCandidate = 0x8080; // (0.5, 0.5)
// The search first tries every kCoarseStep-th offset in each direction, then every offset
// within kFineReach steps of the best of those. The score rises steadily towards the one offset
// at which texels land on pixels and offsets qualify some 16 steps around it, so the coarse
// grid always lands among them and the fine window holds the best of all 65,536. Trying all
// of them took most of a second of start-up on a software renderer.
constexpr std::uint32_t kCoarseStep = 4;
constexpr std::uint32_t kFineReach = 8;
constexpr int kCell = 4; // pixels per side of a cell, and texels per side of the checker
constexpr int kMinWhiteSum = 5760;
constexpr int kMaxBlackSum = 384;
constexpr int kNoneQualified = -1024;
constexpr std::uint32_t kSteps = 256;

// The checker: 2 x 2 blocks, black at the top left and bottom right.
bool IsWhite(int x, int y)
{
    return (x >= 2) == (y < 2);
}

bool FillChecker(plat::DeviceTexture& texture)
{
    plat::TexLock lock;
    if (!texture.Lock(0, nullptr, lock)) {
        return false;
    }
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            const std::uint16_t texel = IsWhite(x, y) ? 0xFFFF : 0x0000;
            std::memcpy(lock.bits + y * lock.pitchBytes + x * 2, &texel, 2);
        }
    }
    texture.Unlock();
    return true;
}

} // namespace

void C3dDevice::SetUpTexelOffset()
{
    // Start-up goes on in the states a measurement leaves, measured or not.
    if (m_device) {
        SetMeasurementStates();
    }
    if (!m_caps.texelOffsetMeasurable) {
        TexelOffset = { m_caps.texelOffsetU, m_caps.texelOffsetV };
        return;
    }
    const std::string device = m_device
        ? CTexelOffsetCache::DeviceName(m_caps.renderer, m_caps.driver, m_width, m_height)
        : std::string();
    if (m_settings && m_device) {
        if (const auto kept = CTexelOffsetCache(*m_settings).Find(device)) {
            TexelOffset = { float(kept->u) / kSteps, float(kept->v) / kSteps };
            return;
        }
    }
    if (CalibrateTexelOffset()) {
        if (m_settings) {
            const CTexelOffsetCache::SSteps steps { std::uint32_t(TexelOffset.u * kSteps),
                std::uint32_t(TexelOffset.v * kSteps) };
            CTexelOffsetCache(*m_settings).Store(device, steps);
        }
        return;
    }
    TexelOffset = { m_caps.texelOffsetU, m_caps.texelOffsetV };
    std::fprintf(stderr, "3-D device: the texel offset could not be measured on \"%s\"; using %g, %g\n",
        m_caps.renderer.c_str(), double(TexelOffset.u), double(TexelOffset.v));
}

void C3dDevice::SetMeasurementStates()
{
    plat::Device3D& d = *m_device;
    d.SetRenderState(plat::RenderState::AlphaTestEnable, 0);
    d.SetRenderState(plat::RenderState::AlphaBlendEnable, 0);
    d.SetRenderState(plat::RenderState::ZEnable, 0);
    d.SetStageState(0, plat::StageState::MinFilter, std::uint32_t(plat::TextureFilter::Linear));
    d.SetStageState(0, plat::StageState::MagFilter, std::uint32_t(plat::TextureFilter::Linear));
}

bool C3dDevice::CalibrateTexelOffset()
{
    if (!m_device) {
        return false;
    }
    plat::Device3D& d = *m_device;
    const std::uint32_t columns = m_width / kCell;
    const std::uint32_t cells = columns * (m_height / kCell);
    auto texture = d.CreateTexture(kCell, kCell, plat::TexFormat::Argb1555, 1);
    if (cells == 0 || !texture || !FillChecker(*texture)) {
        return false;
    }
    SetMeasurementStates();
    d.SetTexture(0, texture.get());

    // Candidates go in increasing order, so among equal scores the first one stays the best.
    std::vector<std::uint32_t> candidates;
    for (std::uint32_t v = 0; v < kSteps; v += kCoarseStep) {
        for (std::uint32_t u = 0; u < kSteps; u += kCoarseStep) {
            candidates.push_back(v * kSteps + u);
        }
    }
    std::uint32_t best = kCentreCandidate;
    int bestScore = kNoneQualified;
    bool measured = CalibrationPasses(candidates, cells, best, bestScore);
    if (measured && bestScore != kNoneQualified) {
        const std::uint32_t bestU = best % kSteps, bestV = best / kSteps;
        candidates.clear();
        for (std::uint32_t v = bestV - std::min(bestV, kFineReach); v <= std::min(bestV + kFineReach, kSteps - 1); ++v) {
            for (std::uint32_t u = bestU - std::min(bestU, kFineReach); u <= std::min(bestU + kFineReach, kSteps - 1);
                 ++u) {
                candidates.push_back(v * kSteps + u);
            }
        }
        best = kCentreCandidate;
        bestScore = kNoneQualified;
        measured = CalibrationPasses(candidates, cells, best, bestScore);
    }
    d.SetTexture(0, nullptr);
    if (!measured || bestScore == kNoneQualified) {
        return false;
    }
    TexelOffset = { float(best % kSteps) / kSteps, float(best / kSteps) / kSteps };
    d.SetStageState(0, plat::StageState::MinFilter, std::uint32_t(plat::TextureFilter::Linear));
    d.SetStageState(0, plat::StageState::MagFilter, std::uint32_t(plat::TextureFilter::Linear));
    return true;
}

bool C3dDevice::CalibrationPasses(
    std::span<const std::uint32_t> candidates, std::uint32_t cells, std::uint32_t& best, int& bestScore)
{
    for (std::size_t first = 0; first < candidates.size(); first += cells) {
        if (!CalibrationPass(candidates.subspan(first, std::min<std::size_t>(cells, candidates.size() - first)), best,
                bestScore)) {
            return false;
        }
    }
    return true;
}

bool C3dDevice::CalibrationPass(std::span<const std::uint32_t> candidates, std::uint32_t& best, int& bestScore)
{
    plat::Device3D& d = *m_device;
    const std::uint32_t columns = m_width / kCell;
    const auto count = std::uint32_t(candidates.size());
    ClearTargetAndZ(0);
    if (!d.BeginScene()) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t candidate = candidates[i];
        const float u = float(candidate % kSteps) / kSteps;
        const float v = float(candidate / kSteps) / kSteps;
        const float x0 = float(kCell * (i % columns)), y0 = float(kCell * (i / columns));
        const float x1 = x0 + kCell, y1 = y0 + kCell;
        // One texel per pixel, starting `u`, `v` texels into the checker.
        const float u0 = u / kCell, v0 = v / kCell, u1 = (u + kCell) / kCell, v1 = (v + kCell) / kCell;
        const float z = 0.00001f, rhw = 0.99999f;
        const std::uint32_t white = 0xFFFFFFFFu;
        const plat::TLVertex quad[4] = {
            { x0, y0, z, rhw, white, white, u0, v0 },
            { x1, y0, z, rhw, white, white, u1, v0 },
            { x0, y1, z, rhw, white, white, u0, v1 },
            { x1, y1, z, rhw, white, white, u1, v1 },
        };
        d.Draw(plat::Topology::TriangleStrip, quad, 4);
    }
    d.EndScene();

    std::vector<std::uint32_t> pixels;
    if (!d.ReadBackBuffer(pixels)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t left = kCell * (i % columns), top = kCell * (i / columns);
        int whiteSum = 0, blackSum = 0;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                const std::uint32_t pixel = pixels[std::size_t(top + y) * m_width + left + x];
                const int sum = int(PixelRed(pixel) + PixelGreen(pixel) + PixelBlue(pixel));
                (IsWhite(x, y) ? whiteSum : blackSum) += sum;
            }
        }
        if (whiteSum >= kMinWhiteSum && blackSum <= kMaxBlackSum && whiteSum - blackSum > bestScore) {
            bestScore = whiteSum - blackSum;
            best = candidates[i];
        }
    }
    return true;
}
