#pragma once

#include "gamedata/iteminfo.h"
#include "mode/game/handlerwindows.h"
#include "ui/text/itemlinktarget.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class UIBasicButton;
class UIBmpTextButton;
class UIEditCtrl_Currency;
class UIEditCtrl_Custom;
class UIItemTagOnMail;
class UIStaticText;
class UIVamelEditCtrl3;

// The mail compose window (id 264): the receiver, which the server must confirm before the
// mail can go, a title, a body of up to 500 bytes with up to three item links, up to five
// attached item stacks (copies of the client state's mail attachment slots, which change only
// through the server's replies) and an amount of money with its fee. Made by the open-compose
// reply through the window manager's factory, which returns the attachments to the inventory
// when it deletes the window. Main thread only.
class UIVamelComposeWnd : public UIFrameWnd, public IMailComposeWindow, public IItemLinkTarget {
public:
    static constexpr int kWindowId = 264;
    static constexpr int kCheckButton = 196;
    static constexpr int kSendButton = 328;
    static constexpr int kCloseButton = 184;
    static constexpr int kBodyEditId = 474;
    static constexpr int kRefreshAttachmentsMsg = 23;
    static constexpr int kAttachMsg = 38;
    static constexpr int kShowItemInfoMsg = 98;
    static constexpr int kDetachMsg = 104;
    static constexpr int kMaxBodyBytes = 500;
    static constexpr std::uint32_t kLinkColor = 0xD630A9;

    UIVamelComposeWnd();
    // The link control goes first: its buttons are children of this window.
    ~UIVamelComposeWnd() override;

    void OnCreate(int width, int height) override;
    // A stack dragged from the inventory is attached (a stack of more than one through the
    // amount window); any other drop only ends the drag.
    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    // The money edit's own step while it has the focus.
    void OnProcess() override;
    void OnDraw() override;
    // The title strip (y up to 16) drags the window; an attachment is dragged out.
    void OnLBtnDown(int x, int y) override;
    // The hovered attachment's name in a balloon.
    void OnMouseHover(int x, int y) override;
    // The clicked attachment in the item information window.
    void OnRBtnDown(int x, int y) override;
    // 6 with a button id acts on that button; 23 copies the attachment slots; 38 attaches
    // and 104 detaches the dragged stack; 98 shows an item (value 3) in the information window.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The window manager's step before it deletes the window: the attached stacks go back
    // into the inventory list and the attachment slots are emptied.
    static void ReturnAttachmentSlots();

    void SetReceiverName(std::string_view name) override;
    void SetReceiverInfo(std::uint32_t charId, int job, int level, std::string_view name) override;

    // Adds a link of the item to the body: silently nothing when the body holds three links
    // already or the link's text would take it past 500 bytes.
    void InsertItemLink(const SItemInfo& item) override;
    UIWindow* GetItemTagEdit() override;
    // The width at font 0, size 12.
    int MeasureLinkText(std::string_view text) override;

    // The money edit's amount: its digits without the commas, 0 when it is no number;
    // saturates instead of overflowing.
    std::int64_t GetDazoAmount();
    // The postage: 2500 for each occupied attachment slot and 2 % of the amount, rounded
    // down, in 64 bits. The draw and the send checks both use it, so neither reads a stale fee.
    std::int64_t ComputeFee();
    // A copy of the attachment under the point (the slots lie at 30 + 34 n < x < 54 + 34 n for
    // 309 <= y <= 333), else an empty record; the hovered slot is left where the walk stopped.
    SItemInfo HitTestAttachment(int x, int y);

    UIEditCtrl_Custom* GetReceiverEdit() const { return m_receiverEdit; }
    UIEditCtrl_Custom* GetConfirmedEdit() const { return m_confirmedEdit; }
    UIBmpTextButton* GetCheckButton() const { return m_checkButton; }
    UIStaticText* GetLevelText() const { return m_levelText; }
    UIStaticText* GetJobText() const { return m_jobText; }
    UIStaticText* GetNumberCodeText() const { return m_numberCodeText; }
    UIEditCtrl_Custom* GetTitleEdit() const { return m_titleEdit; }
    UIVamelEditCtrl3* GetBodyEdit() const { return m_bodyEdit; }
    UIEditCtrl_Currency* GetMoneyEdit() const { return m_moneyEdit; }
    const std::vector<SItemInfo>& GetAttachments() const { return m_attachments; }
    UIItemTagOnMail* GetItemTags() const { return m_itemTags.get(); }
    std::uint32_t GetReceiverCharId() const { return m_receiverCharId; }
    int GetHoveredSlot() const { return m_hoveredSlot; }

private:
    // Frees the link control through the window deleter, so that a control removed while
    // this window is drawn lives until the draw is over.
    struct SDestroyWindow {
        void operator()(UIItemTagOnMail* tags) const;
    };

    void CheckReceiver();
    void Send();
    // The body as it is sent: the edit's text, its composed pieces when it keeps them, or the
    // links' tag form while links are left.
    std::string BodyToSend();
    void RefreshAttachments();
    void FollowItemLinks();
    void SendDraggedStack(int modeMessage);

    UIEditCtrl_Custom* m_receiverEdit = nullptr; // children, deleted with the window
    UIEditCtrl_Custom* m_confirmedEdit = nullptr;
    UIBmpTextButton* m_checkButton = nullptr;
    UIStaticText* m_levelText = nullptr;
    UIStaticText* m_jobText = nullptr;
    UIStaticText* m_numberCodeText = nullptr;
    std::uint32_t m_receiverCharId = 0;
    UIEditCtrl_Custom* m_titleEdit = nullptr;
    UIVamelEditCtrl3* m_bodyEdit = nullptr;
    UIBasicButton* m_sendButton = nullptr;
    UIEditCtrl_Currency* m_moneyEdit = nullptr;
    std::vector<SItemInfo> m_attachments;
    int m_hoveredSlot = 0;
    std::unique_ptr<UIItemTagOnMail, SDestroyWindow> m_itemTags;
};
