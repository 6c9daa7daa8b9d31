#pragma once

#include "3dlib/motion.h"
#include "resource/res.h"

#include <cstdint>
#include <string>
#include <vector>

// An action file ("act", folder "sprite\"): the actions of one sprite file, each a list of
// motions (frames), with the event names and one frame delay per action. Clip offsets are the
// images' left and top edges; for files that store centres the loader converts them with the
// image sizes of the sprite file of the same name (".spr"), which it gets from the process's
// resource manager (InstanceCResMgr) while it loads. Loaded on the main or the loader thread; read on the main thread.
class CActRes : public CRes {
public:
    CActRes();
    ~CActRes() override;

    std::unique_ptr<CRes> Clone() const override { return std::make_unique<CActRes>(); }
    // Shows "Cannot find File : <name>", "Illegal file format" and a box with the name, or
    // "Unsupported Version. Content may be corrupted", and returns false on failure; a file that
    // ends early or gives an impossible count fails like a wrong format. A failed load leaves
    // the resource as it was.
    bool Load(const std::string& fullName) override;
    // Drops every action and event name; the delays and the largest clip count stay.
    void Reset() override;

    // The motions of an action; an empty list for an index outside the actions. These small
    // look-ups run many times per drawn character, so they are inline.
    const std::vector<CMotion>& GetAction(int action) const
    {
        if (action < 0 || std::size_t(action) >= m_actions.size()) {
            return EmptyAction();
        }
        return m_actions[std::size_t(action)];
    }
    // The motion of an action; its first motion for an index outside its motions; the empty
    // motion when it has none.
    const CMotion& GetMotion(int action, int motion) const { return GetMotion(GetAction(action), motion); }
    static const CMotion& GetMotion(const std::vector<CMotion>& motions, int motion)
    {
        if (motion >= 0 && std::size_t(motion) < motions.size()) {
            return motions[std::size_t(motion)];
        }
        return motions.empty() ? CMotion::EmptyMotion() : motions.front();
    }
    // The number of motions of an action, never less than 1.
    int GetMotionCount(int action) const { return std::max<int>(int(GetAction(action).size()), 1); }
    int GetActionCount() const { return int(m_actions.size()); }
    // 24-ms ticks per motion; 4.0 for an action without a delay.
    float GetDelay(int action) const;
    // The name of an event id; empty for an id without one. Names holding ".wav" are sounds.
    const std::string& GetEventName(int id) const;
    // Reset, then n empty actions; the delays are sized to n, new ones 4.0.
    void SetActionCount(int n);

    int MaxClipCount() const { return m_maxClipCount; }
    const std::vector<std::string>& EventNames() const { return m_eventNames; }
    const std::vector<float>& Delays() const { return m_delays; }

private:
    static const std::vector<CMotion>& EmptyAction();

    std::vector<std::vector<CMotion>> m_actions;
    std::int32_t m_maxClipCount = 0;
    std::vector<std::string> m_eventNames;
    std::vector<float> m_delays;
};
