/*
 * Asks the player for a number or a line of text on behalf of an NPC and passes the answer to the
 * current mode. Both dialogs share the input built by AddInput and the NPC id delivered by message
 * 28, which goes out with the answer. The text dialog also keeps a tag control for item links,
 * which is made on the first link and checked against the edit text on every draw.
 */
#include "windows/dialogs/uinpceditdialogwnd.h"

#include "appbase/clientinfo.h"
#include "gamedata/iteminfo.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/texttablereader.h"
#include "net/replaymgr.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uiitemtagonmegaphone.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/dialogs/npcpressguard.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kNpcBadWordMsg = 14;
constexpr int kNpcUnusableMsg = 3042;
constexpr std::uint32_t kNpcItemLinkColor = 0x12B8A4;
// The replay player's mode in which typed texts are not part of the recording.
constexpr int kNpcReplayPlaybackMode = 7;

} // namespace

// The edit's right edge falls at width - 62, 7 short of OK's left edge: in a window 280 wide it
// runs from 15 to 218 and OK starts at 225.
void UINpcEditDialogWnd::AddInput(int width, int height, int maxBytes, std::string_view text, int editId)
{
    m_edit = new UIEditCtrl;
    m_edit->Create(width - 77, 16);
    m_edit->Move(15, 22);
    m_edit->SetMaxLength(maxBytes);
    m_edit->SetFillColor(232, 232, 232);
    m_edit->SetText(text);
    if (editId != kDefaultId) {
        m_edit->SetId(editId);
    }
    AddChild(m_edit);
    GetUIHost().SetFocusEdit(m_edit);
    m_edit->SelectAll();
    AddStateButton<UIBitmapButton>(*this, kOkButton, width - 55, height - 32, PlainABNames("유저인터페이스\\btn_ok"));
    // Creation resets the id, so message 28 has to come after it, or the answer would carry -1.
    m_npcId = -1;
    m_defaultButtonId = kOkButton;
}

void UINpcEditDialogWnd::OnCreate(int width, int height)
{
    AddInput(width, height, kMaxNumberBytes, "0", kDefaultId);
}

void UINpcEditDialogWnd::OnDraw()
{
    DrawSysBox(0, 0, 0, 0);
    TextOut(15, 6, GetServiceType() == 12 ? "Insira o Numero" : "Input number ", 0, 0, 12, 0);
}

std::intptr_t UINpcEditDialogWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (RefuseWhileComposingMail()) {
        return 0;
    }
    switch (message) {
    case kButtonMsg:
        RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
        // With an empty text the press is recorded but nothing is sent, and the window stays open
        // for another try.
        if (value1 == kOkButton && m_edit && !m_edit->GetText().empty()) {
            GetUIHost().SendModeMsg(kNumberModeMsg, m_npcId, ReadLeadingInt(m_edit->GetText()), 0, 0);
            GetUIHost().DeleteWindow(kWindowId);
        }
        return 0;
    case kNpcIdMsg:
        m_npcId = std::int32_t(value1);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// Defined here because the header only forward-declares the tag control, and unique_ptr needs the
// complete type to destroy it.
UINpcTextEditDialogWnd::UINpcTextEditDialogWnd() = default;

UINpcTextEditDialogWnd::~UINpcTextEditDialogWnd()
{
    m_itemTags.reset();
}

void UINpcTextEditDialogWnd::OnCreate(int width, int height)
{
    AddInput(width, height, kMaxTextBytes, "", kEditId);
}

void UINpcTextEditDialogWnd::OnDraw()
{
    DrawSysBox(0, 0, 0, 0);
    if (!m_itemTags || !m_edit) {
        return;
    }
    m_itemTags->SetTagString(m_edit->GetText(), m_edit->GetWidth());
    m_itemTags->RebuildText();
    // Once the player has deleted the last link the control goes, so Answer finds no tag text. A
    // pointer taken from GetItemTags must not be kept across draws.
    if (m_itemTags->GetRecords().empty()) {
        m_itemTags.reset();
    }
}

UIWindow* UINpcTextEditDialogWnd::GetItemTagEdit()
{
    return m_edit;
}

int UINpcTextEditDialogWnd::MeasureLinkText(std::string_view text)
{
    return GetTextWidth(text, int(text.size()), 0, 12);
}

void UINpcTextEditDialogWnd::InsertItemLink(const SItemInfo& item)
{
    if (!m_edit) {
        return;
    }
    if (!m_itemTags) {
        m_itemTags = std::make_unique<UIItemTagOnMegaPhone>();
    }
    m_itemTags->InsertLink(item, kNpcItemLinkColor, m_edit->GetText(), m_edit->GetWidth());
}

std::intptr_t UINpcTextEditDialogWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    // Presses are handled ahead of the mail check, so that check covers only the NPC id and the
    // messages meant for the frame.
    if (message == kButtonMsg) {
        RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
        if (value1 == kOkButton) {
            Answer();
        }
        return 0;
    }
    if (RefuseWhileComposingMail()) {
        return 0;
    }
    if (message == kNpcIdMsg) {
        m_npcId = std::int32_t(value1);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UINpcTextEditDialogWnd::Answer()
{
    if (!m_edit) {
        return;
    }
    if (g_ReplayMgr && g_ReplayMgr->GetMode() == kNpcReplayPlaybackMode) {
        // During playback the typed text is missing, so a placeholder keeps the answer from
        // stopping at the empty check below.
        m_edit->SetText("임시");
    }
    std::string text = m_edit->GetText();
    if (text.empty()) {
        return;
    }
    // Only the first line is answered: "abc", a line feed and "def" become "abc", and the edit is
    // set to match.
    if (const std::size_t lineFeed = text.find('\n'); lineFeed != std::string::npos) {
        text.resize(lineFeed);
        m_edit->SetText(text);
    }
    UIHost& host = GetUIHost();
    if (!IsFreeOfMannerWords(text)) {
        m_edit->SetTextColor(255, 0, 0, -1);
        host.SendMsg(kChatLineMsg, GetMsgString(kNpcBadWordMsg), RgbColour(255, 0, 0), 0, 0);
        return;
    }
    const std::string compText = m_edit->GetCompText();
    const std::string tagText = m_itemTags ? m_itemTags->GetTaggedText() : std::string();
    // The mode message has one slot for link text, so a line that has both composed text and tag
    // text is refused, like one with a raw link tag. The edit is cleared but the window stays.
    if (CTagMgr::HasLinkTag(text) || (!compText.empty() && !tagText.empty())) {
        m_edit->SetText("");
        host.SendMsg(kChatLineMsg, GetMsgString(kNpcUnusableMsg), RgbColour(255, 0, 0), 0, 0);
        return;
    }
    const std::string& link = !compText.empty() ? compText : tagText;
    // The mode receives raw pointers into these local strings, so they must outlive the call. A
    // line without links passes 0 rather than an empty string.
    host.SendModeMsg(kTextModeMsg, m_npcId, reinterpret_cast<std::intptr_t>(text.c_str()),
        link.empty() ? 0 : reinterpret_cast<std::intptr_t>(link.c_str()), 0);
    host.DeleteWindow(kTextWindowId);
}
