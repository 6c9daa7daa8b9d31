/*
 * Builds an item's display name as a list of parts and draws it, either on one line or wrapped.
 * MakeItemNameParts decides which parts appear and in what order, and marks where a highlighted
 * crafter name starts. The drawing methods then walk the parts, pick a colour for each and put a
 * shadow under the text. One path shortens the name to a width, the other moves to a second line
 * and ends it with an ellipsis if needed. A crafter name that is not yet known is requested during
 * layout, and a redraw is asked for so that it can appear later.
 */
#include "3dlib/textdc.h"
#include "gamedata/formatmsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/window/uiframewnd.h"
#include "ui/window/uitext.h"
#include "ui/window/uitextbackend.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// In the first card slot, together with a zero second slot, this value marks an item whose name
// carries its maker.
constexpr int kCraftedByName = 254;
constexpr int kNamelessMsg = 581;
constexpr int kCountObtainedMsg = 696;
// Under these two service types the base name comes before the element and the crafter; they
// differ only in where the strength prefix goes.
constexpr int kServiceNameLast = 12;
constexpr int kServiceStrengthFirst = 14;
// The enchant colour of one enchant card is too light on the windows' backgrounds.
constexpr std::uint32_t kLightEnchant = 0xADFF2F;
constexpr std::uint32_t kLightEnchantDrawn = 0x669900;
constexpr std::uint32_t kCrafterColor = 0x4040E0;
constexpr std::uint32_t kUnknownCrafterColor = 0xE04040;
constexpr std::uint32_t kHighlightShadow = 0xE0E0E0;
constexpr std::uint32_t kDamagedShadow = 0xFA5050;
constexpr std::uint32_t kPlainShadow = 0xFFFFFF;
// On the second line "..." replaces the rest once less than this is left.
constexpr int kEllipsisRoom = 15;

// A 0xRRGGBB value as a GDI colour.
std::uint32_t Gdi(std::uint32_t rgb)
{
    return RgbColour(int(rgb >> 16), int(rgb >> 8), int(rgb));
}

std::uint32_t EnchantColor(const SItemInfo& item)
{
    const std::uint32_t rgb = item.GetEnchantColor();
    // Only an exact match is swapped for the darker green; other enchant colours pass through
    // unchanged.
    return Gdi(rgb == kLightEnchant ? kLightEnchantDrawn : rgb);
}

bool IsPetEgg(int id)
{
    // Both ranges include their ends; ids 9500 to 9999 lie between them and do not count.
    return (id >= 9001 && id <= 9499) || (id >= 10000 && id <= 10999);
}

// Whether the dictionary holds the crafter's name. A crafter it lacks is asked for, so that
// the name shows in a later draw without anything else asking for it first.
bool IsCrafterKnown(const SItemInfo& item)
{
    // In 32 bits: the high slot times 65536 overflows an int.
    const std::uint32_t charId
        = static_cast<std::uint32_t>(item.m_cards[3]) * 65536u + static_cast<std::uint32_t>(item.m_cards[2]);
    // Without a dictionary the crafter counts as unknown and no request is queued.
    if (!g_PlayerNameDictionary) {
        return false;
    }
    if (g_PlayerNameDictionary->HasName(charId)) {
        return true;
    }
    g_PlayerNameDictionary->QueueRequest(charId);
    return false;
}

// An in-text font code stands whole at `pos`.
bool IsFontCodeAt(std::string_view text, std::size_t pos)
{
    // The length test comes first so that a code cut off at the end of the text is not matched.
    // pos must not exceed text.size(), or the unsigned subtraction would wrap.
    return text.size() - pos >= kFontCodeBytes && FindCharsetTag(text.substr(pos, kFontCodeBytes), 0) == 0;
}

} // namespace

std::string_view SItemNameParts::Part(std::size_t part) const
{
    const std::size_t start = PartStart(part);
    // The result is a view into text, so a later Append may invalidate it.
    return std::string_view(text).substr(start, ends[part] - start);
}

void SItemNameParts::Append(std::string_view part)
{
    text.append(part);
    // Each entry is the offset just past its part. An empty part repeats the previous offset and
    // still counts as a part.
    ends.push_back(text.size());
}

SItemNameParts UIFrameWnd::MakeItemNameParts(const SItemInfo& item, bool gap, bool slotCount)
{
    SItemNameParts parts;
    // This is a size hint, not a limit: refine, strength, crafter, the empty gap part, element and
    // base make six.
    parts.ends.reserve(5);
    // An unidentified item shows only its unidentified name, so refine level, cards and crafter
    // stay hidden.
    if (!item.m_isIdentified) {
        parts.Append(item.GetUnidentifiedName());
        return parts;
    }
    const int id = item.ItemIdNumber();
    // For a pet egg the fourth card slot is a flag that turns the prefix on, not part of a crafter
    // id.
    if (IsPetEgg(id) && item.m_cards[3] == 1) {
        parts.Append(item.GetPetPrefix());
        parts.Append(item.GetBaseName());
        return parts;
    }
    // Tested ahead of the slotted-type check and the card branches, so a maker's name also shows
    // on types without slots.
    const bool named = item.m_cards[0] == kCraftedByName && item.m_cards[1] == 0;
    const auto slots = [&] {
        if (slotCount) {
            parts.Append(item.GetSlotCountSuffix());
        }
    };
    // Items that are neither maker-named nor of a slotted type end here, before any refine prefix
    // or slot count.
    if (!named && !item.IsSlottedType()) {
        parts.Append(item.GetBaseName());
        return parts;
    }
    if (item.m_refineLevel != 0) {
        parts.Append(item.GetRefinePrefix());
    }
    // The maker-named order highlights only a known crafter; a forged item's crafter always.
    const auto crafter = [&](bool highlightUnknown) {
        const bool known = IsCrafterKnown(item);
        if (!known) {
            // The placeholder is drawn for now; asking for another draw lets the real name replace
            // it once the dictionary holds it.
            GetUIHost().RequestRedraw(this);
        }
        if (known || highlightUnknown) {
            // The start must be taken before the crafter is appended, since the current text
            // length is where that part will begin.
            parts.highlightStart = parts.text.size();
            parts.highlightColor = Gdi(known ? kCrafterColor : kUnknownCrafterColor);
        }
        parts.Append(known ? item.GetCrafterName() : std::string(GetMsgString(kNamelessMsg)));
        if (gap && highlightUnknown) {
            // The empty part adds no text, and the drawing loops step over it.
            parts.Append({});
        }
    };
    const auto base = [&] { parts.Append(item.GetBaseName()); };
    const auto element = [&] { parts.Append(item.GetForgeElementPrefix()); };
    const auto strength = [&] { parts.Append(item.GetForgeStrengthPrefix()); };
    const int service = ServiceType();
    if (named) {
        if (service == kServiceNameLast || service == kServiceStrengthFirst) {
            base();
            element();
            crafter(false);
        } else {
            crafter(false);
            element();
            base();
        }
    } else if (item.ShowsCardNames()) {
        // Slot counts are added only in this branch and the plain one; crafted and maker-named
        // items never show them.
        parts.Append(item.GetCardPrefixText());
        base();
        parts.Append(item.GetCardSuffixText());
        slots();
    } else if (!item.IsCrafted()) {
        base();
        slots();
    } else if (service == kServiceNameLast) {
        base();
        element();
        strength();
        crafter(true);
    } else if (service == kServiceStrengthFirst) {
        strength();
        base();
        element();
        crafter(true);
    } else {
        strength();
        crafter(true);
        element();
        base();
    }
    return parts;
}

int UIFrameWnd::DrawItemName(int x, int y, const SItemInfo& item, std::uint32_t damagedColor, bool slotCount)
{
    // A width of -1 switches shortening off, because only widths of 0 and above are checked.
    return DrawItemNameShortened(x, y, -1, item, damagedColor, slotCount);
}

int UIFrameWnd::DrawItemNameShortened(
    int x, int y, int width, const SItemInfo& item, std::uint32_t damagedColor, bool slotCount)
{
    const SItemNameParts parts = MakeItemNameParts(item, false, slotCount);
    const std::uint32_t enchant = EnchantColor(item);
    // One text job for the whole name: every part is measured and drawn twice.
    const std::unique_ptr<UITextBackend> dc = OpenText();
    dc->SelectFont(kFontIndex, kFontSize, false, false);
    dc->SetBkOpaque(false);
    int total = 0;
    for (std::size_t i = 0; i < parts.ends.size(); ++i) {
        // Skipping empty parts matters for colour too: one in front of the crafter has the same
        // start offset and would otherwise match the highlight.
        std::string_view part = parts.Part(i);
        if (part.empty()) {
            continue;
        }
        std::uint32_t color = enchant;
        std::uint32_t shadow = Gdi(kPlainShadow);
        std::string shortened;
        // The highlight wins over the damaged colour, and that wins over the enchant colour.
        if (parts.PartStart(i) == parts.highlightStart) {
            color = parts.highlightColor;
            shadow = Gdi(kHighlightShadow);
        } else if (item.m_isDamaged) {
            color = damagedColor;
            shadow = Gdi(kDamagedShadow);
        } else if (width >= 0) {
            // Each part gets only the room left by those before it: with width 100 and 60 pixels
            // used, 40 remain.
            shortened = GetShortenedText(width - total, part, kFontIndex, kFontSize, false);
        }
        // A changed text means the room ran out, so this part is the last one drawn.
        const bool cut = !shortened.empty() && shortened != part;
        if (cut) {
            // The view now points into shortened, which lives until the end of this loop pass.
            part = shortened;
        }
        DrawShadowed(*dc, x + total, y, part, color, shadow);
        total += dc->GetTextExtent(part).cx;
        if (cut) {
            break;
        }
    }
    // The result is the pixel width of the drawn text, without the shadow's extra pixel.
    return total;
}

void UIFrameWnd::DrawShadowed(
    UITextBackend& dc, int x, int y, std::string_view text, std::uint32_t color, std::uint32_t shadow)
{
    // Without a surface nothing is painted, but callers still measure and advance as usual.
    if (!Surface()) {
        return;
    }
    dc.SetTextColor(shadow);
    // The shadow goes first, one pixel right and down, so that the text covers it where they
    // overlap.
    dc.TextOut(x + 1, y + 1, text);
    dc.SetTextColor(color);
    dc.TextOut(x, y, text);
}

int UIFrameWnd::DrawItemNameWrapped(int x, int y, int width, const SItemInfo& item, int lineHeight)
{
    return DrawItemNamePartsWrapped(x, y, width, MakeItemNameParts(item, true, false), EnchantColor(item), lineHeight);
}

int UIFrameWnd::DrawItemNameWithCount(
    int x, int y, int width, const SItemInfo& item, std::uint32_t color, int lineHeight)
{
    SItemNameParts parts = MakeItemNameParts(item, true, false);
    // The count message becomes the last part. It takes the normal colour and wraps or is cut like
    // the rest of the name.
    parts.Append(FormatMsg(kCountObtainedMsg, item.m_count));
    return DrawItemNamePartsWrapped(x, y, width, parts, color, lineHeight);
}

int UIFrameWnd::DrawItemNamePartsWrapped(
    int x, int y, int width, const SItemNameParts& parts, std::uint32_t normalColor, int lineHeight)
{
    const std::string_view text = parts.text;
    const std::uint32_t shadow = Gdi(kHighlightShadow);
    const auto colorOf = [&](std::size_t part) {
        return parts.PartStart(part) == parts.highlightStart ? parts.highlightColor : normalColor;
    };
    // One text job for the whole name: the two-line form measures and draws each character.
    const std::unique_ptr<UITextBackend> dc = OpenText();
    dc->SelectFont(kFontIndex, kFontSize, false, false);
    dc->SetBkOpaque(false);
    const auto widthOf = [&](std::string_view piece) { return piece.empty() ? 0 : dc->GetTextExtent(piece).cx; };
    // The fit is strict: a name exactly as wide as the limit takes the wrapped form.
    if (widthOf(text) < width) {
        int used = 0;
        for (std::size_t i = 0; i < parts.ends.size(); ++i) {
            const std::string_view part = parts.Part(i);
            if (part.empty()) {
                continue;
            }
            DrawShadowed(*dc, x + used, y, part, colorOf(i), shadow);
            used += widthOf(part);
        }
        return x;
    }
    const bool fontCodes = TextLanguage().multiLanguageInput;
    // The lines are laid out character by character; the characters of one line and colour
    // are drawn as one run, which puts the same glyphs at the same places at a fraction of the
    // cost. Names repeat few characters, so their widths are measured once.
    std::vector<std::pair<std::string_view, int>> widths;
    const auto charWidthOf = [&](std::string_view character) {
        // The cached keys are views into parts.text, which does not change during this call. A
        // linear search is enough for the few distinct characters of a name.
        for (const auto& [known, knownWidth] : widths) {
            if (known == character) {
                return knownWidth;
            }
        }
        widths.emplace_back(character, widthOf(character));
        return widths.back().second;
    };
    std::string run;
    int runX = 0;
    std::uint32_t runColor = 0;
    const auto flush = [&] {
        if (!run.empty()) {
            // The run is drawn at the current y, so it must be flushed before y moves to the next
            // line.
            DrawShadowed(*dc, x + runX, y, run, runColor, shadow);
            run.clear();
        }
    };
    // Starting half a line higher keeps the two lines centred around the requested y. With
    // lineHeight 14 and y 100 the lines start at 93 and 108.
    y -= lineHeight / 2;
    int line = 0;
    int used = 0;
    std::size_t part = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A loop rather than a single step, so that empty parts are passed over; the last part is
        // never left.
        while (part + 1 < parts.ends.size() && pos >= parts.ends[part]) {
            ++part;
        }
        // Font codes take no width and are not drawn, so they are skipped before measuring.
        if (fontCodes && IsFontCodeAt(text, pos)) {
            pos += kFontCodeBytes;
            continue;
        }
        const std::size_t next = UINextChar(text, pos);
        const std::string_view character = text.substr(pos, next - pos);
        const int charWidth = charWidthOf(character);
        const std::uint32_t color = colorOf(part);
        // The cheap test comes first, so the rest is measured only near the end of the line. With
        // width 100, 80 used and a 6 pixel character, 86 reaches 85: a rest of 18 pixels still
        // fits and is drawn, a rest of 30 gives way to the ellipsis.
        if (line >= 1 && used + charWidth >= width - kEllipsisRoom && used + widthOf(text.substr(pos)) > width) {
            flush();
            const bool highlighted = parts.PartStart(part) == parts.highlightStart;
            DrawShadowed(*dc, x + used + int(character.size()), highlighted ? y : y - 1, kEllipsis, color, shadow);
            break;
        }
        // A run has a single colour, so a colour change ends it.
        if (!run.empty() && color != runColor) {
            flush();
        }
        if (run.empty()) {
            runX = used;
            runColor = color;
        }
        run.append(character);
        used += charWidth;
        // Checked after the character is added, so the one that crosses the limit stays on the
        // current line and the next starts at offset 0.
        if (used > width) {
            flush();
            used = 0;
            y += lineHeight + 1;
            ++line;
        }
        pos = next;
    }
    // Draws what is left of the last line; after an ellipsis the run is already empty.
    flush();
    return x;
}
