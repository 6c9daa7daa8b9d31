#pragma once

#include <cstdint>
#include <string>

struct SChatRoomInfo;

// What the game windows reach directly in the game mode: the settings of the chat room the
// player is in (which the chat-room windows read and replay playback writes), the names of
// actors from its name cards, the target of the last monster-information request and the
// location line of replay playback, and the switches of the graphic settings that act on the
// running map (fog, state effects, snow, light maps). The game mode implements it and registers itself while it
// runs (SetGameModeView in OnInit, null in OnExit); no view registered means there is no game
// mode, and the windows then read and write nothing. Main thread only.
class IGameModeView {
public:
    virtual ~IGameModeView() = default;
    // Whether the own character carries the timed state `id`; false where the game mode
    // does not tell.
    virtual bool HasTimedState(int /*id*/) const { return false; }
    virtual SChatRoomInfo& CurrentChatRoom() = 0;
    // The name card's name of an actor; empty when the actor has none.
    virtual std::string GetActorName(std::uint32_t actorId) = 0;
    // The actor the last monster-information request (skill 93) was aimed at; 0 for none.
    virtual std::uint32_t GetMonsterInfoTarget() const = 0;
    // "Location: <map without extension> ( <x> , <y> )" of the player's cell.
    virtual std::string GetLocationText() = 0;
    // The world file name of the map shown, such as "xmas.rsw".
    virtual std::string GetCurrentMapName() const = 0;
    // On: the map's fog from the fog table, or none when the map has no entry; off: no fog.
    virtual void SetFog(bool on) = 0;
    // Stops and starts again the state effects of the player and, with flag 0, of every actor
    // that has them.
    virtual void RestartActorStateEffects(int flag) = 0;
    virtual void StartSnow() = 0;
    virtual void StopSnow() = 0;
    // The models draw with their ground colours instead of their light maps while set.
    virtual void SetNoLightMap(bool noLightMap) = 0;
};

// The registration point (null: none). The caller keeps ownership.
void SetGameModeView(IGameModeView* view);
IGameModeView* GetGameModeView();
