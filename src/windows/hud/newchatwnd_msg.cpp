// The main chat window's messages, its typed lines and its two drop-down lists.
#include "windows/hud/uinewchatwnd.h"

#include "appbase/clientinfo.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "mode/game/gamemodehooks.h"
#include "net/replaymgr.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "state/optionbits.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uichateditctrl.h"
#include "ui/text/uichathisbox.h"
#include "ui/text/uiwhispereditctrl.h"
#include "ui/uicolours.h"
#include "windows/hud/chatwndsupport.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr int kChatListItemMsg = 31;
constexpr int kChatListSelectMsg = 40;
constexpr int kChatListReportMsg = 83;
constexpr int kChatWhisperModeMsg = 11;
constexpr int kChatCommandModeMsg = 42;
constexpr int kReplayChatOption = 6;
constexpr int kSendGroupCount = 4;
constexpr std::uint32_t kChatNameRefusalColour = ColorRefFromRgb(0xFFFF64);
// Chat commands that take a name, which must hold no item link.
constexpr std::array kChatNameCommands = { 18, 26, 55 };
constexpr int kBlockWhisperCommand = 18;
constexpr int kUnblockWhisperCommand = 19;

// The chat is hidden only while a replay plays whose recorded chat option is 0; without a replay
// manager it is not hidden.
bool IsChatHiddenByPlayback()
{
    return g_ReplayPlaying && g_ReplayMgr && g_ReplayMgr->GetRecordOption(kReplayChatOption) == 0;
}

bool HasItemLinkMarkup(std::string_view text)
{
    return text.find("<ITEML>") != std::string_view::npos || text.find("</ITEML>") != std::string_view::npos;
}

} // namespace

// Hands each message to its handler and the unknown ones to the base class. While playback hides
// the chat it answers 1 and handles nothing, so neither lines nor sizes change then.
std::intptr_t UINewChatWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (IsChatHiddenByPlayback()) {
        return 1;
    }
    const bool stickOn = g_WindowMgr && g_WindowMgr->LayoutValues().chatStickOn;
    switch (message) {
    case 2:
        if (stickOn) {
            StepSize(value1 == 0);
        }
        return 0;
    case 3:
    case 4:
        if (m_currentTab >= 0 && std::size_t(m_currentTab) < m_boxes.size()) {
            UIChatHisBox* box = m_boxes[std::size_t(m_currentTab)];
            if (box->IsScrollable()) {
                box->SendMsg(this, message == 3 ? 9 : 10, 0, 0, 0, 0);
            }
        }
        return 0;
    case kButtonMsg:
        OnButton(int(value1), value2);
        return 0;
    case 14:
        if (value1 == 2 && stickOn) {
            if (const int level = LevelForHeight(int(value3)); level != GetState()) {
                SetSizeLevel(level);
            }
        }
        return 0;
    case 15:
        SetSizeLevel(int(value1));
        return 0;
    case 16:
        if (stickOn && GetState() == 0) {
            SetSizeLevel(1);
        }
        return 0;
    case 22:
        SelectTab(int(value1));
        return 0;
    case 34:
        RestorePlace();
        return 0;
    case 37:
        RouteLine(ChatTextOf(value1), std::uint32_t(value2), int(value3), ChatTextOf(value4));
        return 0;
    case 39:
        // From the name input the value picks a name directly; from any other sender it is a row
        // of whichever list was opened last.
        if (sender && sender == m_whisperInput) {
            SelectWhisperName(int(value1));
        } else {
            OnListChoice(int(value1));
        }
        return 0;
    case 54:
        GetUIHost().SetFocusEdit(m_chatInput);
        return 0;
    case 70:
        RemoveWhisperName(ChatTextOf(value1));
        return 0;
    case 115:
        return 0;
    case 116:
        // Passed as a raw pointer, not through ChatTextOf, because OnTabText reads null as "no new
        // name" and an empty text as a name.
        OnTabText(sender, reinterpret_cast<const char*>(value1), int(value2), int(value3));
        return 0;
    case 117:
        DetachTab(sender);
        return 0;
    case 118:
        DockWindow(sender);
        return 0;
    case 154:
        for (UIChatHisBox* box : m_boxes) {
            box->RefreshLinkNames(ChatTextOf(value1));
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UINewChatWnd::OnButton(int id, std::intptr_t value2)
{
    switch (id) {
    case kSendId:
        SendTypedLine();
        break;
    case kOptionsId:
        if (UIWindow* options = GetUIHost().MakeWindow(kChatOptionWindowId)) {
            options->SendMsg(this, kButtonMsg, kOptionsId, m_currentTab, 1, 0);
        }
        break;
    case kDeleteTabId:
        DeleteTab();
        break;
    case kSizeStepId:
        // Value 0 asks to grow, and going through message 2 keeps the step tied to the stick
        // switch.
        SendMsg(this, 2, 0, 0, 0, 0);
        break;
    case kWhisperListId:
        OpenWhisperList();
        break;
    case kSendGroupId:
        OpenSendGroupList();
        break;
    case kAddHistoryValue:
        if (g_WindowMgr) {
            g_WindowMgr->AddChatHistory(ChatTextOf(value2));
        }
        break;
    case kStickId:
        if (g_WindowMgr) {
            g_WindowMgr->LayoutValues().chatStickOn = 1;
        }
        m_currentTab = 0;
        // A remembered level of 0 is raised to 1, so this button does not bring the window back at
        // level 0.
        if (m_restoreLevel == 0) {
            m_restoreLevel = 1;
        }
        SetSizeLevel(m_restoreLevel);
        Invalidate();
        break;
    case kDetachId:
        SendMsg(this, 117, m_currentTab, 0, 0, 0);
        break;
    case kAddTabId:
        AddTab();
        break;
    default:
        break;
    }
}

void UINewChatWnd::StepSize(bool grow)
{
    SetSizeLevel(NextSizeLevel(GetState(), grow));
}

void UINewChatWnd::RestorePlace()
{
    if (!g_WindowMgr) {
        return;
    }
    int x = g_WindowMgr->GetChatWndX();
    int y = g_WindowMgr->GetChatWndY();
    // A place that is negative or lets the window reach past the screen gives way to the bottom
    // left corner: with a screen 768 high and a window of 120, y may be 648 at most.
    if (x < 0 || y < 0 || x > g_screenWidth - GetWidth() || y > g_screenHeight - GetHeight()) {
        x = 0;
        y = g_screenHeight - GetHeight();
    }
    Move(x, y);
    SetSizeLevel(g_WindowMgr->LayoutValues().chatStatus);
    // Set again so that the chosen place holds even if the size change moves the window.
    Move(x, y);
}

void UINewChatWnd::RefuseTypedLine(bool clearInput)
{
    if (clearInput) {
        m_chatInput->SetText("");
    }
    ShowChatWndLine(GetMsgString(3042), kChatRed);
}

// Sends the typed line as a whisper, an emotion or a chat command; plain speech takes the command
// path too. The order matters: the word checks and the length test come first, then the line is
// stored and the input emptied, and only then is the route chosen.
void UINewChatWnd::SendTypedLine()
{
    if (g_clientState.m_heldOptions.canSetChatMode && !(g_WindowMgr && g_WindowMgr->IsChatInputActive())) {
        return;
    }
    std::string text = m_chatInput->GetText();
    text = text.substr(0, text.find('\n'));
    if (!IsFreeOfMannerWords(text)) {
        RefuseTypedLine(true);
        return;
    }
    const std::string composition = m_chatInput->GetCompText();
    const bool links = m_chatInput->HasItemLinks();
    if (links) {
        // A text still being composed is not joined to a line with links, so such a line is
        // refused; without links the composed text takes the place of the input's text.
        if (!composition.empty()) {
            m_chatInput->RemoveAllItemTags();
            RefuseTypedLine(true);
            return;
        }
        text = m_chatInput->GetTaggedText();
    } else if (!composition.empty()) {
        text = composition;
    }
    // The text may now be the tagged or the composed one, which the first check did not see.
    if (!IsFreeOfMannerWords(text)) {
        RefuseTypedLine(true);
        return;
    }
    // Measured with its link markup before anything changes: a line the server would cut
    // stays in the input, links and all, for the player to shorten.
    if (text.size() > kMaxLineBytes) {
        RefuseTypedLine(false);
        return;
    }
    if (links) {
        m_chatInput->RemoveAllItemTags();
    }
    // The history has to take the line before the input is emptied below.
    m_chatInput->StoreHistory();
    m_lastEdit = m_chatInput;
    GetUIHost().SetFocusEdit(m_chatInput);
    m_chatInput->SetText("");
    // The call to text.front() below also relies on this, as it needs at least one character.
    if (text.empty()) {
        return;
    }
    if (GetServiceType() == 1 && !IsAsciiText(text.c_str())) {
        ShowChatWndLine(GetMsgString(190), kChatRed);
        return;
    }
    const std::string target = m_whisperInput->GetText();
    // A line that starts with a slash is a command even when a whisper name is filled in.
    if (!target.empty() && text.front() != '/') {
        if (g_WindowMgr) {
            // The message below carries only the partner's name; the line itself is handed over
            // here, so this must come first.
            g_WindowMgr->SetChatText(text);
        }
        GetUIHost().SendModeMsg(kChatWhisperModeMsg, ChatTextValue(target), 0, 0, 0);
        return;
    }
    if (g_clientState.ParseEmotionText(text)) {
        return;
    }
    RunChatCommand(text);
}

// Parses the line through the client state, which yields a command id, the arguments and the
// offset where the text to send begins. An offset of -1 leaves the window manager's chat text as
// it was.
void UINewChatWnd::RunChatCommand(const std::string& text)
{
    int id = 0;
    std::array<std::string, 3> args;
    const int offset = g_clientState.ExecuteChatCommand(text.c_str(), id, args);
    // The id is known only after the parse, so the link test follows it; a refused command does
    // not reach the game mode.
    if (std::find(kChatNameCommands.begin(), kChatNameCommands.end(), id) != kChatNameCommands.end()
        && HasItemLinkMarkup(text)) {
        ShowChatWndLine(GetMsgString(2812), kChatNameRefusalColour);
        return;
    }
    if (id == kBlockWhisperCommand || id == kUnblockWhisperCommand) {
        const SGameModeHooks& hooks = GameModeHooks();
        const auto& change = id == kBlockWhisperCommand ? hooks.addWhisperBlock : hooks.removeWhisperBlock;
        // A hook that is not set is reported on stderr, and the command still goes on to the game
        // mode.
        if (change) {
            change(args[0]);
        } else {
            std::fprintf(stderr, "quenmark: there is no whisper block list; chat command %d is not carried out\n", id);
        }
    }
    if (offset != -1 && g_WindowMgr) {
        // An offset of 3 in "/p hello" leaves "hello". The limit keeps substr from throwing when
        // the offset lies past the end.
        g_WindowMgr->SetChatText(std::string_view(text).substr(std::min(std::size_t(offset), text.size())));
    }
    // The arguments travel as the address of a local array, so the receiver must read them before
    // this call returns.
    GetUIHost().SendModeMsg(kChatCommandModeMsg, id, reinterpret_cast<std::intptr_t>(&args), 0, 0);
}

void UINewChatWnd::OpenWhisperList()
{
    UIHost& host = GetUIHost();
    // Both drop-down lists use the same window id, so one that is still open has to go first.
    host.DeleteWindow(kChatListWindowId);
    m_listMode = kWhisperNames;
    const std::vector<std::string>& names = m_whisperInput->Names();
    if (names.empty()) {
        ShowChatWnd();
        ShowChatWndLine(GetMsgString(192), kChatRed);
        return;
    }
    UIWindow* list = host.MakeWindow(kChatListWindowId);
    if (!list) {
        return;
    }
    for (const std::string& name : names) {
        list->SendMsg(this, kChatListItemMsg, ChatTextValue(name), 0, 0, 0);
    }
    // The extra empty row gets the index names.size(), which OnListChoice lets through for that
    // reason.
    const std::string empty;
    list->SendMsg(this, kChatListItemMsg, ChatTextValue(empty), 0, 0, 0);
    list->SendMsg(this, kChatListSelectMsg, m_whisperInput->NamePos(), 0, 0, 0);
    // Each row counts 16 pixels, up to five rows: two names and the empty row give 48, while seven
    // names stay at 80.
    const int height = std::min(int(names.size() + 1) * 16, 80);
    list->Resize(112, height);
    list->SendMsg(this, kChatListReportMsg, kWindowId, 0, 0, 0);
    int x = 0;
    int y = 0;
    m_chatInput->GetGlobalCoor(x, y);
    // The list stands above the input and overlaps it by one pixel: an input at y 700 and a height
    // of 48 give 653.
    list->Move(GetX() + 1, y - height + 1);
}

void UINewChatWnd::OpenSendGroupList()
{
    UIHost& host = GetUIHost();
    host.DeleteWindow(kChatListWindowId);
    m_listMode = kSendGroups;
    UIWindow* list = host.MakeWindow(kChatListWindowId);
    if (!list) {
        return;
    }
    // The row number becomes the chat channel in OnListChoice, so the order of these texts must
    // match the channel numbers 0 to 3.
    for (const int textId : { 85, 86, 437, 2361 }) {
        const std::string item = GetMsgString(textId);
        list->SendMsg(this, kChatListItemMsg, ChatTextValue(item), 0, 0, 0);
    }
    list->SendMsg(this, kChatListSelectMsg, g_clientState.m_chatChannel, 0, 0, 0);
    list->Resize(112, 48);
    list->SendMsg(this, kChatListReportMsg, kWindowId, 0, 0, 0);
    int x = 0;
    int y = 0;
    m_chatInput->GetGlobalCoor(x, y);
    list->Move(GetX() + GetWidth() - 115 + 1, y - 47);
}

// Reads the row according to m_listMode, set when a list is opened, because only the row number is
// passed in.
void UINewChatWnd::OnListChoice(int index)
{
    if (m_listMode == kSendGroups) {
        // A stray or replayed choice must not direct the player's lines anywhere else.
        if (index < 0 || index >= kSendGroupCount) {
            return;
        }
        g_clientState.m_chatChannel = index;
        switch (index) {
        case 0:
            m_chatInput->SetTextColor(0, 0, 0, -1);
            break;
        case 1:
            m_chatInput->SetTextColor(128, 0, 128, -1);
            break;
        case 2:
            m_chatInput->SetTextColor(0, 128, 128, -1);
            break;
        default:
            break;
        }
        Invalidate();
        return;
    }
    if (index < 0 || std::size_t(index) > m_whisperInput->Names().size()) {
        return;
    }
    SelectWhisperName(index);
    GetUIHost().SetFocusEdit(m_whisperInput);
    GetUIHost().SetFocusEdit(m_chatInput);
}

// Takes a name out and keeps the position on the same choice: with A, B and C and position 2,
// removing A moves it to 1, still C. Removing the chosen name sets it to the new count, the index
// of the empty row.
void UINewChatWnd::RemoveWhisperName(std::string_view name)
{
    std::vector<std::string>& names = m_whisperInput->Names();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) {
        return;
    }
    // Worked out before the erase, which makes the iterator invalid.
    const int removed = int(found - names.begin());
    names.erase(found);
    int& position = m_whisperInput->NamePos();
    if (position == removed) {
        position = int(names.size());
    } else if (position > removed) {
        --position;
    }
}

// Follows a change of the tabs. From the tab control, a name is stored in the tab's record and the
// option window is told; a null name only lays out and redraws the header. For any other sender
// just an area inside the window is cleared.
void UINewChatWnd::OnTabText(UIWindow* sender, const char* name, int index, int width)
{
    if (GetHeight() <= 40) {
        return;
    }
    if (sender != m_tabControl) {
        ClearDCRect(kColorKey, 5, 18, GetWidth() - 6, GetHeight() - 26);
        return;
    }
    if (name) {
        if (SSubChatWndSetting* record = FindChatRecord(g_clientState.m_subChatTabSettings, index)) {
            record->tabName = name;
        }
        RecalcTabWidth();
        GetUIHost().SetFocusEdit(m_lastEdit);
        NotifyChatOptionWindow(this, m_currentTab, 1, 2);
    }
    // A width of 0 stands for the tab control's present width.
    ClearDCRect(kColorKey, 3, 0, (width != 0 ? width : m_tabControl->GetWidth()) + 3, m_tabControl->GetHeight());
    LayoutHeaderButtons();
    Invalidate();
}
