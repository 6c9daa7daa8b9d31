#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class CVideoScreen;

// The video screens of a map: placed models whose textures show a video. The world registers
// each such texture with the model's position when it files the model, and steps the list once
// per logic step with the player's position (null while there is no player). The video code
// registers a factory (SetVideoScreenListFactory); without one the world holds no list and no
// screen plays.
class IVideoScreenList {
public:
    virtual ~IVideoScreenList() = default;
    virtual void Register(std::string_view textureName, const std::array<float, 3>& position) = 0;
    virtual void Step(const std::array<float, 3>* playerPosition) = 0;
};

using VideoScreenListFactory = std::function<std::unique_ptr<IVideoScreenList>()>;
void SetVideoScreenListFactory(VideoScreenListFactory factory);
// A new list from the registered factory; null without one.
std::unique_ptr<IVideoScreenList> CreateVideoScreenList();

// The screens of one world, one per video name in creation order, each a looping player of
// "video\" + name from the archives. The newest list is the active one: the texture manager
// asks it for the size of a ".bik" texture (OpenActive), also from the world loader's thread,
// so the list operations share one lock. A video that fails to open keeps no screen and is
// tried again at the next request, each attempt with its error box: the texture manager keeps
// a failed video's placeholder, so the attempts are the map's models of it and its texture
// loads, never one per frame.
class CVideoScreenList final : public IVideoScreenList {
public:
    CVideoScreenList();
    ~CVideoScreenList() override;
    CVideoScreenList(const CVideoScreenList&) = delete;
    CVideoScreenList& operator=(const CVideoScreenList&) = delete;

    // The screen of the name, made and opened when there is none; null for an empty name or a
    // video that cannot be opened.
    CVideoScreen* FindOrCreate(std::string_view name, int loopMode);
    // Once per world frame on the main thread: every screen's new frame goes into the texture
    // of its name, and with a player its volume follows the nearest model.
    void ProcessAll(const std::array<float, 3>* playerPosition);
    // Closes every player and deletes every screen.
    void DestroyAll();
    std::size_t Count() const;

    void Register(std::string_view textureName, const std::array<float, 3>& position) override;
    void Step(const std::array<float, 3>* playerPosition) override { ProcessAll(playerPosition); }

    // The texture manager's video hook: the size of the active list's screen of the name
    // (found or made); false without an active list or such a video.
    static bool OpenActive(std::string_view name, std::uint32_t& width, std::uint32_t& height);

private:
    CVideoScreen* Find(std::string_view name) const;

    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<CVideoScreen>> m_screens;
    // The screens ProcessAll steps, kept so that a frame allocates nothing; main thread.
    std::vector<CVideoScreen*> m_stepped;
};
