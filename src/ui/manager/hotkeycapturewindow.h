#pragma once

// The hotkey settings window (window id 156) learns the key combinations the player presses
// through this; it reads the current and modifier keys from the window manager. Main thread
// only.
class IHotkeyCaptureWindow {
public:
    virtual ~IHotkeyCaptureWindow() = default;
    // The result code of UIWindowMgr::ReadKeyCombination for the key just pressed.
    virtual void OnKeyCaptured(int combination) = 0;
};
