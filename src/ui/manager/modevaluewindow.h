#pragma once

// A window made for more than one window id that behaves by a mode value the factory sets
// before creating it (the equipment windows 10 and 139, the skill lists 114 and 126). The
// classes implement it. Main thread only.
class IModeValueWindow {
public:
    virtual ~IModeValueWindow() = default;

    virtual void SetModeValue(int mode) = 0;
};
