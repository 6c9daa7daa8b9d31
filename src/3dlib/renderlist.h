#pragma once

#include <cstdint>

// The renderer's render lists, in the order they are declared. Which list a primitive goes
// to is decided by its render flags (ChooseRenderList); the draw order is CRenderer's.
enum class RenderList : std::uint8_t {
    Opaque,
    Ground,
    Lightmap,
    BlendedEarly,
    Blended,
    Screen,
    OpaqueWrapped,
    BlendedWrapped,
    AdditiveEarly,
    Additive,
    AdditiveOverlay,
    Mesh,
    MeshLate,
    MeshSpare, // filled, never drawn
    Custom,
    GroundMultiTexture,
    GroundMultiTextureSpare, // filled, never drawn
    CustomEarly,
    BlendedNoDepth,
    AlphaTestedBlended,
    MultiTexture,
    Count,
};

// Render flag bits that AddPrimitive reads; every other bit is ignored.
enum RenderFlag : std::uint32_t {
    kRenderBlend = 0x1,
    kRenderAdditive = 0x2,
    kRenderCustomBlend = 0x4,
    kRenderNoDepth = 0x8, // with custom blend or screen: the early / no-depth variant
    kRenderAlphaTested = 0x10,
    kRenderWrap = 0x20,
    kRenderEarly = 0x100,
    kRenderScreen = 0x200, // 0x201: the screen rectangles of windows, text and overlays
    kRenderGround = 0x800,
    kRenderLightmap = 0x1000,
};

// The list AddPrimitive queues a primitive with these flags in (a one-texture list).
RenderList ChooseRenderList(std::uint32_t flags);
// The list AddMesh queues a mesh entry with these flags in.
RenderList ChooseMeshList(std::uint32_t flags);
// Whether a one-texture list holds depth-keyed entries.
bool IsKeyedList(RenderList list);
