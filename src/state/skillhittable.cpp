// The built-in hit presentation of 218 skills, for the skills whose script does not describe
// their hit. Rows the table keeps without steps show nothing.
#include "state/skillhitaction.h"

#include <algorithm>
#include <iterator>

namespace {

using A = EHitActor;

// Leaves the slot at 0, so a later Position or Count step with the default slot addresses the
// effect made here.
constexpr SHitAction OnActor(EHitActor actor, int id)
{
    SHitAction action;
    action.op = EHitOp::Scripted;
    action.actor = actor;
    action.id = id;
    return action;
}
constexpr SHitAction S(int id)
{
    return OnActor(A::Source, id);
}
constexpr SHitAction T(int id)
{
    return OnActor(A::Target, id);
}
constexpr SHitAction P(int id)
{
    return OnActor(A::Player, id);
}
// Goes to slot 0 unless Slot(n) is chained, so the step belongs behind the scripted effect it is
// meant for.
constexpr SHitAction PositionOf(EHitActor actor)
{
    SHitAction action;
    action.op = EHitOp::Position;
    action.actor = actor;
    return action;
}
constexpr SHitAction kPosT = PositionOf(A::Target);
constexpr SHitAction kPosS = PositionOf(A::Source);
constexpr SHitAction kPosTargetId = PositionOf(A::None);
// Zero marks the real hit count: after three hits Count() sends 3, while Count(1) sends 1 however
// many hits there were.
constexpr SHitAction Count(int fixed = 0)
{
    SHitAction action;
    action.op = EHitOp::Count;
    action.id = fixed;
    return action;
}
constexpr SHitAction R(int id, EHitActor owner)
{
    SHitAction action;
    action.op = EHitOp::Registry;
    action.actor = owner;
    action.id = id;
    return action;
}
// Only the pointers are stored, with no length, so the arrays must outlive the table and hold as
// many entries as the pick needs: eight for Sector, four for Quadrant, three for HitCount. The
// rows pass id 0 because the choice supplies the id.
constexpr SHitAction Picked(SHitAction action, EHitPick pick, const int* choices, const int* minimalChoices)
{
    action.pick = pick;
    action.choices = choices;
    action.minimalChoices = minimalChoices;
    return action;
}
constexpr SHitAction Pair(int id)
{
    SHitAction action;
    action.op = EHitOp::ActorPair;
    action.id = id;
    return action;
}
constexpr SHitAction Dummy(int id, EHitActor at, int frames)
{
    SHitAction action;
    action.op = EHitOp::Dummy;
    action.actor = at;
    action.id = id;
    action.value = frames;
    return action;
}
constexpr SHitAction Wave(const char* name, EHitActor at = A::None)
{
    SHitAction action;
    action.op = EHitOp::Wave;
    action.actor = at;
    action.wave = name;
    return action;
}
constexpr SHitAction Simple(EHitOp op)
{
    SHitAction action;
    action.op = op;
    return action;
}
constexpr SHitAction kShake = Simple(EHitOp::Shake);
constexpr SHitAction kArrows = Simple(EHitOp::Arrows);
// The count covers the steps right after this one, not the skip itself. It is a plain number that
// nothing adjusts, so adding or removing a step inside the skipped run means changing it too.
constexpr SHitAction Skip(EHitOp op, EHitActor actor, int id, int steps)
{
    SHitAction action;
    action.op = op;
    action.actor = actor;
    action.id = id;
    action.value = steps;
    return action;
}

// Indexed by the facing sector: the ids fall from 1319 to 1315 for sectors 0 to 4, then wrap to
// 1322. The minimal set must keep the same order; its entries are the normal ids plus 163, so
// sector 5 gives 1322 or 1485.
constexpr int k2037Sector[] = { 1319, 1318, 1317, 1316, 1315, 1322, 1321, 1320 };
constexpr int k2037SectorMin[] = { 1482, 1481, 1480, 1479, 1478, 1485, 1484, 1483 };
constexpr int k2307Sector[] = { 1404, 1403, 1402, 1401, 1400, 1407, 1406, 1405 };
constexpr int k2307SectorMin[] = { 1515, 1514, 1513, 1512, 1511, 1518, 1517, 1516 };
constexpr int k2308Quadrant[] = { 1374, 1373, 1376, 1375 };
constexpr int k2308QuadrantMin[] = { 1508, 1507, 1510, 1509 };
// One hit picks 565, two pick 566, and three or more pick 567.
constexpr int k8009ByCount[] = { 565, 566, 567 };

// The row arrays are named constants at namespace scope because the table's spans only point at
// them. Count() comes second since its message goes to the handle T(26) leaves in slot 0.
constexpr SHitAction k14[] = { T(26), Count() };
constexpr SHitAction k15[] = { S(27), kPosT };
constexpr SHitAction k21[] = { T(30) };
constexpr SHitAction k47[] = { kArrows };
constexpr SHitAction k56[] = { S(148), Count(), kPosS };
constexpr SHitAction k59[] = { S(80), kPosT, S(151), kPosS };
constexpr SHitAction k152[] = { Pair(308) };
constexpr SHitAction k219[] = { P(227), kPosS };
constexpr SHitAction k271[] = { kShake, Wave("effect\\mon_아수라 패황권.wav"), T(266) };
constexpr SHitAction k419[] = { T(415), T(430), kPosS };
constexpr SHitAction k421[] = { S(457), S(439), kPosT, T(458) };
constexpr SHitAction k469[] = { T(425), S(553), kPosTargetId, T(431), T(554) };
constexpr SHitAction k490[] = { Dummy(537, A::Target, 100) };
constexpr SHitAction k540[] = { S(621), kPosTargetId, Count() };
constexpr SHitAction k654[] = { Wave("effect\\EF_FireWall.wav") };
constexpr SHitAction k674[] = { P(227), kPosT };
// The same effect is made twice, in slots 0 and 1, so that each copy can be given the source's
// position. With one slot the second handle would replace the first.
constexpr SHitAction k715[] = { T(1030), T(1030).Slot(1), kPosS, kPosS.Slot(1), Wave("effect\\LG_CANNONSPEAR.wav") };
// Skill 2233 shares this row, so a change here alters both. Effect 1294 is started three times,
// 200 ms apart, at 600, 800 and 1000 ms.
constexpr SHitAction k728[] = {
    Wave("arrowstorm.wav"),
    R(1293, A::Target).Min(1457),
    R(1294, A::Target).Min(1458).Delay(600),
    R(1294, A::Target).Min(1458).Delay(800),
    R(1294, A::Target).Min(1458).Delay(1000),
};
constexpr SHitAction k732[] = { P(807), kPosS };
constexpr SHitAction k2012[] = { kShake, T(589), Wave("_enemy_hit_wind2.wav") };
// The zero id is a placeholder: sector 2 gives 1317, or 1480 with the minimal option on. The
// target id message follows S(769) so that it reaches that effect and not T(550).
constexpr SHitAction k2037[] = {
    Picked(R(0, A::Source), EHitPick::Sector, k2037Sector, k2037SectorMin),
    R(1314, A::Target).Min(1477),
    S(769),
    kPosTargetId,
    T(550),
};
constexpr SHitAction k2040[] = {
    Wave("effect\\AB_adoramus.wav"),
    R(1258, A::Target).At(A::Target).ToTarget().CountParameter().Min(1428),
    R(1259, A::Target).At(A::Target).ToTarget().CountParameter().Min(1429),
};
// Skills 2055 and 2056 both use this row; the number sent is 3 whatever the hit count.
constexpr SHitAction k2055[] = { S(265), kPosT, Count(3) };
constexpr SHitAction k2211[] = {
    Wave("crimson_r.wav", A::Target),
    R(1274, A::Target).At(A::Target).ToTarget().CountParameter().Min(1441),
    R(1275, A::Target).At(A::Target).ToTarget().CountParameter().Min(1442),
};
// While the source still owns 1363, another hit skips both registry steps. The skip carries the
// same minimal id as the effect it tests; otherwise, with the option on, it would look for 1363
// while the row makes 1494.
constexpr SHitAction k2280[] = {
    Skip(EHitOp::SkipIfOwns, A::Source, 1363, 2).Min(1494),
    R(1363, A::Source).Min(1494),
    R(1364, A::Source).Min(1495),
};
// The effects wait for the source's motion: a delay factor of 2 gives 2 x 100 + 100 = 300 ms. The
// last one keeps 1324 under the minimal option.
constexpr SHitAction k2288[] = {
    R(1296, A::Target).Min(1459).Delay(kHitMotionDelay),
    R(1297, A::Target).Min(1460).Delay(kHitMotionDelay),
    R(1324, A::None).At(A::Source).ToTarget().Delay(kHitMotionDelay),
};
// The skip covers only the two registry steps, so a hit while 1408 is owned goes on at S(1409) and
// still gets the position and the sample.
constexpr SHitAction k2307[] = {
    Skip(EHitOp::SkipIfOwns, A::Source, 1408, 2).Min(1519),
    R(1408, A::Source).Min(1519),
    Picked(R(0, A::Source), EHitPick::Sector, k2307Sector, k2307SectorMin).Delay(100),
    S(1409),
    kPosT,
    Wave("effect\\LG_CANNONSPEAR.wav"),
};
constexpr SHitAction k2308[] = {
    Picked(R(0, A::Source), EHitPick::Quadrant, k2308Quadrant, k2308QuadrantMin).Delay(100),
    R(1369, A::Target).Min(1503).Delay(100),
    R(1370, A::Target).Min(1504).Delay(100),
    R(1371, A::Source).Min(1505),
    R(1372, A::Source).Min(1506),
    Wave("effect\\LG_BANISHINGPOINT.wav"),
};
// Effect 890 serves as the marker: it is made inside the run it guards, so while it shows, a
// further hit leaves out 886, 890 and the sample and starts at S(58).
constexpr SHitAction k2320[] = {
    Skip(EHitOp::SkipIfShows, A::Source, 890, 3),
    S(886),
    S(890),
    Wave("effect\\LG_MOONSLASHER.wav"),
    S(58),
    S(885),
};
constexpr SHitAction k2323[] = { S(886), Dummy(142, A::Source, 260), Wave("effect\\LG_EARTHDRIVE.wav") };
constexpr SHitAction k2332[] = {
    R(1310, A::Source).Min(1461),
    R(1311, A::Source).Min(1462),
    S(886).Min(1545),
    Wave("effect\\SR_RAMPAGEBLASTER.wav"),
};
constexpr SHitAction k5026[] = { R(1101, A::None).At(A::Source), R(1100, A::Source).At(A::Source).ToTarget() };
constexpr SHitAction k5046[] = {
    R(1128, A::Source).At(A::Source).ToTarget(),
    R(1129, A::Target).At(A::Target).ToTarget(),
};
constexpr SHitAction k8009[] = { Picked(T(0), EHitPick::HitCount, k8009ByCount, nullptr) };
constexpr SHitAction k8415[] = { Wave("effect\\EF_FireArrow1.wav"), S(936), kShake, T(955) };
constexpr SHitAction k8425[] = { T(31), Count(1) };
// The fire circle's second effect belongs to the first: without it nothing follows.
constexpr SHitAction k8426[] = {
    Wave("effect\\화염진.wav"),
    S(24),
    kPosT,
    Skip(EHitOp::SkipIfNull, A::None, 0, 1),
    T(17),
};
constexpr SHitAction k8430[] = { T(26), Count(1) };
// Effect 466 comes with each hit, but 460 is left out while the target already shows it.
constexpr SHitAction k8435[] = { T(466), Skip(EHitOp::SkipIfShows, A::Target, 460, 1), T(460) };

struct SHitRow {
    int skillId;
    std::span<const SHitAction> actions;
};

// Sorted by skill id.
constexpr SHitRow kHitRows[] = {
    { 14, k14 },
    { 15, k15 },
    { 17, {} },
    { 19, {} },
    { 20, {} },
    { 21, k21 },
    { 28, {} },
    { 47, k47 },
    { 56, k56 },
    { 57, {} },
    { 58, {} },
    { 59, k59 },
    { 62, {} },
    { 77, {} },
    { 84, {} },
    { 86, {} },
    { 90, {} },
    { 136, {} },
    { 137, {} },
    { 149, {} },
    { 152, k152 },
    { 153, {} },
    { 160, {} },
    { 212, {} },
    { 219, k219 },
    { 230, {} },
    { 250, {} },
    { 251, {} },
    { 253, {} },
    { 254, {} },
    { 263, {} },
    { 266, {} },
    { 267, {} },
    { 271, k271 },
    { 337, {} },
    { 338, {} },
    { 339, {} },
    { 341, {} },
    { 344, {} },
    { 345, {} },
    { 346, {} },
    { 365, {} },
    { 367, {} },
    { 368, {} },
    { 379, {} },
    { 381, {} },
    { 382, {} },
    { 394, {} },
    { 397, {} },
    { 398, {} },
    { 399, {} },
    { 400, {} },
    { 415, {} },
    { 417, {} },
    { 419, k419 },
    { 421, k421 },
    { 467, {} },
    { 468, {} },
    { 469, k469 },
    { 480, {} },
    { 485, {} },
    { 490, k490 },
    { 501, {} },
    { 502, {} },
    { 503, {} },
    { 507, {} },
    { 512, {} },
    { 514, {} },
    { 515, {} },
    { 518, {} },
    { 519, {} },
    { 520, {} },
    { 523, {} },
    { 524, {} },
    { 525, {} },
    { 526, {} },
    { 528, {} },
    { 530, {} },
    { 534, {} },
    { 537, {} },
    { 540, k540 },
    { 542, {} },
    { 544, {} },
    { 653, {} },
    { 654, k654 },
    { 659, {} },
    { 661, {} },
    { 665, {} },
    { 666, {} },
    { 667, {} },
    { 668, {} },
    { 669, {} },
    { 672, {} },
    { 673, {} },
    { 674, k674 },
    { 675, {} },
    { 676, {} },
    { 712, {} },
    { 714, {} },
    { 715, k715 },
    { 716, {} },
    { 728, k728 },
    { 731, {} },
    { 732, k732 },
    { 737, {} },
    { 742, {} },
    { 750, {} },
    { 756, {} },
    { 759, {} },
    { 760, {} },
    { 762, {} },
    { 1004, {} },
    { 2002, {} },
    { 2004, {} },
    { 2008, {} },
    { 2012, k2012 },
    { 2022, {} },
    { 2023, {} },
    { 2030, {} },
    { 2031, {} },
    { 2034, {} },
    { 2037, k2037 },
    { 2038, {} },
    { 2040, k2040 },
    { 2055, k2055 },
    { 2056, k2055 },
    { 2202, {} },
    { 2211, k2211 },
    { 2212, {} },
    { 2214, {} },
    { 2215, {} },
    { 2218, {} },
    { 2225, {} },
    { 2226, {} },
    { 2227, {} },
    { 2228, {} },
    { 2233, k728 },
    { 2236, {} },
    { 2237, {} },
    { 2243, {} },
    { 2244, {} },
    { 2246, {} },
    { 2256, {} },
    { 2257, {} },
    { 2258, {} },
    { 2270, {} },
    { 2271, {} },
    { 2272, {} },
    { 2278, {} },
    { 2279, {} },
    { 2280, k2280 },
    { 2284, k732 },
    { 2288, k2288 },
    { 2307, k2307 },
    { 2308, k2308 },
    { 2309, {} },
    { 2310, {} },
    { 2312, {} },
    { 2314, {} },
    { 2320, k2320 },
    { 2321, {} },
    { 2322, {} },
    { 2323, k2323 },
    { 2324, {} },
    { 2326, {} },
    { 2327, {} },
    { 2330, {} },
    { 2332, k2332 },
    { 2336, {} },
    { 2340, {} },
    { 2343, {} },
    { 2344, {} },
    { 2413, {} },
    { 2426, {} },
    { 2429, {} },
    { 2448, {} },
    { 2580, {} },
    { 2593, {} },
    { 2604, {} },
    { 5004, {} },
    { 5026, k5026 },
    { 5046, k5046 },
    { 8009, k8009 },
    { 8012, {} },
    { 8024, {} },
    { 8025, {} },
    { 8028, {} },
    { 8030, {} },
    { 8036, {} },
    { 8037, {} },
    { 8038, {} },
    { 8241, {} },
    { 8401, {} },
    { 8404, {} },
    { 8407, {} },
    { 8410, {} },
    { 8413, {} },
    { 8414, {} },
    { 8415, k8415 },
    { 8416, {} },
    { 8417, {} },
    { 8418, {} },
    { 8419, {} },
    { 8420, {} },
    { 8421, {} },
    { 8422, {} },
    { 8423, {} },
    { 8424, {} },
    { 8425, k8425 },
    { 8426, k8426 },
    { 8428, {} },
    { 8430, k8430 },
    { 8431, {} },
    { 8433, {} },
    { 8434, {} },
    { 8435, k8435 },
    { 8437, {} },
    { 8442, {} },
};

// The binary search in FindSkillHitRow relies on this order, so a row added out of place stops the
// build. Equal ids pass the check, and the search would return the first of them.
static_assert(std::is_sorted(std::begin(kHitRows), std::end(kHitRows),
    [](const SHitRow& a, const SHitRow& b) { return a.skillId < b.skillId; }));

} // namespace

// Finds the first row whose id is not below skillId, then checks for an exact match. Id 16 lands
// on the row of 17 and gives an empty span; an id above 8442 lands on the end, which is tested
// first because it can't be read. The result points at constants and stays valid for the whole
// run.
std::span<const SHitAction> FindSkillHitRow(int skillId)
{
    const auto row = std::lower_bound(std::begin(kHitRows), std::end(kHitRows), skillId,
        [](const SHitRow& entry, int id) { return entry.skillId < id; });
    return row != std::end(kHitRows) && row->skillId == skillId ? row->actions : std::span<const SHitAction>();
}

int SkillHitRowCount()
{
    return static_cast<int>(std::size(kHitRows));
}
