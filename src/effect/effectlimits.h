#pragma once

#include <cstddef>

// The caps of the effect code, in one place: record counts of a primitive, the kind range and
// the bounds applied to values recipes and data hand in.

// Records of one primitive: drawing parts, instance copies and the triangle records that are
// the vertex storage of its drawing.
constexpr int kPrimPartCount = 4;
constexpr int kPrimInstanceCount = 50;
constexpr int kPrimTriangleCount = 512;
// A quad needs two records; the emitters refuse one at this index or later.
constexpr int kPrimQuadLimit = kPrimTriangleCount - 2;
// Part records carry 21 float parameters and 22 bytes.
constexpr int kPrimPartParams = 21;
constexpr int kPrimPartBytes = 22;

// Primitives alive at once in the world: a launch past this is refused, as one without a world
// is (the effect shows fewer parts). The heaviest scenes the effects make hold well under it (a
// battlefield of spells keeps about 2,300 at its busiest), while statuses a server sets on actor
// after actor would otherwise launch primitives until the memory and the frame time run out.
constexpr std::size_t kMaxLivePrimitives = 3072;

// Texture slots a recipe may fill one by one.
constexpr int kPrimTextureSlots = 64;

// Primitive kinds 0..173; kind 83 has no behaviour.
constexpr int kPrimKindCount = 174;
constexpr int kPrimKindWithoutBehaviour = 83;

// Pending values equal to this marker are not applied at the key step.
constexpr float kPendingMarker = 0.0001f;

// The life in steps of the scripted effect 1059.
constexpr int kScriptedDuration1059 = 350;

// Scripted effect ids with a table entry (0..1657); ids past them have no recipe, duration or
// clip.
constexpr int kScriptedEffectIdCount = 1658;
// Layers a scripted effect keeps playback state for; a clip holds at most 60.
constexpr int kStrLayerSlots = 128;

// Hat-effect ids the registry files from the data scripts' table size: ids past 60000 could
// never be created.
constexpr int kMaxHatEffects = 58342;

// Particles one emitter owns: counts from the data scripts and packets are limited to this.
constexpr int kMaxEmitterParticles = 1000;
// Orbs one energy-orb effect shows: counts from the server are limited to this.
constexpr int kMaxOrbCount = 32;

// Values from the server that the sprite, quad and marker effects bound: coins one coin effect
// shows (the packet carries 16 bits), soul pairs one soul effect keeps (only the newest five
// ever show), the cell range of a caltrop marker effect and the planes of one warning area
// (the warning packet's area is at most 64 x 64 cells).
constexpr int kMaxCoinCount = 25;
constexpr int kKeptSoulPairs = 5;
constexpr int kMaxCaltropRange = 20;
constexpr int kMaxWarningPlanes = 4096;
// Side of the tainted-ground patch: twice a cell range from the server, limited to this.
constexpr int kMaxEvilLandSide = 64;
