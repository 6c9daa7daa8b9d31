/*
 * Decodes UTF-8 to UTF-32 and turns a text into glyphs listed from left to right. ShapeText picks
 * a face and a bidi level for each character, cuts the text into runs where either changes, puts
 * the runs in visual order and has HarfBuzz shape them one by one into a single list. The
 * per-character vectors run parallel to the text, so one index serves them all.
 */
#include "platform/fontraster_internal.h"

#include <algorithm>
#include <fribidi.h>
#include <hb.h>

namespace plat::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// start and length count characters of the whole text; face indexes the FaceChain.
struct Run {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t face = 0;
    int level = 0; // bidi embedding level; odd is right to left
};

bool IsMark(char32_t ch)
{
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), ch)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        return ch == 0x200D || ch == 0x200C; // joiners stay with their neighbours
    }
}

// One level per character. All stay 0 when no character is right to left, which spares plain text
// the full algorithm, and also when FriBidi reports failure by returning 0.
std::vector<int> BidiLevels(std::u32string_view text)
{
    std::vector<int> levels(text.size(), 0);
    const bool anyRightToLeft = std::any_of(text.begin(), text.end(),
        [](char32_t ch) { return FRIBIDI_IS_RTL(fribidi_get_bidi_type(static_cast<FriBidiChar>(ch))); });
    if (!anyRightToLeft) {
        return levels;
    }
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiChar> chars(text.begin(), text.end());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> fribidiLevels(text.size());
    fribidi_get_bidi_types(chars.data(), length, types.data());
    fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
    // Left to right paragraphs, as GDI draws a text without a right-to-left reading flag.
    FriBidiParType base = FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, fribidiLevels.data()) == 0) {
        return levels;
    }
    std::copy(fribidiLevels.begin(), fribidiLevels.end(), levels.begin());
    return levels;
}

// Each character goes to the first face of the chain that has it; a combining mark stays
// with the face of the character it sits on, so Thai vowels are positioned by their base's face.
std::vector<std::size_t> FaceOfEachChar(FaceChain& chain, std::u32string_view text)
{
    std::vector<std::size_t> faces(text.size(), 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Comparing with the character just before is enough for stacked marks, since each hands
        // its face on to the next. A mark that this face lacks is looked up like any other
        // character.
        if (i > 0 && IsMark(text[i])) {
            SizedFace* previous = chain.At(faces[i - 1]);
            if (previous && previous->HasChar(text[i])) {
                faces[i] = faces[i - 1];
                continue;
            }
        }
        // Index 0 doubles as the fallback: a character that no face has goes to the first face and
        // so still belongs to a run.
        std::size_t chosen = 0;
        for (std::size_t f = 0; f < chain.Size(); ++f) {
            SizedFace* face = chain.At(f);
            if (face && face->HasChar(text[i])) {
                chosen = f;
                break;
            }
        }
        faces[i] = chosen;
    }
    return faces;
}

// Line feeds and carriage returns take no room and leave no ink: a wrapped row begins with the
// line break that ended the row before, and the row must start where its first letter stands.
bool IsLineBreak(char32_t ch)
{
    return ch == U'\n' || ch == U'\r';
}

// Line breaks belong to no run, so they get no glyph and no advance.
std::vector<Run> SplitRuns(
    std::u32string_view text, const std::vector<std::size_t>& faces, const std::vector<int>& levels)
{
    std::vector<Run> runs;
    bool open = false;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (IsLineBreak(text[i])) {
            open = false;
            continue;
        }
        // A break closes the run, so equal neighbours on both sides of it stay apart: "ab\ncd"
        // gives the runs (0, 2) and (3, 2). Testing open first also keeps back() off an empty
        // vector.
        if (!open || runs.back().face != faces[i] || runs.back().level != levels[i]) {
            runs.push_back(Run { i, 0, faces[i], levels[i] });
            open = true;
        }
        ++runs.back().length;
    }
    return runs;
}

// Reverses every maximal sequence of runs at or above each odd level, from the highest level
// down: the reordering rule of the bidirectional algorithm applied to whole runs.
void OrderRunsVisually(std::vector<Run>& runs)
{
    int highest = 0;
    int lowestOdd = 1000;
    for (const Run& run : runs) {
        highest = std::max(highest, run.level);
        if (run.level % 2 == 1) {
            lowestOdd = std::min(lowestOdd, run.level);
        }
    }
    // With runs A B C D E at levels 0 1 2 1 0, level 2 reverses C alone and level 1 reverses B C
    // D, giving A D C B E. Without an odd level, lowestOdd stays above highest and nothing moves.
    for (int level = highest; level >= lowestOdd; --level) {
        for (auto it = runs.begin(); it != runs.end();) {
            if (it->level < level) {
                ++it;
                continue;
            }
            auto end = std::find_if(it, runs.end(), [level](const Run& run) { return run.level < level; });
            std::reverse(it, end);
            it = end;
        }
    }
}

// Rounds 26.6 fixed point to whole pixels, halves upward: 96 (1.5) gives 128 >> 6 = 2, and -96
// gives -64 >> 6 = -1.
int PixelsOf26(hb_position_t value)
{
    return static_cast<int>((static_cast<long>(value) + 32) >> 6);
}

void ShapeRun(
    SizedFace& face, std::size_t faceIndex, std::u32string_view text, const Run& run, std::vector<PlacedGlyph>& out)
{
    static const hb_feature_t kFeatures[] = {
        { HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END },
        { HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END },
    };
    hb_buffer_t* buffer = hb_buffer_create();
    // The whole text goes in with the run as a window, so HarfBuzz can see the characters on
    // either side when letter forms depend on them.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
        static_cast<unsigned>(run.start), static_cast<int>(run.length));
    hb_buffer_set_direction(buffer, run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Fills in only what is still unset, here script and language, so the direction taken from the
    // level must be set first.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face.Shaper(), buffer, kFeatures, sizeof(kFeatures) / sizeof(kFeatures[0]));
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    // HarfBuzz returns right-to-left runs in visual order already, so appending in sequence suits
    // both directions. After shaping, codepoint holds a glyph index, no longer a character.
    for (unsigned i = 0; i < count; ++i) {
        PlacedGlyph glyph;
        glyph.face = faceIndex;
        glyph.glyphId = infos[i].codepoint;
        glyph.advance = PixelsOf26(positions[i].x_advance);
        // Glyphs without an advance, such as marks set over a base, must not push the pen on.
        if (glyph.advance > 0) {
            glyph.advance += face.ExtraAdvance();
        }
        glyph.xOffset = PixelsOf26(positions[i].x_offset);
        glyph.yOffset = PixelsOf26(positions[i].y_offset);
        out.push_back(glyph);
    }
    hb_buffer_destroy(buffer);
}

} // namespace

std::u32string DecodeUtf8(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t ch = 0;
        // Smallest value that needs this sequence length; anything lower is an overlong form. C0
        // AF decodes to 0x2F, below 0x80, and becomes one replacement.
        char32_t minimum = 0;
        if (lead < 0x80) {
            ch = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, ch = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, ch = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, ch = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j <= static_cast<std::size_t>(extra); ++j) {
            if (i + j >= utf8.size() || (static_cast<unsigned char>(utf8[i + j]) & 0xC0) != 0x80) {
                break;
            }
            ch = (ch << 6) | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
        }
        // Skips only the bytes that fitted, so the one that broke the sequence is read again as a
        // lead: E2 82 41 gives one replacement and then 'A'.
        if (j <= static_cast<std::size_t>(extra)) {
            out.push_back(kReplacement);
            i += j;
            continue;
        }
        const bool valid = ch >= minimum && ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
        out.push_back(valid ? ch : kReplacement);
        i += j;
    }
    return out;
}

std::vector<PlacedGlyph> ShapeText(FaceChain& chain, std::u32string_view text)
{
    std::vector<PlacedGlyph> glyphs;
    if (text.empty()) {
        return glyphs;
    }
    std::vector<Run> runs = SplitRuns(text, FaceOfEachChar(chain, text), BidiLevels(text));
    OrderRunsVisually(runs);
    for (const Run& run : runs) {
        if (SizedFace* face = chain.At(run.face)) {
            ShapeRun(*face, run.face, text, run, glyphs);
        }
    }
    return glyphs;
}

} // namespace plat::text
