#pragma once

#include "platform/device3d.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

// A rectangle of texels, right and bottom excluded.
struct TexRect {
    std::uint32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Where a locked rectangle's texels are: `bits` points at its top-left texel.
struct TexLock {
    std::uint8_t* bits = nullptr;
    int pitchBytes = 0;
};

// Told when a texture goes away, so a device can drop its GPU copy. Called on the thread that
// destroys the texture.
class DeviceTextureOwner {
public:
    virtual void ReleaseTexture(DeviceTexture& texture) = 0;

protected:
    ~DeviceTextureOwner() = default;
};

// A texture whose pixels live in memory, one image per mip level, in the texture's own format
// (16-bit formats as little-endian words, Argb8888 as 0xAARRGGBB words). The memory copy is the
// authority: it can be made and written on any thread, and a device copies the changed
// rectangles to the GPU on first use on its own thread; only what a texture target
// (Device3D::CreateTextureTarget) draws lives on the GPU alone. Made by Device3D::CreateTexture
// and owned by the caller.
class DeviceTexture {
public:
    DeviceTexture(
        DeviceTextureOwner* owner, std::uint32_t width, std::uint32_t height, TexFormat format, std::uint32_t levels);
    // A texture for a device with the given caps: null when a size is zero or above the caps or
    // the format is unknown; the level count is clamped to 1..the full chain.
    static std::unique_ptr<DeviceTexture> Create(DeviceTextureOwner* owner, const DeviceCaps& caps, std::uint32_t width,
        std::uint32_t height, TexFormat format, std::uint32_t levels);
    ~DeviceTexture();
    DeviceTexture(const DeviceTexture&) = delete;
    DeviceTexture& operator=(const DeviceTexture&) = delete;

    std::uint32_t Width(std::uint32_t level = 0) const;
    std::uint32_t Height(std::uint32_t level = 0) const;
    std::uint32_t Levels() const { return static_cast<std::uint32_t>(m_levels.size()); }
    TexFormat Format() const { return m_format; }
    int BytesPerTexel() const { return m_format == TexFormat::Argb8888 ? 4 : 2; }

    // Locks a rectangle of a level (the whole level when `rect` is null) for reading and
    // writing; the texture stays locked, for every thread, until Unlock. False, and nothing
    // locked, when the level or rectangle is outside the texture or empty.
    bool Lock(std::uint32_t level, const TexRect* rect, TexLock& out);
    // Ends a successful Lock; the locked rectangle is copied to the GPU before the next draw
    // that uses the texture.
    void Unlock();

    // For devices, on the device's thread. True when some level changed since the last
    // TakeChanges.
    bool HasChanges() const { return m_changed.load(std::memory_order_acquire); }
    // Calls upload(level, rect, texels of the rect's top-left, pitchBytes) for each changed
    // level, under the texture's lock, and forgets the changes.
    template <class Upload> void TakeChanges(Upload&& upload)
    {
        std::lock_guard guard(m_mutex);
        for (std::uint32_t level = 0; level < Levels(); ++level) {
            Level& image = m_levels[level];
            if (!image.changed) {
                continue;
            }
            const TexRect& r = image.dirty;
            upload(level, r,
                image.texels.data() + (std::size_t(r.top) * image.pitchBytes + std::size_t(r.left) * BytesPerTexel()),
                image.pitchBytes);
            image.changed = false;
        }
        m_changed.store(false, std::memory_order_release);
    }

    // The device's name for its GPU copy; 0 before the first upload.
    std::uint32_t GpuName() const { return m_gpuName.load(std::memory_order_acquire); }
    void SetGpuName(std::uint32_t name) { m_gpuName.store(name, std::memory_order_release); }

private:
    struct Level {
        std::uint32_t width = 0, height = 0;
        int pitchBytes = 0;
        std::vector<std::uint8_t> texels;
        bool changed = false;
        TexRect dirty;
    };

    DeviceTextureOwner* m_owner;
    TexFormat m_format;
    std::vector<Level> m_levels;
    std::mutex m_mutex;
    std::uint32_t m_lockedLevel = 0;
    TexRect m_lockedRect;
    std::atomic<bool> m_changed { true };
    std::atomic<std::uint32_t> m_gpuName{0}; // read by the thread that destroys the texture
};

} // namespace plat
