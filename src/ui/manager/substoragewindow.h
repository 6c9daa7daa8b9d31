#pragma once

#include <string_view>

// A sub-storage tab window of the item store (ids 146 to 153 and 309): the factory gives it
// its tab before creating it and its title afterwards. The class implements it. Main thread
// only.
class ISubStorageWindow {
public:
    virtual ~ISubStorageWindow() = default;

    virtual void SetTabIndex(int tab) = 0;
    virtual void SetTitle(std::string_view title) = 0;
};
