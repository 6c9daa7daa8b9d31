#pragma once

#include "platform/fontraster.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Shared by the fontraster_*.cpp files only. Library headers stay in the .cpp files, so the
// FreeType and HarfBuzz handles are forward-declared here.
struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;
struct _FcConfig;

namespace plat::text {

// Where a face comes from: an installed file, or bytes added for this process only.
struct FaceSource {
    std::string path; // empty for a face in memory
    int index = 0; // face index inside a collection file
    // A face in memory: its bytes, shared by every font made from it, whatever owns them.
    std::shared_ptr<const std::uint8_t[]> bytes;
    std::size_t sizeBytes = 0;
    std::string familyUtf8;
    bool syntheticBold = false; // the file has no bold style: embolden and widen by one pixel
    bool syntheticItalic = false; // the file has no italic style: slant the outlines
};

// A rendered monochrome glyph: one byte per pixel, 1 where ink is.
struct GlyphInk {
    int left = 0; // from the pen position to the first column
    int top = 0; // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> ink;
};

// What a sized face remembers of its font file's answers.
struct FaceCaches {
    FT_FaceRec_* face = nullptr;
    std::unordered_map<char32_t, std::uint32_t> glyphs; // character to glyph id, 0 for none
    std::unordered_map<std::uint32_t, std::int32_t> advances; // hinted advances, 26.6 pixels

    std::uint32_t GlyphOf(char32_t ch);
};

// One face at the pixel size of its font, with its rendered glyphs. Owned by a Font.
class SizedFace {
public:
    // Opens the face at `emPx26` (em size in 1/64 pixels); null when the face cannot be read.
    static std::unique_ptr<SizedFace> Open(FT_LibraryRec_* library, const FaceSource& source, long emPx26);
    ~SizedFace();
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;

    bool HasChar(char32_t ch);
    const GlyphInk& Ink(std::uint32_t glyphId);
    // Whole pixels added to every advance (synthetic bold).
    int ExtraAdvance() const { return m_source.syntheticBold ? 1 : 0; }
    // Ascent and descent in pixels from the face's Windows metrics (the cell GDI uses).
    FontMetrics CellMetrics() const;
    hb_font_t* Shaper() const { return m_hb; }

private:
    SizedFace(FT_FaceRec_* face, hb_font_t* hb, FaceSource source);

    FT_FaceRec_* m_face;
    hb_font_t* m_hb;
    FaceSource m_source; // keeps the memory of an in-memory face alive
    std::unordered_map<std::uint32_t, GlyphInk> m_ink;
    FaceCaches m_caches;
};

// Units per em and the Windows cell (ascent + descent) of a face file, read before a size is
// chosen. nullopt when the face cannot be read.
struct CellDesign {
    int unitsPerEm = 0;
    int cellUnits = 0;
};
std::optional<CellDesign> ReadCellDesign(FT_LibraryRec_* library, const FaceSource& source);

// A glyph placed by the shaper, in visual order, in whole pixels.
struct PlacedGlyph {
    std::size_t face = 0; // index into the font's face chain
    std::uint32_t glyphId = 0;
    int advance = 0;
    int xOffset = 0;
    int yOffset = 0; // up is positive
};

// A text as a font shapes it: its glyphs and its extent.
struct ShapedText {
    std::vector<PlacedGlyph> glyphs;
    TextExtent extent;
};

// The texts a font has shaped, so that texts measured or drawn again (a character while a line
// is broken, a stored line when its box is laid out anew, a caption or a count on every
// repaint) are shaped once. A shape depends only on the font, the bytes and their code page,
// so an entry never goes stale. Bounded by the bytes it holds, in two generations: when the
// newer one is full it becomes the older one and the oldest entries are dropped, while texts
// still in use move back to the newer one when found. Owned by a font; main thread only.
class ShapeCache {
public:
    static constexpr std::size_t kMaxTextBytes = 8192;
    static constexpr std::size_t kGenerationBytes = 256 * 1024;

    // Null when the text was not shaped recently in that code page. Not const: a text found
    // in the older generation moves to the newer one. The entry stays valid until the next
    // Find or Add.
    const ShapedText* Find(std::string_view text, int codePage);
    // Keeps the shape of a text of at most kMaxTextBytes and answers the kept entry (valid
    // until the next Find or Add); longer texts are not kept and give null.
    const ShapedText* Add(std::string_view text, int codePage, ShapedText shaped);

private:
    // A font is used with the code page of its character set, so one entry per text is
    // enough; a text shaped in another code page replaces it.
    struct Entry {
        int codePage = 0;
        ShapedText shaped;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
    };
    using Generation = std::unordered_map<std::string, Entry, TextHash, std::equal_to<>>;

    Entry& Keep(std::string text, Entry entry);

    Generation m_newer;
    Generation m_older;
    std::size_t m_newerBytes = 0;
};

// Opens the faces of a font's chain on first need.
class FaceChain {
public:
    FaceChain(FT_LibraryRec_* library, std::vector<FaceSource> sources, long emPx26);
    std::size_t Size() const { return m_sources.size(); }
    // Null when the face at `i` cannot be opened.
    SizedFace* At(std::size_t i);

private:
    FT_LibraryRec_* m_library;
    std::vector<FaceSource> m_sources;
    std::vector<std::unique_ptr<SizedFace>> m_open;
    std::vector<bool> m_tried;
    long m_emPx26;
};

// Splits the text into runs by direction (FriBidi) and by the first face of the chain that
// has each character, shapes every run with HarfBuzz without kerning or optional ligatures
// (as GDI draws), and returns the glyphs in visual order, left to right. Line feeds and carriage
// returns give no glyph.
std::vector<PlacedGlyph> ShapeText(FaceChain& chain, std::u32string_view text);

// Decodes UTF-8; invalid sequences become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

// The stand-in table: the UTF-8 family that replaces a face name the program uses, or an
// empty view when the name is not in the table. Names compare ignoring ASCII case.
std::string_view StandInFamily(std::string_view faceUtf8);
// The family that covers the script of a GDI character set.
std::string_view CharsetFamily(int charset);
// Families tried after a font's own face and its character set's family, in order.
std::span<const std::string_view> FallbackFamilies();

// fontconfig's view of the installed fonts, loaded for one FontRaster and released with it.
class FontCatalog {
public:
    FontCatalog();
    ~FontCatalog();
    FontCatalog(const FontCatalog&) = delete;
    FontCatalog& operator=(const FontCatalog&) = delete;

    bool IsLoaded() const { return m_config != nullptr; }
    // An installed font file of exactly that family, with the synthetic flags set when the
    // file lacks the asked weight or slant. nullopt when no such family is installed.
    std::optional<FaceSource> Find(std::string_view familyUtf8, bool bold, bool italic) const;

private:
    _FcConfig* m_config;
};

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace plat::text
