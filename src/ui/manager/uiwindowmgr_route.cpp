/*
 * Routes text and commands to the chat, chat room, loading, candidate and whisper windows, and
 * keeps the list of open whisper windows by name. SendMsg turns a manager message into the number
 * the target window understands. An incoming whisper goes through OnWhisperReceived, which may
 * open a window with OpenWhisperWnd and then delivers the line to the window found in
 * m_whisperWnds. The names offered in the chat window belong to that window and are reached
 * through IChatWindow. Two senders at the end build small packets for the client state's send
 * hook.
 */
#include "appbase/soundmgr.h"
#include "gamedata/msgstringtable.h"
#include "platform/codepage.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "ui/manager/chatlogwindow.h"
#include "ui/manager/chatwindow.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/whisperwindow.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr int kLoadingWindowId = 7;
constexpr int kChatRoomWindowId = 28;
// The chat window's and the whisper windows' line messages.
constexpr int kLineMsg = 37;
constexpr int kSecondLineMsg = 115;
constexpr int kRouteSetTextMsg = 15;
constexpr int kShownMsg = 16;
constexpr int kLoadingProgressMsg = 17;
constexpr int kNameResolvedMsg = 154;
constexpr int kPlacementMsg = 34;
constexpr int kWhisperFocusMsg = 48;
constexpr int kWhisperTargetMsg = 39;
constexpr int kCascadeStep = 17;
constexpr int kScreenMargin = 17;
constexpr int kFriendLabelMsg = 102;
constexpr int kLookAlikeFriendMsg = 917;
constexpr int kLookAlikeMemberMsg = 919;
constexpr std::uint32_t kWhisperWarningColor = 0x00FFFF;
constexpr std::uint16_t kNameRequestPacket = 0x0202;
constexpr std::size_t kNameFieldBytes = 24;
constexpr char kNewWhisperSound[] = "..\\..\\BGM\\Msg_NewMsg.wav";
constexpr char kButtonSound[] = "버튼소리.wav";

std::intptr_t TextValue(const std::string& text)
{
    return reinterpret_cast<std::intptr_t>(text.c_str());
}

void PlayFlat(const char* wave)
{
    if (g_SoundMgr) {
        g_SoundMgr->PlayWave(SWaveRequest { wave });
    }
}

} // namespace

// Hidden only when a replay is playing and its option byte 6 is zero. Without the hook the chat
// counts as visible.
bool UIWindowMgr::IsChatHiddenByReplay() const
{
    return IsReplayPlaying() && m_hooks.replayOptionByte && m_hooks.replayOptionByte(6) == 0;
}

// The windows receive texts as plain addresses, so the view is first copied into a terminated
// string. That copy lives until this call returns; a window that needs the text later must copy
// it. The result is 0 except for message 14, which passes on what OpenWhisperWnd returns.
std::intptr_t UIWindowMgr::SendMsg(
    int message, std::string_view text, std::uint32_t color, std::intptr_t value1, std::intptr_t value2)
{
    const std::string terminated(text);
    UIWindow* chat = m_slots[kChatWindowId];
    switch (message) {
    case 1:
    case 19:
        if (IsChatHiddenByReplay() || !chat || text == "No Msg" || text == "NO MSG") {
            return 0;
        }
        // Colour 0 means "none given" here and becomes white, so these two messages cannot ask for
        // black. Message 5 passes its colour on unchanged.
        chat->SendMsg(nullptr, message == 1 ? kLineMsg : kSecondLineMsg, TextValue(terminated),
            color == 0 ? kWhite : color, value1, value2);
        return 0;
    case 2:
        if (chat) {
            chat->SendMsg(nullptr, kRouteSetTextMsg, TextValue(terminated), 0, 0, 0);
        }
        return 0;
    case 3:
        if (!IsChatHiddenByReplay()) {
            // ReopenWithBasicInfo later hands this flag to ShowWindow, which is how the chat's
            // state survives until then.
            m_chatShown = 1;
            chat = chat ? chat : MakeWindow(kChatWindowId);
            if (chat) {
                chat->SetShow(1);
                BringToFront(chat);
            }
        }
        // An existing chat window gets this message even while the replay hides the chat; in that
        // case it is neither made nor raised.
        if (chat) {
            chat->SendMsg(nullptr, kShownMsg, 0, 0, 0, 0);
        }
        return 0;
    case 4:
        // The loading window's bar takes the percentage as a number.
        if (UIWindow* loading = GetWindow(kLoadingWindowId)) {
            loading->SendMsg(nullptr, kLoadingProgressMsg, value1, 0, 0, 0);
        }
        return 0;
    case 5:
        if (UIWindow* room = GetWindow(kChatRoomWindowId)) {
            room->SendMsg(nullptr, kLineMsg, TextValue(terminated), color, 0, 0);
        }
        return 0;
    case 6:
    case 7:
        // The cast also covers a missing window: a null pointer gives null, and nothing is saved.
        if (auto* window = dynamic_cast<IChatLogWindow*>(message == 6 ? chat : GetWindow(kChatRoomWindowId))) {
            window->SaveChatLog();
        }
        return 0;
    case 8:
    case 9:
        // The candidates come as the address of an SCandidatePage in the first value.
        if (UIWindow* candidates = MakeWindow(kCandidateWindowId)) {
            candidates->SendMsg(nullptr, kCandidatesMsg, value1, 0, 0, 0);
        }
        return 0;
    case 10:
        DeleteWindow(kCandidateWindowId);
        return 0;
    // The first value is the address of the second text, or 0 for none.
    case 14:
        // A label does not fit in the colour: it comes through OpenWhisperWnd.
        return OpenWhisperWnd(text, nullptr, reinterpret_cast<const char*>(value1));
    case kNameResolvedMsg: {
        // The windows are gathered first because a handler may open or close whispers, which would
        // upset a walk over the map itself. IsTopLevel then skips a window that an earlier handler
        // took off the list.
        std::vector<UIWindow*> whispers;
        for (const auto& [name, window] : m_whisperWnds) {
            whispers.push_back(window);
        }
        for (UIWindow* window : whispers) {
            if (IsTopLevel(window)) {
                window->SendMsg(nullptr, kNameResolvedMsg, TextValue(terminated), 0, 0, 0);
            }
        }
        return 0;
    }
    default:
        return 0;
    }
}

// Builds the bare window with constructor argument 0; sizing, listing and naming are left to
// OpenWhisperWnd. Null when no class is registered for the id.
UIWindow* UIWindowMgr::MakeWhisperWnd()
{
    const auto found = m_classes.find(kWhisperWindowId);
    return found != m_classes.end() && found->second.make ? found->second.make(0) : nullptr;
}

// Returns 1 for a newly opened window, and 0 when the name already has one, the limit is reached
// or the window cannot be made. The map entry is added at the end, so the cascade counts only the
// windows that were open before.
int UIWindowMgr::OpenWhisperWnd(std::string_view name, const char* label, const char* secondText)
{
    if (m_whisperWnds.find(name) != m_whisperWnds.end()) {
        return 0;
    }
    if (m_whisperWnds.size() >= kMaxWhisperWnds) {
        return 0;
    }
    UIWindow* window = MakeWhisperWnd();
    if (!window) {
        return 0;
    }
    window->Create(280, 120);
    AddWindow(window);
    // Whisper windows open at the place and size of their shared, saved placement record.
    SPlacementRecord* rect = m_layout.Record(kWhisperWindowId);
    window->SendMsg(nullptr, kPlacementMsg, reinterpret_cast<std::intptr_t>(rect), 0, 0, 0);
    window->SetShow(1);
    window->SetId(kWhisperWindowId);
    std::string title(name);
    // With the label GuildMember the name Bob gives the title "Bob  (GuildMember)  *^_^*". The
    // window is still filed under the plain name.
    if (label) {
        title += "  (";
        title += label;
        title += ")  *^_^*";
    }
    if (auto* whisper = dynamic_cast<IWhisperWindow*>(window)) {
        whisper->SetWhisperName(name);
        whisper->SetWhisperTitle(title);
        if (secondText) {
            whisper->SetSecondText(secondText);
        }
    }
    // Each further window is shifted 17 pixels more: with two open, the third gets n = 34. A
    // record at 100, 100 then puts it at 134, 134. If that would cross the margin the window goes
    // to n, n instead, and if its size does not fit there either it stays where the placement
    // message left it. The first window is not shifted.
    const int n = kCascadeStep * int(m_whisperWnds.size());
    if (n != 0 && rect) {
        const int right = ScreenWidth() - kScreenMargin;
        const int bottom = ScreenHeight() - kScreenMargin;
        if (rect->x + n > 0 && rect->x + n + rect->w < right && rect->y + n > 0 && rect->y + n + rect->h < bottom) {
            window->Move(rect->x + n, rect->y + n);
        } else if (n + rect->w < right && n + rect->h < bottom) {
            window->Move(n, n);
        }
    }
    m_whisperWnds.emplace(std::string(name), window);
    AddWhisperName(name);
    return 1;
}

// Returns 1 when a whisper window took the text and 0 when none did. Friends and others have
// separate switches for opening windows, but a window that is already open gets the line whatever
// the switches say.
int UIWindowMgr::OnWhisperReceived(std::string_view name, std::string_view text, std::intptr_t value, int senderId)
{
    const bool isFriend = IsFriendName(name);
    bool made = false;
    // The warning about a look-alike name depends on this switch and not on a new window, so it is
    // printed for each such whisper. A guild member is recognised by the sender's id before the
    // names are compared.
    if ((g_clientState.m_isShowWhisperWnd && !isFriend) || (g_clientState.m_isShowWhisperWnd_Friend && isFriend)) {
        const char* label = nullptr;
        if (isFriend) {
            label = GetMsgString(kFriendLabelMsg);
        } else if (g_clientState.IsGuildMemberAid(senderId)) {
            label = "GuildMember";
        } else if (const int warning = g_clientState.IsLookAlikeFriend(name) ? kLookAlikeFriendMsg
                       : g_clientState.IsLookAlikeGuildMember(name)     ? kLookAlikeMemberMsg
                                                                          : 0) {
            // A stranger whose name resembles a friend's or a guild member's is pointed out.
            SendMsg(1, GetMsgString(warning), kWhisperWarningColor, 0, 0);
        }
        const std::string code = CClientState::MakeNumberCode(std::uint32_t(senderId));
        made = OpenWhisperWnd(name, label, code.c_str()) == 1;
        // The sound marks a new window, not each line. The message sound wins if its file exists;
        // otherwise the button sound plays if the player's option allows it.
        if (made) {
            if (InstanceCResMgr().IsExist(kNewWhisperSound)) {
                PlayFlat(kNewWhisperSound);
            } else if (g_clientState.m_isPlayWhisperOpenSound) {
                PlayFlat(kButtonSound);
            }
        }
    }
    // A whisper under the player's own name may have opened a window above, but no line is
    // delivered to it.
    if (name == g_clientState.GetCharName()) {
        return 0;
    }
    if (g_clientState.m_isShowWhisperWnd && made) {
        AddWhisperName(name);
    }
    UIWindow* window = GetWhisperWnd(name);
    if (!window) {
        return 0;
    }
    const std::string terminated(text);
    window->SendMsg(nullptr, kLineMsg, TextValue(terminated), value, 2, 0);
    BringToFront(window);
    return 1;
}

// Selects the name in the chat window's list, adding it first if it is new, and then tells the
// chat window the index on behalf of its second input line.
void UIWindowMgr::AddChatHistory(std::string_view name)
{
    auto* chat = dynamic_cast<IChatWindow*>(m_slots[kChatWindowId]);
    std::vector<std::string>* names = chat ? chat->WhisperNames() : nullptr;
    if (!names) {
        return;
    }
    const auto found = std::find(names->begin(), names->end(), name);
    // Taken before the list grows, since adding may invalidate the iterator. For a new name in a
    // list of three it is 3, which is the index the name then gets.
    const int index = int(found - names->begin());
    if (found == names->end()) {
        names->emplace_back(name);
    }
    chat->SelectWhisperName(index);
    m_slots[kChatWindowId]->SendMsg(chat->GetSecondInputLine(), kWhisperTargetMsg, index, 0, 0, 0);
}

// Adds a name once; a known name changes nothing. The position is compared as unsigned, so a
// negative one counts as past the end too. With three names, position 3 becomes 4 when a fourth is
// added, while position 1 stays.
void UIWindowMgr::AddWhisperName(std::string_view name)
{
    auto* chat = dynamic_cast<IChatWindow*>(m_slots[kChatWindowId]);
    std::vector<std::string>* names = chat ? chat->WhisperNames() : nullptr;
    if (!names || std::find(names->begin(), names->end(), name) != names->end()) {
        return;
    }
    names->emplace_back(name);
    // A position at the old end follows the list to its new end.
    if (int* position = chat->WhisperNamePosition();
        position && std::uint32_t(*position) >= std::uint32_t(names->size() - 1)) {
        *position = int(names->size());
    }
}

UIWindow* UIWindowMgr::GetWhisperWnd(std::string_view name) const
{
    const auto found = m_whisperWnds.find(name);
    return found != m_whisperWnds.end() ? found->second : nullptr;
}

void UIWindowMgr::FocusWhisperWnd(std::string_view name)
{
    if (UIWindow* window = GetWhisperWnd(name)) {
        window->SendMsg(nullptr, kWhisperFocusMsg, 0, 0, 0, 0);
    }
}

// Forgets the entry without closing the window; its owner has to do that separately.
void UIWindowMgr::RemoveWhisperWnd(std::string_view name)
{
    if (const auto found = m_whisperWnds.find(name); found != m_whisperWnds.end()) {
        m_whisperWnds.erase(found);
    }
}

// The first window filed under a name stays; a second one for the same name is ignored, as is
// null.
void UIWindowMgr::SetWhisperWnd(std::string_view name, UIWindow* window)
{
    if (window && m_whisperWnds.find(name) == m_whisperWnds.end()) {
        m_whisperWnds.emplace(std::string(name), window);
    }
}

bool UIWindowMgr::IsFriendName(std::string_view name) const
{
    return g_clientState.IsFriendName(name);
}

// Passes the focused input line to its parent as if it had been submitted, and returns whether
// that was done. The parent must be the chat window's input panel or a sub chat window, so input
// lines in other windows are left to their own handling.
bool UIWindowMgr::SubmitChatInput()
{
    UIWindow* chat = m_slots[kChatWindowId];
    UIWindow* parent = m_focus ? m_focus->GetParent() : nullptr;
    // The test of parent comes before m_focus is used: without a focus parent is null, and the
    // expression stops there.
    if (!chat || !parent || m_focus->GetY() == -100) {
        return false;
    }
    const auto* lines = dynamic_cast<const IChatWindow*>(chat);
    const bool inputPanel = lines && lines->GetInputPanel() == parent;
    if (!inputPanel && !IsSubChatWnd(parent)) {
        return false;
    }
    parent->SendMsg(m_focus, 0, 1, 0, 0, 0);
    return true;
}

// m_chatShown is left alone, so the chat can come back when the basic information window is
// requested.
void UIWindowMgr::HideChatWnd()
{
    if (UIWindow* chat = m_slots[kChatWindowId]) {
        chat->SetShow(0);
    }
}

void UIWindowMgr::SendNameRequest(std::string_view name)
{
    const auto send = ClientStateHooks().sendPacket;
    if (!send) {
        return;
    }
    // The name field keeps its terminator: at most 23 bytes, cut between characters.
    std::size_t length = 0;
    // length moves one whole character at a time. With 22 bytes taken and a two-byte character
    // next, the next position would be 24, so the name ends at 22.
    while (length < name.size()) {
        const std::size_t next = plat::CharNext(plat::AnsiCodePage(), name, length);
        if (next > kNameFieldBytes - 1) {
            break;
        }
        length = next;
    }
    // Two bytes of packet id, low byte first, and the 24-byte name field. The zero fill provides
    // the terminator and the padding after a short name.
    std::array<std::uint8_t, 2 + kNameFieldBytes> packet {};
    packet[0] = std::uint8_t(kNameRequestPacket & 0xFF);
    packet[1] = std::uint8_t(kNameRequestPacket >> 8);
    std::copy_n(name.begin(), length, packet.begin() + 2);
    send(packet);
}

// The packet is the id alone, low byte first: 0x0187 goes out as 87 01. Nothing is sent without
// the hook.
void UIWindowMgr::SendBarePacket(std::uint16_t packetId)
{
    if (const auto send = ClientStateHooks().sendPacket) {
        const std::array<std::uint8_t, 2> packet { std::uint8_t(packetId & 0xFF), std::uint8_t(packetId >> 8) };
        send(packet);
    }
}
