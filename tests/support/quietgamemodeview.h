#pragma once

#include "appmode/gamemodeview.h"
#include "ui/controls/chatroominfo.h"

#include <cstdint>
#include <string>

// The game mode of a window test that watches only a few of its members: registered while it
// lives, it has no chat room, actor names, place or weather to give. Tests derive from it and
// record what they watch.
class QuietGameModeView : public IGameModeView {
public:
    QuietGameModeView() { SetGameModeView(this); }
    ~QuietGameModeView() override { SetGameModeView(nullptr); }
    QuietGameModeView(const QuietGameModeView&) = delete;
    QuietGameModeView& operator=(const QuietGameModeView&) = delete;

    SChatRoomInfo& CurrentChatRoom() override { return room; }
    std::string GetActorName(std::uint32_t) override { return {}; }
    std::uint32_t GetMonsterInfoTarget() const override { return 0; }
    std::string GetLocationText() override { return {}; }
    std::string GetCurrentMapName() const override { return {}; }
    void SetFog(bool) override { }
    void RestartActorStateEffects(int) override { }
    void StartSnow() override { }
    void StopSnow() override { }
    void SetNoLightMap(bool) override { }

    SChatRoomInfo room;
};
