/*
 * Shows a conversation's text and sends the player's answers to the game mode. Messages fill the
 * viewer, add or remove buttons and set m_pendingMsg, the mode message that a press will send
 * along with m_npcId and the button id. A press on the next button withdraws it and sets
 * m_clearOnNextText, so the old text stays readable until the next one replaces it. GetReplayData
 * and RestoreReplay save and rebuild the text lines and that flag, the restored lines going
 * through the ordinary text message.
 */
#include "windows/dialogs/uisaydialogwnd.h"

#include "nlib/bytereader.h"
#include "nlib/replayblock.h"
#include "platform/clock.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"
#include "windows/dialogs/npcpressguard.h"
#include "windows/dialogs/replaytext.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kSayOfferNextMsg = 25;
constexpr int kSayTextMsg = 26;
constexpr int kSayWithdrawNextMsg = 32;
constexpr int kSayOfferCloseMsg = 63;
constexpr int kSayClearMsg = 75;
constexpr int kSayPendingMsg = 80;
constexpr int kSayAddButtonMsg = 85;
constexpr int kSayRemoveButtonMsg = 86;
constexpr int kSayReplayMsg = 123;

// Start tag of the replay section; the value after it, 22501, closes the section in GetReplayData.
constexpr std::uint16_t kSayReplayStart = 22500;
constexpr std::uint16_t kSayReplayLine = 22503;
constexpr std::uint16_t kSayReplayClearFlag = 22504;

} // namespace

void UISayDialogWnd::OnCreate(int width, int height)
{
    m_viewer = new UITextViewer;
    m_viewer->Create(10, 10, width - 20, height - 40, 0);
    AddChild(m_viewer);
    m_npcId = 0;
    m_defaultButtonId = kDefaultId;
    m_clearOnNextText = 0;
}

void UISayDialogWnd::OnDraw()
{
    DrawSysBox(0, 0, 0, 0);
}

void UISayDialogWnd::Resize(int width, int height)
{
    UIFrameWnd::Resize(width, height);
    if (m_viewer) {
        m_viewer->Resize(width - 20, height - 40);
    }
}

void UISayDialogWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

std::intptr_t UISayDialogWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // Stands before the switch, so a refusal drops texts and button changes as well as presses,
    // and the base class sees nothing either.
    if (RefuseWhileComposingMail()) {
        return 0;
    }
    switch (message) {
    case kButtonMsg:
        PressButton(int(value1), value2, value3, value4);
        return 0;
    case kUpMsg:
    case kDownMsg:
        if (m_viewer) {
            m_viewer->SendMsg(this, message, 0, 0, 0, 0);
        }
        return 0;
    case kSayOfferNextMsg:
        m_defaultButtonId = kNextButton;
        m_pendingMsg = kNextModeMsg;
        AddButton(kNextButton, "btn_next");
        Invalidate();
        return 0;
    case kSayTextMsg:
        if (value1 != 0) {
            ShowText(reinterpret_cast<const char*>(value1), int(value3));
        }
        // Set even when the text is null, so a message without text can still change the NPC that
        // answers go to.
        m_npcId = std::int32_t(value2);
        return 0;
    case kSayWithdrawNextMsg:
        // Takes away the button and the Enter default, but leaves m_pendingMsg as it was for
        // buttons added by message 85.
        m_defaultButtonId = kDefaultId;
        RemoveButton(kNextButton);
        Invalidate();
        return 0;
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    case kSayOfferCloseMsg:
        m_defaultButtonId = kCloseButton;
        m_pendingMsg = kCloseModeMsg;
        // The close button is given the id kNextButton, so a click on it runs the same guarded
        // path in PressButton and message 32 removes it; m_pendingMsg is what makes it a close.
        AddButton(kNextButton, "btn_close");
        Invalidate();
        return 0;
    case kSayClearMsg:
        if (m_viewer) {
            m_viewer->ResetContent();
        }
        return 0;
    case kSayPendingMsg:
        m_pendingMsg = int(value1);
        return 0;
    case kSayAddButtonMsg:
        if (value2 != 0) {
            AddButton(int(value1), reinterpret_cast<const char*>(value2));
        }
        return 0;
    case kSayRemoveButtonMsg:
        RemoveButton(int(value1));
        return 0;
    case kSayReplayMsg:
        if (value1 != 0 && value2 > 0) {
            RestoreReplay({ reinterpret_cast<const std::uint8_t*>(value1), std::size_t(value2) });
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// Value 4 matters only during a replay, where it is the recorded mode message. Outside a replay
// the message sent is always m_pendingMsg.
void UISayDialogWnd::PressButton(int buttonId, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    // Recorded before any check, so a press that is then ignored is in the recording too, with 0
    // if nothing was pending.
    RecordWindowEvent(buttonId, std::int32_t(value2), std::int32_t(value3), m_pendingMsg.value_or(0));
    std::optional<int> pending = m_pendingMsg;
    // A recording names the message the press sent; only the conversation's own two are
    // taken from it, so a crafted replay cannot send any other mode message.
    if (IsReplayPlaying() && (value4 == kNextModeMsg || value4 == kCloseModeMsg)) {
        pending = int(value4);
    }
    if (buttonId == kDefaultId || !pending) {
        return;
    }
    UIHost& host = GetUIHost();
    // Other buttons are answers: their id goes out with the pending message, without the press
    // guard, and the buttons and text stay as they are.
    if (buttonId != kNextButton) {
        host.SendModeMsg(*pending, m_npcId, buttonId, 0, 0);
        return;
    }
    // A refused press returns before anything changes, so the button is still there to be pressed
    // again.
    if (!NpcPressGuard().TryPress(plat::Ms32())) {
        return;
    }
    host.SendModeMsg(*pending, m_npcId, kNextButton, 0, 0);
    // Only marks the text as old; ShowText clears the viewer when the next text arrives, which
    // avoids an empty box while waiting for it.
    m_clearOnNextText = 1;
    SendMsg(this, kSayWithdrawNextMsg, 0, 0, 0, 0);
    Invalidate();
}

void UISayDialogWnd::ShowText(const char* text, int lineWidth)
{
    if (!m_viewer) {
        return;
    }
    // Cleared once for the first text after a next press; the texts that follow are appended until
    // the flag is set again.
    if (m_clearOnNextText) {
        m_viewer->ResetContent();
        m_clearOnNextText = 0;
    }
    m_viewer->SendMsg(this, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(text),
        lineWidth != 0 ? lineWidth : UITextViewer::kDefaultWrapBytes, 1, 0);
}

// Lays buttons out from the right edge leftwards, with a gap before each. In a window 280 wide
// holding one button of 42, a second of 42 starts at 196 less two gaps.
int UISayDialogWnd::NewButtonX(int width) const
{
    int x = GetWidth() - kButtonGap - width;
    for (const UIBitmapButton* button : m_buttons) {
        x -= button->GetWidth() + kButtonGap;
    }
    return x;
}

void UISayDialogWnd::AddButton(int buttonId, const char* stem)
{
    auto* button = new UIBitmapButton;
    const std::array<std::string, 3> names = PlainABNames(std::string("유저인터페이스\\") + stem);
    button->SetBitmapName(names[0], UIBitmapButton::kNormal);
    button->SetBitmapName(names[1], UIBitmapButton::kOver);
    button->SetBitmapName(names[2], UIBitmapButton::kPressed);
    // The size comes from the bitmaps, so their names must be set first; the position in turn
    // needs the finished width.
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->Move(NewButtonX(button->GetWidth()), GetHeight() - 24);
    button->SetId(buttonId);
    AddChild(button);
    // Added after the Move, because NewButtonX sums the widths in m_buttons and would count the
    // new button twice.
    m_buttons.push_back(button);
}

void UISayDialogWnd::RemoveButton(int buttonId)
{
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        if ((*it)->GetId() == buttonId) {
            // Copied before the erase, which invalidates the iterator; the loop is left right
            // after for the same reason. Only the first button with the id goes.
            UIBitmapButton* button = *it;
            m_buttons.erase(it);
            // Unlinked now and freed after the dispatch, so a long conversation never
            // gathers hidden buttons.
            RemoveChild(button, true);
            return;
        }
    }
}

std::vector<std::uint8_t> UISayDialogWnd::GetReplayData()
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kSayReplayStart, {});
    if (m_viewer) {
        for (const std::string& line : m_viewer->GetItems()) {
            MakeReplayBlock(out, kSayReplayLine, ReplayTextBytes(line));
        }
    }
    // Written after the lines on purpose: restoring a line runs ShowText, which resets a set flag,
    // so a flag read first would be lost.
    MakeReplayValueBlock(out, kSayReplayClearFlag, m_clearOnNextText);
    MakeReplayBlock(out, kSayReplayStart + 1, {});
    return out;
}

void UISayDialogWnd::RestoreReplay(std::span<const std::uint8_t> bytes)
{
    ReadReplaySection(bytes, kSayReplayStart, [this](std::uint16_t tag, std::span<const std::uint8_t> payload) {
        if (tag == kSayReplayLine) {
            const std::string text = ReplayText(payload);
            // The local string outlives this direct call. Passing 0 as value 2 also sets m_npcId
            // to 0, and a line width of 0 selects the default wrap.
            SendMsg(this, kSayTextMsg, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
        } else if (tag == kSayReplayClearFlag && payload.size() == sizeof(m_clearOnNextText)) {
            m_clearOnNextText = NByteReader(payload).ReadI32();
        }
    });
}
