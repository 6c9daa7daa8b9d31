#pragma once

#include "appmode/chatroominfo.h"
#include "appmode/gamemodeview.h"

#include <string>
#include <string_view>
#include <vector>

// The game mode as the skill windows see it: the skill drags it was asked to start.
class SkillDragView final : public IGameModeView {
public:
    SkillDragView() { SetGameModeView(this); }
    ~SkillDragView() override { SetGameModeView(nullptr); }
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
    void BeginSkillDrag(int kind, int skillId, std::string_view resName, int level, int slot) override
    {
        drags.push_back({ kind, skillId, std::string(resName), level, slot });
    }

    struct SDrag {
        int kind = 0;
        int skillId = 0;
        std::string resName;
        int level = 0;
        int slot = 0;
        bool operator==(const SDrag&) const = default;
    };
    SChatRoomInfo room;
    std::vector<SDrag> drags;
};
