/*
 * Maps render flags to the list a primitive or mesh is queued in. Several flags may be set
 * together, so the order of the tests decides which one wins.
 */
#include "3dlib/renderlist.h"

RenderList ChooseRenderList(std::uint32_t flags)
{
    // Without the blend bit the additive, custom and screen bits have no effect: 0x2 alone gives
    // Opaque.
    if (!(flags & kRenderBlend)) {
        if (flags & kRenderGround) {
            return RenderList::Ground;
        }
        if (flags & kRenderLightmap) {
            return RenderList::Lightmap;
        }
        return (flags & kRenderWrap) ? RenderList::OpaqueWrapped : RenderList::Opaque;
    }
    // Custom blend is tested before additive, so 0x7 gives Custom.
    if (flags & kRenderCustomBlend) {
        return (flags & kRenderNoDepth) ? RenderList::CustomEarly : RenderList::Custom;
    }
    if (flags & kRenderAdditive) {
        if (flags & kRenderEarly) {
            return RenderList::AdditiveEarly;
        }
        return (flags & kRenderScreen) ? RenderList::AdditiveOverlay : RenderList::Additive;
    }
    if (flags & kRenderAlphaTested) {
        return RenderList::AlphaTestedBlended;
    }
    if (flags & kRenderEarly) {
        return RenderList::BlendedEarly;
    }
    // The no-depth bit counts here only together with screen: 0x209 gives BlendedNoDepth, while
    // 0x9 falls through to Blended.
    if (flags & kRenderScreen) {
        return (flags & kRenderNoDepth) ? RenderList::BlendedNoDepth : RenderList::Screen;
    }
    return (flags & kRenderWrap) ? RenderList::BlendedWrapped : RenderList::Blended;
}

RenderList ChooseMeshList(std::uint32_t flags)
{
    // Blend wins over additive here: 0x3 gives MeshLate and 0x2 gives MeshSpare.
    if (flags & kRenderBlend) {
        return RenderList::MeshLate;
    }
    return (flags & kRenderAdditive) ? RenderList::MeshSpare : RenderList::Mesh;
}

bool IsKeyedList(RenderList list)
{
    // These are exactly the lists ChooseRenderList returns for blended primitives without custom
    // blend. A new list counts as unkeyed until it is added here.
    switch (list) {
    case RenderList::BlendedEarly:
    case RenderList::Blended:
    case RenderList::Screen:
    case RenderList::BlendedWrapped:
    case RenderList::AdditiveEarly:
    case RenderList::Additive:
    case RenderList::AdditiveOverlay:
    case RenderList::BlendedNoDepth:
    case RenderList::AlphaTestedBlended:
        return true;
    default:
        return false;
    }
}
