#pragma once

#include "nlib/hookmembers.h"

#include <cstdint>
#include <vector>

class CMatrix;

// What the character layer drawers ask of services that live above this library: the game
// scene. Set at start-up by the owners of those services; an unset hook
// gives the answer of a program without that service, listed beside each. Main thread only.
struct SCharLayerHooks {
    // The game scene. Each answers false while there is no game mode (or no world).
    bool (*groundHeight)(float x, float z, float& height) = nullptr;
    bool (*viewMatrix)(CMatrix& out) = nullptr;
    // The camera's vertical angle in degrees.
    bool (*viewLatitude)(float& degrees) = nullptr;
    // The game camera's distance. Unset: 300, its value before the game sets it.
    float (*cameraDistance)() = nullptr;
};

void SetCharLayerHooks(const SCharLayerHooks& hooks);
const SCharLayerHooks& CharLayerHooks();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListCharLayerHooks(const SCharLayerHooks& hooks);
// Changes with every SetCharLayerHooks, for drawers that keep what the hooks answered.
std::uint64_t CharLayerHooksGeneration();

// The hooks' answers with their defaults, and the client state's scale and base job of a job.
float LayerJobScale(int job);
int LayerBaseJob(int job);
float GameCameraDistance();
