#pragma once

#include "support/quietgamemodeview.h"

#include <string>
#include <string_view>
#include <vector>

// The game mode as the skill windows see it: the skill drags it was asked to start.
class SkillDragView final : public QuietGameModeView {
public:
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
    std::vector<SDrag> drags;
};
