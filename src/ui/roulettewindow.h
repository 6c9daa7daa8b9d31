#pragma once

// What the window manager asks of the roulette window (window id 269); its class implements
// it. Main thread only.
class IRouletteWindow {
public:
    virtual ~IRouletteWindow() = default;

    // Sets the flag the roulette reads on its next step.
    virtual void Mark() = 0;
};
