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

void CFontCache::Clear()
{
    for (SEntry& entry : m_entries) {
        entry.font.reset();
        if (!entry.addedFile.empty()) {
            RemovePrivateFontFile(entry.addedFile);
        }
    }
    m_entries.clear();
}

bool CFontCache::RemovePrivateFontFile(std::string_view fileName)
{
    if (!m_raster) {
        return false;
    }
    const auto path = plat::ResolvePath(fileName, plat::PathUse::Read);
    return path && m_raster->RemoveFontFile(*path);
}

std::optional<std::string> CFontCache::ReadFamilyName(std::string_view fileName)
{
    const auto path = plat::ResolvePath(fileName, plat::PathUse::Read);
    if (!path) {
        return std::nullopt;
    }
    return Raster().AddFontFile(*path);
}

namespace {

plat::FontRequest MakeRequest(int size, int charset, bool bold, bool italic)
{
    plat::FontRequest request;
    request.charset = charset;
    request.italic = italic;
    request.weight = bold ? 700 : 400;
    request.height = size;
    return request;
}

} // namespace

std::unique_ptr<plat::Font> CFontCache::CreateEmbeddedFont(int fontIndex)
{
    if (fontIndex < kFirstEmbeddedFont || fontIndex > kLastEmbeddedFont) {
        return nullptr;
    }
    plat::FontRequest request = MakeRequest(kEmbeddedHeight, kDefaultCharset, false, false);
    request.faceName = CEmbedFont::kServiceFonts[std::size_t(fontIndex - kFirstEmbeddedFont)];
    return Raster().OpenFont(request);
}

CFontCache::SPrivateFont CFontCache::CreatePrivateFont(int size, int charset, bool bold, bool italic)
{
    const char* file = bold ? "system\\font\\SCDream6.otf" : "system\\font\\SCDream4.otf";
    const auto family = ReadFamilyName(file);
    if (!family) {
        return {};
    }
    plat::FontRequest request = MakeRequest(-size, charset, bold, italic);
    request.faceName = family->substr(0, kMaxFaceNameBytes);
    request.faceCodePage = plat::kAnsiCodePage;
    return { Raster().OpenFont(request), file };
}

std::optional<CFontCache::SFaceName> CFontCache::FindInstalledFace(int fontIndex)
{
    if (fontIndex < 0 || fontIndex >= kFontIndexCount) {
        return std::nullopt;
    }
    const SFace& face = kFaces[std::size_t(fontIndex)];
    if (Raster().HasFace(face.nativeName, face.nativeCodePage)) {
        return SFaceName { face.nativeName, face.nativeCodePage };
    }
    if (Raster().HasFace(face.englishName)) {
        return SFaceName { face.englishName, plat::kAnsiCodePage };
    }
    return std::nullopt;
}

CFontCache::SEntry CFontCache::MakeEntry(int fontIndex, int size, int charset, bool bold, bool italic)
{
    SEntry entry { fontIndex, size, charset, bold, italic, nullptr, {} };
    if (fontIndex >= kFirstEmbeddedFont && fontIndex <= kLastEmbeddedFont) {
        entry.font = CreateEmbeddedFont(fontIndex);
        return entry;
    }
    if (fontIndex == kPrivateFont) {
        SPrivateFont made = CreatePrivateFont(size, charset, bold, italic);
        if (!made.addedFile.empty()) {
            entry.font = std::move(made.font);
            entry.addedFile = std::move(made.addedFile);
            return entry;
        }
        // Without its file the private face falls back to the service's own face.
        fontIndex = 0;
    }
    plat::FontRequest request = MakeRequest(size, charset, bold, italic);
    if (const auto face = FindInstalledFace(fontIndex)) {
        request.faceName = face->name;
        request.faceCodePage = face->codePage;
    }
    entry.font = Raster().OpenFont(request);
    return entry;
}

const plat::Font* CFontCache::GetFont(int fontIndex, int size, int charset, bool bold, bool italic)
{
    for (const SEntry& entry : m_entries) {
        if (entry.fontIndex == fontIndex && entry.size == size && entry.charset == charset && entry.bold == bold
            && entry.italic == italic) {
            return entry.font.get();
        }
    }
    m_entries.push_back(MakeEntry(fontIndex, size, charset, bold, italic));
    const plat::Font* font = m_entries.back().font.get();
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const SEntry& a, const SEntry& b) {
        return std::tie(a.fontIndex, a.size, a.charset) < std::tie(b.fontIndex, b.size, b.charset);
    });
    return font;
}
