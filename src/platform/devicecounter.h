#pragma once

#include "platform/device3d.h"

#include <cstdint>
#include <optional>

namespace plat {

// The counting both device backends share, so that they count the same for the same calls.
// The devices call it on their own thread, only for calls that take effect (a state set to the
// value it has, a refused value or a draw that draws nothing is not counted). Counting is plain
// arithmetic on members and on the draw's own vertices (the fill): no allocation, no lock, no
// call into a driver.
class DeviceCounter {
public:
    // The back buffer's size: the unit of the fill, and the area draws go to until a target
    // is chosen.
    void SetScreen(int width, int height);

    // A draw that was accepted, clipped to the target and the scissor and culled by `cull`.
    void CountDraw(Topology topology, const TLVertex* vertices, std::uint32_t count, const std::uint16_t* indices,
        std::uint32_t indexCount, CullMode cull);
    void CountDraw(Topology topology, const TLVertex2* vertices, std::uint32_t count, const std::uint16_t* indices,
        std::uint32_t indexCount, CullMode cull);
    void CountTextureBind() { ++m_totals.textureBinds; }
    void CountRenderState(RenderState state);
    void CountStageState() { ++m_totals.stateChanges; }
    // The draws go to a target of this size from now on (the back buffer's for none).
    void CountTarget(int width, int height);
    // The draws are limited to `rect` from now on (null: not limited).
    void CountScissor(const PixelRect* rect);
    // Works out the fill of the following draws, or no longer (the default).
    void MeasureFill(bool on) { m_measureFill = on; }
    // Closes a frame: what was counted since the previous one becomes the last frame's counts.
    void CountPresent();

    // Everything since the device was made, and the frame closed by the last present.
    const DeviceCounts& Totals() const { return m_totals; }
    const DeviceCounts& LastFrame() const { return m_lastFrame; }

private:
    template <class Vertex>
    void Count(Topology topology, const Vertex* vertices, std::uint32_t count, const std::uint16_t* indices,
        std::uint32_t indexCount, CullMode cull);
    void UpdateClip();

    bool m_measureFill = false;
    double m_screenPixels = 1;
    PixelRect m_target;
    std::optional<PixelRect> m_scissor;
    PixelRect m_clip; // the target narrowed by the scissor
    DeviceCounts m_totals;
    DeviceCounts m_atPresent;
    DeviceCounts m_lastFrame;
};

// The area in pixels of the triangle a, b, c (x, y pairs) inside `clip`; 0 when `cull` drops
// its winding on the screen (rows down) or when a coordinate is not finite.
double ClippedTriangleArea(const float a[2], const float b[2], const float c[2], CullMode cull, const PixelRect& clip);

} // namespace plat
