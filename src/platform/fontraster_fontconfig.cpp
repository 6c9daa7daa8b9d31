/*
 * Maps the face names and character sets of font requests to font families and looks those
 * families up through fontconfig. The tables turn a face name or a charset number into a family
 * name; FontCatalog::Find turns a family name and style into a file path, a face index and flags
 * for the styles that have to be synthesized. The catalog owns one loaded configuration, and if
 * loading failed, its lookups give nullopt. A substitute font of another family counts as no
 * result, which lets a caller try several families in turn.
 */
#include "platform/fontraster_internal.h"

#include <array>
#include <fontconfig/fontconfig.h>

namespace plat::text {
namespace {

// Find accepts only a font that carries the asked family name, so a spelling here that differs
// from the installed one in more than ASCII case makes its lookups come back empty.
constexpr std::string_view kKoreanFamily = "NanumGothic";
constexpr std::string_view kChineseFamily = "WenQuanYi Zen Hei";
constexpr std::string_view kThaiFamily = "Loma";
constexpr std::string_view kLatinFamily = "DejaVu Sans";

std::string_view Utf8(std::u8string_view text)
{
    // No copy is made: the view points at the same bytes. The u8 prefix fixes them as UTF-8
    // whatever charset the compiler uses for plain literals.
    return { reinterpret_cast<const char*>(text.data()), text.size() };
}

struct StandIn {
    std::u8string_view face;
    std::string_view family;
};

// Every face name the program asks for, native and English. The Japanese names go to the
// Chinese family, which also has kana, because no free Japanese face is part of the install.
const std::array kStandIns {
    StandIn { u8"굴림", kKoreanFamily },
    StandIn { u8"Gulim", kKoreanFamily },
    StandIn { u8"ＭＳ Ｐゴシック", kChineseFamily },
    StandIn { u8"MS Gothic", kChineseFamily },
    StandIn { u8"宋体", kChineseFamily },
    StandIn { u8"SimSun", kChineseFamily },
    StandIn { u8"細明體", kChineseFamily },
    StandIn { u8"MingLiU", kChineseFamily },
    StandIn { u8"Arial", kLatinFamily },
    StandIn { u8"Tahoma", kLatinFamily },
    StandIn { u8"Verdana", kLatinFamily },
};

const std::array<std::string_view, 4> kFallbacks { kKoreanFamily, kChineseFamily, kThaiFamily, kLatinFamily };

// Copies the first value, because fontconfig's string belongs to the pattern and is freed with it.
std::string StringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

// A failed lookup leaves `value` untouched, so a pattern without the property gives `fallback`.
int IntOf(FcPattern* pattern, const char* object, int fallback)
{
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

// True when one of the pattern's family names (a font may carry several, in several
// languages) is `familyUtf8`.
bool HasFamilyName(FcPattern* pattern, std::string_view familyUtf8)
{
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (value && EqualsIgnoringAsciiCase(reinterpret_cast<const char*>(value), familyUtf8)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded, independent of the locale. Bytes of multi-byte UTF-8 characters
        // pass unchanged, so "ARIAL" equals "Arial" but native names have to match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view StandInFamily(std::string_view faceUtf8)
{
    for (const StandIn& entry : kStandIns) {
        if (EqualsIgnoringAsciiCase(Utf8(entry.face), faceUtf8)) {
            return entry.family;
        }
    }
    return {};
}

std::string_view CharsetFamily(int charset)
{
    switch (charset) {
    case 129: // Hangul
    case 130: // Johab
        return kKoreanFamily;
    case 128: // Shift-JIS
    case 134: // GB2312
    case 136: // Big5
        return kChineseFamily;
    case 222:
        return kThaiFamily;
    default:
        return kLatinFamily;
    }
}

std::span<const std::string_view> FallbackFamilies()
{
    return kFallbacks;
}

FontCatalog::FontCatalog()
    : m_config(FcInitLoadConfigAndFonts())
{
}

FontCatalog::~FontCatalog()
{
    if (m_config) {
        FcConfigDestroy(m_config);
    }
}

std::optional<FaceSource> FontCatalog::Find(std::string_view familyUtf8, bool bold, bool italic) const
{
    if (!m_config) {
        return std::nullopt;
    }
    // fontconfig expects a terminated C string, which a view does not guarantee.
    const std::string family(familyUtf8);
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        return std::nullopt;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch: the first applies the configuration's
    // rules to the request, the second fills in the properties still unset.
    FcConfigSubstitute(m_config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(m_config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        return std::nullopt;
    }
    // fontconfig always answers with some font; only a font of the asked family counts.
    std::optional<FaceSource> found;
    if (HasFamilyName(match, familyUtf8)) {
        FaceSource source;
        source.path = StringOf(match, FC_FILE);
        source.index = IntOf(match, FC_INDEX, 0);
        source.familyUtf8 = family;
        // A semi-bold file already passes as bold; a medium one (100, below 180) is emboldened. In
        // the same way an oblique file passes as italic, and only a roman one is slanted.
        source.syntheticBold = bold && IntOf(match, FC_WEIGHT, FC_WEIGHT_REGULAR) < FC_WEIGHT_DEMIBOLD;
        source.syntheticItalic = italic && IntOf(match, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN;
        if (!source.path.empty()) {
            found = std::move(source);
        }
    }
    FcPatternDestroy(match);
    return found;
}

} // namespace plat::text

namespace plat {

std::optional<std::filesystem::path> FindInstalledFontFile(std::string_view familyUtf8)
{
    const text::FontCatalog catalog;
    const auto source = catalog.Find(familyUtf8, false, false);
    // The result is a bare path with no room for a face index, so a face further inside a
    // collection file is refused.
    if (!source || source->index != 0) {
        return std::nullopt;
    }
    return std::filesystem::path(source->path);
}

} // namespace plat
