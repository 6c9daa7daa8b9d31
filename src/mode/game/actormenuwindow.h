#pragma once

// The actor menu (window 18) as the input step sees it. The menu window implements it; an
// absent window has no keep byte.
class IActorMenuWindow {
public:
    virtual ~IActorMenuWindow() = default;
    // The keep byte lets the menu survive one release of the left button: true (and the byte
    // cleared) when it was set.
    virtual bool TakeKeepByte() = 0;
};
