#pragma once
// What the scenes of every kind use to bring a window into its state: packets as the map server
// sends them, a message as the game mode or another window sends it, and the undoing of what a
// scene changed in the session once its picture is taken.
#include "galleryscene.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ByteWriter;
class UIWindow;

// A player standing beside the own character at a cell, as the map server shows one: its actor
// id is its account id.
std::vector<std::uint8_t> PlayerStanding(
    std::uint32_t accountId, std::int16_t job, std::int16_t head, std::uint8_t sex, int x, int y);
// The actor of the id leaves the view.
std::vector<std::uint8_t> Vanishing(std::uint32_t id);
// The packet (its length already written where it has one) taken by the game mode's handlers.
void Receive(CGalleryStage& stage, const ByteWriter& packet);
// A packet of variable length, its length written at offset 2.
void ReceiveVariable(CGalleryStage& stage, const ByteWriter& packet);
// Sends a message to the open window of the id, as the game mode or another window does.
void Tell(int windowId, int message, std::intptr_t v1 = 0, std::intptr_t v2 = 0, std::intptr_t v3 = 0,
    std::intptr_t v4 = 0);
// Runs `restore` once the scene's picture is taken, before its windows are closed, so that what
// the scene changed in the session (a value, a switch, an actor) is as before for the scenes
// after it.
void AfterPicture(CGalleryStage& stage, std::function<void()> restore);
// The open window of the id, or null with the reason.
UIWindow* Opened(int windowId, std::string& why);
// The window, or null with `what` as the reason.
UIWindow* Made(UIWindow* window, std::string& why, const char* what);
