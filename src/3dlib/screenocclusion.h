#pragma once

#include "platform/device3d.h"

#include <cstddef>
#include <optional>
#include <vector>

struct SQuadPrim;
struct SRenderPrim;

// Screen pixels as the rasteriser fills them: pixel (x, y) has its centre at the screen
// coordinates (x, y), and a triangle covers the centres inside it and those on its top and
// left edges.

// The pixels of a width x height screen that a screen-list primitive may touch: those whose
// centres lie in the box around its vertices, where a box side on a whole coordinate leaves
// out the pixels on its right or bottom side and any other side counts a little wider
// (vertices are snapped to a sub-pixel grid). Empty when it touches none; none when a
// coordinate is not a finite number.
std::optional<plat::PixelRect> ScreenFootprint(const SRenderPrim& prim, int width, int height);

// The pixels a screen-list primitive surely covers with full opacity, so that nothing drawn
// under them earlier shows: an axis-aligned quad as textures and boxes queue it, on whole
// coordinates, every corner's diffuse alpha 0xFF, untextured or with an opaque texture (see
// CTexture::IsOpaque) that it does not shrink: its pixels whose samples reach no texel outside
// the used area (clamping repeats the last texel of a used area that ends with the texture).
// The screen list blends source over destination by source alpha, so such a quad replaces what
// lies under it. None for any other primitive.
std::optional<plat::PixelRect> OpaqueScreenRect(const SRenderPrim& prim);

// The pixels outside which a screen-list primitive surely leaves the screen as it is: an
// axis-aligned quad as OpaqueScreenRect takes it, whose texture it does not shrink and whose
// texels outside VisibleTexels all have alpha 0. The screen list blends by source alpha and
// takes the alpha from the texture times the diffuse colour, so such texels change no pixel.
// Empty when it changes none; none for any other primitive.
std::optional<plat::PixelRect> VisibleScreenRect(const SRenderPrim& prim);

// Writes into `out` the part `piece` of a screen-list primitive as a quad of its own that gives
// there exactly the pixels the primitive gives: possible for an axis-aligned quad as
// OpaqueScreenRect takes it, with one colour, depth and rhw at every corner, that maps its
// texture one texel to one pixel or samples one texture coordinate throughout, and a piece
// inside it. Such pieces go to the device in one draw with what the screen list draws around
// them. False otherwise, with `out` untouched.
bool CutScreenQuad(const SRenderPrim& prim, const plat::PixelRect& piece, SQuadPrim& out);

// Whether each pixel a screen-list primitive draws comes out either fully opaque or fully
// transparent: untextured or with a texture of one alpha bit (format 0), and every diffuse
// alpha 0xFF. Where an alpha test drops the transparent ones, blending by source alpha
// changes nothing for it.
bool HasBinaryAlpha(const SRenderPrim& prim);

// Joins the side-by-side pieces [first, end) of `pieces` until at most `limit` are left: each
// time the two whose bounding box adds the fewest pixels and meets no other piece become that
// box. What a box adds lies between pieces of what the occluders left uncovered, so it is
// hidden: drawing it again changes no pixel, and the pieces stay apart, so none is drawn twice.
// Stops early when no two can be joined.
void JoinPieces(std::vector<plat::PixelRect>& pieces, std::size_t first, std::size_t limit);

// The pixels hidden by the opaque rectangles of primitives drawn later: the renderer walks its
// screen list from the last entry to the first, asks what of an entry's footprint is left
// uncovered and adds the entry's opaque rectangle after. Owned by the renderer; main thread.
class CScreenOcclusion {
public:
    // The most pieces Uncover gives for one rectangle.
    static constexpr std::size_t kMaxPieces = 16;

    void Reset() { m_occluders.clear(); }
    void Add(const plat::PixelRect& rect);
    // Appends to `pieces` the parts of `rect` that the rectangles added so far leave
    // uncovered, side by side without overlapping, and returns how many (0: all hidden);
    // none, with nothing appended, when they would be more than kMaxPieces.
    std::optional<std::size_t> Uncover(const plat::PixelRect& rect, std::vector<plat::PixelRect>& pieces) const;
    bool Hides(const plat::PixelRect& rect) const;

private:
    bool Uncover(const plat::PixelRect& rect, std::size_t first, std::vector<plat::PixelRect>& pieces,
        std::size_t limit, int& budget) const;

    std::vector<plat::PixelRect> m_occluders;
};
