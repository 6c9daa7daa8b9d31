/*
 * Maps an item id to the effects and sound shown when the item is used. Two constant tables drive
 * it: the first gives an item its whole row, the second replaces just the main effect for ranges
 * of gift items. A lookup scans the first table, falls back to an empty row, and then applies the
 * second table unless the row is marked direct. Nothing here is changed at run time, and the wave
 * names point to string literals, so a returned result stays usable for as long as the program
 * runs.
 */
#include "mode/game/itemuseeffect.h"

#include <array>

namespace {

constexpr const char* kPotionWave = "effect\\itempokjuk.wav";
constexpr const char* kCloudWave = "evil_cloud_hermit_attack.wav";

// A row and whether the range rules may replace its effect.
struct SItemUseRow {
    SItemUseEffect use;
    // Stays false in the fallback row too, which is how items without a span still reach the gift
    // ranges.
    bool direct = false;
};

// Items first..last share a row.
struct SItemIdSpan {
    // Both ends are inclusive, so a single item has first equal to last.
    int first;
    int last;
    SItemUseRow row;
};

// Builds the common kind of row: one effect, optionally a wave, no second or scripted effects, and
// open to replacement by a gift range.
constexpr SItemUseRow Effect(int effectId, const char* waveName = nullptr)
{
    return { { effectId, 0, waveName, 0, 0 }, false };
}

// The effect id -1 means no effect, so item 522 plays its wave and shows nothing.
constexpr SItemUseRow Sound(const char* waveName)
{
    return Effect(-1, waveName);
}

// The second effect comes last in the parameters although it is second in SItemUseEffect, so a row
// without a wave must pass nullptr first, as item 100150 does to get 1595 and 1596.
constexpr SItemUseRow Direct(int effectId, const char* waveName = nullptr, int secondEffectId = 0)
{
    return { { effectId, secondEffectId, waveName, 0, 0 }, true };
}

constexpr SItemIdSpan One(int itemId, SItemUseRow row)
{
    return { itemId, itemId, row };
}

// The rows are grouped by effect, not sorted by id, so the lookup has to scan them in order, and
// if two spans ever overlap the earlier one wins. Rows that need scripted effects, or a second
// effect without the direct mark, are written out as braces in the field order of SItemUseEffect:
// item 684 has effect 220 and scripted effect 261, while 12218 has no effect and the scripted pair
// 375 and 440.
constexpr auto kItemSpans = std::to_array<SItemIdSpan>({
    One(501, Effect(204)), One(507, Effect(204)), One(545, Effect(204)), One(569, Effect(204)), One(578, Effect(204)),
    One(598, Effect(204)), { 11567, 11568, Effect(204) }, One(11570, Effect(204)), One(14601, Effect(204)),
    One(502, Effect(205)), One(579, Effect(205)), One(599, Effect(205)), One(11569, Effect(205)),
    One(12574, Effect(205)),
    One(503, Effect(206)), One(508, Effect(206)), One(546, Effect(206)), One(11500, Effect(206)),
    One(11566, Effect(206)), One(11574, Effect(206)),
    One(504, Effect(207)), One(509, Effect(207)), One(547, Effect(207)), { 555, 557, Effect(207) },
    One(11501, Effect(207)), One(11503, Effect(207)), One(11548, Effect(207)), { 11557, 11558, Effect(207) },
    One(11565, Effect(207)), One(11573, Effect(207)),
    One(505, Effect(208)), One(510, Effect(208)), One(11502, Effect(208)), One(11504, Effect(208)),
    One(11549, Effect(208)), One(11572, Effect(208)),
    One(506, Effect(209)), One(511, Effect(209)), One(11571, Effect(209)),
    { 512, 513, Effect(210) }, { 515, 516, Effect(210) }, { 531, 532, Effect(210) }, { 534, 535, Effect(210) },
    { 548, 550, Effect(210) }, One(574, Effect(210)), One(582, Effect(210)), One(682, Effect(210)),
    One(12342, Effect(210)), One(12344, Effect(210)),
    One(514, Effect(211)), One(533, Effect(211)), One(568, Effect(211)), One(607, Effect(211)),
    One(680, Effect(211)), One(683, Effect(211)), One(12333, Effect(211)), One(12343, Effect(211)),
    One(12345, Effect(211)), One(12353, Effect(211)),
    { 517, 521, Effect(7) }, One(526, Effect(7)), { 528, 530, Effect(7) }, { 536, 544, Effect(7) },
    { 551, 553, Effect(7) }, { 562, 567, Effect(7) }, { 570, 572, Effect(7) }, { 575, 577, Effect(7) },
    { 580, 581, Effect(7) }, { 583, 586, Effect(7) }, One(663, Effect(7)), One(11547, Effect(7)),
    { 11575, 11582, Effect(7) },
    One(522, Sound(kHealWave)), One(523, Sound("effect\\EF_Blessing.wav")),
    One(554, Effect(491, kHealWave)), { 12122, 12124, Effect(491, kHealWave) },
    { 12195, 12198, Effect(491, kHealWave) }, { 12238, 12239, Effect(491, kHealWave) },
    { 22551, 22553, Effect(491, kHealWave) },
    One(558, Effect(364)), One(561, Effect(364)), One(11584, Effect(364)), One(11587, Effect(364)),
    One(12237, Effect(364)),
    { 559, 560, Effect(363) }, { 11585, 11586, Effect(363) }, One(11701, Effect(363)),
    One(573, Effect(509)), { 596, 597, Effect(509) }, One(11583, Effect(509)), One(12234, Effect(509)),
    One(645, Effect(218)), One(14509, Effect(218)), One(22542, Effect(218)),
    One(656, Effect(219)), One(14510, Effect(219)), One(22544, Effect(219)),
    One(657, Effect(220)), One(14511, Effect(220)), One(22543, Effect(220)),
    One(662, Effect(507, "effect\\mapae.wav")), One(12262, Effect(507, "effect\\mapae.wav")),
    One(684, { { 220, 0, nullptr, 261, 0 }, false }),
    One(685, Effect(492)),
    One(12016, Effect(519, "effect\\fast.wav")), One(22545, Effect(519, "effect\\fast.wav")),
    One(12017, Effect(38)), One(22546, Effect(38)),
    One(12018, Effect(508, kPotionWave)),
    One(12023, Effect(545, "effect\\vq2effect.wav")),
    One(12027, Sound("wraith_die.wav")), One(22669, Sound("wraith_die.wav")),
    One(12028, Effect(576)), One(12029, Effect(577)), One(12030, Effect(578)), One(12031, Effect(579)),
    One(12032, Effect(580)), One(12033, Effect(581)),
    One(12034, Sound("ork_warrior_breath.wav")),
    One(12118, Effect(603, kCloudWave)), One(12119, Effect(51, kCloudWave)), One(12120, Effect(147, kCloudWave)),
    One(12121, Effect(52, kCloudWave)),
    One(12131, Effect(612)),
    One(12218, { { -1, 0, nullptr, 375, 440 }, false }),
    One(12250, Effect(593)), One(12251, Effect(596)), One(12252, Effect(594)), One(12253, Effect(597)),
    One(12254, Effect(598)), One(12255, Effect(595)),
    { 12310, 12311, Effect(699) },
    One(12315, Effect(338)), One(12316, Effect(705)), One(12317, Effect(706, "effect\\storm.wav")),
    One(12318, Effect(707)),
    One(12326, Effect(709, "effect\\pokjuk_jap.wav")),
    One(12696, Direct(987, kPotionWave)), One(12697, Direct(988, kPotionWave)), One(12788, Direct(1006, kPotionWave)),
    One(12928, Direct(86)), One(14546, Direct(682)),
    One(14547, Effect(683)), One(14548, Effect(684)), One(14549, Effect(685)), One(14550, Effect(686)),
    { 100147, 100149, { { 1597, 1598, nullptr, 0, 0 }, false } },
    One(100150, Direct(1595, nullptr, 1596)),
});

// The boxed gift items: the first span that holds the item sets the effect.
struct SItemEffectRange {
    int first;
    int last;
    int effectId;
};

// These ids have no span in the first table, so the effect set here is all they show; a wave for
// one of them would need a span there, whose effect the range would still replace. Each effect
// covers two blocks of five ids and one single id, so a new gift item needs its own entry.
constexpr auto kGiftRanges = std::to_array<SItemEffectRange>({
    { 12041, 12045, 593 }, { 12071, 12075, 593 }, { 12202, 12202, 593 },
    { 12046, 12050, 594 }, { 12076, 12080, 594 }, { 12204, 12204, 594 },
    { 12051, 12055, 595 }, { 12081, 12085, 595 }, { 12207, 12207, 595 },
    { 12056, 12060, 596 }, { 12086, 12090, 596 }, { 12203, 12203, 596 },
    { 12061, 12065, 597 }, { 12091, 12095, 597 }, { 12205, 12205, 597 },
    { 12066, 12070, 598 }, { 12096, 12100, 598 }, { 12206, 12206, 598 },
});

} // namespace

SItemUseEffect ItemUseEffectOf(int itemId)
{
    // Starts as the answer for an unknown item: effect -1, no wave, no scripted effects, not
    // direct.
    SItemUseRow row;
    for (const SItemIdSpan& span : kItemSpans) {
        if (itemId >= span.first && itemId <= span.last) {
            // The row is copied, so the replacement below changes this call's result and leaves
            // the table as it is.
            row = span.row;
            break;
        }
    }
    // Item 12043 matches no span, arrives with the default row and gets 593 from 12041..12045.
    // Item 12696 is direct, so its 987 would stand even if a gift range came to include it.
    if (!row.direct) {
        for (const SItemEffectRange& range : kGiftRanges) {
            if (itemId >= range.first && itemId <= range.last) {
                // Replaces the main effect alone; a wave, second effect or scripted effects from
                // the row would stay.
                row.use.effectId = range.effectId;
                break;
            }
        }
    }
    return row.use;
}
