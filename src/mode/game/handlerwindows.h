#pragma once

#include "ui/controls/chatroominfo.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

struct SItemInfo;
struct SPetInfo;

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

// The shop-making windows (selling 41, buying 174): waiting for the server's answer, and opened
// with the inventory indexes the server chose (none for the buying shop).
class IShopMakeWindow {
public:
    virtual void SetWaiting(bool waiting) = 0;
    virtual void OpenShopMake(std::span<const std::uint16_t> indexes) = 0;
    // The store backup finished loading: the window fills itself from the remembered shop
    // title and the backup's entries.
    virtual void ApplyBackup() = 0;

protected:
    ~IShopMakeWindow() = default;
};

// The shop-making windows (selling 41, buying 174) print the list they were set up with into the
// chat window ("SALE LIST" or "BUY LIST" and the items) once the shop has opened.
class IShopListPrinter {
public:
    virtual void PrintShopList() = 0;

protected:
    ~IShopListPrinter() = default;
};

// The own shop's window (selling 45, buying 176) takes its list fresh.
class IMyShopWindow {
public:
    virtual void PrepareShop() = 0;

protected:
    ~IMyShopWindow() = default;
};

// A shop window that shows how long the shop has been open (seconds since the server's time).
class IShopOpenTime {
public:
    virtual void SetShopOpenTime(std::uint32_t openTime) = 0;

protected:
    ~IShopOpenTime() = default;
};

// The special shop's result window (256) lists the items bought.
class IParaResultWindow {
public:
    // False, and nothing added, once the window holds kMaxPurchaseResultRows items.
    virtual bool AddResultItem(const SItemInfo& item) = 0;

protected:
    ~IParaResultWindow() = default;
};

// The basic information window's two experience gauges: a 64-bit value and its maximum, each
// handed over as its low and high halves.
class IExpGauges {
public:
    virtual void SetBaseExp(
        std::uint32_t valueLow, std::uint32_t valueHigh, std::uint32_t maxLow, std::uint32_t maxHigh)
        = 0;
    virtual void SetJobExp(std::uint32_t valueLow, std::uint32_t valueHigh, std::uint32_t maxLow, std::uint32_t maxHigh)
        = 0;

protected:
    ~IExpGauges() = default;
};

// The pet egg list window (90): the egg the player chose; false while none is chosen.
class IPetEggSelection {
public:
    virtual bool GetSelectedEgg(SItemInfo& egg) const = 0;

protected:
    ~IPetEggSelection() = default;
};

// The party booking windows: the registration dialog (168) gives the six jobs chosen in it, and
// the own advertisement window (164) takes the wanted jobs of the own advertisement.
class IBookingJobChoice {
public:
    virtual std::array<std::int16_t, 6> GetChosenJobs() const = 0;

protected:
    ~IBookingJobChoice() = default;
};

class IOwnBookingJobs {
public:
    virtual void SetOwnWantedJobs(std::span<const std::int16_t> jobs) = 0;

protected:
    ~IOwnBookingJobs() = default;
};

// The pet information window's texts, rebuilt from the client state's pet record after the
// server changed it.
class IPetTextsDisplay {
public:
    virtual void UpdatePetTexts() = 0;

protected:
    ~IPetTextsDisplay() = default;
};

// An item's information window (12) shows a pet that an item holds: its level, hunger,
// intimacy, accessory, name-changed flag and name as the server reports them.
class IPetItemInfo {
public:
    virtual void SetPetInfo(const SPetInfo& pet) = 0;

protected:
    ~IPetItemInfo() = default;
};

// The buying store's set-up window (174) gets the button that opens the buying store.
class IBuyingStoreButton {
public:
    virtual void AddBuyingStoreButton() = 0;

protected:
    ~IBuyingStoreButton() = default;
};

// The mail inbox (263): its page of the listed tab and whether its buttons and lists take input.
class IMailInboxWindow {
public:
    // Back to the first page with no row chosen.
    virtual void ResetPage() = 0;
    virtual void NextPage() = 0;
    virtual void SetButtonsDisabled(bool disabled) = 0;

protected:
    ~IMailInboxWindow() = default;
};

// The mail reading window (265): its take-items and take-money buttons, and the attachments it
// stops showing once the server gave them to the player.
class IMailContentsWindow {
public:
    virtual void SetTakeItemsDisabled(bool disabled) = 0;
    virtual void SetTakeMoneyDisabled(bool disabled) = 0;
    virtual void OnItemsTaken() = 0;
    virtual void OnMoneyTaken() = 0;

protected:
    ~IMailContentsWindow() = default;
};

// The mail compose window (264): the receiver's name in its edit, and what the server told of
// the receiver (shown as level, job and a text from the character id).
class IMailComposeWindow {
public:
    virtual void SetReceiverName(std::string_view name) = 0;
    virtual void SetReceiverInfo(std::uint32_t charId, int job, int level, std::string_view name) = 0;

protected:
    ~IMailComposeWindow() = default;
};

// The storage window (33) learns that the storage list the server sent is complete.
class IStorageListComplete {
public:
    virtual void SetStorageListComplete() = 0;

protected:
    ~IStorageListComplete() = default;
};

// The refining window (295) plays the result of a refine: stage 2, steps 3 (success) to 6.
class IRefiningResult {
public:
    virtual void SetResultStep(int stage, int step) = 0;

protected:
    ~IRefiningResult() = default;
};

// The vending shop's set-up window (41) prepares itself once the server let the player make a
// shop.
class IVendingShopSetUp {
public:
    virtual void SetUpVendingShop() = 0;

protected:
    ~IVendingShopSetUp() = default;
};

// The macro reporter (286) as the game mode's world input sees it. While it reports (its
// active box on), kind 0 takes the actor under a left press in the world; kind 1 outlines
// the square of cells within the radius around the cell under the mouse and reports it on a
// right press.
class IMacroReportWindow {
public:
    virtual bool IsReporting() const = 0;
    // 0: characters, 1: an area.
    virtual int GetReportKind() const = 0;
    virtual int GetReportRadius() const = 0;
    virtual void AddPickedActor(std::uint32_t actorId) = 0;
    virtual void SendAreaReport(int cellX, int cellY, int radius) = 0;

protected:
    ~IMacroReportWindow() = default;
};
