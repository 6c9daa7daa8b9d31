#pragma once

// What the window manager, the roulette and the spin handler ask of the roulette window
// (window id 269); its class implements it. Main thread only.
class IRouletteWindow {
public:
    virtual ~IRouletteWindow() = default;

    // Whether the window may take the next spin: false while a spin runs, true once it stops
    // or the server refused it.
    virtual void SetReady(bool ready) = 0;
};
