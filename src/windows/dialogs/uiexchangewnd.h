#pragma once

#include "gamedata/iteminfo.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;

// The trade window (id 31): the own offer on the left and the partner's on the right, ten
// rows each, the money each side offers, the money edit, the screenshot check box and the ok,
// exchange and cancel buttons. It keeps no trade data: the lists are copies of the client
// state's offer slots, rebuilt on message 23, and every request goes to the game mode. The
// packet handlers delete it when the trade ends; it never closes itself.
//
// Made and owned by the window manager; main thread only.
class UIExchangeWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 31;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kExchangeButton = 213;
    static constexpr int kCheckBox = 196;
    static constexpr int kOfferMoneyButton = 209;
    static constexpr int kRowHeight = 30;
    static constexpr int kRows = 10;
    // Money above this asks before it is capped to it.
    static constexpr std::int64_t kMoneyCap = 1'000'000'000;
    // Replay blocks of the window's state.
    enum : std::uint16_t {
        kReplayStart = 20600,
        kReplayEnd = 20601,
        kReplayName = 20602,
        kReplayPartnerId = 20603,
        kReplayLevel = 20604,
        kReplayOwnLocked = 20605,
        kReplayPartnerLocked = 20606,
        kReplayOkPressed = 20607,
        kReplayExchangePressed = 20608,
        kReplayCancelPressed = 20609,
    };

    UIExchangeWnd();
    ~UIExchangeWnd() override;

    // A dragged icon let go over the window: from the inventory and before the own lock, a
    // single piece is offered at once and a stack asks the count window (15) first; anything
    // else, or a count window that cannot be shown, ends the drag with nothing offered.
    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    void OnCreate(int width, int height) override;
    // Checks the money edit once its text length changed (see CheckMoneyEdit).
    void OnProcess() override;
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnWheel(int /*delta*/) override { }
    // 6 (control id in value 1, state in value 2), 23 rebuild, 38 offer the drag, 50 partner
    // (name text, character id, level), 51 / 52 own / partner locked, 123 a replayed state
    // (bytes, length). Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    std::vector<std::uint8_t> GetReplayData() override;

    // The offer under a window point, counting only the rows drawn; an empty item outside the
    // lists or past their end.
    SItemInfo ItemAt(int x, int y) const;
    // Whether a listed item is left out of the rows (damaged items of ids 9001 to 9499).
    static bool IsHiddenItem(const SItemInfo& item);
    // The partner line of the title: the name, with the level and the character's code.
    std::string PartnerLine() const;

    const std::vector<SItemInfo>& OwnItems() const { return m_ownItems; }
    const std::vector<SItemInfo>& PartnerItems() const { return m_partnerItems; }
    UIEditCtrl* MoneyEdit() const { return m_moneyEdit; }
    UIBitmapButton* OkButton() const { return m_okButton; }
    UIBitmapButton* ExchangeButton() const { return m_exchangeButton; }
    UIBitmapButton* CancelButton() const { return m_cancelButton; }
    bool IsOwnLocked() const { return m_ownLocked != 0; }
    bool IsPartnerLocked() const { return m_partnerLocked != 0; }
    bool IsOkPressed() const { return m_okPressed != 0; }
    bool IsExchangePressed() const { return m_exchangePressed != 0; }
    bool IsCancelPressed() const { return m_cancelPressed != 0; }
    bool TakesScreenshot() const { return m_screenshot; }
    const std::string& GetPartnerName() const { return m_partnerName; }
    std::int32_t GetPartnerId() const { return m_partnerId; }
    std::int16_t GetPartnerLevel() const { return m_partnerLevel; }

private:
    void RebuildLists();
    void LayoutButtons();
    void RemoveDazoEdit();
    void CheckMoneyEdit();
    void PressOk();
    void OfferTypedMoney();
    void PressExchange();
    // Asks the game mode to add `amount` (bounded by the character's money) to the own offer.
    void OfferMoney(std::int64_t amount);
    void ShowMoneyError();
    void RestoreReplay(std::span<const std::uint8_t> bytes);
    const std::vector<SItemInfo>& ListAt(int x) const;
    static int FindRow(const std::vector<SItemInfo>& list, int row);
    // The item's row index in its list drawn to the screen, or -1 when the mouse is off every row.
    int HitRow(int x, int y) const;

    std::vector<SItemInfo> m_ownItems;
    std::vector<SItemInfo> m_partnerItems;
    std::string m_partnerName;
    std::int32_t m_partnerId = 0;
    std::int16_t m_partnerLevel = 0;
    bool m_screenshot = false;
    std::int32_t m_lastTextLength = 0;
    std::string m_lastValidText;
    std::int32_t m_ownLocked = 0;
    std::int32_t m_partnerLocked = 0;
    std::int32_t m_okPressed = 0;
    std::int32_t m_exchangePressed = 0;
    std::int32_t m_cancelPressed = 0;
    // Children; the edit is forgotten (and left below the window) once the own side locks.
    UIEditCtrl* m_moneyEdit = nullptr;
    UIBitmapButton* m_okButton = nullptr;
    UIBitmapButton* m_exchangeButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    UICheckBox* m_checkBox = nullptr;
};
