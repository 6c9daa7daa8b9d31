/*
 * Builds and serves the table that gives each primitive kind its step, its draw and its dispatch
 * flags. MakeRows sets flags from the lists below, then hands the table to the families'
 * registration functions to fill in. FillPrimKind writes just the two functions, so flags set
 * earlier survive it. Lookup, replacement and filling all turn illegal kinds away before they
 * index the table.
 */
#include "effect/primitives/primkinds.h"

#include "effect/effectlimits.h"
#include "effect/primitives/effectprim.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
// Membership alone counts, so the order is free, and a kind may stand in both lists, as 32, 138
// and 145 do.
constexpr int kFollowingKinds[] = { 23, 28, 29, 30, 32, 35, 60, 68, 99, 104, 105, 106, 108, 109, 111, 130, 131,
    132, 138, 139, 144, 145, 146, 147, 149, 151, 158, 161, 171, 173 };
// Kind 63 also ends once its rings are all spent, through its step's result, and not only at
// its duration: the shock-ring recipes launch one every 100 steps with the effect's own
// duration, which is endless for some ids, so spent rings would pile up for as long as the
// effect lives.
constexpr int kEndingKinds[] = { 0, 1, 2, 5, 6, 7, 21, 22, 32, 63, 138, 145, 167 };

// Kind 0 in its status-icon modes ('b' .. 127) and kind 16 in mode 'c' move every frame.
bool StatusIconMode(const CEffectPrim& prim)
{
    return prim.m_part[0].state >= 98 && prim.m_part[0].state <= 127;
}

bool CrossedCardMode(const CEffectPrim& prim)
{
    return prim.m_part[0].state == 99;
}

template <std::size_t N> constexpr bool Contains(const int (&kinds)[N], int kind)
{
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

PrimKindRows MakeRows()
{
    // Starts with every row empty, so a kind that no family fills keeps a null step and draw.
    PrimKindRows rows {};
    for (int kind = 0; kind < kPrimKindCount; ++kind) {
        rows[std::size_t(kind)].follows = Contains(kFollowingKinds, kind);
        rows[std::size_t(kind)].canEnd = Contains(kEndingKinds, kind);
    }
    rows[0].everyFrame = &StatusIconMode;
    rows[16].everyFrame = &CrossedCardMode;
    // The families run after the flags are set, and if two of them fill the same kind, the later
    // call's functions stay.
    RegisterMarkerKinds(rows);
    RegisterScreenKinds(rows);
    RegisterSpriteKinds(rows);
    RegisterSpritePathKinds(rows);
    RegisterSolidKinds(rows);
    RegisterPlaneQuadKinds(rows);
    RegisterRingBandKinds(rows);
    RegisterPartSquareKinds(rows);
    RegisterWallKinds(rows);
    RegisterGroundStripKinds(rows);
    RegisterFringeKinds(rows);
    RegisterBeamKinds(rows);
    RegisterPartQuadKinds(rows);
    RegisterGlowKinds(rows);
    RegisterSparkKinds(rows);
    RegisterCardKinds(rows);
    RegisterNestedSquareKinds(rows);
    RegisterArcTubeKinds(rows);
    RegisterBladeKinds(rows);
    RegisterQuadSolidKinds(rows);
    RegisterWanderingGlowKinds(rows);
    RegisterOrbitGlowKinds(rows);
    RegisterRibbonKinds(rows);
    RegisterCometKinds(rows);
    RegisterCrownWallKinds(rows);
    RegisterSphereBandKinds(rows);
    RegisterPresetBandKinds(rows);
    RegisterParticleCardKinds(rows);
    RegisterCrownStripKinds(rows);
    RegisterCrossFadeKinds(rows);
    RegisterBillboardBeamKinds(rows);
    RegisterTurningBoxKinds(rows);
    RegisterSweepBarKinds(rows);
    RegisterLightningKinds(rows);
    RegisterSpiralColumnKinds(rows);
    RegisterMagicCircleKinds(rows);
    RegisterTargetGlowKinds(rows);
    RegisterPanelKinds(rows);
    RegisterWingKinds(rows);
    RegisterRainbowKinds(rows);
    RegisterGlowSpriteKinds(rows);
    RegisterFlickerCardKinds(rows);
    RegisterRisingCardKinds(rows);
    RegisterHaloCardKinds(rows);
    RegisterSquarePatternKinds(rows);
    RegisterUprightPanelKinds(rows);
    return rows;
}

PrimKindRows& Rows()
{
    // Built on first use, so it does not depend on the start-up order of other globals. A
    // registration function must not look up a row through PrimKindRow, as that would re-enter
    // this initialisation while it is still running.
    static PrimKindRows rows = MakeRows();
    return rows;
}
}

bool IsIllegalPrimKind(int kind)
{
    return kind < 0 || kind >= kPrimKindCount || kind == kPrimKindWithoutBehaviour;
}

const SPrimKindRow* PrimKindRow(int kind)
{
    // The pointer leads into the static table, so it stays valid, but its contents change when
    // SetPrimKindRow replaces the row.
    return IsIllegalPrimKind(kind) ? nullptr : &Rows()[std::size_t(kind)];
}

SPrimKindRow SetPrimKindRow(int kind, const SPrimKindRow& row)
{
    if (IsIllegalPrimKind(kind)) {
        return {};
    }
    // Swaps the whole row, flags included, unlike FillPrimKind: a new row with default flags stops
    // the kind from following or ending until the old row is put back.
    return std::exchange(Rows()[std::size_t(kind)], row);
}

void FillPrimKind(PrimKindRows& rows, int kind, SPrimKindRow::StepFn step, SPrimKindRow::DrawFn draw)
{
    if (IsIllegalPrimKind(kind)) {
        return;
    }
    auto& row = rows[std::size_t(kind)];
    row.step = step;
    row.draw = draw;
}
