#pragma once

#include <string_view>

// Route guidance, as the link controls start it. The navigation manager lives above this
// library and registers itself at start-up; while none is registered a navigation link does
// nothing. Main thread only.
class INavigationService {
public:
    virtual ~INavigationService() = default;

    // Starts route guidance to a position on the map of that name.
    virtual void SetMapByName(std::string_view mapName, int x, int y) = 0;
    // Sets a destination of kind 0 to 4 (2: the map and the point, 3: an entry by its number)
    // with its option bits and flag.
    virtual void SetDestination(std::string_view mapName, int kind, int optionBits, int flag, int x, int y, int entry)
        = 0;
    // Runs a search of that kind and opens the navigation window with its results.
    virtual void Search(std::string_view text, int kind, int flag) = 0;
};

// Registers the service (null: none); the caller keeps ownership until it unsets it.
void SetNavigationService(INavigationService* service);
INavigationService* GetNavigationService();
