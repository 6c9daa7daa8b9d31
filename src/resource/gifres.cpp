/*
 * Keeps an animated picture as a list of whole frames and shows one at a time through the bitmap
 * base class. Loading decodes the GIF, takes over its frames and shows the first; each update then
 * compares the clock with the last switch and may show the next. ShowFrame is the one place that
 * sets the index and the pixels together.
 */
#include "resource/gifres.h"

#include "platform/clock.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kGifWhite = 0xFFFFFFFF;

} // namespace

std::unique_ptr<CRes> CGifRes::Clone() const
{
    return std::make_unique<CGifRes>();
}

void CGifRes::OnUpdate()
{
    m_changed = AdvanceFrame();
}

bool CGifRes::AdvanceFrame()
{
    // A single frame never moves, so a blank picture or a still GIF reports no change.
    if (m_frames.size() < 2 || m_current >= m_frames.size()) {
        return false;
    }
    const std::uint32_t now = plat::Ms32();
    // The delay counts in tens of milliseconds: a delay of 12 holds the frame for 120 ms.
    if (plat::MsSince(now, m_lastSwitchMs) < std::uint32_t(m_frames[m_current].delay) * 10) {
        return false;
    }
    m_lastSwitchMs = now;
    ShowFrame(m_current + 1u < m_frames.size() ? m_current + 1u : 0u);
    return true;
}

void CGifRes::Reset()
{
    m_frames = {};
    m_loopCount = 0;
    m_current = 0;
    CBitmapRes::Reset();
    m_hasAlpha = false;
}

bool CGifRes::LoadFromBuffer(std::string_view name, std::span<const std::uint8_t> bytes, bool exactSize)
{
    if (bytes.size() >= 3 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F') {
        return DecodeGif(bytes, exactSize);
    }
    return DecodeByExtension(name, bytes, exactSize);
}

void CGifRes::CreateBlank(std::int32_t width, std::int32_t height)
{
    Reset();
    SGifFrame frame;
    frame.canvas.assign(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)), kGifWhite);
    m_frames.push_back(std::move(frame));
    m_width = width;
    m_height = height;
    ShowFrame(0);
}

bool CGifRes::DecodeGif(std::span<const std::uint8_t> bytes, bool exactSize)
{
    Reset();
    std::optional<SGifImage> image = ReadGif(bytes, exactSize);
    if (!image) {
        return false;
    }
    m_frames = std::move(image->frames);
    m_loopCount = image->loopCount;
    m_width = image->width;
    m_height = image->height;
    ShowFrame(0);
    // Starts the first frame's delay at the moment of loading, not at zero.
    m_lastSwitchMs = plat::Ms32();
    m_animated = true;
    return true;
}

void CGifRes::ShowFrame(std::size_t index)
{
    m_current = std::uint16_t(index);
    ShowPixels(m_width, m_height, m_frames[index].canvas.data());
}
