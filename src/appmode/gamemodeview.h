#pragma once

struct SChatRoomInfo;

// What the game windows reach directly in the game mode: the settings of the chat room the
// player is in, which the chat-room windows read and replay playback writes. The game mode
// implements it and registers itself while it runs (SetGameModeView in OnInit, null in
// OnExit); no view registered means there is no game mode, and the windows then read and
// write nothing. Main thread only.
class IGameModeView {
public:
    virtual ~IGameModeView() = default;
    virtual SChatRoomInfo& CurrentChatRoom() = 0;
};

// The registration point (null: none). The caller keeps ownership.
void SetGameModeView(IGameModeView* view);
IGameModeView* GetGameModeView();
