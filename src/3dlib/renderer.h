#pragma once

#include "3dlib/aliases.h"
#include "3dlib/renderlist.h"
#include "3dlib/renderpool.h"
#include "3dlib/renderprim.h"
#include "3dlib/screenocclusion.h"
#include "3dlib/spritecache.h"
#include "3dlib/vertexpool.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class C3dDevice;
class CMatrix;
class CTexture;
struct SRay;
struct SRect;

// An image stamped on screenshots: width x height pixels 0xAARRGGBB, rows from the top.
struct SScreenLogo {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;
};

// Fog of the current map: the game mode writes these and calls SetFog; start and end are
// fractions 0..1 of the depth range 10..1500.
struct SFogParams {
    std::uint32_t mode = 0; // 3 = linear
    std::uint32_t color = 0; // 0xAARRGGBB
    std::uint32_t rangeFog = 0;
    float density = 0;
    float start = 0;
    float end = 0;
};

// A screen rectangle that model triangles drawn with clipping must lie strictly inside while
// it is on; whoever draws models into a part of the screen sets it and turns it off again.
struct SRendererClipRect {
    bool on = false;
    float left = 0, right = 0, top = 0, bottom = 0;
};

// The one renderer. Nothing is drawn at once: drawing sites borrow primitives from its pools,
// fill them and queue them with render flags; DrawScene draws every list in a fixed order
// with each list's render states, sorts and texture-stage modes, then empties the lists and
// rewinds the pools; Flip counts the frame and presents it. Made by C3dDevice::CreateRenderer
// and deleted by C3dDevice::DeleteRenderer; main thread only.
class CRenderer : public CRendererAliases<CRenderer> {
public:
    // Pool and list sizes at construction; they only ever grow.
    static constexpr std::size_t kInitialPrimitives = 1024;
    static constexpr std::size_t kInitialQuads = 512;
    static constexpr std::size_t kInitialQuads2 = 8192;
    static constexpr std::size_t kInitialPrimitives2 = 1000;
    static constexpr std::size_t kInitialVertices = 10240;
    static constexpr std::size_t kInitialListEntries = 1000;

    // Hooks of services above the renderer. Unset, there are no effects to release, and the
    // lightmap option has its default (on).
    using FlushDeleteListHook = void (*)();
    using LightmapOptionHook = bool (*)();
    static void SetFlushDeleteListHook(FlushDeleteListHook hook);
    static void SetLightmapOptionHook(LightmapOptionHook hook);

    // Draws through `device`, which must have been initialised and outlive the renderer.
    explicit CRenderer(C3dDevice& device);
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // 2 = 16-bit 5-6-5, 3 = 16-bit 5-5-5, 4 = 32-bit, -1 = unsupported.
    void SetPixelFormat(std::int32_t code) { m_pixelFormat = code; }
    std::int32_t PixelFormat() const { return m_pixelFormat; }
    // Sets the projection fields for a width x height screen (15-degree vertical field of
    // view, square pixels) and the screen-dependent scales of g_screenScales.
    void SetScreenSize(int width, int height);

    // Projection of a point (row vector) through a 4x3 view matrix: screen x and y and
    // rhw = 1 / w, where w is the view-space depth.
    void ProjectPoint(const float point[3], const CMatrix& view, float& x, float& y, float& rhw) const;
    // The same, centred on a targetWidth x targetHeight render target instead of the screen.
    void ProjectPointAt(const float point[3], const CMatrix& view, float& x, float& y, float& rhw, float targetWidth,
        float targetHeight) const;
    // Writes x, y, z (GetZBufferValue) and rhw of the vertex.
    void ProjectVertex(const float point[3], const CMatrix& view, D3DTLVERTEX& out) const;
    // Projection X x value / 7: how many pixels a world size spans at the standard distance.
    float GetScreenScale(float value) const;
    // The ray from the eye through screen pixel (x, y): origin = eye, unit direction from the
    // view rotation's three rows.
    void ScreenToRay(int x, int y, const float eye[3], const CMatrix& rotation, SRay& out) const;
    // The clipping guard band; kept for the clipping code.
    void SetGuardBand(float left, float top, float right, float bottom);

    // Queuing. Borrowed records and vertices stay valid until the lists are emptied
    // (DrawScene, ResetLists). A record from the primitive pool comes with index count 0;
    // every other field keeps what its last borrower wrote.
    SRenderPrim* BorrowPolygonPrimitive();
    SQuadPrim* BorrowQuadPrimitive();
    SQuadPrim2* BorrowQuadPrimitive2();
    SRenderPrim2* BorrowPolygonPrimitive2();
    // `count` fresh vertices for this frame; null only when memory runs out.
    D3DTLVERTEX* AllocVertices(std::uint32_t count);
    // The same without clearing them, for a caller that writes every field of each vertex.
    D3DTLVERTEX* AllocVerticesToOverwrite(std::uint32_t count);
    // Queues a primitive in the list its flags choose (renderlist.h). With vertex fog on,
    // writes each vertex's fog factor into its specular colour first.
    void AddPrimitive(SRenderPrim* prim, std::uint32_t flags);
    // Queues the triangle as a borrowed primitive pointing at its vertices; the triangle
    // must stay as it is until drawn.
    void AddTriangle(STriangle* triangle, std::uint32_t flags);
    // Queues a two-texture primitive in the ground multi-texture list (0) or its spare (1);
    // other list numbers queue nothing.
    void AddPrimitive2(SRenderPrim2* prim, int listNumber);
    void AddMultiTexPrimitive(SRenderPrim2* prim);
    void AddMesh(SMeshDraw* mesh, std::uint32_t flags);
    // Queues an untextured screen box (x, y)-(x + width, y + height) in the colour 0xAARRGGBB
    // at the front (z 0.000001, rhw 0.999999) with flags 0x201; nothing when the alpha byte
    // is 0.
    void DrawBox(int x, int y, int width, int height, std::uint32_t argb);
    // Draws a primitive at once, outside the lists, with the states already set; its texture is
    // bound through the renderer, so the renderer's record of bound textures stays true.
    void DrawNow(const SRenderPrim& prim) { DrawPrim(prim); }
    // Releases the effects waiting for deletion, then empties every list and rewinds the
    // pools, keeping their capacity. The game mode's exit calls it without drawing.
    void ResetLists();

    // The sprite texture cache: FindSpriteTexture first, AddSpriteTexture only when it failed
    // (SpriteTexture does both). They give the page texture and the image's rectangle in it;
    // null when not cached / when no page texture can be had. The game mode expires the cache
    // every 15 s and flushes it when it ends.
    CTexture* FindSpriteTexture(const SSpriteImage* image, const std::uint32_t* palette, SSpriteTexCoords& out)
    {
        return m_spriteCache.Find(image, palette, out);
    }
    CTexture* AddSpriteTexture(const SSpriteImage* image, const std::uint32_t* palette, SSpriteTexCoords& out)
    {
        return m_spriteCache.Add(image, palette, out);
    }
    CTexture* SpriteTexture(const SSpriteImage* image, const std::uint32_t* palette, SSpriteTexCoords& out)
    {
        CTexture* texture = FindSpriteTexture(image, palette, out);
        return texture ? texture : AddSpriteTexture(image, palette, out);
    }
    void ExpireSpriteCache() { m_spriteCache.Expire(); }
    void FlushSpriteCache() { m_spriteCache.Flush(); }
    const CSpriteCache& SpriteCache() const { return m_spriteCache; }

    // Fog. SetFog switches the device's fog at once; the fog states follow at the next
    // DrawScene through ApplyFog.
    SFogParams& Fog() { return m_fog; }
    void SetFog(bool on);
    void ApplyFog();
    bool IsFogOn() const { return m_fogOn; }
    bool IsVertexFog() const { return m_vertexFog; }

    // Drawing a frame: Clear or ClearToBackground, queuing, DrawScene, overlays, Flip.
    // Clear(true) clears to opaque black, Clear(false) clears only the depth.
    void Clear(bool withColor);
    void ClearToBackground();
    // Draws every list and empties them; false (lists emptied all the same) when the device
    // cannot begin a scene.
    bool DrawScene();
    // Counts the frame and presents it; a failed present puts the saved frame back.
    void Flip(bool waitForVBlank);
    void SaveFrame();
    void RestoreFrame();
    // Locks the back buffer and records its pixels, pitch and bit count; the caller unlocks.
    bool LockBackBuffer();
    void UnlockBackBuffer();
    // Writes the back buffer as the JPEG file `name` (a name in the program's form), with the
    // logo, when given, over its bottom-right corner except where the logo is magenta
    // (0xFF00FF). False when the back buffer cannot be read or the file written.
    bool SaveJpgScreenShot(std::string_view name, const SScreenLogo* logo);
    // Writes the rectangle (left, top inclusive; right, bottom exclusive; cut to the screen) of
    // the back buffer as the JPEG file `name`. False for an empty rectangle, when the back
    // buffer cannot be read or the file written.
    bool WriteScreenRectJpeg(std::string_view name, const SRect& rect);
    // Draws one line of text on the back buffer of the current frame at (x, y) (the top left
    // of the line) in the GDI colour `colorRef` (0x00BBGGRR), in font index 0 at size 12, the
    // way the windows draw theirs; what is drawn stays until the next clear, so a screenshot
    // saved right after holds it. Nothing for an empty text or when the back buffer cannot be
    // locked.
    void TextOutScreen(int x, int y, std::string_view text, std::uint32_t colorRef);
    // The overlays of one frame (g_ScreenOverlays), after DrawScene and before Flip.
    void DrawScreenOverlays();
    // Sets the texture stages for stage mode 0-15; a larger mode changes nothing.
    void SetStageMode(std::uint32_t mode);
    // Light 0 of the device: travelling against `direction`, with the two colours at alpha 255.
    void SetDirectionalLight(const float direction[3], const float diffuse[3], const float ambient[3]);
    // The unit vector from the game camera's eye to its look-at point, set each frame.
    void SetViewDirection(const std::array<float, 3>& direction) { m_viewDirection = direction; }
    const std::array<float, 3>& ViewDirection() const { return m_viewDirection; }

    SRendererClipRect& ClipRect() { return m_clipRect; }
    const SRendererClipRect& ClipRect() const { return m_clipRect; }

    std::uint32_t BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(std::uint32_t argb) { m_backgroundColor = argb; }
    // Whether the screen list saves fill: it leaves out what opaque rectangles queued later
    // hide (see OpaqueScreenRect), drawing entries wholly hidden not at all and an entry
    // hidden in large part once for each uncovered piece, with the device's scissor around it;
    // and it draws entries of binary alpha (HasBinaryAlpha) without blending. On by default;
    // what reaches the screen is the same either way.
    void SetScreenFillSaving(bool on) { m_screenFillSaving = on; }
    bool IsScreenFillSavingOn() const { return m_screenFillSaving; }
    // What the last DrawScene did with the screen list: its entries, those left out, those
    // drawn in pieces, and the pixels it filled (footprints and pieces, overlaps counted
    // each time).
    struct SScreenListStats {
        std::size_t entries = 0, hidden = 0, split = 0;
        double filledPixels = 0;
    };
    const SScreenListStats& ScreenListStats() const { return m_screenStats; }
    // 1 draws the blended lists in two passes (opaque texels first); set from the world file.
    std::uint8_t AlphaTwoPass() const { return m_alphaTwoPass; }
    void SetAlphaTwoPass(std::uint8_t twoPass) { m_alphaTwoPass = twoPass; }

    // Projection fields (SetScreenSize).
    float ProjectionX() const { return m_projectionX; }
    float ProjectionY() const { return m_projectionY; }
    float FarSlopeX() const { return m_farSlopeX; }
    float FarSlopeY() const { return m_farSlopeY; }
    float Aspect() const { return m_aspect; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    int CenterX() const { return m_centerX; }
    int CenterY() const { return m_centerY; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int HalfWidth() const { return m_halfWidth; }
    int HalfHeight() const { return m_halfHeight; }

    // Frame counting (Flip).
    std::uint32_t FrameCount() const { return m_frameCount; }
    std::uint32_t Fps() const { return m_fps; }
    // The back buffer as recorded at the last lock; the pixels are valid only while locked.
    std::uint32_t* BackBufferPixels() const { return m_backBufferPixels; }
    int BackBufferPitch() const { return m_backBufferPitch; }
    int BackBufferBitCount() const { return m_backBufferBitCount; }
    // The back buffer's size in pixels.
    int BackBufferWidth() const { return m_device.Width(); }
    int BackBufferHeight() const { return m_device.Height(); }

    // What is queued, in queuing order: the one-texture lists (with their depth keys where
    // keyed), the two-texture lists and the mesh lists.
    std::size_t QueuedCount(RenderList list) const;
    const void* QueuedEntry(RenderList list, std::size_t index) const;
    float QueuedKey(RenderList list, std::size_t index) const;
    struct SPoolSizes {
        std::size_t primitives, quads, quads2, primitives2, vertexCapacity;
    };
    SPoolSizes PoolSizes() const;

    // The lightmap option through its hook; on while no hook is set.
    static bool IsLightmapOptionOn();

private:
    struct SKeyedPrim {
        float key;
        SRenderPrim* prim;
    };
    static constexpr std::size_t kListCount = std::size_t(RenderList::Count);

    void ApplyVertexFog(D3DTLVERTEX* vertices, std::int32_t count) const;
    void ApplyVertexFog(STLVertex2* vertices, std::int32_t count) const;
    std::uint8_t FogFactor(float rhw) const;

    // Drawing (renderer_draw.cpp).
    void DrawLists();
    void BindTexture(int stage, const CTexture* texture);
    void DrawPrim(const SRenderPrim& prim);
    void DrawList(RenderList list);
    void PlanScreenList();
    void DrawScreenList();
    void DrawCustomList(RenderList list);
    void DrawMeshList(RenderList list);
    void DrawGroundMultiTexture();
    void DrawMultiTexture();
    void DrawBlendedPair();
    void SetRender(plat::RenderState state, std::uint32_t value);
    void SetStage(int stage, plat::StageState state, std::uint32_t value);
    void SetAddress(int stage, plat::TextureAddress address);

    C3dDevice& m_3dDevice;
    plat::Device3D& m_device;

    float m_projectionX = 0, m_projectionY = 0;
    float m_farSlopeX = 0, m_farSlopeY = 0;
    float m_aspect = 0;
    float m_scaleX = 0, m_scaleY = 0;
    int m_centerX = 0, m_centerY = 0;
    int m_width = 0, m_height = 0;
    int m_halfWidth = 0, m_halfHeight = 0;

    std::uint32_t m_frameCount = 0;
    std::uint32_t m_framesThisSecond = 0;
    std::uint32_t m_fpsStart;
    std::uint32_t m_fps = 0;

    bool m_fogOn = false;
    bool m_fogDirty = false;
    bool m_vertexFog = false;
    SFogParams m_fog;
    SRendererClipRect m_clipRect;

    // What stages 0 and 1 have bound, by the texture's bind serial (0: nothing), so that
    // binding it again is skipped; a serial never comes back, unlike an address.
    std::array<std::uint64_t, 2> m_boundSerial {};
    std::array<float, 4> m_guardBand {}; // left, right, top, bottom
    std::uint32_t m_backgroundColor = 0;
    std::uint8_t m_alphaTwoPass = 0;
    // How the screen list draws an entry: whole, or its pieces [first, first + count) of
    // m_screenPieces (none: hidden).
    struct SScreenDraw {
        bool whole = true;
        std::uint32_t first = 0, count = 0;
    };
    bool m_screenFillSaving = true;
    SScreenListStats m_screenStats;
    CScreenOcclusion m_occlusion;
    std::vector<SScreenDraw> m_screenDraws;
    std::vector<plat::PixelRect> m_screenPieces;
    int m_deviceWidth = 0, m_deviceHeight = 0;
    std::int32_t m_pixelFormat = 0;
    std::uint32_t* m_backBufferPixels = nullptr;
    int m_backBufferPitch = 0;
    int m_backBufferBitCount = 0;
    std::array<float, 3> m_viewDirection {};

    std::array<std::vector<SRenderPrim*>, kListCount> m_primLists;
    std::array<std::vector<SKeyedPrim>, kListCount> m_keyedLists;
    std::array<std::vector<SRenderPrim2*>, kListCount> m_prim2Lists;
    std::array<std::vector<SMeshDraw*>, kListCount> m_meshLists;

    CRenderPool<SRenderPrim> m_primitivePool;
    CRenderPool<SQuadPrim> m_quadPool;
    CRenderPool<SQuadPrim2> m_quad2Pool;
    CRenderPool<SRenderPrim2> m_primitive2Pool;
    CVertexPool m_vertexPool;
    CSpriteCache m_spriteCache;
};

extern CRenderer* g_Renderer;
