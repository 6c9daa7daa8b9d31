#pragma once

#include <cstdint>
#include <string>

struct SChatRoomInfo;

// What the game windows reach directly in the game mode: the settings of the chat room the
// player is in (which the chat-room windows read and replay playback writes), the names of
// actors from its name cards, the target of the last monster-information request and the
// location line of replay playback. The game mode implements it and registers itself while it
// runs (SetGameModeView in OnInit, null in OnExit); no view registered means there is no game
// mode, and the windows then read and write nothing. Main thread only.
class IGameModeView {
public:
    virtual ~IGameModeView() = default;
    virtual SChatRoomInfo& CurrentChatRoom() = 0;
    // The name card's name of an actor; empty when the actor has none.
    virtual std::string GetActorName(std::uint32_t actorId) = 0;
    // The actor the last monster-information request (skill 93) was aimed at; 0 for none.
    virtual std::uint32_t GetMonsterInfoTarget() const = 0;
    // "Location: <map without extension> ( <x> , <y> )" of the player's cell.
    virtual std::string GetLocationText() = 0;
};

// The registration point (null: none). The caller keeps ownership.
void SetGameModeView(IGameModeView* view);
IGameModeView* GetGameModeView();
