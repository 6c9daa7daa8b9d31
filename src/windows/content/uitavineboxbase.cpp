/*
 * Carries the behaviour two box windows share: it builds the buttons, draws the header, tracks the
 * wait for an answer and tells the server when the window ends. A derived window passes its ids to
 * the constructor and calls MakeChildren from OnCreate, which has to come before SetWaiting
 * because that uses the make button. The title and need text are left for the derived class to
 * fill.
 */
#include "windows/content/uitavineboxbase.h"

#include "gamedata/msgstringtable.h"
#include "net/packetwriter.h"
#include "platform/clock.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/content/uitavineingredientlist.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kTvNeedCaptionMsg = 2896;
constexpr std::uint32_t kTvCaptionColor = 0xCD7A51;
constexpr std::uint32_t kTvNeedTextColor = 0x844A42;

// The bitmaps are named before Create because the button's size is taken from them.
UIBitmapButton* TvAddBoxButton(UIWindow& box, int id, int x, int y, std::string_view stem)
{
    auto* button = new UIBitmapButton;
    const std::string base = TavineBitmapName(stem);
    button->SetBitmapName(base + "_out.bmp", UIBitmapButton::kNormal);
    button->SetBitmapName(base + "_over.bmp", UIBitmapButton::kOver);
    button->SetBitmapName(base + "_press.bmp", UIBitmapButton::kPressed);
    button->SetBitmapName(base + "_dis.bmp", UIBitmapButton::kDisabled);
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->SetId(id);
    button->Move(x, y);
    box.AddChild(button);
    return button;
}

} // namespace

UITavineBoxBase::UITavineBoxBase(int windowId, int makeButtonId, std::uint16_t closePacket)
    : m_windowId(windowId)
    , m_makeButtonId(makeButtonId)
    , m_closePacket(closePacket)
{
}

void UITavineBoxBase::MakeChildren(UITavineIngredientList* list, int width)
{
    MakeBaseButton();
    MakeCloseButton("", width);
    list->Move(241, 17);
    AddChild(list);
    m_cancelButton = TvAddBoxButton(*this, kCancelButtonId, 280, 226, "btn_cancel");
    m_makeButton = TvAddBoxButton(*this, m_makeButtonId, 340, 226, "btn_make");
    m_moveButton = TvAddBoxButton(*this, kMoveButtonId, 213, 110, "btn_moveitem");
}

void UITavineBoxBase::SetWaiting(bool waiting)
{
    m_waiting = waiting;
    m_makeButton->SetGreyed(waiting);
    m_makeButton->Invalidate();
    Invalidate();
}

void UITavineBoxBase::OnDestroy()
{
    // The packet is its two-byte opcode alone, so the callback writes nothing.
    SendWindowTablePacket(m_closePacket, 2, [](CPacketWriter&) {});
}

void UITavineBoxBase::DrawHeader(std::string_view background, int textX, int textWidth)
{
    DrawBitmap(0, 0, GetUIBitmap(TavineBitmapName(background)), true);
    // With no title, as when the box item was not found, the bar is left out.
    if (!m_title.empty()) {
        DrawTitleBar(false, m_title, 0);
    }
    TextOutCentered(textX, 47, GetMsgString(kTvNeedCaptionMsg), textWidth, 0, 11, kTvCaptionColor);
    TextOutCentered(textX, 63, m_needText, textWidth, 0, 11, kTvNeedTextColor);
}

std::intptr_t UITavineBoxBase::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg && value1 == kCancelButtonId) {
        // Returns straight after the delete, so nothing here touches the ending window.
        GetUIHost().DeleteWindow(m_windowId);
        return 0;
    }
    if (message == kTavineNoticeMsg) {
        // The text pointer travels inside an integer, and null becomes an empty notice. The time
        // comes from the same clock that drawing and expiry use.
        m_notice.Set(value1 ? reinterpret_cast<const char*>(value1) : "", plat::Ms32());
        Invalidate();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
