/*
 * Opens font files at one size and supplies their glyph numbers, advances, cell metrics and
 * one-byte-per-pixel glyph pictures. FaceChain opens each source on first use. SizedFace joins a
 * FreeType face to a HarfBuzz sub-font whose callbacks answer from the face's caches and fall back
 * to the parent font or FreeType on a miss. HasChar and the shaper share the same character cache.
 */
#include "platform/fontraster_internal.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

namespace plat::text {
namespace {

FT_Face OpenFtFace(FT_Library library, const FaceSource& source)
{
    FT_Face face = nullptr;
    FT_Error error = 0;
    // FreeType reads the memory in place and makes no copy, so the bytes must outlive the face;
    // SizedFace keeps the source in m_source for that.
    if (source.bytes) {
        error = FT_New_Memory_Face(
            library, source.bytes.get(), static_cast<FT_Long>(source.sizeBytes), source.index, &face);
    } else {
        error = FT_New_Face(library, source.path.c_str(), source.index, &face);
    }
    return error ? nullptr : face;
}

// The Windows cell of a face in font units: GDI's ascent and descent come from these.
std::pair<int, int> CellUnits(FT_Face face)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        return { os2->usWinAscent, os2->usWinDescent };
    }
    // FreeType's descender is normally negative, below the baseline, while the OS/2 value is a
    // positive distance; hence the sign change.
    return { face->ascender, -face->descender };
}

int RoundPixels26(FT_Pos value)
{
    // The value is in 1/64 pixel, and adding 32 rounds to the nearest: 95 gives 1 and 96, one and
    // a half pixels, gives 2.
    return static_cast<int>((value + 32) >> 6);
}

// Hinted advances run the face's bytecode on every request, and the shaper asks for every
// glyph of every text; the face keeps each answer instead, and likewise the glyph of each
// character, which the face chain also asks for every character.
hb_position_t CachedAdvance(hb_font_t* font, void* faceData, hb_codepoint_t glyph, void*)
{
    auto& advances = static_cast<FaceCaches*>(faceData)->advances;
    const auto found = advances.find(glyph);
    if (found != advances.end()) {
        return found->second;
    }
    // The parent still has the FreeType functions. Asking the font itself would come straight back
    // into this callback.
    const hb_position_t advance = hb_font_get_glyph_h_advance(hb_font_get_parent(font), glyph);
    advances.emplace(glyph, advance);
    return advance;
}

hb_bool_t CachedNominalGlyph(hb_font_t*, void* faceData, hb_codepoint_t ch, hb_codepoint_t* glyph, void*)
{
    *glyph = static_cast<FaceCaches*>(faceData)->GlyphOf(ch);
    // Glyph 0 means the face lacks the character, and is reported to HarfBuzz as not found.
    return *glyph != 0;
}

hb_font_funcs_t* CachedFuncs()
{
    // One table serves all faces; what belongs to a face arrives through faceData.
    static hb_font_funcs_t* funcs = [] {
        hb_font_funcs_t* made = hb_font_funcs_create();
        hb_font_funcs_set_glyph_h_advance_func(made, CachedAdvance, nullptr, nullptr);
        hb_font_funcs_set_nominal_glyph_func(made, CachedNominalGlyph, nullptr, nullptr);
        hb_font_funcs_make_immutable(made);
        return made;
    }();
    return funcs;
}

} // namespace

std::optional<CellDesign> ReadCellDesign(FT_LibraryRec_* library, const FaceSource& source)
{
    FT_Face face = OpenFtFace(library, source);
    if (!face) {
        return std::nullopt;
    }
    std::optional<CellDesign> design;
    if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
        const auto [ascent, descent] = CellUnits(face);
        // For an em of 2048 units with ascent 1900 and descent 500, the design is 2048 and 2400. A
        // face without a positive cell uses its em as the cell.
        design = CellDesign { face->units_per_EM, ascent + descent > 0 ? ascent + descent : face->units_per_EM };
    }
    FT_Done_Face(face);
    return design;
}

std::unique_ptr<SizedFace> SizedFace::Open(FT_LibraryRec_* library, const FaceSource& source, long emPx26)
{
    FT_Face face = OpenFtFace(library, source);
    if (!face) {
        return nullptr;
    }
    // At 72 dpi a point is one pixel, so emPx26 is the em height in 1/64 pixel: 1024 means 16
    // pixels. The width of 0 takes the same value as the height.
    if (FT_Set_Char_Size(face, 0, emPx26, 72, 72) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    // HarfBuzz takes its own reference to the face; the one from opening stays with SizedFace.
    hb_font_t* hb = hb_ft_font_create_referenced(face);
    // Hinted monochrome advances: the widths a caller measures are the widths drawn.
    hb_ft_font_set_load_flags(hb, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
    return std::unique_ptr<SizedFace>(new SizedFace(face, hb, source));
}

SizedFace::SizedFace(FT_FaceRec_* face, hb_font_t* hb, FaceSource source)
    : m_face(face)
    , m_hb(hb_font_create_sub_font(hb))
    , m_source(std::move(source))
{
    hb_font_destroy(hb); // the sub-font holds its parent
    m_caches.face = face;
    // HarfBuzz keeps the address of m_caches, so the object must stay where it is. Functions not
    // set in the table are passed on to the parent font.
    hb_font_set_funcs(m_hb, CachedFuncs(), &m_caches, nullptr);
}

std::uint32_t FaceCaches::GlyphOf(char32_t ch)
{
    const auto found = glyphs.find(ch);
    if (found != glyphs.end()) {
        return found->second;
    }
    const auto glyph = static_cast<std::uint32_t>(FT_Get_Char_Index(face, ch));
    glyphs.emplace(ch, glyph);
    return glyph;
}

SizedFace::~SizedFace()
{
    // Both references to the face are given up here, before the members are destroyed and m_source
    // lets go of the font bytes.
    hb_font_destroy(m_hb);
    FT_Done_Face(m_face);
}

bool SizedFace::HasChar(char32_t ch)
{
    return m_caches.GlyphOf(ch) != 0;
}

FontMetrics SizedFace::CellMetrics() const
{
    const auto [ascentUnits, descentUnits] = CellUnits(m_face);
    FontMetrics metrics;
    // y_scale is a 16.16 factor from font units to 1/64 pixel. With an em of 2048 at 16 pixels it
    // is one half: an ascent of 1900 becomes 950, rounded to 15 pixels, and a descent of 500
    // becomes 250, rounded to 4. The height is the sum of the rounded parts, 19, so the three
    // always agree.
    metrics.ascent = RoundPixels26(FT_MulFix(ascentUnits, m_face->size->metrics.y_scale));
    metrics.descent = RoundPixels26(FT_MulFix(descentUnits, m_face->size->metrics.y_scale));
    metrics.height = metrics.ascent + metrics.descent;
    return metrics;
}

const GlyphInk& SizedFace::Ink(std::uint32_t glyphId)
{
    auto found = m_ink.find(glyphId);
    if (found != m_ink.end()) {
        return found->second;
    }
    // The entry is stored before loading, so a glyph that fails keeps an empty picture and is not
    // tried again.
    GlyphInk& ink = m_ink[glyphId];
    const bool synthetic = m_source.syntheticBold || m_source.syntheticItalic;
    FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO;
    if (synthetic) {
        // The synthetic styles below work on outlines, so an embedded bitmap must not be loaded in
        // their place.
        flags |= FT_LOAD_NO_BITMAP;
    }
    if (FT_Load_Glyph(m_face, glyphId, flags) != 0) {
        return ink;
    }
    FT_GlyphSlot slot = m_face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (m_source.syntheticBold) {
            // 64 is one pixel: strokes grow sideways only. The advance comes from HarfBuzz and
            // does not change with it.
            FT_Outline_EmboldenXY(&slot->outline, 64, 0);
        }
        if (m_source.syntheticItalic) {
            FT_GlyphSlot_Oblique(slot);
        }
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
        return ink;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    ink.left = slot->bitmap_left;
    ink.top = slot->bitmap_top;
    ink.width = static_cast<int>(bitmap.width);
    ink.rows = static_cast<int>(bitmap.rows);
    ink.ink.assign(static_cast<std::size_t>(ink.width) * static_cast<std::size_t>(ink.rows), 0);
    for (int row = 0; row < ink.rows; ++row) {
        // pitch counts bytes, padding included, so rows are stepped by it and not by the width.
        const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (int col = 0; col < ink.width; ++col) {
            bool lit = false;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Eight pixels share a byte, leftmost in the top bit: column 10 is byte 1, mask
                // 0x20.
                lit = (line[col >> 3] & (0x80 >> (col & 7))) != 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                // Grey bitmaps are cut at half coverage; a pixel mode other than these two leaves
                // the pixel unlit.
                lit = line[col] >= 128;
            }
            ink.ink[static_cast<std::size_t>(row) * ink.width + col] = lit ? 1 : 0;
        }
    }
    return ink;
}

FaceChain::FaceChain(FT_LibraryRec_* library, std::vector<FaceSource> sources, long emPx26)
    : m_library(library)
    , m_sources(std::move(sources))
    , m_open(m_sources.size())
    , m_tried(m_sources.size())
    , m_emPx26(emPx26)
{
}

// Null means either an index past the end or a source that could not be opened, so a walk along
// the chain must go by the index, not stop at the first null.
SizedFace* FaceChain::At(std::size_t i)
{
    if (i >= m_sources.size()) {
        return nullptr;
    }
    if (!m_tried[i]) {
        // Marked before opening, so a font that fails is not opened again on each request.
        m_tried[i] = true;
        m_open[i] = SizedFace::Open(m_library, m_sources[i], m_emPx26);
    }
    return m_open[i].get();
}

} // namespace plat::text
