#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace plat {
class Device3D;
class RenderTarget;
}

// Off-screen targets kept for reuse, one per size: windows drawn by quads are composed off
// screen at every redraw, and making a target each time costs more than the drawing. The
// targets belong to one device; its owner clears the cache before the device goes. At most
// kMaxTargets sizes are kept, the oldest made going first. Main thread only.
class CRenderTargetCache {
public:
    static constexpr std::size_t kMaxTargets = 16;

    CRenderTargetCache() = default;
    ~CRenderTargetCache();
    CRenderTargetCache(const CRenderTargetCache&) = delete;
    CRenderTargetCache& operator=(const CRenderTargetCache&) = delete;

    // The kept target of exactly width x height, made on `device` when there is none; null
    // when the device cannot make it.
    plat::RenderTarget* Get(plat::Device3D& device, int width, int height);
    void Clear();
    std::size_t Size() const { return m_targets.size(); }

private:
    std::vector<std::unique_ptr<plat::RenderTarget>> m_targets;
};
