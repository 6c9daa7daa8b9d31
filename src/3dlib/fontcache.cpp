/*
 * Opens fonts on demand and keeps each one until Clear. GetFont looks for an entry with the same
 * five values and, failing that, has MakeEntry turn the font index into a request for an embedded
 * font, a private font file or a face from kFaces. All requests go through one FontRaster, which
 * Raster creates when first needed.
 */
#include "3dlib/fontcache.h"
#include "appbase/embedfont.h"
#include "platform/fontraster.h"
#include "platform/fs.h"

#include <algorithm>
#include <array>
#include <tuple>

CFontCache g_FontCache;

namespace {

struct SFace {
    const char* nativeName;
    int nativeCodePage;
    const char* englishName;
    int charset;
};

// The native names are bytes in their code page.
constexpr std::array<SFace, kFontIndexCount> kFaces { {
    { "굴림", 949, "Gulim", 129 },
    { "Arial", 1252, "Arial", 0 },
    { "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", 932, "MS Gothic", 128 },
    { "\xCB\xCE\xCC\xE5", 936, "SimSun", 134 },
    { "\xB2\xD3\xA9\xFA\xC5\xE9", 950, "MingLiU", 136 },
    { "Tahoma", 1252, "Tahoma", 222 },
    { "Arial", 1252, "Arial", 162 },
    { "Verdana", 1252, "Verdana", 0 },
    { "Verdana", 1252, "Verdana", 0 },
    { "Arial", 1252, "Arial", 204 },
    { "Arial", 1252, "Arial", 163 },
    { "Tahoma", 1252, "Tahoma", 178 },
} };

// MakeEntry indexes kServiceFonts by the distance from kFirstEmbeddedFont, so the index range and
// that list must stay the same length.
static_assert(kLastEmbeddedFont - kFirstEmbeddedFont + 1 == CEmbedFont::kServiceFonts.size());

constexpr int kDefaultCharset = 1;
constexpr int kEmbeddedHeight = -13;
constexpr std::size_t kMaxFaceNameBytes = 31;

} // namespace

int FontIndexCharset(int fontIndex)
{
    return fontIndex >= 0 && fontIndex < kFontIndexCount ? kFaces[std::size_t(fontIndex)].charset : 0;
}

CFontCache::~CFontCache()
{
    Clear();
}

plat::FontRaster& CFontCache::Raster()
{
    if (!m_raster) {
        m_raster = std::make_unique<plat::FontRaster>();
    }
    return *m_raster;
}

// Pointers handed out by GetFont are dead after this. Each font is released before the file it
// came from is removed; the raster itself stays for later fonts.
void CFontCache::Clear()
{
    for (SEntry& entry : m_entries) {
        entry.font.reset();
        if (!entry.addedFile.empty() && m_raster) {
            if (auto path = plat::ResolvePath(entry.addedFile, plat::PathUse::Read)) {
                m_raster->RemoveFontFile(*path);
            }
        }
    }
    m_entries.clear();
}

// Reading the name also adds the file to the raster and leaves it there. MakeEntry notes the file
// in addedFile so that Clear can remove it.
std::optional<std::string> CFontCache::ReadFamilyName(std::string_view fileName)
{
    const auto path = plat::ResolvePath(fileName, plat::PathUse::Read);
    if (!path) {
        return std::nullopt;
    }
    return Raster().AddFontFile(*path);
}

CFontCache::SEntry CFontCache::MakeEntry(int fontIndex, int size, int charset, bool bold, bool italic)
{
    // The entry keeps the values as asked for, even where the request below changes them, because
    // GetFont compares against these on the next call.
    SEntry entry { fontIndex, size, charset, bold, italic, nullptr, {} };
    plat::FontRaster& raster = Raster();
    plat::FontRequest request;
    request.charset = charset;
    request.italic = italic;
    request.weight = bold ? 700 : 400;
    request.height = size;
    if (fontIndex >= kFirstEmbeddedFont && fontIndex <= kLastEmbeddedFont) {
        request.faceName = CEmbedFont::kServiceFonts[std::size_t(fontIndex - kFirstEmbeddedFont)];
        // Embedded fonts ignore the size, charset, bold and italic asked for, yet each combination
        // still gets its own entry.
        request.height = kEmbeddedHeight;
        request.weight = 400;
        request.italic = false;
        request.charset = kDefaultCharset;
        entry.font = raster.OpenFont(request);
        return entry;
    }
    if (fontIndex == kPrivateFont) {
        const char* file = bold ? "system\\font\\SCDream6.otf" : "system\\font\\SCDream4.otf";
        if (auto family = ReadFamilyName(file)) {
            entry.addedFile = file;
            request.faceName = family->substr(0, kMaxFaceNameBytes);
            request.faceCodePage = plat::kAnsiCodePage;
            // The private face takes the size negated, while the table faces take it as given:
            // size 12 asks for -12 here and for 12 below.
            request.height = -size;
            entry.font = raster.OpenFont(request);
            return entry;
        }
        // Without its file the private face falls back to the service's own face.
        fontIndex = 0;
    }
    // An index outside the table, or a face found under neither name, sends the request without a
    // face name, leaving only charset, size and style to choose by.
    if (fontIndex >= 0 && fontIndex < kFontIndexCount) {
        const SFace& face = kFaces[std::size_t(fontIndex)];
        if (raster.HasFace(face.nativeName, face.nativeCodePage)) {
            request.faceName = face.nativeName;
            request.faceCodePage = face.nativeCodePage;
        } else if (raster.HasFace(face.englishName)) {
            request.faceName = face.englishName;
        }
    }
    entry.font = raster.OpenFont(request);
    return entry;
}

// A null font is kept like any other, so a combination that failed to open is not tried again
// until Clear.
const plat::Font* CFontCache::GetFont(int fontIndex, int size, int charset, bool bold, bool italic)
{
    for (const SEntry& entry : m_entries) {
        if (entry.fontIndex == fontIndex && entry.size == size && entry.charset == charset && entry.bold == bold
            && entry.italic == italic) {
            return entry.font.get();
        }
    }
    m_entries.push_back(MakeEntry(fontIndex, size, charset, bold, italic));
    // Taken before the sort, after which the last entry may be another one. The font is held
    // through a pointer, so moving entries does not move it.
    const plat::Font* font = m_entries.back().font.get();
    // Bold and italic are not part of the order; entries differing only in those stay in the order
    // they were made. The search above is linear and does not rely on the sorting.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const SEntry& a, const SEntry& b) {
        return std::tie(a.fontIndex, a.size, a.charset) < std::tie(b.fontIndex, b.size, b.charset);
    });
    return font;
}
