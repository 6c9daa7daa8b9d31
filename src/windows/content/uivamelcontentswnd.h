#pragma once

#include "gamedata/iteminfo.h"
#include "mode/game/handlerwindows.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UIBasicButton;
class UIBitmapButton;
class UIVamelEditCtrl3;

// The mail reading window (id 265): sender, title and body of the mail the mail manager holds
// as current, its attached items (copied from the client state's mail attachment slots) and
// money, with buttons to take them, to delete the mail and to answer it. Made by the mail
// contents reply through the window manager's factory, which empties the attachment slots when
// it deletes the window. Main thread only.
class UIVamelContentsWnd : public UIFrameWnd, public IMailContentsWindow {
public:
    static constexpr int kWindowId = 265;
    static constexpr int kTakeItemsButton = 172;
    static constexpr int kTakeMoneyButton = 173;
    static constexpr int kCloseButton = 184;
    static constexpr int kDeleteButton = 194;
    static constexpr int kReplyButton = 288;
    static constexpr int kBodyViewerId = 487;
    static constexpr int kRefreshItemsMsg = 23;
    static constexpr int kDisableReplyMsg = 106;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Only the title strip (y up to 16) drags the window.
    void OnLBtnDown(int x, int y) override;
    // Over an attachment: its name in a balloon above its slot.
    void OnMouseHover(int x, int y) override;
    // On an attachment: the item description window shows it.
    void OnRBtnDown(int x, int y) override;
    // 6 with a button id acts on that button; 23 copies the attachment slots; 106 disables
    // the reply button of a no-reply mail. Others go to UIFrameWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Shows one mail: texts from other players pass only through the message-tag expansion
    // and the body edit's link parser.
    void Setup(std::string_view sender, std::string_view title, std::string_view body, int itemCount,
        std::int64_t money, std::uint8_t attachFlags);

    // A copy of the attachment under the window point (an empty record for none); the hovered
    // slot becomes the index where the walk over the slots stopped.
    SItemInfo HitTestAttachment(int x, int y);
    int GetHoveredSlot() const { return m_hoveredSlot; }

    // The window manager's step before it deletes the window: the attachment slots it showed
    // are emptied.
    static void ClearAttachmentSlots();

    void SetTakeItemsDisabled(bool disabled) override;
    void SetTakeMoneyDisabled(bool disabled) override;
    void OnItemsTaken() override;
    void OnMoneyTaken() override;

    const std::string& GetSender() const { return m_sender; }
    const std::string& GetTitle() const { return m_title; }
    std::int64_t GetMoney() const { return m_money; }
    const std::vector<SItemInfo>& GetAttachments() const { return m_attachments; }
    UIVamelEditCtrl3* GetBodyViewer() const { return m_bodyViewer; }
    UIBitmapButton* GetTakeItemsButton() const { return m_takeItemsButton; }
    UIBitmapButton* GetTakeMoneyButton() const { return m_takeMoneyButton; }
    UIBasicButton* GetDeleteButton() const { return m_deleteButton; }
    UIBasicButton* GetReplyButton() const { return m_replyButton; }

private:
    void TakeAttachments(int buttonId);
    void Close();
    void DeleteMail();

    UIVamelEditCtrl3* m_bodyViewer = nullptr; // children, deleted with the window
    std::string m_sender;
    std::string m_title;
    std::int64_t m_money = 0;
    std::vector<SItemInfo> m_attachments;
    int m_hoveredSlot = 0;
    UIBitmapButton* m_takeItemsButton = nullptr;
    UIBitmapButton* m_takeMoneyButton = nullptr;
    UIBasicButton* m_deleteButton = nullptr;
    UIBasicButton* m_replyButton = nullptr;
    bool m_isNoReply = false;
};
