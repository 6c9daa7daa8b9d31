#pragma once

// The storage window (window id 33) keeps a check box per sub-storage tab that is open; the
// window manager clears it when that tab's window closes. Main thread only.
class IStorageWindow {
public:
    virtual ~IStorageWindow() = default;
    virtual void ClearTabCheck(int tab) = 0;
};
