#pragma once

// What the text viewers' tip-box links ask of the tip box window (window id 315); the tip box
// window's class implements it. Made through the window manager by id: without a tip box
// window, or with one that lacks this interface, a tip-box link does nothing. Main thread only.
class ITipBoxWindow {
public:
    virtual ~ITipBoxWindow() = default;

    // Shows the tip of that id.
    virtual void ShowTip(int tipId) = 0;
};
