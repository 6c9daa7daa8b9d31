/*
 * Opens fonts for requests by face name, size and style, and measures and draws text with them
 * into 32-bit bitmaps. OpenFont gathers a chain of candidate faces, from fonts added at run time
 * and from the installed ones, and sizes the whole chain by its first readable face. Measure and
 * Draw both go through the shapes kept in the font, so a text's drawn width agrees with its
 * measured one. Fonts use the raster's FreeType library handle and so have to be destroyed before
 * the raster. Added fonts share their bytes with the fonts opened from them.
 */
#include "platform/fontraster.h"

#include "platform/fontraster_internal.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ft2build.h>
#include FT_FREETYPE_H
extern "C" {
#include <libeot/libeot.h>
}

namespace plat {
namespace {

// Font files larger than this are refused before they are read or unpacked.
constexpr std::size_t kMaxFontFileBytes = 64u << 20;
// Family names handed back to the program fit the 32-byte face-name field of its requests.
constexpr std::size_t kMaxFamilyBytes = 31;
// The em size used for a request of height 0, as GDI picks a default.
constexpr int kDefaultEmPixels = 12;
// Limits requested heights in both directions, as a negative height is a size too.
constexpr int kMaxPixelHeight = 1000;
// Flags of an embedded-font file's header: the font data is compressed, or scrambled with XOR.
constexpr std::uint32_t kEotCompressed = 0x4;
constexpr std::uint32_t kEotXorScrambled = 0x10000000;

// A font added at run time. The synthetic flags in `source` stay false here; OpenFont sets them on
// its own copy from the request and the two style fields.
struct AddedFace {
    std::string nameUtf8; // what a request names it by
    std::filesystem::path diskPath; // empty for an embedded font
    text::FaceSource source;
    bool isBold = false;
    bool isItalic = false;
};

// Validates font bytes with FreeType and reads the face's family and style.
std::optional<AddedFace> ProbeFace(
    FT_Library library, std::shared_ptr<const std::uint8_t[]> bytes, std::size_t sizeBytes)
{
    FT_Face face = nullptr;
    // FreeType does not copy the data, so the bytes have to outlive the face. They do: the
    // reference moves into `added`, which lives past FT_Done_Face.
    if (FT_New_Memory_Face(library, bytes.get(), static_cast<FT_Long>(sizeBytes), 0, &face) != 0) {
        return std::nullopt;
    }
    AddedFace added;
    added.source.bytes = std::move(bytes);
    added.source.sizeBytes = sizeBytes;
    added.source.familyUtf8 = face->family_name ? face->family_name : "";
    added.isBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    added.isItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // Read before FT_Done_Face frees the face. Fonts with bitmaps only are refused, since a
    // request may ask for any size.
    const bool scalable = FT_IS_SCALABLE(face);
    FT_Done_Face(face);
    if (!scalable) {
        return std::nullopt;
    }
    return added;
}

// Font data in memory, kept alive by whatever owns it.
struct FontBytes {
    std::shared_ptr<const std::uint8_t[]> bytes;
    std::size_t sizeBytes = 0;
};

// The font inside an embedded-font file. Plain font data (neither compressed nor scrambled) is
// used where it lies in the file's bytes: the unpacking library copies it byte by byte, which
// for a few large fonts took a good part of start-up. nullopt for a file that is no valid
// embedded font.
std::optional<FontBytes> EmbeddedFontData(const SharedBytes& eotBytes)
{
    EOTMetadata metadata {};
    const auto length = static_cast<unsigned>(eotBytes.size);
    // A failed parse is not released here, as the library's own unpacking does not either.
    if (const EOTError result = EOTfillMetadata(eotBytes.data.get(), length, &metadata);
        result != EOT_SUCCESS && result < EOT_WARN) {
        return std::nullopt;
    }
    const bool packed = (metadata.flags & (kEotCompressed | kEotXorScrambled)) != 0;
    // The three values are copied out because the metadata is released before they are used.
    const std::size_t dataOffset = metadata.fontDataOffset;
    const std::size_t dataSize = metadata.fontDataSize;
    EOTfreeMetadata(&metadata);
    if (!packed) {
        // The offset is checked first so that the subtraction cannot wrap. In a file of 100 bytes,
        // offset 120 fails at once, while offset 90 with size 20 fails because only 10 bytes are
        // left.
        if (dataOffset > eotBytes.size || dataSize > eotBytes.size - dataOffset) {
            return std::nullopt;
        }
        // Points at the font inside the file but shares ownership of the whole file's bytes, which
        // therefore stay in memory as long as a face uses them.
        return FontBytes { std::shared_ptr<const std::uint8_t[]>(eotBytes.data, eotBytes.data.get() + dataOffset),
            dataSize };
    }
    std::uint8_t* fontData = nullptr;
    unsigned fontSize = 0;
    metadata = {};
    const EOTError result = EOT2ttf_buffer(eotBytes.data.get(), length, &metadata, &fontData, &fontSize);
    if (result != EOT_SUCCESS && result < EOT_WARN) {
        return std::nullopt;
    }
    EOTfreeMetadata(&metadata);
    // The face keeps the unpacked buffer itself rather than a copy of it.
    return FontBytes { std::shared_ptr<const std::uint8_t[]>(fontData, &EOTfreeBuffer), fontSize };
}

std::optional<std::vector<std::uint8_t>> ReadFontFile(const std::filesystem::path& path)
{
    std::error_code error;
    // The error_code overload reports a missing file without throwing, and the size limit is
    // applied before memory is allocated.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > kMaxFontFileBytes) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Reading fewer bytes than the size found above, as when the file shrinks in between, counts
    // as failure.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    return bytes;
}

std::vector<text::PlacedGlyph> Shape(text::FaceChain& chain, std::string_view bytes, int codePage)
{
    return text::ShapeText(chain, text::DecodeUtf8(ToUtf8(bytes, codePage)));
}

// The longest prefix of at most `limit` bytes that does not split a double-byte character.
std::size_t WholeCharPrefix(std::string_view text, std::size_t limit)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Stepping from the start is needed because a trail byte cannot be told from a single byte
        // by itself. Sixteen double-byte characters take 32 bytes; with a limit of 31 the loop
        // stops at 30.
        const std::size_t next = CharNext(kAnsiCodePage, text, pos);
        if (next > limit) {
            break;
        }
        pos = next;
    }
    return pos;
}

void AddUnique(std::vector<text::FaceSource>& chain, std::optional<text::FaceSource> source)
{
    if (!source) {
        return;
    }
    // Faces are the same when path, index and byte buffer agree; the buffers are compared by
    // address. Family and synthetic flags are ignored, so the first entry keeps its own. A request
    // for Tahoma in a Latin charset finds DejaVu Sans three times but holds it once.
    const bool known = std::any_of(chain.begin(), chain.end(), [&](const text::FaceSource& present) {
        return present.path == source->path && present.index == source->index && present.bytes == source->bytes;
    });
    if (!known) {
        chain.push_back(std::move(*source));
    }
}

std::uint32_t PixelOf(std::uint32_t colorRef, std::uint8_t alphaByte)
{
    // A color reference has red in its low byte, while the pixel has blue there. 0x00332211 with
    // alpha 0xFF becomes 0xFF112233.
    const std::uint32_t red = colorRef & 0xFF;
    const std::uint32_t green = (colorRef >> 8) & 0xFF;
    const std::uint32_t blue = (colorRef >> 16) & 0xFF;
    return static_cast<std::uint32_t>(alphaByte) << 24 | red << 16 | green << 8 | blue;
}

void FillRect(Bitmap32& target, int left, int top, int right, int bottom, std::uint32_t pixel)
{
    // Clipping to the bitmap lets callers pass rectangles that lie partly or wholly outside; those
    // outside give an empty loop or a count of zero.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, target.width);
    bottom = std::min(bottom, target.height);
    for (int y = top; y < bottom; ++y) {
        std::fill_n(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitchPixels + left,
            std::max(right - left, 0), pixel);
    }
}

void BlitInk(Bitmap32& target, int x, int y, const text::GlyphInk& ink, std::uint32_t pixel)
{
    for (int row = 0; row < ink.rows; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= target.height) {
            continue;
        }
        std::uint32_t* line = target.pixels + static_cast<std::ptrdiff_t>(ty) * target.pitchPixels;
        for (int col = 0; col < ink.width; ++col) {
            const int tx = x + col;
            // Pixels without ink keep what is beneath them, and inked ones are replaced rather
            // than blended. Columns outside the bitmap are skipped one by one, so a glyph cut by
            // an edge still shows its visible part.
            if (tx >= 0 && tx < target.width && ink.ink[static_cast<std::size_t>(row) * ink.width + col]) {
                line[tx] = pixel;
            }
        }
    }
}

} // namespace

// The kept shapes belong to one font because their glyph ids and face indices mean something only
// with this chain at this size.
struct Font::Impl {
    Impl(FT_Library library, std::vector<text::FaceSource> sources, long emPx26)
        : chain(library, std::move(sources), emPx26)
    {
    }
    text::FaceChain chain;
    FontMetrics metrics;
    std::string familyUtf8;
    text::ShapeCache shapes;
};

namespace {

// The font's kept shape of the text, shaped and kept on first need; a text too long to keep
// is shaped into `unkept`.
const text::ShapedText& ShapeKept(Font::Impl& font, std::string_view text, int codePage, text::ShapedText& unkept)
{
    // The entry is valid only until the next Find or Add on this font, so callers must not hold
    // the reference across another measurement or drawing.
    if (const text::ShapedText* known = font.shapes.Find(text, codePage)) {
        return *known;
    }
    text::ShapedText shaped;
    shaped.glyphs = Shape(font.chain, text, codePage);
    shaped.extent.height = font.metrics.height;
    for (const text::PlacedGlyph& glyph : shaped.glyphs) {
        shaped.extent.width += glyph.advance;
        const text::GlyphInk& ink = font.chain.At(glyph.face)->Ink(glyph.glyphId);
        // Adds the distance from the pen to the right edge of the ink. A glyph with left 1, width
        // 6 and advance 8 adds 7 here but 8 to the width; a blank one has no ink and adds its
        // advance.
        shaped.extent.abWidth += ink.width > 0 ? ink.left + ink.width : glyph.advance;
    }
    if (const text::ShapedText* kept = font.shapes.Add(text, codePage, std::move(shaped))) {
        return *kept;
    }
    unkept = std::move(shaped);
    return unkept;
}

} // namespace

Font::Font(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
}
Font::~Font() = default;
const FontMetrics& Font::Metrics() const
{
    return m_impl->metrics;
}
const std::string& Font::FamilyUtf8() const
{
    return m_impl->familyUtf8;
}

struct FontRaster::Impl {
    FT_Library library = nullptr;
    text::FontCatalog catalog;
    bool ready = false;
    std::vector<AddedFace> added;

    const AddedFace* FindAdded(std::string_view nameUtf8) const
    {
        // When several added fonts share a name, the earliest one wins. The pointer is valid until
        // `added` changes.
        for (const AddedFace& face : added) {
            if (text::EqualsIgnoringAsciiCase(face.nameUtf8, nameUtf8)) {
                return &face;
            }
        }
        return nullptr;
    }
    template <class Match> bool RemoveAdded(Match match)
    {
        // Removes a single entry, so a font added twice has to be removed twice. Fonts already
        // open keep working, as they share the bytes.
        const auto found = std::find_if(added.begin(), added.end(), match);
        if (found == added.end()) {
            return false;
        }
        added.erase(found);
        return true;
    }
};

FontRaster::FontRaster()
    : m_impl(std::make_unique<Impl>())
{
    // A null library marks the failure for the destructor, and `ready` stays false, which makes
    // the adding, lookup and opening methods return early.
    if (FT_Init_FreeType(&m_impl->library) != 0) {
        m_impl->library = nullptr;
        return;
    }
    m_impl->ready = m_impl->catalog.IsLoaded();
}

FontRaster::~FontRaster()
{
    if (m_impl->library) {
        FT_Done_FreeType(m_impl->library);
    }
}

bool FontRaster::IsReady() const
{
    return m_impl->ready;
}

bool FontRaster::AddEmbeddedFont(const SharedBytes& eotBytes, std::string_view faceName)
{
    if (!m_impl->ready || faceName.empty() || eotBytes.size == 0 || eotBytes.size > kMaxFontFileBytes) {
        return false;
    }
    std::optional<FontBytes> font = EmbeddedFontData(eotBytes);
    if (!font) {
        return false;
    }
    std::optional<AddedFace> face = ProbeFace(m_impl->library, std::move(font->bytes), font->sizeBytes);
    if (!face) {
        return false;
    }
    // Stored without conversion, so the name has to arrive as UTF-8 to match the names OpenFont
    // and HasFace convert before looking them up.
    face->nameUtf8 = std::string(faceName);
    m_impl->added.push_back(std::move(*face));
    return true;
}

std::optional<std::string> FontRaster::AddFontFile(const std::filesystem::path& diskPath)
{
    if (!m_impl->ready) {
        return std::nullopt;
    }
    auto bytes = ReadFontFile(diskPath);
    if (!bytes) {
        return std::nullopt;
    }
    // The vector moves into shared ownership, and the pointer handed on addresses its data while
    // keeping the vector itself alive.
    const auto owner = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    std::optional<AddedFace> face
        = ProbeFace(m_impl->library, std::shared_ptr<const std::uint8_t[]>(owner, owner->data()), owner->size());
    // The family name is the key by which requests find the font, so a file without one is of no
    // use.
    if (!face || face->source.familyUtf8.empty()) {
        return std::nullopt;
    }
    face->nameUtf8 = face->source.familyUtf8;
    face->diskPath = diskPath;
    std::string family = FromUtf8(face->nameUtf8, kAnsiCodePage);
    if (family.size() > kMaxFamilyBytes) {
        family.resize(WholeCharPrefix(family, kMaxFamilyBytes));
    }
    m_impl->added.push_back(std::move(*face));
    return family;
}

bool FontRaster::RemoveFontFile(const std::filesystem::path& diskPath)
{
    // Paths are compared as written, without asking the file system, so the path has to be spelled
    // as it was when added.
    return m_impl->RemoveAdded(
        [&](const AddedFace& face) { return !face.diskPath.empty() && face.diskPath == diskPath; });
}

bool FontRaster::RemoveEmbeddedFont(std::string_view faceName)
{
    return m_impl->RemoveAdded([&](const AddedFace& face) {
        // The empty path keeps this from removing a font file that has the same name.
        return face.diskPath.empty() && text::EqualsIgnoringAsciiCase(face.nameUtf8, faceName);
    });
}

bool FontRaster::HasFace(std::string_view faceName, int faceCodePage) const
{
    if (!m_impl->ready || faceName.empty()) {
        return false;
    }
    const std::string nameUtf8 = ToUtf8(faceName, faceCodePage);
    if (m_impl->FindAdded(nameUtf8)) {
        return true;
    }
    const std::string_view standIn = text::StandInFamily(nameUtf8);
    return m_impl->catalog.Find(standIn.empty() ? std::string_view(nameUtf8) : standIn, false, false).has_value();
}

std::unique_ptr<Font> FontRaster::OpenFont(const FontRequest& request)
{
    if (!m_impl->ready) {
        return nullptr;
    }
    const bool bold = request.weight >= 600;
    const std::string nameUtf8
        = request.faceName.empty() ? std::string() : ToUtf8(request.faceName, request.faceCodePage);

    std::vector<text::FaceSource> chain;
    // Added fonts come first and so take precedence over installed ones of the same name. The
    // source is copied because its style flags depend on this request.
    if (const AddedFace* added = nameUtf8.empty() ? nullptr : m_impl->FindAdded(nameUtf8)) {
        text::FaceSource source = added->source;
        source.syntheticBold = bold && !added->isBold;
        source.syntheticItalic = request.italic && !added->isItalic;
        AddUnique(chain, std::move(source));
    }
    if (!nameUtf8.empty()) {
        const std::string_view standIn = text::StandInFamily(nameUtf8);
        AddUnique(
            chain, m_impl->catalog.Find(standIn.empty() ? std::string_view(nameUtf8) : standIn, bold, request.italic));
    }
    // The order of the chain decides which face draws a character that several have: the named
    // face, then the charset's family, then the general fallbacks.
    AddUnique(chain, m_impl->catalog.Find(text::CharsetFamily(request.charset), bold, request.italic));
    for (std::string_view family : text::FallbackFamilies()) {
        AddUnique(chain, m_impl->catalog.Find(family, bold, request.italic));
    }

    // The first face that can be read sets the size and the cell for the whole chain.
    std::optional<text::CellDesign> design;
    // Only unreadable faces at the front are dropped; later ones stay and are opened when first
    // needed.
    while (!chain.empty() && !(design = text::ReadCellDesign(m_impl->library, chain.front()))) {
        chain.erase(chain.begin());
    }
    if (!design) {
        return nullptr;
    }
    // Clamping comes before the negation below, which would overflow for the smallest int.
    const int height = std::clamp(request.height, -kMaxPixelHeight, kMaxPixelHeight);
    long emPx26 = kDefaultEmPixels * 64L;
    // A positive height is that of the cell, ascent plus descent, and is scaled down to the em.
    // Height 16 with 2048 units per em and a cell of 2384 gives 880, or 13.75 pixels. A negative
    // height is the em itself: -12 gives 768.
    if (height > 0) {
        emPx26 = std::lround(height * 64.0 * design->unitsPerEm / design->cellUnits);
    } else if (height < 0) {
        emPx26 = -height * 64L;
    }
    const std::string family = chain.front().familyUtf8;
    // The em never goes below 64, one whole pixel, even when the scaled height rounds to less.
    auto impl = std::make_unique<Font::Impl>(m_impl->library, std::move(chain), std::max(emPx26, 64L));
    text::SizedFace* primary = impl->chain.At(0);
    if (!primary) {
        return nullptr;
    }
    impl->metrics = primary->CellMetrics();
    impl->familyUtf8 = family;
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

TextExtent FontRaster::Measure(const Font& font, std::string_view text, int codePage)
{
    text::ShapedText unkept;
    return ShapeKept(*font.m_impl, text, codePage, unkept).extent;
}

int FontRaster::Draw(
    Bitmap32& target, int x, int y, const Font& font, std::string_view text, int codePage, const TextPaint& paint)
{
    text::ShapedText unkept;
    const text::ShapedText& shaped = ShapeKept(*font.m_impl, text, codePage, unkept);
    const std::vector<text::PlacedGlyph>& glyphs = shaped.glyphs;
    const int width = shaped.extent.width;
    // The width is still returned when there is nowhere to draw. A negative pitch is refused here
    // as well, so rows have to run from top to bottom.
    if (!target.pixels || target.width <= 0 || target.height <= 0 || target.pitchPixels < target.width) {
        return width;
    }
    const FontMetrics& metrics = font.m_impl->metrics;
    // The background goes first, or it would cover the glyphs. It spans the advance width and the
    // cell height, so ink reaching beyond them lies on the old pixels.
    if (paint.opaque) {
        FillRect(target, x, y, x + width, y + metrics.height, PixelOf(paint.backColorRef, paint.alphaByte));
    }
    const std::uint32_t pixel = PixelOf(paint.colorRef, paint.alphaByte);
    const int baseline = y + metrics.ascent;
    int penX = x;
    for (const text::PlacedGlyph& glyph : glyphs) {
        const text::GlyphInk& ink = font.m_impl->chain.At(glyph.face)->Ink(glyph.glyphId);
        // Glyph offsets count upwards while rows count downwards, hence the subtractions. With y
        // 10, ascent 13 and ink top 9, the baseline is 23 and the first ink row 14.
        BlitInk(target, penX + glyph.xOffset + ink.left, baseline - glyph.yOffset - ink.top, ink, pixel);
        penX += glyph.advance;
    }
    return width;
}

} // namespace plat
