#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>

// The video screens of a map: placed models whose textures show a video. The world registers
// each such texture with the model's position when it files the model (main thread), and steps
// the list once per logic step with the player's position. The video code registers a factory
// (SetVideoScreenListFactory); without one the world holds no list and no screen plays.
class IVideoScreenList {
public:
    virtual ~IVideoScreenList() = default;
    virtual void Register(std::string_view textureName, const std::array<float, 3>& position) = 0;
    virtual void Step(const std::array<float, 3>& playerPosition) = 0;
};

using VideoScreenListFactory = std::function<std::unique_ptr<IVideoScreenList>()>;
void SetVideoScreenListFactory(VideoScreenListFactory factory);
// A new list from the registered factory; null without one.
std::unique_ptr<IVideoScreenList> CreateVideoScreenList();
