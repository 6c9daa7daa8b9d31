/*
 * Runs the client side of the battle-field entry queue. Data scripts fill g_entryQueueList,
 * requests go out as packets, and the server's replies open, close or fill the queue windows by
 * id. Cancel, answer and queue requests take their queue name from m_currentId, looked up in the
 * list on sending, so without a queue in hand they carry an empty name. The waiting flag links
 * replies to later input: an accepted application or a place report sets it, and
 * RequestBattleField reads it to choose between asking the server and toggling the apply window.
 */
#include "windows/social/entryqueuemgr.h"

#include "appbase/soundmgr.h"
#include "gamedata/luabridge.h"
#include "gamedata/luanumber.h"
#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"
#include "ui/window/uitext.h"
#include "windows/social/uientryqueuestandbywnd.h"
#include "windows/social/uientryqueuewnd.h"
#include "windows/windowsupport.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <limits>

EntryQueueList g_entryQueueList;
CEntryQueueMgr* g_EntryQueueMgr = nullptr;

namespace {

constexpr std::uint16_t kApplyPacket = 0x08D7;
constexpr std::uint16_t kCancelPacket = 0x08DA;
constexpr std::uint16_t kAnswerPacket = 0x08E0;
constexpr std::uint16_t kQueueRequestPacket = 0x090A;
// Blue sits in the high byte: 0x4763FF is red 255, green 99, blue 71, and 0x0000FF is pure red.
constexpr std::uint32_t kNoticeColor = 0x4763FF;
constexpr std::uint32_t kCancelColor = 0x0000FF;
constexpr int kApplyAcceptedMsg = 2099;
constexpr int kCancelLineMsg = 2114;
constexpr int kOfferLineMsg = 2115;
constexpr const char* kRequestSound = "se_btg_request.wav";
constexpr const char* kReadySound = "se_btg_ready.wav";
constexpr const char* kForwardSound = "se_btg_forward.wav";

// A wire name as the manager keeps it: up to the first zero, at most 23 bytes.
std::string WireName(std::string_view text)
{
    // Without a zero byte, find gives npos and substr keeps the whole view.
    text = text.substr(0, text.find('\0'));
    return std::string(text.substr(0, CEntryQueueMgr::kWireNameBytes));
}

void ShowBox(int msgId)
{
    AskPlayer(GetMsgString(msgId), kMsgBoxKindOk, false);
}

void PlaySound(const char* wave)
{
    if (g_SoundMgr) {
        g_SoundMgr->PlayWave({ .waveName = wave });
    }
}

// Closes the window when it is open (true), else opens it.
bool ToggleWindow(int windowId)
{
    UIHost& host = GetUIHost();
    if (host.DeleteWindow(windowId)) {
        return true;
    }
    host.MakeWindow(windowId);
    return false;
}

// LuaAddEntryQueue has already checked the same argument, and that first pass turned a number into
// a string in place, so this call raises no argument error while the record is alive.
std::string CheckedText(lua_State* lua, int index)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(lua, index, &length);
    return TruncateToBytes(std::string_view(text, length), SEntryQueueInfo::kMaxTextBytes);
}

} // namespace

std::string EntryQueuePicture(std::string_view name)
{
    std::string path = "유저인터페이스\\battle_field\\";
    path += name;
    return path;
}

void AppendEntryQueueLine(UITextViewer& viewer, const std::string& line)
{
    constexpr int kLineWrapBytes = 38;
    viewer.SendMsg(
        nullptr, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(line.c_str()), kLineWrapBytes, 0, 0);
}

int LuaAddEntryQueue(lua_State* lua)
{
    // Every argument is checked before anything with a destructor exists: an argument error
    // leaves the function by a long jump.
    constexpr std::array kNumbers = { 1, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    constexpr std::array kTexts = { 2, 3, 13, 14, 15, 16, 17 };
    // numbers[k] holds argument kNumbers[k]: numbers[1] is argument 4, numbers[3] to numbers[6]
    // are the four stored bytes (6 to 9), and numbers[9] is argument 12.
    std::array<double, kNumbers.size()> numbers {};
    for (std::size_t i = 0; i < kNumbers.size(); ++i) {
        numbers[i] = luaL_checknumber(lua, kNumbers[i]);
    }
    for (const int index : kTexts) {
        luaL_checklstring(lua, index, nullptr);
    }
    // No C++ exception may unwind through Lua's C frames. On a failure the record is dropped and
    // the script carries on without an error.
    try {
        auto record = std::make_unique<SEntryQueueInfo>();
        record->id = LuaNumberToInt(numbers[0]);
        record->name = CheckedText(lua, 2);
        record->displayName = CheckedText(lua, 3);
        record->memberLimit = LuaNumberToInt(numbers[1]);
        record->secondCount = LuaNumberToInt(numbers[2]);
        for (std::size_t i = 0; i < 4; ++i) {
            // The cast keeps the low eight bits, so an int of 256 is stored as 0.
            record->reserved[i] = static_cast<std::uint8_t>(LuaNumberToInt(numbers[3 + i]));
        }
        record->ruleKind = static_cast<std::uint8_t>(LuaNumberToInt(numbers[7]));
        record->ruleValue1 = LuaNumberToInt(numbers[8]);
        record->ruleValue2 = LuaNumberToInt(numbers[9]);
        record->text1 = CheckedText(lua, 13);
        record->text2 = CheckedText(lua, 14);
        record->text3 = CheckedText(lua, 15);
        record->text4 = CheckedText(lua, 16);
        record->imageName = CheckedText(lua, 17);
        const int id = record->id;
        // For a duplicate id try_emplace does not move from `record`, so the new record is freed
        // when this block ends.
        g_entryQueueList.try_emplace(id, std::move(record));
    } catch (...) {
    }
    return 0;
}

bool CEntryQueueMgr::CreateInstance()
{
    if (g_EntryQueueMgr) {
        return false;
    }
    // Until release() this pointer owns the manager: if the script call throws, the destructor
    // runs and empties the partly filled list. The constructor is private, which rules out
    // make_unique.
    std::unique_ptr<CEntryQueueMgr> made(new CEntryQueueMgr);
    // AddEntryQueue writes the list, so the scripts may run before the instance is stored.
    if (CLuaBridge* lua = MainLuaBridge()) {
        lua->Call("ReadEntryQueueList", "");
    }
    g_EntryQueueMgr = made.release();
    return true;
}

void CEntryQueueMgr::DestroyInstance()
{
    delete g_EntryQueueMgr;
    g_EntryQueueMgr = nullptr;
}

// The list is global but ends with the manager, so a pointer from CurrentQueue must not be kept
// beyond this.
CEntryQueueMgr::~CEntryQueueMgr()
{
    g_entryQueueList.clear();
}

// Resolves the id on each call instead of caching a pointer, because SetCurrentQueue stores an id
// without checking that the list has it.
const SEntryQueueInfo* CEntryQueueMgr::CurrentQueue() const
{
    if (!m_currentId) {
        return nullptr;
    }
    const auto found = g_entryQueueList.find(*m_currentId);
    return found != g_entryQueueList.end() ? found->second.get() : nullptr;
}

std::string CEntryQueueMgr::CurrentName() const
{
    const SEntryQueueInfo* queue = CurrentQueue();
    return queue ? queue->name : std::string();
}

// Uses the display name, while packets carry `name`. With no queue in hand the line starts with
// "[]".
void CEntryQueueMgr::AddChatLine(int msgId, std::uint32_t color) const
{
    const SEntryQueueInfo* queue = CurrentQueue();
    const std::string line = "[" + (queue ? queue->displayName : std::string()) + "]" + GetMsgString(msgId);
    GetUIHost().SendMsg(1, line, color, 0, 0);
}

void CEntryQueueMgr::SendNamed(std::uint16_t packetId) const
{
    SendWindowTablePacket(packetId, 2 + kWireNameBytes,
        [&](CPacketWriter& packet) { packet.Text(2, CurrentName(), kWireNameBytes); });
}

// The type is at offset 2 and the name at 4 to 26, 27 bytes in all. The name comes from the
// caller; neither the queue in hand nor the waiting flag changes until the server replies.
void CEntryQueueMgr::SendApply(int type, std::string_view queueName)
{
    SendWindowTablePacket(kApplyPacket, 4 + kWireNameBytes, [&](CPacketWriter& packet) {
        packet.U16(2, static_cast<std::uint16_t>(type));
        packet.Text(4, queueName, kWireNameBytes);
    });
}

void CEntryQueueMgr::SendCancel()
{
    SendNamed(kCancelPacket);
}

void CEntryQueueMgr::SendAnswer(int answer)
{
    // The answer is at offset 2, the queue name at 3 to 25 and the offer name at 27 to 49, which
    // makes 50 bytes; byte 26 is not written here.
    SendWindowTablePacket(kAnswerPacket, 27 + kWireNameBytes, [&](CPacketWriter& packet) {
        packet.U8(2, static_cast<std::uint8_t>(answer));
        packet.Text(3, CurrentName(), kWireNameBytes);
        packet.Text(27, m_offerName, kWireNameBytes);
    });
    // Cleared at once, since OnReplyResult leaves the flag alone.
    if (answer == kAnswerDecline) {
        m_waiting = false;
    }
}

void CEntryQueueMgr::SendQueueRequest()
{
    SendNamed(kQueueRequestPacket);
}

void CEntryQueueMgr::SetLastQueueName(std::string_view name)
{
    m_lastQueueName = WireName(name);
}

void CEntryQueueMgr::SetOfferName(std::string_view name)
{
    m_offerName = WireName(name);
}

void CEntryQueueMgr::OnApplyResult(std::uint8_t result, std::string_view queueName)
{
    switch (result) {
    case 1:
        // Closing an open stand-by window ends only the toggle: the rest still follows.
        ToggleWindow(kStandByWindow);
        m_lastQueueName = WireName(queueName);
        PlaySound(kRequestSound);
        // The line names the queue in hand, not `queueName`, which this reply stores only as the
        // last name.
        AddChatLine(kApplyAcceptedMsg, kNoticeColor);
        m_waiting = true;
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        // Results 2 to 8 map to messages 2100 to 2106.
        ShowBox(2098 + result);
        break;
    // The order crosses here: 9 shows 2108 and 10 shows 2107, so these two cannot join the sum
    // above.
    case 9:
        ShowBox(2108);
        break;
    case 10:
        ShowBox(2107);
        break;
    case 15:
        ShowBox(2109);
        break;
    default:
        break;
    }
}

void CEntryQueueMgr::OnWaiting(std::string_view queueName, std::int32_t place)
{
    m_waiting = true;
    UIHost& host = GetUIHost();
    // Opens the window only when it is missing; a toggle would close it on every second place
    // report.
    if (!host.GetWindow(kStandByWindow)) {
        host.MakeWindow(kStandByWindow);
    }
    // A queue already in hand is kept. Otherwise the lowest id with this name is taken; if none
    // matches, the stand-by window stays unfilled.
    if (!m_currentId) {
        for (const auto& [id, record] : g_entryQueueList) {
            if (record->name == queueName) {
                m_currentId = id;
                break;
            }
        }
    }
    const SEntryQueueInfo* queue = CurrentQueue();
    if (auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(host.GetWindow(kStandByWindow)); standBy && queue) {
        // Script values: their sum is taken in 64 bits and kept in the int range.
        const std::int64_t members = std::int64_t(queue->memberLimit) + queue->secondCount;
        // For example, 2,000,000,000 + 500,000,000 does not fit an int and is shown as
        // 2,147,483,647.
        standBy->SetInfo(queueName,
            static_cast<int>(
                std::clamp<std::int64_t>(members, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())),
            place);
    }
    host.DeleteWindow(kApplyWindow);
}

void CEntryQueueMgr::OnCancelResult(std::uint8_t result)
{
    switch (result) {
    case 1:
        ShowBox(2110);
        GetUIHost().DeleteWindow(kStandByWindow);
        m_waiting = false;
        break;
    case 3:
        ShowBox(2111);
        break;
    case 11:
        ShowBox(2112);
        break;
    case 14:
        ShowBox(2113);
        GetUIHost().DeleteWindow(kStandByWindow);
        m_waiting = false;
        break;
    default:
        break;
    }
    // Must come before the reset, because the line takes its display name from the queue in hand.
    // It is added for unlisted results too.
    AddChatLine(kCancelLineMsg, kCancelColor);
    m_currentId.reset();
}

void CEntryQueueMgr::OnReplyResult(std::uint8_t result)
{
    if (result == 3) {
        ShowBox(2111);
    } else if (result == 11) {
        ShowBox(2112);
    }
}

void CEntryQueueMgr::OnReady(std::string_view queueName, std::string_view offerName)
{
    // Both names are stored before the toggle, so they are current while the request window is
    // being made, and SendAnswer later sends the offer name back.
    m_lastQueueName = WireName(queueName);
    m_offerName = WireName(offerName);
    // An offer that closed an open request window gives no sound and no chat line.
    if (ToggleWindow(kRequestWindow)) {
        return;
    }
    PlaySound(kReadySound);
    AddChatLine(kOfferLineMsg, kNoticeColor);
}

void CEntryQueueMgr::OnMove(std::uint8_t result)
{
    if (result == 1) {
        PlaySound(kForwardSound);
    }
}

void CEntryQueueMgr::OnReset()
{
    ResetForLogin();
}

// The last queue and offer names stay, and no window is closed.
void CEntryQueueMgr::ResetForLogin()
{
    m_currentId.reset();
    m_waiting = false;
}

// An id that is not in the list changes nothing, so a queue already in hand stays.
void CEntryQueueMgr::Select(int id)
{
    if (g_entryQueueList.contains(id)) {
        m_currentId = id;
    }
}

std::optional<int> CEntryQueueMgr::QueueWndValue() const
{
    if (const auto* apply = dynamic_cast<UIEntryQueueWnd*>(GetUIHost().GetWindow(kApplyWindow))) {
        return apply->GetSelectedIndex();
    }
    return std::nullopt;
}

// Replays the row as the list box's row-chosen message instead of setting an index. Without an
// open apply window the value is dropped.
void CEntryQueueMgr::SetQueueWndValue(int value)
{
    if (UIWindow* apply = GetUIHost().GetWindow(kApplyWindow)) {
        apply->SendMsg(nullptr, UIEntryQueueListBox::kRowChosenMsg, 0, value, 0, 0);
    }
}

std::optional<IEntryQueueLink::SStandBy> CEntryQueueMgr::StandByWnd() const
{
    if (const auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(GetUIHost().GetWindow(kStandByWindow))) {
        return SStandBy { standBy->GetFirst(), standBy->GetSecond(), standBy->GetQueueName() };
    }
    return std::nullopt;
}

// `first` and `second` go where OnWaiting puts the member sum and the place, so values read by
// StandByWnd can be put back unchanged.
void CEntryQueueMgr::SetStandByWnd(int first, int second, std::string_view text)
{
    if (auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(GetUIHost().GetWindow(kStandByWindow))) {
        standBy->SetInfo(text, first, second);
    }
}

void CEntryQueueMgr::RequestBattleField()
{
    UIHost& host = GetUIHost();
    // While waiting, only the server is asked and the apply window is not touched; otherwise an
    // open apply window closes and a closed one opens.
    if (m_waiting) {
        SendQueueRequest();
    } else if (!host.DeleteWindow(kApplyWindow)) {
        host.MakeWindow(kApplyWindow);
    }
}
