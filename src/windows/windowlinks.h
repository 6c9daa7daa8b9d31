#pragma once

#include <cstdint>
#include <functional>

class UIWindow;

// Entry points of window subsystems that windows of other subsystems call. Each is registered
// at start-up by the subsystem that answers it; unset means that subsystem does not exist yet,
// and the caller does nothing.

// The battle-field button of the menu icon bar and of the basic interface: while the own
// character waits in a queue it asks the server for the queue's state, otherwise it opens the
// queue window, or closes it when it is open.
class IEntryQueueRequest {
public:
    virtual ~IEntryQueueRequest() = default;
    virtual void RequestBattleField() = 0;
};
void SetEntryQueueRequest(IEntryQueueRequest* request);
IEntryQueueRequest* EntryQueueRequest();

// The quest detail window (322): shows one quest of the ongoing list, by its id. The quest
// display asks it through this after making the window; a window of that id that does not
// implement it shows nothing.
class IQuestDetailWindow {
public:
    virtual ~IQuestDetailWindow() = default;
    virtual void ShowQuest(std::uint32_t questId, int flag) = 0;
};

// The equipment-set panel that the equipment window (10) makes as its child on first use. The
// window the maker returns implements this; the equipment window tells it which set to show
// (1 the normal equipment, 2 the special equipment) and sends it message 60 to refresh it.
class ISwapEquipmentPanel {
public:
    virtual void SetEquipSet(int set) = 0;

protected:
    ~ISwapEquipmentPanel() = default;
};
// Makes a new panel, not yet created; the caller creates it and takes ownership.
using SwapEquipmentPanelMaker = std::function<UIWindow*()>;
void SetSwapEquipmentPanelMaker(SwapEquipmentPanelMaker maker);
// A new panel, or null while no maker is registered.
UIWindow* MakeSwapEquipmentPanel();

// The social-network posting window (282): the browser that signs the account in checks or
// unchecks its connect box with the result. A window of that id that does not implement it is
// told nothing.
class ISnsConnectWindow {
public:
    virtual void SetConnectCheck(bool connected) = 0;

protected:
    ~ISnsConnectWindow() = default;
};
