#pragma once

#include "effect/effectlimits.h"

#include <array>

class CEffectPrim;
class CMatrix;

// One row of the kind table: the kind's step and draw, and the dispatch rules around them.
// A row without a step is a kind without behaviour: it lives its duration,
// draws nothing and is reported once.
struct SPrimKindRow {
    using StepFn = bool (*)(CEffectPrim&); // false: ended (honoured only where canEnd is set)
    using DrawFn = void (*)(CEffectPrim&, const CMatrix&);
    using EveryFrameFn = bool (*)(const CEffectPrim&); // steps even in frames without a due step

    StepFn step = nullptr;
    DrawFn draw = nullptr;
    bool follows = false; // m_pos follows the master's position in every call
    bool canEnd = false;
    EveryFrameFn everyFrame = nullptr;
    // The draw reads nothing but the primitive's parts, position, preset, render flags, master
    // colour, first texture, the view and the renderer's screen, and queues every triangle
    // under the render flags: a frame in which none of them changed queues the last records.
    bool reusesDraw = false;
};

// Kind 83 and kinds outside 0..173 have no row: they take the illegal-kind path.
bool IsIllegalPrimKind(int kind);
// The row of a legal kind; null for an illegal one. The families fill their rows on first use.
const SPrimKindRow* PrimKindRow(int kind);
// Replaces a legal kind's row and returns the old one; tests swap in recording rows.
SPrimKindRow SetPrimKindRow(int kind, const SPrimKindRow& row);

// The table under construction, handed to each family's registration function once, when the
// table is first used.
using PrimKindRows = std::array<SPrimKindRow, kPrimKindCount>;
// Fills one kind's functions, keeping its dispatch flags.
void FillPrimKind(PrimKindRows& rows, int kind, SPrimKindRow::StepFn step, SPrimKindRow::DrawFn draw);

// The family registration functions.
void RegisterMarkerKinds(PrimKindRows& rows);
void RegisterScreenKinds(PrimKindRows& rows);
void RegisterSpriteKinds(PrimKindRows& rows);
void RegisterSpritePathKinds(PrimKindRows& rows);
void RegisterSolidKinds(PrimKindRows& rows);
void RegisterPlaneQuadKinds(PrimKindRows& rows);
void RegisterRingBandKinds(PrimKindRows& rows);
void RegisterPartSquareKinds(PrimKindRows& rows);
void RegisterWallKinds(PrimKindRows& rows);
void RegisterGroundStripKinds(PrimKindRows& rows);
void RegisterFringeKinds(PrimKindRows& rows);
void RegisterBeamKinds(PrimKindRows& rows);
// The camera-facing families: part quads, glows, sparks and cards.
void RegisterPartQuadKinds(PrimKindRows& rows);
void RegisterGlowKinds(PrimKindRows& rows);
void RegisterSparkKinds(PrimKindRows& rows);
void RegisterCardKinds(PrimKindRows& rows);
void RegisterNestedSquareKinds(PrimKindRows& rows);
void RegisterArcTubeKinds(PrimKindRows& rows);
void RegisterBladeKinds(PrimKindRows& rows);
void RegisterQuadSolidKinds(PrimKindRows& rows);
void RegisterWanderingGlowKinds(PrimKindRows& rows);
void RegisterOrbitGlowKinds(PrimKindRows& rows);
void RegisterRibbonKinds(PrimKindRows& rows);
// Comets and missiles, ring walls, sphere bands and funnels, preset ring bands, particle
// cards, crown strips and cross-fading squares.
void RegisterCometKinds(PrimKindRows& rows);
void RegisterCrownWallKinds(PrimKindRows& rows);
void RegisterSphereBandKinds(PrimKindRows& rows);
void RegisterPresetBandKinds(PrimKindRows& rows);
void RegisterParticleCardKinds(PrimKindRows& rows);
void RegisterCrownStripKinds(PrimKindRows& rows);
void RegisterCrossFadeKinds(PrimKindRows& rows);
// Billboard beams, turning boxes, sweep bars, lightning arches, spiral columns, the ground magic
// circle, target glows, the panel structure, wings and the rainbow.
void RegisterBillboardBeamKinds(PrimKindRows& rows);
void RegisterTurningBoxKinds(PrimKindRows& rows);
void RegisterSweepBarKinds(PrimKindRows& rows);
void RegisterLightningKinds(PrimKindRows& rows);
void RegisterSpiralColumnKinds(PrimKindRows& rows);
void RegisterMagicCircleKinds(PrimKindRows& rows);
void RegisterTargetGlowKinds(PrimKindRows& rows);
void RegisterPanelKinds(PrimKindRows& rows);
void RegisterWingKinds(PrimKindRows& rows);
void RegisterRainbowKinds(PrimKindRows& rows);
// Glowing sprites, flickering and spark cards, falling, hanging and rising cards, the halo card
// and the orbit launcher, square patterns and upright panels.
void RegisterGlowSpriteKinds(PrimKindRows& rows);
void RegisterFlickerCardKinds(PrimKindRows& rows);
void RegisterRisingCardKinds(PrimKindRows& rows);
void RegisterHaloCardKinds(PrimKindRows& rows);
void RegisterSquarePatternKinds(PrimKindRows& rows);
void RegisterUprightPanelKinds(PrimKindRows& rows);
