#pragma once

#include <cstdint>
#include <string_view>

struct SScreenLogo;

// Other parts of the program call a few renderer and device operations by other names. The
// names below forward to the ones the classes define, so that both read the same code.
// Each class derives from its alias set (CRenderer from CRendererAliases<CRenderer>).

template <class Renderer> class CRendererAliases {
public:
    // AllocVertices.
    auto* BorrowVertices(std::uint32_t count) { return Self().AllocVertices(count); }
    // BorrowQuadPrimitive2.
    auto* BorrowTwoTexturePrimitive() { return Self().BorrowQuadPrimitive2(); }
    // AddPrimitive2.
    template <class Prim2> void AddTwoTexturePrimitive(Prim2* prim, int listNumber)
    {
        Self().AddPrimitive2(prim, listNumber);
    }
    // SetDirectionalLight.
    void SetLight(const float direction[3], const float diffuse[3], const float ambient[3])
    {
        Self().SetDirectionalLight(direction, diffuse, ambient);
    }
    // SaveJpgScreenShot.
    bool WriteScreenJpeg(std::string_view path, const SScreenLogo* logo)
    {
        return Self().SaveJpgScreenShot(path, logo);
    }
    // GetScaleX: screen width / 640.
    float GetWidthRatio() const { return static_cast<const Renderer&>(*this).GetScaleX(); }

private:
    Renderer& Self() { return static_cast<Renderer&>(*this); }
};

template <class Device> class C3dDeviceAliases {
public:
    // ReleaseAll.
    std::int32_t Release() { return Self().ReleaseAll(); }
    // PrepareForMessageBox.
    void RestoreDesktop() { Self().PrepareForMessageBox(); }
    // The window moved: a windowed device presents the same frame again, waiting for the
    // vertical blank.
    void OnWindowMove()
    {
        if (!Self().IsFullScreen()) {
            Self().Present(true);
        }
    }

private:
    Device& Self() { return static_cast<Device&>(*this); }
};
