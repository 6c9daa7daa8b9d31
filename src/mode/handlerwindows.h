#pragma once

#include "appmode/chatroominfo.h"

#include <string_view>

// The typed calls the packet handlers make into windows whose classes live above the game
// mode. A window class implements the interface of its family; the handler finds the window by
// id through the host and casts it, and an absent window (or one of another class) means the
// call is skipped.

// The storage window's title: the storage's name, cut with an ellipsis where it does not fit.
class IStorageTitle {
public:
    virtual void SetStorageTitle(std::string_view title) = 0;

protected:
    ~IStorageTitle() = default;
};

// The pet information window's name control: the name of the own pet as the server gives it.
class IPetNameDisplay {
public:
    virtual void SetPetName(std::string_view name) = 0;

protected:
    ~IPetNameDisplay() = default;
};

// The refining window forgets the item chosen for refining (its drag ended over the world).
class IRefiningWindow {
public:
    virtual void ForgetChosenItem() = 0;

protected:
    ~IRefiningWindow() = default;
};

// The chat room window's settings of the room the player is in.
class IChatRoomSettings {
public:
    virtual SChatRoomInfo GetRoomSettings() const = 0;

protected:
    ~IChatRoomSettings() = default;
};
