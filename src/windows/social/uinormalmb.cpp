/*
 * Builds message boxes and carries the pressed button to whoever asked. Setup creates the window
 * first and then lays out picture, text and buttons from its size; callbacks are added after that,
 * and only then is the box handed to the window manager. A press looks for a callback first and
 * for the owner second, then queues the box for deletion. Both confirmation helpers share one path
 * and differ only in who hears the answer.
 */
#include "windows/social/uinormalmb.h"

#include "gamedata/msgstringtable.h"
#include "state/displaysettings.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"

#include <memory>
#include <utility>

namespace {

constexpr int kReplacedTextWrap = 38;

} // namespace

void UINormalMB::Setup(UIWindow* owner, const char* text, int type, bool okIsDefault, const char* title, int width,
    int height, const char* picture)
{
    m_ownerSerial = owner ? std::optional(owner->GetSerial()) : std::nullopt;
    m_text = text ? text : "";
    m_title = title ? title : GetMsgString(kDefaultTitleMsg);
    Create(width, height);
    Move(static_cast<int>((g_screenWidth - width) * 0.5), static_cast<int>((g_screenHeight - height) * 0.5));

    // The text starts right of the picture, or at the left edge without one. A 280 x 120 box
    // without a picture gets a viewer 260 wide and 65 high at (10, 22).
    const int textLeft = picture ? UIMessageBox::AddPicture(*this, picture) : 0;
    m_viewer = UIMessageBox::MakeViewer(*this, textLeft + 10, 22, width - textLeft - 20, height - 55);
    m_viewer->Invalidate();
    // The wrap column follows the width: 280 / 7.5 gives 37 characters.
    UIMessageBox::ShowText(*m_viewer, m_text, static_cast<int>(width / 7.5));

    // Both ids start as kDefaultId and are replaced only where the type has a fitting button; OK
    // and cancel boxes set no separate cancel button.
    m_defaultButtonId = kDefaultId;
    m_cancelButtonId = kDefaultId;
    switch (type) {
    case kTypeOk:
        UIMessageBox::AddButton(*this, kOkButton, width - 46, height - 24);
        m_defaultButtonId = kOkButton;
        break;
    case kTypeYesNo:
        UIMessageBox::AddButton(*this, kYesButton, width - 91, height - 24);
        UIMessageBox::AddButton(*this, kNoButton, width - 46, height - 24);
        m_defaultButtonId = okIsDefault ? kYesButton : kNoButton;
        m_cancelButtonId = kNoButton;
        break;
    case kTypeCancel:
        UIMessageBox::AddButton(*this, kCancelButton, width - 46, height - 24);
        m_defaultButtonId = kCancelButton;
        break;
    default:
        break;
    }
}

void UINormalMB::SetButtonCallback(int buttonId, std::function<void()> onPress)
{
    m_buttonFunctions[buttonId] = std::move(onPress);
}

void UINormalMB::OnDraw()
{
    DrawTitleBar(true, m_title, GetWidth());
    DrawBackground(17, GetWidth(), "");
}

std::intptr_t UINormalMB::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg) {
        const int button = static_cast<int>(value1);
        UIHost& host = GetUIHost();
        // An entry in the map is enough to keep the owner from being told: a button registered
        // with an empty function just closes the box.
        if (const auto found = m_buttonFunctions.find(button); found != m_buttonFunctions.end()) {
            // The function may open further windows; it runs from a copy so that nothing it
            // does to this box's map can pull it away mid-call.
            const std::function<void()> onPress = found->second;
            if (onPress) {
                onPress();
            }
        } else if (m_ownerSerial) {
            if (UIWindow* owner = host.FindWindowBySerial(*m_ownerSerial)) {
                owner->SendMsg(this, kButtonMsg, kResultCode, button, 0, 0);
            }
        }
        // Deletion is queued rather than done here, since this box's own SendMsg is still running.
        host.PostDelete(this);
        return 0;
    }
    if (message == kReplaceTextMsg) {
        if (m_viewer) {
            UIMessageBox::ShowText(*m_viewer, value1 ? reinterpret_cast<const char*>(value1) : "", kReplacedTextWrap);
        }
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

UINormalMB* UINormalMB::AddConfirmation(UIWindow* owner, int msgStringId, std::function<void()> onYes)
{
    // Until the window manager takes the box it belongs to this pointer, which destroys it through
    // UIWindow::Destroy on an early return; release() gives it up only after AddWindow succeeds.
    auto box = std::unique_ptr<UINormalMB, void (*)(UIWindow*)>(new UINormalMB, &UIWindow::Destroy);
    box->Setup(owner, GetMsgString(msgStringId), kTypeYesNo, true, nullptr, kWidth, kHeight, nullptr);
    // An empty onYes is not registered, because its entry would keep the Yes answer from the
    // owner; AskOwner depends on this.
    if (onYes) {
        box->SetButtonCallback(kYesButton, std::move(onYes));
    }
    if (!GetUIHost().AddWindow(box.get())) {
        return nullptr;
    }
    return box.release();
}

bool UINormalMB::ShowConfirmation(int msgStringId, std::function<void()> onYes)
{
    return AddConfirmation(nullptr, msgStringId, std::move(onYes)) != nullptr;
}

UINormalMB* UINormalMB::AskOwner(UIWindow& owner, int msgStringId)
{
    return AddConfirmation(&owner, msgStringId, nullptr);
}
