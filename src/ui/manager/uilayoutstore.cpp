/*
 * Keeps one placement record per row of a constant table and knows, for each row, how to test a
 * record against a screen and how to give it a default place. The constructor creates the records
 * zeroed, ResetLayout fills them from the table, and Record and ShowValue hand out pointers
 * straight into them, so callers read and write the stored values themselves. IsValid and
 * SetDefault are static and work on whatever record they are given, using the key only to find the
 * table row. A new kind of record therefore needs a row here before any of these methods will
 * accept its key.
 */
#include "ui/manager/uilayoutstore.h"

#include "state/clientstate.h"

#include <algorithm>
#include <initializer_list>

namespace {

enum class ERule : std::uint8_t {
    Fixed, // W and H equal the numbers, Inside(W, H)
    AtLeast, // W and H at least the numbers, Inside
    Positive, // W > 0 and H > 0, Inside
    Custom, // the kind's own test
};

using DefaultFn = void (*)(SPlacementRecord& record, SLayoutScreen screen);
using ValidFn = bool (*)(const SPlacementRecord& record, SLayoutScreen screen);

// One table row. IsValid reads ruleW and ruleH for Fixed and AtLeast only, so other rows hold 0
// there. A Custom row must supply `custom`, because IsValid calls it without a null test. Both
// functions are plain pointers, so a lambda used in a row cannot capture anything.
struct SKind {
    int key;
    ERule rule;
    int ruleW, ruleH;
    DefaultFn setDefault;
    ValidFn custom = nullptr;
    // False makes ResetLayout leave the stored record as it is; SetDefault does not look at this
    // flag and still writes the default.
    bool writtenByReset = true;
};

// Both ends are included, so a window may touch the screen's edges: 280 wide on a 1024 screen, x
// may run from 0 to 744. When the window is larger than the screen the upper end is negative and
// no place passes.
bool Inside(const SPlacementRecord& r, SLayoutScreen s, int w, int h)
{
    return r.x >= 0 && r.x <= s.width - w && r.y >= 0 && r.y <= s.height - h;
}
bool Inside(const SPlacementRecord& r, SLayoutScreen s)
{
    return Inside(r, s, r.w, r.h);
}
// X and Y strictly above 0 (the records placed away from the screen's edges).
bool InsideAwayFromEdge(const SPlacementRecord& r, SLayoutScreen s, int w, int h)
{
    return r.x > 0 && r.x <= s.width - w && r.y > 0 && r.y <= s.height - h;
}
// The cast turns a negative value into a huge one, so a single comparison rejects both ends: -1
// becomes 4294967295 and fails a limit of 3.
bool AtMost(std::int32_t value, std::uint32_t limit)
{
    return std::uint32_t(value) <= limit;
}
bool OneOf(std::int32_t value, std::initializer_list<std::int32_t> accepted)
{
    return std::find(accepted.begin(), accepted.end(), value) != accepted.end();
}

// Only as many fields of `more` as the list holds are written, and the rest keep their values;
// some kinds rely on this to preserve a setting. The list may have at most six values, the size of
// `more`, since the copy does not check.
void Fill(SPlacementRecord& r, int x, int y, int w, int h, std::initializer_list<std::int32_t> more = {})
{
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    std::copy(more.begin(), more.end(), r.more.begin());
}

// A default that depends on nothing but its numbers.
template <int X, int Y, int W, int H> void Plain(SPlacementRecord& r, SLayoutScreen)
{
    Fill(r, X, Y, W, H);
}

// A default place that comes in from the right and bottom edges of a screen too small for it,
// so that the window (and its close button) opens wholly on the screen.
template <int X, int Y, int W, int H> void OnScreen(SPlacementRecord& r, SLayoutScreen s)
{
    // For a 550 by 350 window on an 800 by 600 screen, (510, 360) becomes (250, 250). The outer
    // max wins when the screen is smaller than the window: the place is then 0, and the record
    // still fails Inside.
    Fill(r, std::max(0, std::min(X, s.width - W)), std::max(0, std::min(Y, s.height - H)), W, H);
}

// The item store's eight sub-records: two columns, four rows.
template <int I> void StoreSub(SPlacementRecord& r, SLayoutScreen)
{
    // Even numbers take the right column and odd ones the left, with the integer division giving
    // the row: I = 5 lands at x 60, y 50 + 155 * 2 = 360. The step of 155 leaves 10 pixels between
    // boxes 145 high.
    Fill(r, I % 2 == 0 ? 210 : 60, 50 + 155 * (I / 2), 140, 145);
}

// X is 200 pixels into a 640-wide area centred on the screen, while Y scales with the height: 1024
// by 768 gives (392, 320). The multiplication must come before the division, as 200 / 480 alone is
// 0 in integers.
void CentredColumn200(SPlacementRecord& r, SLayoutScreen s)
{
    Fill(r, (s.width - 640) / 2 + 200, s.height * 200 / 480, 200, 200);
}

// Keys must be unique: FindKind stops at the first match, while ResetLayout runs through the rows
// and would let a later duplicate overwrite the earlier default. The order of the rows has no
// other effect.
const SKind kKinds[] = {
    { 0, ERule::Custom, 0, 0, [](SPlacementRecord& r, SLayoutScreen) { Fill(r, 0, 0, 220, 134, { 0 }); },
        [](const SPlacementRecord& r, SLayoutScreen s) {
            return r.w == 220 && OneOf(r.h, { 55, 134 }) && Inside(r, s, 220, r.h);
        } },
    { 8, ERule::Custom, 0, 0,
        [](SPlacementRecord& r, SLayoutScreen) {
            // In the order of `more`: ORGHEIGHT 120, CURTAB 0, the three radio values 3, 3 and 4,
            // and SHOW 0.
            Fill(r, 0, 120, 280, 120, { 120, 0, 3, 3, 4, 0 });
        },
        [](const SPlacementRecord& r, SLayoutScreen s) {
            // ORGHEIGHT and SHOW are not tested, so a record with any value there can pass; a
            // negative tab or radio value fails through AtMost.
            return Inside(r, s) && AtMost(r.more[1], 3) && AtMost(r.more[2], 3) && AtMost(r.more[3], 3)
                && AtMost(r.more[4], 4);
        } },
    { 10, ERule::Custom, 0, 0,
        [](SPlacementRecord& r, SLayoutScreen) {
            Fill(r, 185, 300, 280, 167, { 167, 0 });
        },
        [](const SPlacementRecord& r, SLayoutScreen s) {
            // The height 345 counts only while the extra equipment panel is open, so the same
            // record can pass at one moment and fail at another.
            const bool height = OneOf(r.h, { 17, 167, 187 }) || (r.h == 345 && g_clientState.IsEquipExtraPanelOpen());
            return r.w == 280 && height && OneOf(r.more[0], { 167, 187 }) && Inside(r, s, 280, r.h);
        } },
    { 11, ERule::Custom, 0, 0,
        [](SPlacementRecord& r, SLayoutScreen) {
            Fill(r, 185, 300, 280, 120, { 120, 0 });
        },
        [](const SPlacementRecord& r, SLayoutScreen s) {
            return r.w == 280 && OneOf(r.h, { 120, 17 }) && r.more[0] == 120 && Inside(r, s, 280, r.h);
        } },
    { 12, ERule::Fixed, 280, 120, &Plain<280, 126, 280, 120> },
    // The option window's record is kept and saved but never valid: no window uses it.
    { 13, ERule::Custom, 0, 0,
        [](SPlacementRecord& r, SLayoutScreen) {
            Fill(r, 185, 300, 250, 60, { 60, 0 });
        },
        [](const SPlacementRecord&, SLayoutScreen) { return false; } },
    { 16, ERule::Fixed, 280, 180, &Plain<200, 100, 280, 180> },
    { 17, ERule::Fixed, 280, 120, &Plain<200, 300, 280, 120> },
    { 22, ERule::AtLeast, 280, 120, &Plain<0, 120, 280, 312> },
    { 23, ERule::AtLeast, 280, 120, &Plain<280, 280, 280, 152> },
    { 24, ERule::AtLeast, 280, 120, &Plain<280, 280, 280, 152> },
    { 28, ERule::AtLeast, 280, 120, &Plain<500, 180, 280, 120> },
    { 32, ERule::Fixed, 280, 120, &Plain<200, 200, 280, 120> },
    // subWnd in more[0]; findWnd (more[1]) keeps its value.
    { 33, ERule::AtLeast, 280, 120, [](SPlacementRecord& r, SLayoutScreen) { Fill(r, 360, 200, 280, 458, { 0 }); } },
    { 34, ERule::Custom, 0, 0,
        [](SPlacementRecord& r, SLayoutScreen) {
            Fill(r, 300, 200, 273, 326, { 0, 1, 0 });
        },
        [](const SPlacementRecord& r, SLayoutScreen s) {
            return r.more[2] <= 2 && r.w >= 243 && r.h >= 166 && Inside(r, s) && OneOf(r.more[1], { 0, 1 });
        } },
    { 36, ERule::Custom, 0, 0, [](SPlacementRecord& r, SLayoutScreen) { Fill(r, 230, 0, 290, 67, { 1 }); },
        [](const SPlacementRecord& r, SLayoutScreen s) { return r.w == 290 && r.h <= 136 && Inside(r, s, 290, r.h); } },
    // SHOW (more[0]) keeps its value.
    { 37, ERule::AtLeast, 280, 120, &Plain<360, 200, 280, 240> },
    { 40, ERule::AtLeast, 280, 120, &Plain<200, 120, 280, 120> },
    { 41, ERule::Fixed, 280, 220, &Plain<0, 240, 280, 220> },
    { 42, ERule::AtLeast, 280, 120, &Plain<0, 120, 280, 120> },
    { 43, ERule::AtLeast, 280, 120, &Plain<0, 120, 280, 312> },
    { 44, ERule::AtLeast, 280, 120, &Plain<280, 280, 280, 152> },
    { 45, ERule::AtLeast, 280, 120, &Plain<200, 120, 280, 120> },
    { 50, ERule::Fixed, 280, 34, &Plain<280, 246, 280, 34> },
    { 53, ERule::Fixed, 280, 180, &Plain<280, 246, 280, 180> },
    // The guild pages' record: the page last shown in more[0].
    { 60, ERule::Custom, 0, 0, [](SPlacementRecord& r, SLayoutScreen) { Fill(r, 0, 34, 400, 317, { 0 }); },
        [](const SPlacementRecord& r, SLayoutScreen s) {
            return r.w == 400 && r.h == 317 && Inside(r, s, 400, 317) && AtMost(r.more[0], 6);
        } },
    // The whisper windows share one record.
    { 67, ERule::AtLeast, 280, 120, &Plain<0, 347, 280, 120> },
    { 68, ERule::Fixed, 280, 120, &Plain<200, 120, 280, 120>, nullptr, false },
    { 73, ERule::Fixed, 200, 200, &CentredColumn200 },
    { 74, ERule::Fixed, 200, 200, &CentredColumn200 },
    { 82, ERule::Fixed, 280, 120, &Plain<280, 278, 280, 120> },
    { 86, ERule::Positive, 0, 0, &Plain<200, 150, 375, 280> },
    { 87, ERule::Positive, 0, 0, &Plain<200, 200, 246, 330> },
    { 88, ERule::Positive, 0, 0, &Plain<150, 100, 280, 200> },
    { 113, ERule::Positive, 0, 0, &Plain<150, 100, 280, 180> },
    { 114, ERule::AtLeast, 280, 120, &Plain<360, 200, 280, 240>, nullptr, false },
    { 125, ERule::Positive, 0, 0, &Plain<150, 100, 280, 180> },
    { 126, ERule::AtLeast, 280, 120, &Plain<360, 200, 280, 240>, nullptr, false },
    { 130, ERule::Positive, 0, 0, [](SPlacementRecord& r, SLayoutScreen s) { Fill(r, 0, s.height - 119, 300, 95); } },
    { 131, ERule::Positive, 0, 0, [](SPlacementRecord& r, SLayoutScreen s) { Fill(r, 300, s.height - 119, 300, 95); } },
    { 146, ERule::AtLeast, 140, 145, &StoreSub<0> },
    { 147, ERule::AtLeast, 140, 145, &StoreSub<1> },
    { 148, ERule::AtLeast, 140, 145, &StoreSub<2> },
    { 149, ERule::AtLeast, 140, 145, &StoreSub<3> },
    { 150, ERule::AtLeast, 140, 145, &StoreSub<4> },
    { 151, ERule::AtLeast, 140, 145, &StoreSub<5> },
    { 152, ERule::AtLeast, 140, 145, &StoreSub<6> },
    { 153, ERule::Positive, 0, 0, &Plain<510, 360, 280, 312> },
    { 157, ERule::Positive, 0, 0, &Plain<350, 150, 280, 360> },
    { 159, ERule::Positive, 0, 0, [](SPlacementRecord& r, SLayoutScreen s) { Fill(r, s.width - 124, 0, 77, 34); } },
    // The party booking windows: (510, 360) where the window fits there.
    { 164, ERule::AtLeast, 152, 199, &OnScreen<510, 360, 152, 199> },
    { 168, ERule::AtLeast, 360, 350, &OnScreen<510, 360, 360, 350> },
    { 169, ERule::AtLeast, 550, 350, &OnScreen<510, 360, 550, 350> },
    { 170, ERule::AtLeast, 152, 199, &OnScreen<510, 360, 152, 199> },
    { 174, ERule::Fixed, 280, 220, &Plain<0, 240, 280, 220> },
    { 175, ERule::AtLeast, 280, 120, &Plain<0, 120, 280, 120> },
    { 176, ERule::AtLeast, 280, 120, &Plain<200, 120, 280, 120> },
    // The buying store's browse window is the wide form of window 43's: at least 350 wide.
    { 177, ERule::AtLeast, 350, 120, &Plain<0, 120, 350, 312> },
    { 178, ERule::AtLeast, 280, 120, &Plain<280, 280, 280, 152> },
    { 179, ERule::AtLeast, 280, 120, &Plain<0, 120, 280, 120> },
    { 184, ERule::Positive, 0, 0, &Plain<0, 30, 640, 508> },
    { 198, ERule::Positive, 0, 0, &Plain<259, 230, 194, 34> },
    // The navigation windows fit their record (FitNavigationRecord) instead of testing it.
    { 203, ERule::Custom, 0, 0,
        [](SPlacementRecord& r, SLayoutScreen s) {
            // Centres the full-size form, 136 and 169 being half of 272 and 338: (376, 215) on
            // 1024 by 768. The 1 in more[0] is what makes FitNavigationRecord choose the width
            // 272.
            Fill(r, int(float(s.width) * 0.5f - 136), int(float(s.height) * 0.5f - 169), 272, 338, { 1 });
        },
        [](const SPlacementRecord&, SLayoutScreen) { return true; } },
    // QUESTDISPLAY in more[0].
    { 204, ERule::Custom, 0, 0, [](SPlacementRecord& r, SLayoutScreen) { r.more[0] = 1; },
        [](const SPlacementRecord&, SLayoutScreen) { return true; } },
    { 212, ERule::Positive, 0, 0, &Plain<230, 0, 200, 150>, nullptr, false },
    { 237, ERule::Fixed, 400, 317, &Plain<0, 34, 400, 317> },
    // Only X and Y are kept.
    { 271, ERule::Custom, 0, 0,
        [](SPlacementRecord& r, SLayoutScreen s) {
            // The test below takes the window as 300 by 150, so this leaves 50 pixels on its right
            // and centres it vertically: (674, 309) on 1024 by 768. W and H are not written.
            r.x = s.width - 350;
            r.y = (s.height - 150) / 2;
        },
        [](const SPlacementRecord& r, SLayoutScreen s) { return InsideAwayFromEdge(r, s, 300, 150); } },
    // SHOWQUEST, WHOWNPC, WHOWMEMBER, then the second position (not saved).
    { 273, ERule::Positive, 0, 0,
        [](SPlacementRecord& r, SLayoutScreen s) {
            // The second position starts equal to the first. On a 1024-wide screen both have x
            // 488, which leaves 20 pixels to the right of the 516-wide window.
            Fill(r, s.width - 536, 190, 516, 559, { 1, 1, 1, s.width - 536, 190 });
        } },
    // The macro reporter's W, H, X and Y; its shown flags in more[0] and more[1].
    { 286, ERule::Custom, 0, 0,
        [](SPlacementRecord& r, SLayoutScreen s) {
            // The size is written as well because the test below uses the record's own W and H. X
            // leaves 50 pixels on the right: 815 on a 1024-wide screen. The flags in `more` are
            // left alone.
            r.w = 209;
            r.h = 308;
            r.x = s.width - 259;
            r.y = (s.height - 308) / 2;
        },
        [](const SPlacementRecord& r, SLayoutScreen s) { return InsideAwayFromEdge(r, s, r.w, r.h); } },
    { 294, ERule::Custom, 0, 0,
        [](SPlacementRecord& r, SLayoutScreen s) {
            // Centres a 280 by 260 window, (372, 254) on 1024 by 768, without storing that size;
            // the test below repeats the same two numbers, so they must change together.
            r.x = int(float(s.width - 280) * 0.5f);
            r.y = int(float(s.height - 260) * 0.5f);
        },
        [](const SPlacementRecord& r, SLayoutScreen s) { return Inside(r, s, 280, 260); } },
    { 305, ERule::Fixed, 400, 350, &Plain<200, 200, 400, 350> },
    // The item store's eighth sub-record.
    { UILayoutStore::kLastStoreSubRecord, ERule::AtLeast, 140, 145, &StoreSub<7> },
    // SHOW in more[0].
    { UILayoutStore::kShortenItemRecord, ERule::Fixed, 140, 30,
        [](SPlacementRecord& r, SLayoutScreen) { Fill(r, 185, 300, 140, 30, { 0 }); } },
    // Only X and Y are saved; W and H are fixed.
    { UILayoutStore::kSwapEquipmentRecord, ERule::Custom, 0, 0,
        [](SPlacementRecord& r, SLayoutScreen s) { Fill(r, (s.width - 280) / 2, (s.height - 177) / 2, 280, 167); },
        [](const SPlacementRecord& r, SLayoutScreen s) { return InsideAwayFromEdge(r, s, r.w, r.h); } },
    { 321, ERule::Custom, 0, 0,
        [](SPlacementRecord& r, SLayoutScreen) {
            Fill(r, 0, 120, 280, 200, { 200, 0, 0 });
        },
        [](const SPlacementRecord& r, SLayoutScreen s) { return Inside(r, s) && AtMost(r.more[1], 2); } },
};

// Returns a pointer into the constant table, valid for the whole run, or null for a key without a
// row, which the callers must test.
const SKind* FindKind(int key)
{
    const auto found
        = std::find_if(std::begin(kKinds), std::end(kKinds), [key](const SKind& kind) { return kind.key == key; });
    return found != std::end(kKinds) ? found : nullptr;
}

} // namespace

// Creating the records here lets Record merely search. Map entries do not move and nothing here
// erases them, so a pointer handed out stays good as long as the store lives. A zeroed record
// fails the Fixed, AtLeast and Positive rules, which sends its window to the default.
UILayoutStore::UILayoutStore()
{
    for (const SKind& kind : kKinds) {
        m_records[kind.key] = SPlacementRecord {};
    }
}

SPlacementRecord* UILayoutStore::Record(int recordKey)
{
    // Searches with find rather than the index operator, which would add a zeroed record for an
    // unknown key.
    const auto found = m_records.find(recordKey);
    return found != m_records.end() ? &found->second : nullptr;
}

// Returns the address of the field inside the stored record, so writing through it changes the
// layout directly. The window id and the record key may differ: id 69 leads to more[0] of record
// 34.
std::int32_t* UILayoutStore::ShowValue(int windowId)
{
    // {window id, record key, index of SHOW among the fields after X, Y, W and H}
    static constexpr int kShowFields[][3] = { { 8, 8, 5 }, { 10, 10, 1 }, { 11, 11, 1 }, { 13, 13, 1 }, { 37, 37, 0 },
        { 40, 40, 0 }, { 69, 34, 0 }, { 114, 114, 0 }, { 126, 126, 0 }, { 321, 321, 2 } };
    for (const auto& [id, key, field] : kShowFields) {
        if (id == windowId) {
            SPlacementRecord* record = Record(key);
            return record ? &record->more[std::size_t(field)] : nullptr;
        }
    }
    return nullptr;
}

bool UILayoutStore::IsValid(int recordKey, const SPlacementRecord& r, SLayoutScreen screen)
{
    const SKind* kind = FindKind(recordKey);
    if (!kind) {
        return false;
    }
    switch (kind->rule) {
    case ERule::Fixed:
        // Key 12 needs exactly 280 by 120, so on 1024 by 768 its x may be 0 to 744 and its y 0 to
        // 648.
        return r.w == kind->ruleW && r.h == kind->ruleH && Inside(r, screen, kind->ruleW, kind->ruleH);
    case ERule::AtLeast:
        // The position is tested with the record's own size, not the minimum, so a window
        // stretched to 400 wide has its largest x at 624 on a 1024 screen.
        return r.w >= kind->ruleW && r.h >= kind->ruleH && Inside(r, screen);
    case ERule::Positive:
        return r.w > 0 && r.h > 0 && Inside(r, screen);
    case ERule::Custom:
        break;
    }
    // Only Custom rows arrive here, as the other rules have returned.
    return kind->custom(r, screen);
}

// Overwrites only the fields its kind's default sets; for kind 33 more[0] becomes 0 while more[1]
// keeps what it held.
void UILayoutStore::SetDefault(int recordKey, SPlacementRecord& record, SLayoutScreen screen)
{
    if (const SKind* kind = FindKind(recordKey)) {
        kind->setDefault(record, screen);
    }
}

bool UILayoutStore::ResetLayout(SLayoutScreen screen)
{
    if (m_reset) {
        return false;
    }
    // Set once and not cleared here, so later calls return false and leave places changed since
    // then untouched.
    m_reset = true;
    for (const SKind& kind : kKinds) {
        if (kind.writtenByReset) {
            kind.setDefault(m_records[kind.key], screen);
        }
    }
    return true;
}

void UILayoutStore::FitNavigationRecord(SPlacementRecord& r, SLayoutScreen screen)
{
    // The size has to be settled before the position, because the limits below use it. With x 900
    // on a 1024-wide screen, the full form (more[0] not 0) moves to 752 and the narrow one to 796;
    // y 700 on a height of 768 becomes 430.
    r.h = 338;
    r.w = r.more[0] != 0 ? 272 : 228;
    r.x = std::min(std::max(r.x, 0), screen.width - r.w);
    r.y = std::min(std::max(r.y, 0), screen.height - r.h);
}
