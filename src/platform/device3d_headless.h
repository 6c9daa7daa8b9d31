#pragma once

#include "platform/device3d.h"
#include "platform/devicecounter.h"
#include "platform/devicestates.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace plat {

// One draw as the headless device saw it.
struct DrawRecord {
    Topology topology = Topology::TriangleList;
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0; // 0 for a draw without indices
    bool twoTexturePairs = false;
    std::array<const DeviceTexture*, kTextureStages> textures {};
    DeviceStates states; // every state (render, stage, world, light) at the time of the draw
    bool inScene = false;
    const RenderTarget* target = nullptr; // null: the back buffer
    std::optional<PixelRect> scissor;

    bool Blends() const { return states.Render(RenderState::AlphaBlendEnable) != 0; }
    BlendFactor SrcBlend() const { return BlendFactor(states.Render(RenderState::SrcBlend)); }
    BlendFactor DestBlend() const { return BlendFactor(states.Render(RenderState::DestBlend)); }
};

// A device without a GPU for logic tests and headless runs: textures live in memory only, each
// draw is recorded, draws leave the back buffer as it is (clears, writes through a lock and
// restored frames change it). Same thread rules as any device.
class HeadlessDevice3D final : public Device3D {
public:
    HeadlessDevice3D(int width, int height);

    const DeviceCaps& Caps() const override { return m_caps; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    bool BeginScene() override;
    void EndScene() override { m_inScene = false; }
    void Clear(bool color, std::uint32_t argb, bool depth, float z) override;
    bool SetRenderState(RenderState state, std::uint32_t value) override;
    std::uint32_t GetRenderState(RenderState state) const override { return m_states.Render(state); }
    bool SetStageState(int stage, StageState state, std::uint32_t value) override;
    std::uint32_t GetStageState(int stage, StageState state) const override { return m_states.Stage(stage, state); }
    void SetTexture(int stage, DeviceTexture* texture) override;
    void SetWorldTransform(const Matrix4& world) override { m_states.SetWorld(world); }
    const Matrix4& GetWorldTransform() const override { return m_states.World(); }
    void SetDirectionalLight(const DirectionalLight& light) override { m_states.SetDirectionalLight(light); }
    const DirectionalLight& GetDirectionalLight() const override { return m_states.Light(); }
    bool Draw(Topology topology, const TLVertex* vertices, std::uint32_t count) override;
    bool Draw(Topology topology, const TLVertex2* vertices, std::uint32_t count) override;
    bool DrawIndexed(Topology topology, const TLVertex* vertices, std::uint32_t count, const std::uint16_t* indices,
        std::uint32_t indexCount) override;
    bool DrawIndexed(Topology topology, const TLVertex2* vertices, std::uint32_t count, const std::uint16_t* indices,
        std::uint32_t indexCount) override;
    std::unique_ptr<DeviceTexture> CreateTexture(
        std::uint32_t width, std::uint32_t height, TexFormat format, std::uint32_t levels) override;
    bool ReadBackBuffer(std::vector<std::uint32_t>& pixels) override;
    bool LockBackBuffer(BackBufferLock& out) override;
    void UnlockBackBuffer() override { m_locked = false; }
    bool SaveFrame() override;
    bool RestoreFrame() override;
    bool Present(bool waitForVBlank) override;
    // Targets keep their pixels in memory: clears fill them, draws are recorded only.
    std::unique_ptr<RenderTarget> CreateRenderTarget(int width, int height) override;
    bool SetRenderTarget(RenderTarget* target) override;
    RenderTarget* GetRenderTarget() const override { return m_target; }
    bool ReadRenderTarget(RenderTarget& target, std::vector<std::uint32_t>& pixels) override;
    // Clears of a texture target fill the texture's own pixels in memory.
    std::unique_ptr<RenderTarget> CreateTextureTarget(DeviceTexture& texture) override;
    // The scissor is recorded with each draw; draws change no pixels either way.
    bool SetScissor(const PixelRect* rect) override;
    const DeviceCounts& Counts() const override { return m_counter.Totals(); }
    const DeviceCounts& LastFrameCounts() const override { return m_counter.LastFrame(); }
    void MeasureFill(bool on) override { m_counter.MeasureFill(on); }

    // Makes every BeginScene fail while set, as a device that cannot draw would.
    void SetBeginSceneFails(bool fails) { m_beginSceneFails = fails; }
    // Makes every Present fail while set, as a device whose window went away would.
    void SetPresentFails(bool fails) { m_presentFails = fails; }

    // What was drawn since the last scene began (the scene in progress, or the last one and
    // whatever was drawn outside a scene after it) or since the last ClearRecords. Clears and
    // presents are counted since the last ClearRecords.
    const std::vector<DrawRecord>& Draws() const { return m_draws; }
    int Clears() const { return m_clears; }
    int Presents() const { return m_presents; }
    void ClearRecords();

    // Makes every SetRenderTarget to a target fail while set.
    void SetRenderTargetFails(bool fails) { m_targetFails = fails; }

private:
    friend class HeadlessRenderTarget;

    template <class Vertex>
    bool Record(Topology topology, const Vertex* vertices, std::uint32_t count, const std::uint16_t* indices,
        std::uint32_t indexCount);
    void ForgetTarget(const RenderTarget* target);

    int m_width, m_height;
    DeviceCaps m_caps;
    DeviceStates m_states;
    std::array<DeviceTexture*, kTextureStages> m_textures {};
    bool m_inScene = false;
    bool m_beginSceneFails = false;
    bool m_presentFails = false;
    bool m_locked = false;
    bool m_targetFails = false;
    RenderTarget* m_target = nullptr;
    std::optional<PixelRect> m_scissor;
    DeviceCounter m_counter;
    std::vector<std::uint32_t> m_pixels;
    std::vector<std::uint32_t> m_savedFrame;
    std::vector<DrawRecord> m_draws;
    int m_clears = 0;
    int m_presents = 0;
};

} // namespace plat
