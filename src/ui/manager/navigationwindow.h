#pragma once

// What the window manager asks of the navigation window (window id 203); its class implements
// it. Main thread only.
class INavigationWindow {
public:
    virtual ~INavigationWindow() = default;

    // Whether the window takes a press of its search button now.
    virtual bool IsReadyForSearch() const = 0;
    // Leaves the compact layout (the world map closed) and places its controls again.
    virtual void LeaveCompactLayout() = 0;
    // Shows the route of the search result at that index, and selects that result in its
    // list (the world map asks both after a search it started). A window that lists no
    // results ignores both.
    virtual void ShowSearchResult(int /*index*/) { }
    virtual void SelectSearchResult(int /*index*/) { }
};
