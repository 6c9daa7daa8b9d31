// The replay snapshot's companion and memorial dungeon sections.
#include "state/clientstate.h"

#include "state/clientstatefields.h"
#include "state/clientstatehooks.h"
#include "state/replayfield.h"

namespace {

// Saves and restores two sections of a replay snapshot: the companions (homunculus, mercenary,
// pet, elemental) and the memorial dungeon. Two constexpr tables pair a numeric tag with an
// accessor into CClientState, and the same table drives both directions: the Make method walks it
// to append tagged blocks, the Read method applies it to the blocks that ReadReplaySection hands
// over. Each section lies between an empty begin block and an empty block tagged one higher, so
// 5000 and 5001 frame the companions. Reading the dungeon section can also open its window, once
// the fields are in place.
constexpr std::uint16_t kCompanionBegin = 5000;
// The blocks the windows, gauges and scripts read, so that a played-back replay shows them.
constexpr auto kHomunStats = [](auto& s) -> auto& { return s.m_homunInfo.stats; };
// The accessor takes `auto&` so that one lambda serves both a const state, when writing, and a
// mutable one, when reading. It yields the whole array, and StateIntAt<N> in the table picks
// element N.
constexpr auto kHomunFurther = [](auto& s) -> auto& { return s.m_homun.m_furtherValues; };
constexpr auto kMercStats = [](auto& s) -> auto& { return s.m_mercInfo.stats; };
// Seven elements, 0 to 6, are stored from here under 5223 to 5229, against eight for the
// homunculus under 5125 to 5132. Runs are spelled out entry by entry in the table, so a longer
// array needs new entries there.
constexpr auto kMercFurther = [](auto& s) -> auto& { return s.m_merc.m_furtherValues; };
// Elements 0 and 1 go into the snapshot, under 5309 and 5310.
constexpr auto kPetFurther = [](auto& s) -> auto& { return s.m_pet.m_furtherValues; };

// The tag ties a stored block to its field, so changing or reusing a number sends the data of
// existing snapshots into the wrong member. The hundreds part the groups: 51xx homunculus, 52xx
// mercenary, 53xx pet, 54xx elemental. Within a run the tag follows the index: stat 3 of the
// homunculus is 5103 + 3 = 5106. Homunculus and mercenary share m_companionAi.attackRange, slot 0
// under 5134 and slot 1 under 5220.
constexpr StateField kCompanionFields[] = {
    StateInt(5101, [](auto& s) -> auto& { return s.m_homun.m_id; }),
    MakeReplayField<CClientState>(5102, EReplayFieldKind::Array, [](auto& s) -> auto& { return s.m_homunInfo.name.bytes; }),
    StateIntAt<0>(5103, kHomunStats),
    StateIntAt<1>(5104, kHomunStats),
    StateIntAt<2>(5105, kHomunStats),
    StateIntAt<3>(5106, kHomunStats),
    StateIntAt<4>(5107, kHomunStats),
    StateIntAt<5>(5108, kHomunStats),
    StateIntAt<6>(5109, kHomunStats),
    StateIntAt<7>(5110, kHomunStats),
    StateInt(5111, [](auto& s) -> auto& { return s.m_homun.m_state; }),
    StateInt(5112, [](auto& s) -> auto& { return s.m_homunInfo.level; }),
    StateInt(5113, [](auto& s) -> auto& { return s.m_homunInfo.hp; }),
    StateInt(5114, [](auto& s) -> auto& { return s.m_homunInfo.maxHp; }),
    StateInt(5115, [](auto& s) -> auto& { return s.m_homunInfo.sp; }),
    StateInt(5116, [](auto& s) -> auto& { return s.m_homunInfo.maxSp; }),
    StateInt(5117, [](auto& s) -> auto& { return s.m_homunInfo.intimacy; }),
    StateInt(5118, [](auto& s) -> auto& { return s.m_homun.m_fourthValue; }),
    StateInt(5119, [](auto& s) -> auto& { return s.m_homunInfo.exp; }),
    StateInt(5120, [](auto& s) -> auto& { return s.m_homunInfo.expNeeded; }),
    StateInt(5121, [](auto& s) -> auto& { return s.m_homunInfo.hunger; }),
    StateInt(5122, [](auto& s) -> auto& { return s.m_homun.m_furtherValue; }),
    StateInt(5123, [](auto& s) -> auto& { return s.m_homunInfo.flags; }),
    // The further values of the homunculus block in its order, which begins with the flag that
    // the own character has one (its window's hotkey and the companion AI wait for it).
    StateInt(5124, [](auto& s) -> auto& { return s.m_hasHomun; }),
    StateIntAt<0>(5125, kHomunFurther),
    StateIntAt<1>(5126, kHomunFurther),
    StateIntAt<2>(5127, kHomunFurther),
    StateIntAt<3>(5128, kHomunFurther),
    StateIntAt<4>(5129, kHomunFurther),
    StateIntAt<5>(5130, kHomunFurther),
    StateIntAt<6>(5131, kHomunFurther),
    StateIntAt<7>(5132, kHomunFurther),
    StateInt(5133, [](auto& s) -> auto& { return s.m_homun.m_lastWarnedFullness; }),
    StateInt(5134, [](auto& s) -> auto& { return s.m_companionAi.attackRange[0]; }),
    StateInt(5201, [](auto& s) -> auto& { return s.m_merc.m_id; }),
    MakeReplayField<CClientState>(5202, EReplayFieldKind::Array, [](auto& s) -> auto& { return s.m_mercInfo.name.bytes; }),
    StateIntAt<0>(5203, kMercStats),
    StateIntAt<1>(5204, kMercStats),
    StateIntAt<2>(5205, kMercStats),
    StateIntAt<3>(5206, kMercStats),
    StateIntAt<4>(5207, kMercStats),
    StateIntAt<5>(5208, kMercStats),
    StateIntAt<6>(5209, kMercStats),
    StateIntAt<7>(5210, kMercStats),
    StateInt(5211, [](auto& s) -> auto& { return s.m_mercInfo.hp; }),
    StateInt(5212, [](auto& s) -> auto& { return s.m_mercInfo.maxHp; }),
    StateInt(5213, [](auto& s) -> auto& { return s.m_merc.m_furtherValue; }),
    StateInt(5214, [](auto& s) -> auto& { return s.m_mercInfo.level; }),
    StateInt(5215, [](auto& s) -> auto& { return s.m_mercInfo.sp; }),
    StateInt(5216, [](auto& s) -> auto& { return s.m_mercInfo.maxSp; }),
    StateInt(5217, [](auto& s) -> auto& { return s.m_mercInfo.faith; }),
    StateInt(5218, [](auto& s) -> auto& { return s.m_mercInfo.summonCount; }),
    StateInt(5219, [](auto& s) -> auto& { return s.m_mercInfo.killCount; }),
    StateInt(5220, [](auto& s) -> auto& { return s.m_companionAi.attackRange[1]; }),
    StateInt(5221, [](auto& s) -> auto& { return s.m_mercInfo.contractEnd; }),
    // Likewise the mercenary block's, which begins with the has-mercenary flag.
    StateInt(5222, [](auto& s) -> auto& { return s.m_hasMerc; }),
    StateIntAt<0>(5223, kMercFurther),
    StateIntAt<1>(5224, kMercFurther),
    StateIntAt<2>(5225, kMercFurther),
    StateIntAt<3>(5226, kMercFurther),
    StateIntAt<4>(5227, kMercFurther),
    StateIntAt<5>(5228, kMercFurther),
    StateIntAt<6>(5229, kMercFurther),
    StateInt(5301, [](auto& s) -> auto& { return s.m_petAid; }),
    StateInt(5302, [](auto& s) -> auto& { return s.m_petInfo.nameChanged; }),
    MakeReplayField<CClientState>(5303, EReplayFieldKind::Array, [](auto& s) -> auto& { return s.m_petInfo.name.bytes; }),
    StateInt(5304, [](auto& s) -> auto& { return s.m_pet.m_stateValue; }),
    StateInt(5305, [](auto& s) -> auto& { return s.m_petInfo.job; }),
    StateInt(5306, [](auto& s) -> auto& { return s.m_petInfo.level; }),
    StateInt(5307, [](auto& s) -> auto& { return s.m_petInfo.hunger; }),
    StateInt(5308, [](auto& s) -> auto& { return s.m_petInfo.intimacy; }),
    StateIntAt<0>(5309, kPetFurther),
    StateIntAt<1>(5310, kPetFurther),
    StateInt(5401, [](auto& s) -> auto& { return s.m_elementalInfo.id; }),
    StateInt(5402, [](auto& s) -> auto& { return s.m_elementalInfo.hp; }),
    StateInt(5403, [](auto& s) -> auto& { return s.m_elementalInfo.sp; }),
    StateInt(5404, [](auto& s) -> auto& { return s.m_elementalInfo.maxHp; }),
    StateInt(5405, [](auto& s) -> auto& { return s.m_elementalInfo.maxSp; }),
};

// The section starts beyond the last companion tag, 5405, and its fields begin at 5510, which
// leaves 5501 free for the end block.
constexpr std::uint16_t kDungeonBegin = 5500;
constexpr std::uint16_t kDungeonNameBuffer = 260;
// The m_state value on which ReadReplayDungeonSection opens the window; it does so for no other
// value.
constexpr int kDungeonShown = 1;
constexpr int kMemorialDunWnd = 137;
constexpr StateField kDungeonFields[] = {
    StateInt(5510, [](auto& s) -> auto& { return s.m_memorialDungeon.m_state; }),
    StateInt(5511, [](auto& s) -> auto& { return s.m_memorialDunWndX; }),
    StateInt(5512, [](auto& s) -> auto& { return s.m_memorialDunWndY; }),
    StateInt(5513, [](auto& s) -> auto& { return s.m_memorialDungeon.m_value02CD67; }),
    StateInt(5514, [](auto& s) -> auto& { return s.m_memorialDungeon.m_furtherValue; }),
    MakeReplayField<CClientState>(
        5515, EReplayFieldKind::BufferedText, [](auto& s) -> auto& { return s.m_memorialDungeon.m_name; }, kDungeonNameBuffer),
    StateInt(5516, [](auto& s) -> auto& { return s.m_memorialDungeon.m_value02CB63; }),
    StateInt(5517, [](auto& s) -> auto& { return s.m_memorialDungeon.m_value02CD63; }),
    StateInt(5518, [](auto& s) -> auto& { return s.m_memorialDungeon.m_value02CD67Second; }),
};

} // namespace

std::vector<std::uint8_t> CClientState::MakeReplayCompanionSection() const
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kCompanionBegin, {});
    // Passing *this from a const method gives the accessors a const state, so writing a snapshot
    // cannot change the fields it reads.
    WriteReplayFields<CClientState>(out, kCompanionFields, *this);
    MakeReplayBlock(out, kCompanionBegin + 1, {});
    return out;
}

int CClientState::ReadReplayCompanionSection(std::span<const std::uint8_t> data)
{
    return ReplayReadResult(ReadReplaySection(data, kCompanionBegin,
        [&](std::uint16_t tag, auto payload) { ApplyReplayFields<CClientState>(kCompanionFields, *this, tag, payload); }));
}

std::vector<std::uint8_t> CClientState::MakeReplayDungeonSection() const
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kDungeonBegin, {});
    WriteReplayFields<CClientState>(out, kDungeonFields, *this);
    MakeReplayBlock(out, kDungeonBegin + 1, {});
    return out;
}

int CClientState::ReadReplayDungeonSection(std::span<const std::uint8_t> data)
{
    // The 64-bit result is kept as it is, because its sign is needed for the window test before
    // ReplayReadResult turns it into the int returned.
    const std::int64_t read = ReadReplaySection(data, kDungeonBegin,
        [&](std::uint16_t tag, auto payload) { ApplyReplayFields<CClientState>(kDungeonFields, *this, tag, payload); });
    // The window is made only after the whole section has been read, so that state, position and
    // name are restored by then. A negative result keeps it closed, and the hook is tested because
    // it may be unset.
    if (read >= 0 && m_memorialDungeon.m_state == kDungeonShown && ClientStateHooks().makeWindow) {
        ClientStateHooks().makeWindow(kMemorialDunWnd);
    }
    return ReplayReadResult(read);
}
