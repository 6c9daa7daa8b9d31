/*
 * Runs a chat room window: typed lines go to the game mode, received lines are filtered, wrapped
 * and listed with their speaker, and a map from name to role feeds the member list. Commands enter
 * through SendMsg, which unpacks the values and calls a handler. Expelling, handing over and
 * leaving only send a mode message; the members change when a member message comes in. The name
 * selected in the list decides whether a line is a whisper and what the menu offers. Replay data
 * is a run of tagged blocks, restored largely by sending the window its own messages.
 */
#include "windows/chatrooms/uichatroomwnd.h"

#include "appbase/clientinfo.h"
#include "appmode/gamemodeview.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "nlib/bytereader.h"
#include "nlib/replayblock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/displaysettings.h"
#include "state/optionbits.h"
#include "ui/controls/chatroominfo.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiresizer.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uimemberlistbox.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/tagmgr.h"
#include "ui/text/textwrap.h"
#include "ui/text/uichateditctrl.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/hud/chatlogfile.h"
#include "windows/social/menuitem.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kPageUpMsg = 3;
constexpr int kPageDownMsg = 4;
constexpr int kSizeMsg = 14;
constexpr int kSettingsMsg = 34;
constexpr int kLineMsg = 37;
constexpr int kClearMembersMsg = 43;
constexpr int kSetMemberMsg = 44;
constexpr int kRemoveMemberMsg = 45;
constexpr int kChangeRoleMsg = 46;
constexpr int kMenuChoiceMsg = 48;
constexpr int kMenuMsg = 49;
constexpr int kChatRoomLayoutMsg = 53;
constexpr int kReplayMsg = 123;
constexpr int kGripType = 7;
constexpr int kControlId = 167;
constexpr int kInputId = 477;
constexpr int kMaxInputBytes = 70;

// Game-mode messages.
constexpr int kWhisperModeMsg = 11;
constexpr int kChatModeMsg = 42;
constexpr int kGiveOwnerModeMsg = 46;
constexpr int kExpelModeMsg = 47;
constexpr int kLeaveModeMsg = 48;

// Window manager message types.
constexpr int kChatLineType = 1;
constexpr int kShowChatType = 3;

constexpr int kMenuWindowId = 18;
constexpr int kRoomSettingsWindowId = 30;

// These values are stored with each menu entry; the menu itself answers with an entry's index,
// which RunMenuCommand turns back into one of them.
enum EMenuCommand { kExpel = 0, kGiveOwner = 1, kSettings = 2, kInfo = 3, kSaveLog = 11, kAddFriend = 21 };

constexpr std::uint32_t kReplayStartColor = 0xFFFF00;
constexpr int kOwnerRole = 0;
constexpr int kMemberRole = 1;
constexpr int kNoRole = -1;

// Both markers begin with the closing bracket, so the place where one is found is also the end of
// the name before it.
constexpr const char* kEnterMarker = ")님이 입장 하였습니다.";
constexpr const char* kLeaveMarker = ")님이 퇴장 하였습니다.";
constexpr const char* kItemLinkOpen = "<ITEML>";
constexpr const char* kItemLinkClose = "</ITEML>";

int MemberListWidth(int width)
{
    // A fifth of the width, multiplied first so the division loses less: 280 gives 56 and 300
    // gives 60.
    return width * 56 / 280;
}

void ChatLine(std::string_view text, std::uint32_t color)
{
    GetUIHost().SendMsg(kChatLineType, text, color, 0, 0);
}

std::intptr_t TextValue(const std::string& text)
{
    // Only the address is passed on, so the string has to outlive the call that receives it.
    return reinterpret_cast<std::intptr_t>(text.c_str());
}

// The first `limit` bytes at most, cut between characters.
std::string CutAtChar(std::string_view text, std::size_t limit)
{
    std::size_t length = 0;
    while (length < text.size()) {
        const std::size_t next = plat::CharNext(plat::AnsiCodePage(), text, length);
        // A character that would cross the limit is left out whole: with a limit of 70, a two-byte
        // character starting at offset 69 ends at 71, so the result has 69 bytes.
        if (next > limit) {
            break;
        }
        length = next;
    }
    return std::string(text.substr(0, length));
}

std::string PayloadText(std::span<const std::uint8_t> payload)
{
    const std::string text(reinterpret_cast<const char*>(payload.data()), payload.size());
    // The text ends at the first zero byte or at the size limit, whichever comes first; without a
    // zero byte, find gives npos and the limit decides.
    return text.substr(0, std::min(text.find('\0'), UIChatRoomWnd::kMaxReplayTextBytes));
}

std::span<const std::uint8_t> TextBytes(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

// The text of a name between the bytes of the line, when it fits a speaker name.
std::string SpeakerPart(std::string_view line, std::size_t from, std::size_t to)
{
    // The order test comes first because the subtraction is unsigned and would wrap to a huge
    // length when `to` lies before `from`.
    if (to <= from || to - from > UIChatRoomWnd::kMaxSpeakerBytes) {
        return {};
    }
    return std::string(line.substr(from, to - from));
}

} // namespace

void UIChatRoomWnd::OnCreate(int width, int height)
{
    m_defaultButtonId = kSendButton;

    // ResizeTo repeats the placing of the grip, the input, the history and the member list, so a
    // changed offset here needs the same change there.
    m_resizer = new UIResizer;
    m_resizer->Create(16, 16);
    m_resizer->SetType(kGripType);
    m_resizer->SetBitmap("유저인터페이스\\btn_resize.bmp");
    m_resizer->SetColor(0xFFFF00FF, 0xFFFF00FF);
    m_resizer->Move(width - 15, height - 15);
    AddChild(m_resizer);

    m_input = new UIChatEditCtrl;
    m_input->Create(width - 30, 16);
    m_input->Move(3, height - 18);
    m_input->SetMaxLength(kMaxInputBytes);
    m_input->SetFillColor(242, 242, 242);
    m_input->SetId(kInputId);
    AddChild(m_input);
    GetUIHost().SetFocusEdit(m_input);

    const int listWidth = MemberListWidth(width);
    m_history = new UIChatHisBox2;
    m_history->Create(0, 0, width - listWidth - 3, height - 38, 0);
    m_history->Move(1, 17);
    m_history->SetId(kControlId);
    AddChild(m_history);

    m_memberList = new UIMemberListBox;
    m_memberList->Create(0, 0, listWidth, height - 38, 0);
    m_memberList->Move(width - listWidth - 1, 17);
    m_memberList->SetId(kControlId);
    AddChild(m_memberList);

    m_closeButton = MakeCloseButton("/q", 0);

    m_titleText = new UIStaticText;
    m_titleText->Create(width - 30, 15);
    m_titleText->Move(9, 2);
    m_titleText->SetFont(0, 12, false, false);
    AddChild(m_titleText);
}

void UIChatRoomWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawTitleBar(false, "", 0);
    DrawBackground(17, 0, "");
    // Fills the one-pixel gap between the two lists: at a width of 280 the history covers x 1 to
    // 221, this line is at 222 and the member list starts at 223.
    DrawBox(width - MemberListWidth(width) - 2, 17, 1, height - 38, GetColorChipColor(20, 6));
    DrawButtonBar(0, 0, 1);
}

void UIChatRoomWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

int UIChatRoomWnd::SnapWidth(int width)
{
    // Clamping first keeps the difference from going negative, so the division rounds down to
    // whole steps: a request two and a half steps above the minimum gets two.
    return kMinWidth + (std::clamp(width, kMinWidth, kMaxWidth) - kMinWidth) / kSizeStep * kSizeStep;
}

int UIChatRoomWnd::SnapHeight(int height)
{
    return kMinHeight + (std::clamp(height, kMinHeight, kMaxHeight) - kMinHeight) / kSizeStep * kSizeStep;
}

void UIChatRoomWnd::ResizeTo(int requestedWidth, int requestedHeight)
{
    const int width = SnapWidth(requestedWidth);
    const int height = SnapHeight(requestedHeight);
    // Sizes are compared after snapping, so dragging the grip within one step lays nothing out
    // again.
    if (width != GetWidth() || height != GetHeight()) {
        Resize(width, height);
        const int listWidth = MemberListWidth(width);
        m_resizer->Move(width - 15, height - 15);
        m_input->Resize(width - 30, 16);
        m_input->Move(3, height - 18);
        m_history->Resize(width - listWidth - 3, height - 38, true);
        m_history->Move(1, 17);
        m_memberList->Resize(listWidth, height - 38);
        m_memberList->Move(width - listWidth - 1, 17);
        m_closeButton->Move(width - 14, 3);
        m_titleText->Resize(width - 30, 12);
        // The ellipsis depends on the width, so the full text is set again instead of the
        // shortened one, which could not grow back.
        const std::string text = m_titleText->GetFullText();
        m_titleText->SetTextEllipsis(text);
    }
    // Runs even when the size stayed the same; the hook may be unset.
    if (g_WindowMgr && g_WindowMgr->Hooks().updateSnapRect) {
        g_WindowMgr->Hooks().updateSnapRect(this);
    }
}

void UIChatRoomWnd::ApplySettings(const SChatRoomInfo& info)
{
    // Keeps the title up to the first carriage return; without one, find gives npos and substr
    // keeps it whole.
    m_title = info.title.substr(0, info.title.find('\r'));
    m_password = info.password;
    m_kindFlag = info.kindFlag;
    m_memberCount = info.memberCount;
    m_memberLimit = info.memberLimit;
    m_roomId = info.roomId;
    std::string line = std::string(GetMsgString(m_kindFlag == 0 ? 89 : 90)) + m_title + " ("
        + std::to_string(m_memberCount) + "/" + std::to_string(m_memberLimit) + ")";
    // Only the shown line is filtered. m_title keeps the title as received, and the replay data
    // and the log's file name are made from that.
    if (HasMannerWord(line)) {
        FilterMannerWords(line);
    }
    m_titleText->SetTextEllipsis(line);
    Invalidate();
}

std::string UIChatRoomWnd::SelectedName() const
{
    const int row = m_memberList->GetSelected();
    const std::vector<std::string>& names = m_memberList->GetItems();
    // No selection, or a row past the end, gives an empty name, which the callers take as nobody
    // selected.
    return row >= 0 && std::size_t(row) < names.size() ? names[std::size_t(row)] : std::string();
}

int UIChatRoomWnd::RoleOf(const std::string& name) const
{
    const auto found = m_members.find(name);
    return found == m_members.end() ? kNoRole : found->second;
}

// Builds one outgoing line and sends it as a whisper, an emotion or ordinary chat. A refused link
// tag empties the input box, while a refused non-ASCII line stays there to be edited; neither
// reaches the history.
void UIChatRoomWnd::SendLine(int kind)
{
    const std::string typed = m_input->GetText();
    if (typed.empty()) {
        return;
    }
    if (CTagMgr::HasLinkTag(typed)) {
        m_input->SetText("");
        ChatLine(GetMsgString(3042), kRefusalColor);
        return;
    }
    std::string line;
    if (!m_input->GetCompText().empty()) {
        line = m_input->GetCompText();
    } else if (typed.find('<') != std::string::npos && m_input->HasItemLinks()) {
        // The link-tag check above looked at the typed text, so what GetTaggedText returns is not
        // put through it.
        line = m_input->GetTaggedText();
    } else {
        line = typed;
    }
    // The cut comes after the form of the line is chosen, because a tagged line can be longer than
    // the text typed.
    line = CutAtChar(line, kMaxSendBytes);
    if (line.empty()) {
        return;
    }
    if (GetServiceType() == 1 && !IsAsciiText(line.c_str())) {
        ChatLine(GetMsgString(190), kRefusalColor);
        return;
    }
    const auto setChatText = ClientStateHooks().setChatText;
    const std::string selected = SelectedName();
    // A leading slash skips the whisper, so commands still work while a member is selected.
    // Selecting oneself also leaves the line as ordinary chat. The call to front() relies on the
    // empty line having returned above.
    if (!selected.empty() && line.front() != '/' && selected != g_clientState.GetCharName()) {
        // The mode message carries only the recipient's name, so the text has to be handed over
        // before it is sent.
        if (setChatText) {
            setChatText(line);
        }
        GetUIHost().SendModeMsg(kWhisperModeMsg, TextValue(selected), 0, 0, 0);
    } else if (!g_clientState.ParseEmotionText(line)) {
        std::array<std::string, 3> args;
        const int offset = g_clientState.ExecuteChatCommand(line.c_str(), kind, args);
        // An offset of -1 leaves the chat text untouched, though the mode message below is still
        // sent. The min keeps substr from throwing when the offset lies past the end.
        if (offset != -1 && setChatText) {
            setChatText(std::string_view(line).substr(std::min(std::size_t(offset), line.size())));
        }
        // Kind 0 becomes 50 and 51 becomes 52; other kinds pass unchanged. `args` is a local, so
        // its address is good only until SendModeMsg returns.
        kind = kind == 0 ? 50 : kind == 51 ? 52 : kind;
        GetUIHost().SendModeMsg(kChatModeMsg, kind, reinterpret_cast<std::intptr_t>(&args), 0, 0);
    }
    m_input->StoreHistory();
    m_input->SetText("");
    GetUIHost().SetFocusEdit(m_input);
}

// Finds who a line is about from its wording. On the usual side, "(Rook" followed by the enter
// marker has the marker at 5 and gives bytes 1 to 4, "Rook"; "Rook : hi" has " :" at 4 and gives
// bytes 0 to 3. The enter and leave markers are tried before the colon.
std::string UIChatRoomWnd::FindSpeaker(std::string_view line, std::string_view ownName, bool otherSide)
{
    const auto position = [line](const char* marker) -> std::size_t {
        const std::size_t found = line.find(marker);
        // A marker at the very start has no name before it and counts as not found.
        return found == std::string_view::npos || found == 0 ? std::string_view::npos : found;
    };
    std::string name;
    if (const std::size_t enter = position(kEnterMarker); enter != std::string_view::npos) {
        name = otherSide ? SpeakerPart(line, enter + 1, line.size()) : SpeakerPart(line, 1, enter);
    } else if (const std::size_t leave = position(kLeaveMarker); leave != std::string_view::npos) {
        name = otherSide ? SpeakerPart(line, leave + 1, line.size()) : SpeakerPart(line, 1, leave);
    } else if (const std::size_t colon = position(" :"); colon != std::string_view::npos && colon < kMaxSpeakerBytes) {
        name = otherSide ? SpeakerPart(line, colon, line.size()) : SpeakerPart(line, 0, colon);
    }
    // One's own lines are reported without a speaker, the same as lines in which no name was
    // found.
    return name == ownName ? std::string() : name;
}

void UIChatRoomWnd::AddChatLine(std::string_view text, std::uint32_t color)
{
    std::string line(text);
    // Filtering comes first, so both the speaker search and the wrapping work on the text that
    // will be shown.
    if (HasMannerWord(line)) {
        FilterMannerWords(line);
    }
    const bool otherSide = GetServiceType() == 19 && GetUIHost().IsLanguageFlagSet();
    const std::string speaker = FindSpeaker(line, g_clientState.GetCharName(), otherSide);
    std::vector<std::string> rows;
    // A line with an item-link marker goes in as one row, since wrapping could part the opening
    // marker from the closing one.
    if (line.find(kItemLinkOpen) != std::string::npos || line.find(kItemLinkClose) != std::string::npos) {
        rows.push_back(line);
    } else {
        // The wrap limit grows with the window: a width of 280 gives 35.
        WrapText(line, rows, GetWidth() * 80 / 640);
    }
    for (const std::string& row : rows) {
        // Each row of a wrapped line carries the same speaker, so later rows stay tied to the name
        // found in the first.
        m_history->AddTextLine(row, color, speaker);
    }
}

void UIChatRoomWnd::SetMember(const std::string& name, int role)
{
    // Tested before anything changes, so a refused name enters neither the map nor the list.
    if (!HasRoomFor(m_members, name, kMaxChatRoomMembers)) {
        return;
    }
    m_members[name] = role;
    if (role != kOwnerRole) {
        PlayButtonSound();
    }
    AddMemberRow(name, role);
}

void UIChatRoomWnd::AddMemberRow(const std::string& name, int role)
{
    // One row per member, however wide the name: the row's text is the name the selection
    // reports, and the list shows a too wide name whole in a balloon. The list keeps no lines of
    // its own to lay out again, so its rows are always the members the window holds.
    m_memberList->AddDisplayLine(name, role == kOwnerRole ? kOwnerColor : 0, "");
}

void UIChatRoomWnd::RemoveMember(const std::string& name)
{
    // An unknown name erases nothing and leaves the rows as they are.
    if (m_members.erase(name) != 0) {
        RebuildMemberList();
    }
}

void UIChatRoomWnd::ChangeRole(const std::string& name, int role)
{
    // An unknown name is not added. Only the named member changes: when ownership passes on, the
    // former owner keeps the owner role here until a message of its own alters it.
    if (const auto found = m_members.find(name); found != m_members.end()) {
        found->second = role;
    }
    RebuildMemberList();
}

void UIChatRoomWnd::RebuildMemberList()
{
    m_memberList->ResetContent();
    // The rows come back in the map's order, which need not be the order in which they were first
    // added.
    for (const auto& [name, role] : m_members) {
        AddMemberRow(name, role);
    }
}

// Fills m_menuItems according to one's own role and the selected name, then opens the popup on it.
// The owner gets settings and log saving with nobody selected, information and settings on their
// own name, and expelling and handing over as well on another's. A member gets information, and
// log saving with nobody selected. The list must stay unchanged until the choice comes back,
// because the choice is an index into it.
void UIChatRoomWnd::OpenMenu()
{
    m_menuItems.clear();
    UIHost& host = GetUIHost();
    // An open menu refers to the entries just cleared, so it is removed even when the returns
    // below open no new one.
    if (host.GetWindow(kMenuWindowId)) {
        host.DeleteWindow(kMenuWindowId);
    }
    const std::string ownName = g_clientState.GetCharName();
    const int ownRole = RoleOf(ownName);
    if (ownRole == kNoRole) {
        return;
    }
    const auto add = [this](int textId, int command) { m_menuItems.emplace_back(GetMsgString(textId), command); };
    const std::string selected = SelectedName();
    if (selected.empty()) {
        if (ownRole == kOwnerRole) {
            add(126, kSettings);
        }
        add(312, kSaveLog);
    } else {
        // A selected name that is no longer in the member map gets no menu.
        if (RoleOf(selected) == kNoRole) {
            return;
        }
        const bool mayBefriend = GetServerKind() != 3 && !g_clientState.IsFriendName(selected) && selected != ownName;
        if (ownRole == kOwnerRole) {
            if (selected != ownName) {
                add(127, kExpel);
                add(128, kGiveOwner);
            }
            add(129, kInfo);
            if (mayBefriend) {
                add(358, kAddFriend);
            }
            add(126, kSettings);
        } else if (ownRole == kMemberRole) {
            add(129, kInfo);
            if (mayBefriend) {
                add(358, kAddFriend);
            }
        }
    }
    OpenPopupMenu(m_menuItems, kWindowId, 0);
}

void UIChatRoomWnd::RunMenuCommand(int index)
{
    // Also covers a choice that arrives after the entries were cleared.
    if (index < 0 || std::size_t(index) >= m_menuItems.size()) {
        return;
    }
    // The selection is read when the choice arrives, not when the menu opened, so the commands
    // below test again for an empty name. The local copy keeps the pointer passed with the mode
    // messages valid during the call.
    const std::string selected = SelectedName();
    switch (m_menuItems[std::size_t(index)].command) {
    case kExpel:
        if (!selected.empty()) {
            GetUIHost().SendModeMsg(kExpelModeMsg, TextValue(selected), 0, 0, 0);
        }
        break;
    case kGiveOwner:
        if (!selected.empty()) {
            GetUIHost().SendModeMsg(kGiveOwnerModeMsg, TextValue(selected), 0, 0, 0);
        }
        break;
    case kSettings:
        // The window is made before the game mode is tested, so without a game mode it opens but
        // receives no room. What it receives is the address of the mode's current room, not a
        // copy.
        if (UIWindow* settings = GetUIHost().MakeWindow(kRoomSettingsWindowId); settings && GetGameModeView()) {
            settings->SendMsg(
                this, kSettingsMsg, reinterpret_cast<std::intptr_t>(&GetGameModeView()->CurrentChatRoom()), 0, 0, 0);
        }
        break;
    case kInfo:
        GetUIHost().ShowMsgBox(GetMsgString(191), 1, "메시지", 280, 120);
        break;
    case kSaveLog:
        SaveChatLog();
        break;
    case kAddFriend:
        // The friend request is the manager's name packet (0x0202).
        if (!selected.empty() && g_WindowMgr) {
            g_WindowMgr->SendNameRequest(selected);
        }
        break;
    default:
        break;
    }
}

void UIChatRoomWnd::SaveChatLog()
{
    // The title is chosen by other players: it becomes one safe name inside the folder.
    const std::string path = SaveChatLogFile("Chat", plat::SafeComponent(m_title), m_history->GetSourceLines());
    // An empty path means no file was written, and nothing is reported.
    if (!path.empty()) {
        ReportChatLogSaved(path);
    }
}

// Writes the room in the order ApplyReplayBlock depends on: the other settings before the room id,
// which applies them, and the owner before the members, because an owner block clears the list.
std::vector<std::uint8_t> UIChatRoomWnd::GetReplayData()
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kReplayStart, {});
    std::array<std::int32_t, 4> layout {};
    if (m_layoutRecord) {
        // Taken from the stored layout record, not from the window's present place; without a
        // record four zeros are written.
        layout = { m_layoutRecord->x, m_layoutRecord->y, m_layoutRecord->w, m_layoutRecord->h };
    }
    MakeReplayValueBlock(out, kReplayLayout, layout);
    MakeReplayBlock(out, kReplayTitle, TextBytes(m_title));
    // The block is written empty, so the recording does not hold the password and restoring it
    // sets an empty one.
    MakeReplayBlock(out, kReplayPassword, {});
    MakeReplayValueBlock(out, kReplayKind, m_kindFlag);
    MakeReplayValueBlock(out, kReplayCount, m_memberCount);
    MakeReplayValueBlock(out, kReplayLimit, m_memberLimit);
    MakeReplayValueBlock(out, kReplayRoomId, m_roomId);
    // Two passes over the map, owners first: with Rook as owner and Ash and Birch as members, the
    // blocks are owner Rook, then member Ash and member Birch.
    for (const bool owners : { true, false }) {
        for (const auto& [name, role] : m_members) {
            if ((role == kOwnerRole) == owners) {
                MakeReplayBlock(out, owners ? kReplayOwner : kReplayMember, TextBytes(name));
            }
        }
    }
    MakeReplayBlock(out, kReplayEnd, {});
    return out;
}

void UIChatRoomWnd::RestoreReplay(std::span<const std::uint8_t> bytes)
{
    // Tested before anything visible happens, so data of another kind neither shows the chat nor
    // prints the start line.
    if (!BeginsReplaySection(bytes, kReplayStart)) {
        return;
    }
    GetUIHost().SendMsg(kShowChatType, "", 0, 0, 0);
    ChatLine(GetMsgString(64), kReplayStartColor);
    ReadReplaySection(bytes, kReplayStart,
        [this](std::uint16_t tag, std::span<const std::uint8_t> payload) { ApplyReplayBlock(tag, payload); });
}

void UIChatRoomWnd::ApplyReplayBlock(std::uint16_t tag, std::span<const std::uint8_t> payload)
{
    // Restored values go to the game mode's room as well as to this window; without a game mode
    // only the window's fields are set.
    SChatRoomInfo* room = GetGameModeView() ? &GetGameModeView()->CurrentChatRoom() : nullptr;
    const auto takeInt = [&payload](std::int32_t& field, std::int32_t* roomField) {
        // A payload of any size but four bytes is refused and leaves both fields as they were.
        if (payload.size() != sizeof(std::int32_t)) {
            return false;
        }
        NByteReader reader(payload);
        field = reader.ReadI32();
        if (roomField) {
            *roomField = field;
        }
        return true;
    };
    switch (tag) {
    case kReplayLayout:
        // Only the record is changed here; this block does not itself move or resize the window.
        if (payload.size() == 4 * sizeof(std::int32_t) && m_layoutRecord) {
            NByteReader reader(payload);
            m_layoutRecord->x = reader.ReadI32();
            m_layoutRecord->y = reader.ReadI32();
            m_layoutRecord->w = reader.ReadI32();
            m_layoutRecord->h = reader.ReadI32();
        }
        break;
    case kReplayTitle:
        m_title = PayloadText(payload);
        if (room) {
            room->title = m_title;
        }
        break;
    case kReplayPassword:
        m_password = PayloadText(payload);
        if (room) {
            room->password = m_password;
        }
        break;
    case kReplayKind:
        takeInt(m_kindFlag, room ? &room->kindFlag : nullptr);
        break;
    case kReplayCount:
        takeInt(m_memberCount, room ? &room->memberCount : nullptr);
        break;
    case kReplayLimit:
        takeInt(m_memberLimit, room ? &room->memberLimit : nullptr);
        break;
    case kReplayRoomId:
        // The room id acts as the closing step: the earlier blocks only filled fields, and this
        // one shows them through the settings message. A room id of the wrong size therefore
        // leaves the title line unchanged. The local `info` may be passed by address because
        // ApplySettings copies what it needs before returning.
        if (takeInt(m_roomId, room ? &room->roomId : nullptr)) {
            SChatRoomInfo info { m_title, m_password, m_kindFlag, m_memberCount, m_memberLimit, m_roomId };
            SendMsg(this, kSettingsMsg, reinterpret_cast<std::intptr_t>(room ? room : &info), 0, 0, 0);
        }
        break;
    case kReplayOwner:
    case kReplayMember: {
        const std::string name = PayloadText(payload);
        // An owner block starts the member list afresh, so members restored before it are lost.
        if (tag == kReplayOwner) {
            SendMsg(this, kClearMembersMsg, 0, 0, 0, 0);
        }
        // Uses the same message as a live member, so the limit and the row colour apply to a
        // replay too.
        SendMsg(this, kSetMemberMsg, TextValue(name), tag == kReplayOwner ? kOwnerRole : kMemberRole, 0, 0);
        break;
    }
    default:
        break;
    }
}

std::intptr_t UIChatRoomWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // Copies the text at once, so the handlers do not depend on the sender's buffer; a null value
    // becomes an empty string.
    const auto text
        = [](std::intptr_t value) { return value ? std::string(reinterpret_cast<const char*>(value)) : std::string(); };
    switch (message) {
    case kPageUpMsg:
    case kPageDownMsg:
        // Paging is passed to the history as its own messages, 3 as 9 and 4 as 10, and is ignored
        // when there is nothing to scroll.
        if (m_history->IsScrollable()) {
            m_history->SendMsg(this, message == kPageUpMsg ? 9 : 10, 0, 0, 0, 0);
        }
        return 0;
    case kButtonMsg:
        if (value1 == kSendButton) {
            SendLine(int(value2));
        } else if (value1 == kCloseButtonId) {
            // Closing only asks the game mode to leave the room; the window is not removed here.
            GetUIHost().SendModeMsg(kLeaveModeMsg, 0, 0, 0, 0);
        } else if (value1 == kAddHistoryValue && g_WindowMgr) {
            g_WindowMgr->AddChatHistory(text(value2));
        }
        return 0;
    case kSizeMsg:
        if (value1 == kGripType) {
            ResizeTo(int(value2), int(value3));
        }
        return 0;
    case kSettingsMsg:
        if (value1) {
            ApplySettings(*reinterpret_cast<const SChatRoomInfo*>(value1));
        }
        return 0;
    case kLineMsg:
        AddChatLine(text(value1), std::uint32_t(value2));
        return 0;
    case kClearMembersMsg:
        // The rows and the map are cleared together, because the menu looks up the selected row's
        // name in the map.
        m_memberList->ResetContent();
        m_members.clear();
        return 0;
    case kSetMemberMsg:
        SetMember(text(value1), int(value2));
        return 0;
    case kRemoveMemberMsg:
        RemoveMember(text(value1));
        return 0;
    case kChangeRoleMsg:
        ChangeRole(text(value1), int(value2));
        return 0;
    case kMenuChoiceMsg:
        RunMenuCommand(int(value1));
        return 0;
    case kMenuMsg:
        OpenMenu();
        return 0;
    case kChatRoomLayoutMsg:
        m_layoutRecord = TakeLayoutRecord(value1, kWindowId);
        if (m_layoutRecord) {
            // The stored size goes through the resize message, so it is clamped and snapped like a
            // size dragged by hand.
            SendMsg(this, kSizeMsg, kGripType, m_layoutRecord->w, m_layoutRecord->h, 0);
            Move(m_layoutRecord->x, m_layoutRecord->y);
        }
        return 0;
    case kReplayMsg:
        // The length is tested while still signed, since a negative one would become a huge size
        // in the cast.
        if (value1 && value2 > 0) {
            RestoreReplay({ reinterpret_cast<const std::uint8_t*>(value1), std::size_t(value2) });
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
