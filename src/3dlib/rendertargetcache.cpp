/*
 * Keeps render targets for reuse by exact size, creating one on a miss and owning them all, so
 * callers must not free what Get returns.
 */
#include "3dlib/rendertargetcache.h"

#include "platform/device3d.h"

#include <algorithm>

CRenderTargetCache::~CRenderTargetCache() = default;

plat::RenderTarget* CRenderTargetCache::Get(plat::Device3D& device, int width, int height)
{
    const auto found = std::find_if(m_targets.begin(), m_targets.end(),
        [&](const auto& target) { return target->Width() == width && target->Height() == height; });
    if (found != m_targets.end()) {
        return found->get();
    }
    std::unique_ptr<plat::RenderTarget> made = device.CreateRenderTarget(width, height);
    // Creation comes before eviction, so a failure leaves the cache as it was.
    if (!made) {
        return nullptr;
    }
    if (m_targets.size() >= kMaxTargets) {
        // Drops the target made earliest, even if recently used; pointers to it become invalid.
        m_targets.erase(m_targets.begin());
    }
    m_targets.push_back(std::move(made));
    return m_targets.back().get();
}

void CRenderTargetCache::Clear()
{
    m_targets.clear();
}
