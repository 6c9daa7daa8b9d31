/*
 * Keeps a texture's mip levels in memory and tracks, level by level, the rectangle a device still
 * has to upload. Lock takes the mutex and holds it on return; Unlock merges the locked rectangle
 * into the level's dirty one and then releases it, so both must run on the same thread, in pairs.
 * TakeChanges takes the same mutex, which keeps uploads out while texels are being written.
 */
#include "platform/devicetexture.h"

#include <algorithm>
#include <bit>

namespace plat {

DeviceTexture::DeviceTexture(
    DeviceTextureOwner* owner, std::uint32_t width, std::uint32_t height, TexFormat format, std::uint32_t levels)
    : m_owner(owner)
    , m_format(format)
{
    m_levels.resize(std::max(levels, 1u));
    for (std::uint32_t i = 0; i < Levels(); ++i) {
        Level& level = m_levels[i];
        level.width = std::max(width >> i, 1u);
        level.height = std::max(height >> i, 1u);
        level.pitchBytes = static_cast<int>(level.width) * BytesPerTexel();
        level.texels.assign(std::size_t(level.pitchBytes) * level.height, 0);
        // A new level starts changed in full, so its zeroed texels are uploaded even if nobody
        // ever locks it.
        level.changed = true;
        level.dirty = { 0, 0, level.width, level.height };
    }
}

std::unique_ptr<DeviceTexture> DeviceTexture::Create(DeviceTextureOwner* owner, const DeviceCaps& caps,
    std::uint32_t width, std::uint32_t height, TexFormat format, std::uint32_t levels)
{
    const bool knownFormat = format == TexFormat::Argb1555 || format == TexFormat::Argb4444
        || format == TexFormat::Rgb565Keyed || format == TexFormat::Argb8888;
    if (!knownFormat || width == 0 || height == 0 || width > caps.maxTextureWidth || height > caps.maxTextureHeight) {
        return nullptr;
    }
    // The bit width of the larger side counts the halvings down to 1: 256 x 64 gives 9 levels, the
    // last 1 x 1.
    const auto fullChain = static_cast<std::uint32_t>(std::bit_width(std::max(width, height)));
    return std::make_unique<DeviceTexture>(owner, width, height, format, std::clamp(levels, 1u, fullChain));
}

DeviceTexture::~DeviceTexture()
{
    if (m_owner) {
        m_owner->ReleaseTexture(*this);
    }
}

std::uint32_t DeviceTexture::Width(std::uint32_t level) const
{
    return level < Levels() ? m_levels[level].width : 0;
}

std::uint32_t DeviceTexture::Height(std::uint32_t level) const
{
    return level < Levels() ? m_levels[level].height : 0;
}

bool DeviceTexture::Lock(std::uint32_t level, const TexRect* rect, TexLock& out)
{
    if (level >= Levels()) {
        return false;
    }
    Level& image = m_levels[level];
    const TexRect whole { 0, 0, image.width, image.height };
    const TexRect r = rect ? *rect : whole;
    if (r.left >= r.right || r.top >= r.bottom || r.right > image.width || r.bottom > image.height) {
        return false;
    }
    m_mutex.lock();
    m_lockedLevel = level;
    m_lockedRect = r;
    // With 2-byte texels and a width of 64 the pitch is 128, so left 3, top 2 starts at byte 2 *
    // 128 + 3 * 2 = 262.
    out.bits = image.texels.data() + (std::size_t(r.top) * image.pitchBytes + std::size_t(r.left) * BytesPerTexel());
    out.pitchBytes = image.pitchBytes;
    return true;
}

void DeviceTexture::Unlock()
{
    Level& image = m_levels[m_lockedLevel];
    const TexRect& r = m_lockedRect;
    if (image.changed) {
        // One bounding box is kept per level, so two distant locks also upload the texels between
        // them.
        image.dirty = { std::min(image.dirty.left, r.left), std::min(image.dirty.top, r.top),
            std::max(image.dirty.right, r.right), std::max(image.dirty.bottom, r.bottom) };
    } else {
        image.dirty = r;
        image.changed = true;
    }
    // Set before the mutex is released, so a TakeChanges on another thread cannot clear the flag
    // without having seen this rectangle.
    m_changed.store(true, std::memory_order_release);
    m_mutex.unlock();
}

} // namespace plat
