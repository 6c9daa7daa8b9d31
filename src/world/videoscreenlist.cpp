/*
 * Keeps one player per video name and shares it between the models and the texture that show it.
 * Registering a model or asking for a texture's size opens the video on first use; ProcessAll then
 * moves each one on, fills its texture and sets its volume. Two locks are involved: s_activeMutex
 * guards the pointer to the active list, m_mutex the screens and their positions. Where both are
 * held, s_activeMutex is taken first.
 */
#include "world/videoscreenlist.h"

#include "3dlib/texmgr.h"
#include "appbase/soundmgr.h"
#include "world/videoscreen.h"

#include <utility>

namespace {

VideoScreenListFactory s_videoScreenListFactory;

std::mutex s_activeMutex;
CVideoScreenList* s_activeList = nullptr;

} // namespace

void SetVideoScreenListFactory(VideoScreenListFactory factory)
{
    s_videoScreenListFactory = std::move(factory);
}

std::unique_ptr<IVideoScreenList> CreateVideoScreenList()
{
    return s_videoScreenListFactory ? s_videoScreenListFactory() : nullptr;
}

CVideoScreenList::CVideoScreenList()
{
    std::lock_guard guard(s_activeMutex);
    s_activeList = this;
}

CVideoScreenList::~CVideoScreenList()
{
    {
        std::lock_guard guard(s_activeMutex);
        // A newer list may have taken over already, and its entry must stay.
        if (s_activeList == this) {
            s_activeList = nullptr;
        }
    }
    // Runs after the pointer is cleared, so OpenActive can no longer reach the screens being
    // deleted.
    DestroyAll();
}

// Does not lock: the caller must hold m_mutex, which cannot be taken twice by one thread.
CVideoScreen* CVideoScreenList::Find(std::string_view name) const
{
    for (const auto& screen : m_screens) {
        if (screen->Name() == name) {
            return screen.get();
        }
    }
    return nullptr;
}

CVideoScreen* CVideoScreenList::FindOrCreate(std::string_view name, int loopMode)
{
    {
        std::lock_guard guard(m_mutex);
        if (CVideoScreen* screen = Find(name)) {
            return screen;
        }
    }
    if (name.empty()) {
        return nullptr;
    }
    // Opened outside the lock: the error box may wait for the player.
    auto screen = std::make_unique<CVideoScreen>(std::string(name));
    if (!screen->Player().Open("video\\" + screen->Name(), loopMode, true)) {
        return nullptr;
    }
    // The name is looked up again because the lock was free during the opening. If another thread
    // won, the screen made here is dropped and its video closed.
    std::lock_guard guard(m_mutex);
    if (CVideoScreen* made = Find(name)) {
        return made; // another thread opened it meanwhile
    }
    // The vector holds pointers, so a screen handed out earlier keeps its address when the vector
    // grows.
    m_screens.push_back(std::move(screen));
    return m_screens.back().get();
}

void CVideoScreenList::Register(std::string_view textureName, const std::array<float, 3>& position)
{
    if (CVideoScreen* screen = FindOrCreate(textureName, CVideoPlayer::kLoop)) {
        std::lock_guard guard(m_mutex);
        screen->AddPosition(position[0], position[1], position[2]);
    }
}

void CVideoScreenList::ProcessAll(const std::array<float, 3>* playerPosition)
{
    // Screens are only ever appended until DestroyAll, which runs on this thread; the texture
    // manager is asked without the lock, since it calls back into OpenActive under its own.
    m_stepped.clear();
    {
        // The lock covers only the copying of the pointers, so a loader thread can append screens
        // while videos are being decoded.
        std::lock_guard guard(m_mutex);
        for (const auto& screen : m_screens) {
            m_stepped.push_back(screen.get());
        }
    }
    const int effectVolume = g_SoundMgr ? g_SoundMgr->GetEffectVolume() : 0;
    for (CVideoScreen* screen : m_stepped) {
        CVideoPlayer& player = screen->Player();
        if (screen->Name().empty() || !player.Stream()) {
            continue;
        }
        if (player.Advance()) {
            player.CopyToTexture(g_TexMgr.GetTexture(screen->Name(), false, true));
        }
        // The stream is tested again because Advance closes a video played once when it reaches
        // its end.
        if (!playerPosition || !player.Stream()) {
            continue;
        }
        std::optional<int> volume;
        {
            // Register may be adding a position from another thread, which can move the array
            // VolumeAt reads.
            std::lock_guard guard(m_mutex);
            volume = screen->VolumeAt(*playerPosition, effectVolume);
        }
        if (volume) {
            player.Stream()->SetVolume(0, *volume);
        }
    }
}

void CVideoScreenList::DestroyAll()
{
    std::lock_guard guard(m_mutex);
    // Pointers left in m_stepped are not followed, since ProcessAll refills it before reading.
    m_screens.clear();
}

std::size_t CVideoScreenList::Count() const
{
    std::lock_guard guard(m_mutex);
    return m_screens.size();
}

bool CVideoScreenList::OpenActive(std::string_view name, std::uint32_t& width, std::uint32_t& height)
{
    // Held for the whole call, opening included, so the list's destructor waits until its screen
    // is no longer in use here.
    std::lock_guard guard(s_activeMutex);
    CVideoScreen* screen = s_activeList ? s_activeList->FindOrCreate(name, CVideoPlayer::kLoop) : nullptr;
    const plat::VideoStream* stream = screen ? screen->Player().Stream() : nullptr;
    if (!stream) {
        return false;
    }
    width = stream->Width();
    height = stream->Height();
    return true;
}
