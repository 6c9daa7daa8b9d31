/*
 * Builds the form for writing a mail, checks what was entered and hands the finished record to the
 * game mode. OnCreate makes the controls that the other methods rely on. SetReceiverInfo replaces
 * the typed receiver with a confirmed one, without which Send refuses the mail. Attaching and
 * detaching only ask for a change through SendDraggedStack; RefreshAttachments later copies the
 * client state's slots into m_attachments for drawing and hit tests. OnDraw and Send work out the
 * fee afresh from those slots and the money edit, and OnDraw also keeps the item links in step
 * with the body.
 */
#include "windows/content/uivamelcomposewnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "nlib/leadingint.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uieditctrl_currency.h"
#include "ui/text/uieditctrl_custom.h"
#include "ui/text/uiitemtagonmail.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "windows/content/uivameleditctrl3.h"
#include "windows/content/vamelrequests.h"
#include "windows/items/uiitembasewnd.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

namespace {

// Ends in a separator because ComposeBitmapPath appends the bare file name to it.
constexpr const char* kComposeFolder = "유저인터페이스\\basic_interface\\vamelsystem\\renewal\\";
constexpr std::uint32_t kComposeLineColor = 0x64FFFF;
constexpr std::uint32_t kRefusedTextColor = 0x0000FF;
constexpr std::uint32_t kGreyTextColor = 0x737373;
constexpr std::uint32_t kCounterColor = 0xD66E44;
constexpr std::uint32_t kUnaffordableFeeColor = 0x4E71CF;
constexpr int kComposeStripHeight = 16;
constexpr int kComposeSlots = 5;
// Distance between the left edges of neighbouring slots; OnDraw, HitTestAttachment and the balloon
// must all use the same step.
constexpr int kComposeSlotStep = 34;
constexpr int kFeePerSlot = 2500;
// The receiver field of the check request keeps a terminating zero.
constexpr std::size_t kMaxReceiverBytes = kMailReceiverFieldBytes - 1;
// Title limits in bytes, not letters, and both ends are allowed: 4 and 51 pass, 3 and 52 are
// refused.
constexpr int kMinTitleBytes = 4;
constexpr int kMaxTitleBytes = 51;
// Twice the edit's 500 bytes and one more, since a body with item links is sent in its longer tag
// form.
constexpr std::size_t kMaxSentBodyBytes = 1001;
constexpr int kCountPurposeMail = 13;
// The confirmed name's field is given 272 for each fill component. Kept as a byte, 272 would
// wrap to 16 and lay the dark blue name on a nearly black field; it takes the brightest value
// a byte holds instead.
constexpr int kConfirmedFrame = std::min(272, 255);

constexpr int kMsgNoReceiver = 2595;
constexpr int kMsgBadTitle = 2596;
constexpr int kMsgReceiverUnknown = 2599;
constexpr int kMsgItemWithOptions = 2600;
constexpr int kMsgCheckReceiverFirst = 2611;
constexpr int kMsgMoreThanHeld = 2613;
constexpr int kMsgBodyTooLong = 2628;
constexpr int kMsgCheckFee = 2643;
constexpr int kMsgNotAName = 2812;
constexpr int kMsgWeightTail = 3035;
constexpr int kMsgUnusableText = 3042;
constexpr int kMsgTaekwonJob = 3388;
constexpr int kMsgSendCaption = 3544;
constexpr int kMsgCheckCaption = 3545;

std::string ComposeBitmapPath(std::string_view name)
{
    std::string path(kComposeFolder);
    path += name;
    return path;
}

CBitmapRes* ComposeImage(std::string_view name)
{
    return GetUIBitmap(ComposeBitmapPath(name));
}

// Prints a message table entry as a line in the chat window; Send and CheckReceiver report each
// refusal this way and leave the form as it is.
void SystemLine(int messageId, std::uint32_t color = kComposeLineColor)
{
    GetUIHost().SendMsg(kChatLineMsg, GetMsgString(messageId), color, 0, 0);
}

std::int64_t OwnMoney()
{
    return g_clientState.m_own.m_money;
}

// amount + fee <= money without computing a sum that could overflow.
bool Affords(std::int64_t amount, std::int64_t fee, std::int64_t money)
{
    // With 10,000 held and one attachment, an amount of 7,000 costs 2,500 + 140 = 2,640, and 7,000
    // <= 7,360 passes; 7,400 costs 2,648 and fails against 7,352. When the fee alone exceeds the
    // money the right side is negative, so even an amount of 0 fails.
    return amount <= money - fee;
}

// Makes a one-line edit of at most 50 characters' length setting and gives it to the parent, which
// owns it from AddChild on; callers keep a plain pointer and must not delete it.
UIEditCtrl_Custom* MakeFormEdit(UIWindow& parent, int x, int y, int width, int height)
{
    auto* edit = new UIEditCtrl_Custom;
    edit->Create(width, height);
    edit->Move(x, y);
    edit->SetMaxLength(50);
    parent.AddChild(edit);
    return edit;
}

// Makes one of the texts about the confirmed receiver. It starts hidden, and SetReceiverInfo shows
// it once there is something to tell.
UIStaticText* MakeReceiverText(UIWindow& parent, int x, int y, int width)
{
    auto* text = new UIStaticText;
    text->Create(width, 16);
    text->Move(x, y);
    text->SetColor(198, 40, 40);
    text->SetFont(0, 11, false, false);
    text->SetShow(0);
    parent.AddChild(text);
    return text;
}

} // namespace

// Defined here because the header only declares UIItemTagOnMail; turning it into a UIWindow
// pointer needs the full class.
void UIVamelComposeWnd::SDestroyWindow::operator()(UIItemTagOnMail* tags) const
{
    UIWindow::Destroy(tags);
}

UIVamelComposeWnd::UIVamelComposeWnd() = default;

// The tags are removed while the control and this window both still exist; the explicit reset then
// frees the control before the other members and the base class are torn down.
UIVamelComposeWnd::~UIVamelComposeWnd()
{
    if (m_itemTags) {
        m_itemTags->RemoveAllTags();
    }
    m_itemTags.reset();
}

void UIVamelComposeWnd::OnCreate(int /*width*/, int /*height*/)
{
    MakeBaseButton();
    MakeCloseButton("", 0);

    m_receiverEdit = MakeFormEdit(*this, 8, 26, 150, 18);
    m_receiverEdit->SetFillColor(255, 255, 255);
    m_receiverEdit->SetBorderColor(166, 166, 166);
    m_receiverEdit->SetTextColor(49, 49, 49, -1);

    // Lies exactly over the receiver edit, with the same place and size. Just one of the two is
    // meant to be visible: the typed name first, then this disabled field after SetReceiverInfo
    // swaps them.
    m_confirmedEdit = MakeFormEdit(*this, 8, 26, 150, 18);
    m_confirmedEdit->SetFillColor(kConfirmedFrame, kConfirmedFrame, kConfirmedFrame);
    m_confirmedEdit->SetBorderColor(166, 166, 166);
    m_confirmedEdit->SetTextColor(15, 51, 149, -1);
    m_confirmedEdit->SetDisabled(true);
    m_confirmedEdit->SetShow(0);

    m_checkButton = new UIBmpTextButton;
    m_checkButton->SetBitmapName(ComposeBitmapPath("btn_confirm_id_empty_out.bmp"), UIBitmapButton::kNormal);
    m_checkButton->SetBitmapName(ComposeBitmapPath("btn_confirm_id_empty_over.bmp"), UIBitmapButton::kOver);
    const std::string pressed = ComposeBitmapPath("btn_confirm_id_empty_press.bmp");
    m_checkButton->SetBitmapName(pressed, UIBitmapButton::kPressed);
    m_checkButton->SetBitmapName(pressed, UIBitmapButton::kDisabled);
    // The bitmaps are named first because the button's size is taken from the largest width and
    // height it reports.
    m_checkButton->Create(m_checkButton->GetMaxWidth(), m_checkButton->GetMaxHeight());
    m_checkButton->Move(162, 26);
    m_checkButton->SetId(kCheckButton);
    m_checkButton->SetText(GetMsgString(kMsgCheckCaption));
    m_checkButton->SetTextStyle(0, 12, kCaptionTextColor, 0, 0, kCentred, kCentred);
    m_checkButton->SetTextStyle(1, 12, kCaptionTextColor, 0, 0, kCentred, kCentred);
    m_checkButton->SetTextStyle(2, 12, kCaptionTextColor, 1, 0, kCentred, kCentred);
    m_checkButton->SetTextStyle(3, 12, 0xC2C2C2, 0, 0, kCentred, kCentred);
    AddChild(m_checkButton);

    m_levelText = MakeReceiverText(*this, 172, 25, 256);
    m_jobText = MakeReceiverText(*this, 172, 37, 256);
    m_numberCodeText = MakeReceiverText(*this, 172, 49, 253);

    m_titleEdit = MakeFormEdit(*this, 6, 50, 155, 14);
    // Preset text of five bytes, which already satisfies the title minimum in Send.
    m_titleEdit->SetText("TITLE");

    m_bodyEdit = new UIVamelEditCtrl3;
    m_bodyEdit->Create(267, 192);
    m_bodyEdit->Move(15, 81);
    m_bodyEdit->SetMaxLength(kMaxBodyBytes);
    m_bodyEdit->SetFillColor(189, 206, 247);
    m_bodyEdit->SetTextColor(49, 49, 49, -1);
    m_bodyEdit->SetId(kBodyEditId);
    AddChild(m_bodyEdit);

    m_moneyEdit = new UIEditCtrl_Currency;
    m_moneyEdit->Create(84, 14);
    m_moneyEdit->Move(45, 348);
    m_moneyEdit->SetMaxLength(13);
    // Starting from "0" rather than empty gives GetDazoAmount a number to read before the player
    // types.
    m_moneyEdit->SetText("0");
    AddChild(m_moneyEdit);

    m_sendButton = new UIBasicButton;
    m_sendButton->SetText(70, GetMsgString(kMsgSendCaption));
    m_sendButton->Move(226, 376);
    m_sendButton->SetId(kSendButton);
    AddChild(m_sendButton);

    GetUIHost().SetFocusEdit(m_bodyEdit);
}

// Static, so it needs no window. It changes the client state only: the m_attachments of a window
// that is still open keeps its old copies until kRefreshAttachmentsMsg arrives.
void UIVamelComposeWnd::ReturnAttachmentSlots()
{
    g_clientState.ReturnMailAttachments();
}

// Only fills in the typed name. It sets neither the character id nor the number code, so Send
// still asks for the receiver to be checked.
void UIVamelComposeWnd::SetReceiverName(std::string_view name)
{
    if (m_receiverEdit) {
        m_receiverEdit->SetText(name);
    }
}

// Records the confirmed receiver and switches the form over to it: the edit and its check button
// disappear, and the disabled field with level, job and number code takes their place. No method
// here switches back, though a second call overwrites the details.
void UIVamelComposeWnd::SetReceiverInfo(std::uint32_t charId, int job, int level, std::string_view name)
{
    // Stands for all the controls used below, since OnCreate makes them together; before that
    // there is nothing to fill.
    if (!m_levelText) {
        return;
    }
    char levelText[32];
    std::snprintf(levelText, sizeof(levelText), "Lv%d", level);
    m_levelText->SetText(levelText, 0);
    m_levelText->SetShow(1);
    // Jobs 4046 and 4225 share one entry of the message table; other jobs are named by the client
    // state.
    m_jobText->SetText(
        job == 4046 || job == 4225 ? std::string(GetMsgString(kMsgTaekwonJob)) : g_clientState.GetJobName(job, -1), 0);
    m_jobText->SetShow(1);
    m_receiverCharId = charId;
    // More than a display: Send takes a non-empty number code as the sign that the receiver was
    // confirmed.
    m_numberCodeText->SetText(CClientState::MakeNumberCode(charId), 0);
    m_numberCodeText->SetShow(1);
    m_receiverEdit->SetShow(0);
    m_checkButton->SetEnable(false);
    m_checkButton->SetShow(0);
    m_confirmedEdit->SetShow(1);
    m_confirmedEdit->SetText(name);
    Invalidate();
}

void UIVamelComposeWnd::InsertItemLink(const SItemInfo& item)
{
    if (!m_bodyEdit) {
        return;
    }
    // The link control is made with the first link and dropped by FollowItemLinks when none is
    // left, so m_itemTags may be null at any time and must be tested before use.
    if (!m_itemTags) {
        m_itemTags.reset(new UIItemTagOnMail);
    }
    m_itemTags->InsertLink(item, kLinkColor, m_bodyEdit->GetText(), m_bodyEdit->GetWidth());
}

UIWindow* UIVamelComposeWnd::GetItemTagEdit()
{
    return m_bodyEdit;
}

int UIVamelComposeWnd::MeasureLinkText(std::string_view text)
{
    return GetStringWidth(text, int(text.size()));
}

std::int64_t UIVamelComposeWnd::GetDazoAmount()
{
    if (!m_moneyEdit) {
        return 0;
    }
    std::string text = m_moneyEdit->GetText();
    // The text is judged as a whole first, so one that IsNumberText refuses counts as 0 instead of
    // yielding its leading digits.
    return CClientState::IsNumberText(text) ? ReadLeadingInt64(text) : 0;
}

std::int64_t UIVamelComposeWnd::ComputeFee()
{
    // amount * 2 / 100 without the product that could overflow.
    return std::int64_t { kFeePerSlot } * g_clientState.CountMailAttachments() + GetDazoAmount() / 50;
}

// Returns a copy, so the result stays valid when m_attachments is rebuilt. Use m_hoveredSlot only
// after a non-empty result: outside the row it keeps its former value, and after a walk without a
// hit it equals the number of attachments, which is no valid index.
SItemInfo UIVamelComposeWnd::HitTestAttachment(int x, int y)
{
    if (x < 30 || x > 190 || y < 309 || y > 333) {
        return {};
    }
    for (m_hoveredSlot = 0; std::size_t(m_hoveredSlot) < m_attachments.size(); ++m_hoveredSlot) {
        const int left = 30 + kComposeSlotStep * m_hoveredSlot;
        // Both edges are excluded. For x = 70, slot 0 covers 31 to 53 and misses, slot 1 covers 65
        // to 87 and hits; x = 60 lies in the gap and finds nothing.
        if (left < x && x < left + 24) {
            return m_attachments[std::size_t(m_hoveredSlot)];
        }
    }
    return {};
}

void UIVamelComposeWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* drag)
{
    if (drag && drag->m_kind == kDragFromInventory) {
        // The drag is not ended here, because SendDraggedStack still needs the drag record when
        // kAttachMsg arrives; it ends the drag itself.
        OfferStackDrop(*this, *drag, kCountPurposeMail);
        return;
    }
    GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

void UIVamelComposeWnd::OnProcess()
{
    if (m_moneyEdit && GetUIHost().GetFocusEdit() == m_moneyEdit) {
        m_moneyEdit->OnProcess();
    }
}

// The strip ends at y 16 and the slots begin at 309, so a press can never do both things even
// though the first branch does not return.
void UIVamelComposeWnd::OnLBtnDown(int x, int y)
{
    if (y <= kComposeStripHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
    const SItemInfo item = HitTestAttachment(x, y);
    if (item.m_index != 0) {
        // Picks up the whole stack and marks it as coming from this window. An index of 0 is what
        // the empty record of a missed hit test carries.
        PickUpForDrag(kDragFromMailCompose, item, item.m_count, -1);
    }
}

void UIVamelComposeWnd::OnMouseHover(int x, int y)
{
    const SItemInfo item = HitTestAttachment(x, y);
    if (item.GetItemId() == 0) {
        return;
    }
    // The option count is told only for an identified item that has options; otherwise the plain
    // name is shown.
    const std::string text = item.m_isIdentified != 0 && item.m_optionCount > 0
        ? FormatMsg(kMsgItemWithOptions, item.GetFullName(), item.m_optionCount)
        : item.GetFullName();
    // Window coordinates above the slot, for example 98, 290 for slot 2, which GetGlobalCoor
    // converts in place to screen coordinates.
    int balloonX = 30 + kComposeSlotStep * m_hoveredSlot;
    int balloonY = 290;
    GetGlobalCoor(balloonX, balloonY);
    GetUIHost().ShowBalloonText(text, balloonX, balloonY, CClientState::GetItemNameColor(item), false);
}

void UIVamelComposeWnd::OnRBtnDown(int x, int y)
{
    const SItemInfo item = HitTestAttachment(x, y);
    if (item.GetItemId() != 0) {
        // Passes the address of a local copy as an integer; it is valid only until this call
        // returns.
        ShowLinkedItem(reinterpret_cast<std::intptr_t>(&item), false);
    }
}

// Buttons and the window's own messages end here with 0, an unknown button id included; other
// messages go on to the frame window.
std::intptr_t UIVamelComposeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kCloseButton:
            // The window asks for its own deletion, so nothing after this line may touch a member.
            GetUIHost().DeleteWindow(kWindowId);
            break;
        case kCheckButton:
            CheckReceiver();
            break;
        case kSendButton:
            Send();
            break;
        default:
            break;
        }
        return 0;
    case kRefreshAttachmentsMsg:
        RefreshAttachments();
        return 0;
    case kAttachMsg:
        SendDraggedStack(GMSG_REQ_MAIL_A04);
        return 0;
    case kDetachMsg:
        SendDraggedStack(GMSG_REQ_A06);
        return 0;
    case kShowItemInfoMsg:
        // Value 3 is an item's address carried as an integer, and 0 means there is none to show.
        if (value3 != 0) {
            ShowLinkedItem(value3, value4 != 0);
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// Shared by attaching and detaching, which differ only in the request sent. Without a game mode
// view or a drag record no request goes out, but the drag is still ended.
void UIVamelComposeWnd::SendDraggedStack(int modeMessage)
{
    UIHost& host = GetUIHost();
    IGameModeView* view = GetGameModeView();
    if (const SItemDragRecord* drag = view ? view->DragRecord() : nullptr) {
        // Must come before GMSG_END_DRAG, as index and count are read from the record of the drag
        // still in progress.
        host.SendModeMsg(modeMessage, drag->m_index, drag->m_count, 0, 0);
    }
    host.SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

// Copies the occupied slots close together: with slots 0 and 2 filled, m_attachments holds two
// entries, drawn in places 0 and 1. An index into it is therefore not a slot number.
void UIVamelComposeWnd::RefreshAttachments()
{
    m_attachments.clear();
    for (int slot = 0; slot < kComposeSlots; ++slot) {
        SItemInfo item = g_clientState.GetMailAttachment(slot);
        if (item.m_count > 0) {
            m_attachments.push_back(std::move(item));
        }
    }
    Invalidate();
}

void UIVamelComposeWnd::CheckReceiver()
{
    if (!m_receiverEdit) {
        return;
    }
    const std::string name = m_receiverEdit->GetText();
    // Only a name that is not empty, fits the request's field with its terminating zero and holds
    // no link tag is sent to the server.
    if (!name.empty() && name.size() <= kMaxReceiverBytes) {
        if (CTagMgr::HasLinkTag(name)) {
            SystemLine(kMsgNotAName);
        } else {
            SendMailReceiverCheck(name);
        }
        return;
    }
    if (!name.empty()) {
        SystemLine(kMsgReceiverUnknown);
    }
    SystemLine(CTagMgr::HasLinkTag(name) ? kMsgNotAName : kMsgNoReceiver);
}

// Tries three sources, and the last one that is not empty wins: the plain text, then the composed
// pieces, then the tagged text. The tag form has to win because the edit's own text does not carry
// the links' tags.
std::string UIVamelComposeWnd::BodyToSend()
{
    std::string body = m_bodyEdit->GetText();
    if (std::string pieces = m_bodyEdit->TakeComposedText(); !pieces.empty()) {
        body = std::move(pieces);
    }
    if (m_itemTags && !m_itemTags->GetTaggedText().empty()) {
        body = m_itemTags->GetTaggedText();
    }
    return body;
}

// Checks in a fixed order and stops at the first failure, so the player gets one message at a
// time. The window stays open after a successful send too; closing it is not done here.
void UIVamelComposeWnd::Send()
{
    if (!m_bodyEdit) {
        return;
    }
    if (m_receiverEdit->GetText().empty() && m_confirmedEdit->GetText().empty()) {
        SystemLine(kMsgNoReceiver);
        return;
    }
    const int titleBytes = int(m_titleEdit->GetText().size());
    if (titleBytes < kMinTitleBytes || titleBytes > kMaxTitleBytes) {
        SystemLine(kMsgBadTitle);
        return;
    }
    // The limit is the server's, on what is sent: the links' tag form counts.
    std::string body = BodyToSend();
    if (body.size() > kMaxSentBodyBytes) {
        SystemLine(kMsgBodyTooLong);
        return;
    }
    const std::int64_t amount = GetDazoAmount();
    const std::int64_t fee = ComputeFee();
    const std::int64_t money = OwnMoney();
    // Tested apart from the fee so that asking for more than is held gets its own message.
    if (amount > 0 && amount > money) {
        SystemLine(kMsgMoreThanHeld);
        return;
    }
    // With 100,000 held, an amount of 99,000 passes the test above but costs 1,980, and 99,000 >
    // 98,020 ends here. The second half covers a mail without money whose attachments alone cost
    // too much.
    if ((amount > 0 && !Affords(amount, fee, money)) || (fee > 0 && fee > money)) {
        SystemLine(kMsgCheckFee);
        return;
    }
    if (m_numberCodeText->GetFullText().empty()) {
        SystemLine(kMsgCheckReceiverFirst);
        return;
    }
    // Looks at the edit's own text and not at the body to send, whose tag form rightly holds
    // links. A tag typed by hand clears the edit.
    if (CTagMgr::HasLinkTag(m_bodyEdit->GetText())) {
        m_bodyEdit->SetText("");
        SystemLine(kMsgUnusableText, kRefusedTextColor);
        return;
    }
    // Only 0 <= amount <= the money held, an int, reaches the record's 32 bits.
    if (amount < 0 || amount > money) {
        return;
    }
    SMailSendRecord record;
    record.receiverId = m_receiverCharId;
    // Id and name both come from the confirmation, not from the edit the player typed in.
    record.receiverName = m_confirmedEdit->GetText();
    record.title = m_titleEdit->GetText();
    record.body = std::move(body);
    record.money = static_cast<std::int32_t>(amount);
    // The record lives on this stack frame, so the handler must be done with it, or have copied
    // it, before the call returns.
    GetUIHost().SendModeMsg(GMSG_REQ_MAIL_SEND, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
}

// Brings the links in line with the edited body. The order matters: lines and text are handed over
// first, RebuildText works from them, and only then does an empty record list mean that no link is
// left.
void UIVamelComposeWnd::FollowItemLinks()
{
    if (!m_itemTags || !m_bodyEdit) {
        return;
    }
    m_itemTags->SetLines(m_bodyEdit->GetLines());
    m_itemTags->SetTagString(m_bodyEdit->GetText(), m_bodyEdit->GetWidth());
    m_itemTags->RebuildText();
    if (m_itemTags->GetRecords().empty()) {
        // Freed after the draw in progress; the field is clear at once.
        m_itemTags.reset();
    }
}

void UIVamelComposeWnd::OnDraw()
{
    ClearDC(kKeyColor);
    DrawBitmap(0, 0, ComposeImage("bg_vamel_read.bmp"), true);
    // The balloon is the background for level, job and number code, so it appears together with
    // the confirmed name.
    if (m_confirmedEdit && m_confirmedEdit->IsShown()) {
        DrawBitmap(161, 21, ComposeImage("bg_id_balloon.bmp"), true);
    }

    char text[64];
    std::snprintf(text, sizeof(text), "/ %d", kMaxBodyBytes);
    TextOut(261, 276, text, 0, 0, 10, kCounterColor);
    // Counts the edit's bytes, so a letter of two bytes counts twice; the longer tag form that
    // Send measures is not shown.
    const int bodyBytes = m_bodyEdit ? int(m_bodyEdit->GetText().size()) : 0;
    TextOutRightAligned(258, 276, std::to_string(bodyBytes), 0, 0, 10, kCounterColor);

    DrawBitmap(199, 305, ComposeImage("bg_weight.bmp"), true);
    TextOut(245, 316, GetMsgString(kMsgWeightTail), 0, 0, 11, kGreyTextColor);
    TextOutRightAligned(244, 316, std::to_string(g_clientState.m_mailAttachmentValue), 0, 0, 11, kGreyTextColor);

    const std::int64_t money = OwnMoney();
    DrawBox(35, 347, 95, 16, 0xFFFFFFFF);
    DrawBoxLine(35, 347, 95, 16, 0xFFA6A6A6);
    DrawBitmap(19, 342, ComposeImage("icon_dazo.bmp"), true);
    TextOut(135, 350, "/", 0, 0, 11, kGreyTextColor);
    std::snprintf(text, sizeof(text), "%s Dazo", FormatNumberWithCommas64(money).c_str());
    TextOut(144, 350, text, 0, 0, 11, kGreyTextColor, true);

    DrawBitmap(9, 377, ComposeImage("bg_tax.bmp"), true);
    const std::int64_t amount = GetDazoAmount();
    const std::int64_t fee = ComputeFee();
    const bool affordable = Affords(amount, fee, money);
    TextOutRightAligned(104, 382, FormatNumberWithCommas64(fee), 0, 0, 11, affordable ? 0 : kUnaffordableFeeColor);

    if (m_moneyEdit && !m_moneyEdit->GetText().empty()) {
        const bool tooMuch = amount > money || !affordable;
        // The colour is set only when it changes. The comparison expects red in the lowest byte,
        // so (255, 0, 0) reads back as 0x0000FF.
        if (m_moneyEdit->GetTextColor() != (tooMuch ? 0x0000FFu : 0u)) {
            m_moneyEdit->SetTextColor(tooMuch ? 255 : 0, 0, 0, -1);
        }
    }

    // Leaves the amount out: the icons are tinted only when the fee alone is too high, as with
    // three stacks costing 7,500 and 6,000 held.
    const bool feeCovered = fee <= money;
    for (int i = 0; i < kComposeSlots; ++i) {
        const int x = 26 + kComposeSlotStep * i;
        DrawBitmap(x, 319, ComposeImage("shadow_item_off.bmp"), true);
        if (std::size_t(i) >= m_attachments.size()) {
            continue;
        }
        DrawBitmap(x, 319, ComposeImage("shadow_item_on.bmp"), true);
        const SItemInfo& item = m_attachments[std::size_t(i)];
        if (feeCovered) {
            // Four to the right of the shadow, at 30 + 34 i, where HitTestAttachment expects the
            // slot.
            DrawItemIconWithCount(x + 4, 309, &item, false, false);
        } else {
            DrawItemIconTinted(1, x + 4, 309, &item, item.m_isIdentified != 0, false);
        }
    }

    // Runs on every draw, so edits to the body reach the links without a message of their own.
    FollowItemLinks();
}
