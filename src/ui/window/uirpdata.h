#pragma once

#include "3dlib/renderprim.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CTexture;

// One screen-aligned quad a window keeps across frames: four pre-transformed vertices in strip
// order (top-left, top-right, bottom-left, bottom-right) and the texture they show (null:
// untextured). Kept by value, so it never points into the renderer's per-frame pool. A texture
// from the texture manager is held (a use) for as long as the quad keeps it.
class SUIQuad {
public:
    SUIQuad() = default;
    SUIQuad(const SUIQuad& other);
    SUIQuad& operator=(const SUIQuad& other);
    ~SUIQuad();

    // Sets the corners (left, top)-(right, bottom), the texture coordinates and the colour of
    // all four vertices, with the depth and rhw every window vertex has.
    void Set(
        float left, float top, float right, float bottom, float u0, float v0, float u1, float v1, std::uint32_t argb);
    // Keeps `texture`; with `hold` it takes a use of it until the quad lets go.
    void SetTexture(CTexture* texture, bool hold);
    CTexture* Texture() const { return m_texture; }

    D3DTLVERTEX vertex[4] {};

private:
    void Release();

    CTexture* m_texture = nullptr;
    bool m_held = false;
};

// A window's copy of a frame primitive (its four vertices and texture, not held): composed
// figures and effects hand their primitives to render-primitive windows so.
SUIQuad ToWindowQuad(const SQuadPrim& prim);

// Depth and rhw of every vertex a window writes: in front of everything.
constexpr float kUIVertexZ = 0.000001f;
constexpr float kUIVertexRhw = 0.999999f;

// The render data of a window (the first base of UIWindow): the quads a render-primitive window
// renders under its children, and the window's own texture, which receives its picture when it
// is drawn by quads. Both are owned; main thread only.
class UIRPData {
public:
    UIRPData() = default;
    virtual ~UIRPData();
    UIRPData(const UIRPData&) = delete;
    UIRPData& operator=(const UIRPData&) = delete;

    // Replaces the list with one untextured quad (0, 0)-(width, height) in the colour.
    void SetColorQuad(int width, int height, std::uint32_t argb);
    // Appends a quad of the named texture (the texture manager's, full size): width and height
    // 0 take the texture's used size; the texture is shown one texel per pixel up to its used
    // size and stretched beyond it.
    void AddTexture(int x, int y, std::string_view textureName, std::uint32_t argb, int width, int height);
    // Appends a quad stretching the texture's whole used image over (x, y, width, height);
    // nothing for a null texture. The caller keeps the texture alive while the list holds it.
    void AddTextureQuad(int x, int y, CTexture* texture, std::uint32_t argb, int width, int height);
    // Alias of SetColorQuad.
    void AddQuad(int width, int height, std::uint32_t argb) { SetColorQuad(width, height, argb); }

    const std::vector<SUIQuad>& Quads() const { return m_quads; }
    void ClearQuads() { m_quads.clear(); }
    CTexture* WindowTexture() const { return m_windowTexture.get(); }

protected:
    std::vector<SUIQuad> m_quads;
    std::unique_ptr<CTexture> m_windowTexture;
};

// Renders the quads, in order, into the window texture at width x height: the texture is made
// (32-bit, one level) on first use and again when it is too small; it is cleared to
// transparent black and the quads are drawn straight into it, without depth test. False when
// the texture or a target on it cannot be had; when the device cannot switch to the target or
// begin a scene the texture keeps its picture and the result is true. The texture counts as
// opaque (CTexture::IsOpaque) when the quads show that every pixel came out with full alpha.
bool RenderQuadsToTexture(
    int width, int height, const std::vector<SUIQuad>& quads, std::unique_ptr<CTexture>& windowTexture);
