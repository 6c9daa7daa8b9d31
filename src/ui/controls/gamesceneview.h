#pragma once

#include "nlib/hookmembers.h"

#include <vector>

// What the windows over the game view ask of the game scene, which lives above this library.
// The game mode sets it when it starts; unset, or answering false, means there is no game mode
// with a world and the player's character in it. Main thread only.
struct SGameSceneView {
    // The game camera's distance and its rotation and latitude angles.
    bool (*cameraInfo)(float& distance, float& rotation, float& latitude) = nullptr;
    // An actor of the world by account id (the own account id: the player): its screen
    // position and sprite scale. False when there is no such actor.
    bool (*actorScreen)(int aid, int& x, int& y, float& scale) = nullptr;
    // The same for an actor of the world's actor list, which does not hold the player.
    bool (*listedActorScreen)(int aid, int& x, int& y, float& scale) = nullptr;
};

void SetGameSceneView(const SGameSceneView& view);
const SGameSceneView& GameSceneView();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListGameSceneView(const SGameSceneView& hooks);
