/*
 * Lists the available queues, shows the details of one and applies for it alone, as a party or as
 * a guild. A click in the list box reaches SendMsg as a row message, which finds the queue and
 * passes it to ShowQueueInfo. That makes it the manager's current queue, which OnDraw, the
 * confirmation and Apply all read. Apply runs the refusal checks, asks the player, and looks the
 * queue up again before sending.
 */
#include "windows/social/uientryqueuewnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/uihost.h"
#include "ui/window/uitext.h"
#include "windows/social/entryqueuemgr.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kApplyTitleMsg = 1539;
constexpr int kApplyListCaptionMsg = 2149;
constexpr int kFirstLabelMsg = 2139;
constexpr int kConfirmMsgs[3] = { 2146, 2147, 2148 };
constexpr std::size_t kValueTextBytes = 259;
constexpr int kApplyFontHeight = 12;

// Kinds 1 and 2 use only the first rule value, kind 3 uses both, and any other kind gives a fixed
// text.
std::string RuleText(const SEntryQueueInfo& queue)
{
    switch (queue.ruleKind) {
    case 1:
        return FormatMsg(2151, queue.ruleValue1);
    case 2:
        return FormatMsg(2152, queue.ruleValue1);
    case 3:
        return FormatMsg(2153, queue.ruleValue1, queue.ruleValue2);
    default:
        return GetMsgString(2154);
    }
}

// The pointer belongs to g_entryQueueList and is valid only while the entry stays there, so look
// it up again after anything that may change the list.
const SEntryQueueInfo* FindQueue(int id)
{
    const auto found = g_entryQueueList.find(id);
    return found != g_entryQueueList.end() ? found->second.get() : nullptr;
}

} // namespace

void UIEntryQueueListBox::OnLBtnUp(int x, int y)
{
    // The base class goes first so that GetSelected already reflects this click.
    UIListBox::OnLBtnUp(x, y);
    if (GetSelected() >= 0 && GetParent()) {
        GetParent()->SendMsg(this, kRowChosenMsg, GetId(), GetSelected(), 0, 0);
    }
}

void UIEntryQueueListBox::AddQueue(std::string_view text, int id)
{
    // Rows are traced back to queues by their text, so texts must be unique: a second queue with
    // the same text gets no row, and the first id stays.
    if (m_ids.try_emplace(std::string(text), id).second) {
        AddItem(text);
    }
}

int UIEntryQueueListBox::GetQueueId(int row) const
{
    // A row outside the list gives -1, as does a text without an id.
    if (row < 0 || row >= GetItemCount()) {
        return -1;
    }
    const auto found = m_ids.find(m_items[std::size_t(row)]);
    return found != m_ids.end() ? found->second : -1;
}

void UIEntryQueueWnd::OnCreate(int /*width*/, int /*height*/)
{
    Resize(350, 350);
    MakeBaseButton();
    MakeCloseButton("", 0);
    m_list = new UIEntryQueueListBox;
    m_list->Create(10, 40, 130, 270, 0);
    m_list->SetBackgroundColor(240, 240, 240);
    AddChild(m_list);
    for (const auto& [id, queue] : g_entryQueueList) {
        m_list->AddQueue(queue->displayName, id);
    }
    for (int i = 0; i < kValueCount; ++i) {
        const std::string label = GetMsgString(kFirstLabelMsg + i);
        if (label.empty()) {
            // An empty label leaves both its pointers null; ShowQueueInfo and GetValueText test
            // for that.
            continue;
        }
        m_labels[i] = new UIStaticText;
        m_labels[i]->Create(GetTextWidth(label, 0, 0, kApplyFontHeight), 25);
        // Rows are 20 apart: index 0 is at y 165 and index 2 at 205. The values get their places
        // later, from these labels.
        m_labels[i]->Move(157, 165 + 20 * i);
        m_labels[i]->SetText(label, 0);
        AddChild(m_labels[i]);
        m_values[i] = new UIStaticText;
        m_values[i]->Create(157, 25);
        AddChild(m_values[i]);
    }
    if (!g_entryQueueList.empty()) {
        // Must follow the loop above, since it fills the value controls made there. The first
        // queue in the list becomes the current one without a click.
        ShowQueueInfo(*g_entryQueueList.begin()->second);
    }
    const char* applyStems[3] = { "apply_individual", "apply_party", "apply_guild" };
    for (int i = 0; i < 3; ++i) {
        // The button ids run on from kAloneButton in the order of the pictures, at x 8, 101 and
        // 194.
        AddStateButton<UIBitmapButton>(*this, kAloneButton + i, 8 + 93 * i, m_height - 24, PlainABNames(EntryQueuePicture(applyStems[i])));
    }
    AddStateButton<UIBitmapButton>(*this, kHelpButton, m_width - 62, m_height - 24, PlainABNames(EntryQueuePicture("btn_help")));
}

void UIEntryQueueWnd::ShowQueueInfo(const SEntryQueueInfo& queue)
{
    if (g_EntryQueueMgr) {
        // Showing a queue also selects it for applying, so the details on screen and the queue
        // applied for stay the same.
        g_EntryQueueMgr->SetCurrentQueue(queue.id);
    }
    // The order must match the label messages counted up from kFirstLabelMsg, as both are matched
    // by index.
    const std::string texts[kValueCount] = { queue.displayName, queue.text4,
        FormatMsg(2150, queue.memberLimit, queue.secondCount), RuleText(queue), queue.text1, queue.text2, queue.text3 };
    for (int i = 0; i < kValueCount; ++i) {
        if (!m_values[i]) {
            continue;
        }
        const std::string text = TruncateToBytes(texts[i], kValueTextBytes);
        m_values[i]->Resize(GetTextWidth(text, 0, 0, kApplyFontHeight), 25);
        m_values[i]->SetText(text, 0);
        // Set 5 pixels after the label: one at x 157 and 40 wide puts its value at x 202.
        m_values[i]->Move(m_labels[i]->GetX() + m_labels[i]->GetWidth() + 5, m_labels[i]->GetY());
        m_values[i]->Invalidate();
    }
    Invalidate();
}

std::string UIEntryQueueWnd::GetValueText(int index) const
{
    return m_values[std::size_t(index)] ? m_values[std::size_t(index)]->GetFullText() : std::string();
}

int UIEntryQueueWnd::GetSelectedIndex() const
{
    return m_list ? m_list->GetSelected() : -1;
}

void UIEntryQueueWnd::OnDraw()
{
    DrawTitleBar(true, GetMsgString(kApplyTitleMsg), 0);
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
    if (const SEntryQueueInfo* queue = g_EntryQueueMgr ? g_EntryQueueMgr->CurrentQueue() : nullptr) {
        DrawBitmap(157, 25, GetUIBitmap(ResolveUIImagePath(EntryQueuePicture(queue->imageName))), true);
    }
    TextOutWithShadow(10, 23, GetMsgString(kApplyListCaptionMsg), 0, 0x000000, 0xC0C0C0, 0, kApplyFontHeight);
}

void UIEntryQueueWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

bool UIEntryQueueWnd::ConfirmApply(std::string_view question)
{
    const SEntryQueueInfo* queue = g_EntryQueueMgr ? g_EntryQueueMgr->CurrentQueue() : nullptr;
    if (!queue) {
        return false;
    }
    // The cut applies to the joined text, so a very long queue name shortens the question.
    const std::string text = TruncateToBytes(queue->displayName + " " + std::string(question), kValueTextBytes);
    return AskPlayer(text, kMsgBoxKindYesNo, false) == kMsgBoxAnswerYes;
}

// Gives the message id of the first reason that applies, or 0 when the request may go on. The map
// and timed-state checks hold for each kind of application; party and guild then test membership,
// leadership and size in that order.
int UIEntryQueueWnd::RefusalFor(int button, const SEntryQueueInfo* queue) const
{
    if (const int* property = g_clientState.GetMapProperty(); property && *property == kNoQueueMapProperty) {
        return 2155;
    }
    if (const IGameModeView* view = GetGameModeView(); view && view->HasTimedState(kNoQueueTimedState)) {
        return 2156;
    }
    // Without a queue in hand only the member-limit checks are left out; the confirmation then
    // sends nothing.
    if (button == kPartyButton) {
        if (g_clientState.GetPartyMemberCount() == 0) {
            return 2157;
        }
        if (!g_clientState.m_isPartyLeader) {
            return 2158;
        }
        // Only members online count, and a full match passes: with a limit of 5, five online are
        // accepted and six are refused.
        if (queue && queue->memberLimit < g_clientState.GetOnlinePartyMemberCount()) {
            return 2159;
        }
    } else if (button == kGuildButton) {
        if (g_GuildInfo.m_guildId < 1) {
            return 2160;
        }
        if (!g_GuildInfo.m_isMaster) {
            return 2161;
        }
        if (queue && queue->memberLimit < g_GuildInfo.m_onlineMemberCount) {
            return 2162;
        }
    }
    return 0;
}

void UIEntryQueueWnd::Apply(int button)
{
    if (!g_EntryQueueMgr) {
        return;
    }
    if (const int refusal = RefusalFor(button, g_EntryQueueMgr->CurrentQueue())) {
        AskPlayer(GetMsgString(refusal), kMsgBoxKindOk, false);
        return;
    }
    // The id is remembered rather than the pointer, which could be left dangling if the list
    // changes while the box is open.
    const std::optional<int> queueId = g_EntryQueueMgr->CurrentQueueId();
    if (!ConfirmApply(GetMsgString(kConfirmMsgs[button]))) {
        return;
    }
    // The box ran frames: the queue is looked up again, and a queue dropped meanwhile is not
    // applied for.
    const SEntryQueueInfo* queue = g_EntryQueueMgr && queueId ? FindQueue(*queueId) : nullptr;
    // A queue that is not null also proves that the manager still exists, so the second test can
    // use it. If another queue became current meanwhile, nothing is sent, because the player
    // agreed to the earlier one.
    if (!queue || g_EntryQueueMgr->CurrentQueueId() != queueId) {
        return;
    }
    // Indexed by the button id, like kConfirmMsgs, so the ids must be 0, 1 and 2 in the order
    // alone, party, guild.
    constexpr int kTypes[3] = { CEntryQueueMgr::kApplyAlone, CEntryQueueMgr::kApplyParty, CEntryQueueMgr::kApplyGuild };
    g_EntryQueueMgr->SendApply(kTypes[button], queue->name);
}

// Messages not handled here are dropped with 0 and are not passed on to the base class.
std::intptr_t UIEntryQueueWnd::SendMsg(UIWindow* /*sender*/, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case 6:
        if (value1 >= kAloneButton && value1 <= kGuildButton) {
            Apply(int(value1));
        } else if (value1 == kHelpButton) {
            // Works as a toggle: a false result means there was no help window to delete, so one
            // is made.
            if (!GetUIHost().DeleteWindow(CEntryQueueMgr::kHelpWindow)) {
                GetUIHost().MakeWindow(CEntryQueueMgr::kHelpWindow);
            }
        } else if (value1 == kCancelButton || value1 == kCloseButtonId) {
            RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
            GetUIHost().DeleteWindow(kWindowId);
        }
        break;
    case kPlacementMsg:
        // Kept for StoreInfo, which writes the layout back to this record.
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        break;
    case UIEntryQueueListBox::kRowChosenMsg:
        // value2 carries the chosen row. A queue that has left the list since it was filled is not
        // found, and the shown details stay.
        if (const SEntryQueueInfo* queue = m_list ? FindQueue(m_list->GetQueueId(int(value2))) : nullptr) {
            ShowQueueInfo(*queue);
        }
        break;
    default:
        break;
    }
    return 0;
}
