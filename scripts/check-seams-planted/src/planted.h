#pragma once

// One fault of each kind that scripts/check-seams finds, read by its --self-test on top of the
// real sources; never compiled.

#include <array>

// A placeholder answer that no class overrides.
class CPlantedBase {
public:
    virtual ~CPlantedBase() = default;
    virtual int PlantedAnswer() const { return 0; }
};

// A hook setter nothing calls, and a hook record the start-up test does not read.
struct SPlantedHooks {
    void (*plantedNotice)() = nullptr;
};
void SetPlantedHook(const SPlantedHooks& hooks);

// A member read and never written, and one written and never read; and an array of fixed
// size written in a loop over its size, which reads none of its values.
struct SPlantedState {
    int plantedUnset = 0;
    int plantedUnread = 0;
    std::array<int, 3> plantedSized {};
};
extern SPlantedState g_plantedState;

// An interface that no window made for the id it is cast from implements.
class IPlantedWindow {
public:
    virtual ~IPlantedWindow() = default;
    virtual void PlantedShow() = 0;
};

// A setter that nothing calls, so its member keeps its start value.
class CPlantedSwitch {
public:
    void SetPlantedOn(bool on) { m_plantedOn = on; }
    bool IsPlantedOn() const { return m_plantedOn; }

private:
    bool m_plantedOn = false;
};
