#pragma once

#include "platform/device3d.h"
#include "platform/devicetexture.h"

#include <memory>
#include <string>
#include <vector>

// A 3-D device for tests that passes every call on to a real device (the headless one or the
// OpenGL one) and writes each call that changes or draws something into a log, one line per
// call ("R AlphaRef=207", "S1 ColorOp=1", "T0 <name>", "Draw strip 4", ...). It can also
// pretend to have other capabilities and make BeginScene or Present fail.
class LoggingDevice final : public plat::Device3D {
public:
    explicit LoggingDevice(std::unique_ptr<plat::Device3D> inner);

    // Names textures in the log; unnamed ones are "?" and null is "null".
    void Name(const plat::DeviceTexture* texture, std::string name);
    std::vector<std::string> TakeLog();
    const std::vector<std::string>& Log() const { return m_log; }
    void SetLogging(bool on) { m_logging = on; }

    plat::DeviceCaps& MutableCaps() { return m_caps; }
    void SetBeginSceneFails(bool fails) { m_beginSceneFails = fails; }
    void SetPresentFails(bool fails) { m_presentFails = fails; }
    plat::Device3D& Inner() { return *m_inner; }

    const plat::DeviceCaps& Caps() const override { return m_caps; }
    int Width() const override { return m_inner->Width(); }
    int Height() const override { return m_inner->Height(); }
    bool BeginScene() override;
    void EndScene() override;
    void Clear(bool color, std::uint32_t argb, bool depth, float z) override;
    bool SetRenderState(plat::RenderState state, std::uint32_t value) override;
    std::uint32_t GetRenderState(plat::RenderState state) const override { return m_inner->GetRenderState(state); }
    bool SetStageState(int stage, plat::StageState state, std::uint32_t value) override;
    std::uint32_t GetStageState(int stage, plat::StageState state) const override
    {
        return m_inner->GetStageState(stage, state);
    }
    void SetTexture(int stage, plat::DeviceTexture* texture) override;
    void SetWorldTransform(const plat::Matrix4& world) override { m_inner->SetWorldTransform(world); }
    const plat::Matrix4& GetWorldTransform() const override { return m_inner->GetWorldTransform(); }
    void SetDirectionalLight(const plat::DirectionalLight& light) override { m_inner->SetDirectionalLight(light); }
    const plat::DirectionalLight& GetDirectionalLight() const override { return m_inner->GetDirectionalLight(); }
    bool Draw(plat::Topology topology, const plat::TLVertex* vertices, std::uint32_t count) override;
    bool Draw(plat::Topology topology, const plat::TLVertex2* vertices, std::uint32_t count) override;
    bool DrawIndexed(plat::Topology topology, const plat::TLVertex* vertices, std::uint32_t count,
        const std::uint16_t* indices, std::uint32_t indexCount) override;
    bool DrawIndexed(plat::Topology topology, const plat::TLVertex2* vertices, std::uint32_t count,
        const std::uint16_t* indices, std::uint32_t indexCount) override;
    std::unique_ptr<plat::DeviceTexture> CreateTexture(
        std::uint32_t width, std::uint32_t height, plat::TexFormat format, std::uint32_t levels) override
    {
        return m_inner->CreateTexture(width, height, format, levels);
    }
    bool ReadBackBuffer(std::vector<std::uint32_t>& pixels) override { return m_inner->ReadBackBuffer(pixels); }
    bool LockBackBuffer(plat::BackBufferLock& out) override;
    void UnlockBackBuffer() override;
    bool SaveFrame() override;
    bool RestoreFrame() override;
    bool Present(bool waitForVBlank) override;

private:
    void Write(std::string line);
    std::string TextureName(const plat::DeviceTexture* texture) const;

    std::unique_ptr<plat::Device3D> m_inner;
    plat::DeviceCaps m_caps;
    std::vector<std::pair<const plat::DeviceTexture*, std::string>> m_names;
    std::vector<std::string> m_log;
    bool m_logging = true;
    bool m_beginSceneFails = false;
    bool m_presentFails = false;
};
