/*
 * Asks the player short questions in small boxes and passes the answer on, mostly as a game-mode
 * message. A fill message stores the values the answer needs and shows the text, so it has to come
 * before the press. In the accept dialogs AnswerPress then deletes the window and runs an answer
 * callback that still reads those values; the shop choice handles its own press and only hides
 * itself on buy or sell. Where replay data is read back, the recorded name or kind is sent through
 * the window's own fill message, so live and replayed requests share one path.
 */
#include "windows/dialogs/uichoosesellbuywnd.h"

#include "appbase/clientinfo.h"
#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "net/packetwriter.h"
#include "nlib/replayblock.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"
#include "windows/dialogs/msgboxparts.h"
#include "windows/dialogs/replaytext.h"
#include "windows/windowsupport.h"

#include <array>
#include <string>

namespace {

constexpr int kAcceptNpcIdMsg = 28;
constexpr int kAcceptLayoutMsg = 34;
constexpr int kAcceptTradeMsg = 50;
constexpr int kAcceptReplayMsg = 123;
// Goes to the viewer as the second value of the append message; plain text sends the viewer's
// outline marker in the same place instead.
constexpr int kAcceptWrapBytes = 38;

constexpr int kShopEndTalkModeMsg = 40;
constexpr int kShopSellModeMsg = 37;
constexpr int kShopBuyModeMsg = 38;
constexpr int kShopChoiceTextMsg = 92;
// A start tag opens a replay section and the next number closes it, here 20850 and 20851. The
// accept dialogs also use start + 2 for their data, so start values must lie at least three apart.
constexpr std::uint16_t kShopReplayStart = 20850;
constexpr std::array<int, 3> kShopWindows = { 22, 23, 24 };

// Has the same number as kAcceptTradeMsg, but this one goes out to the game mode while the other
// comes in to the window.
constexpr int kTradeAnswerModeMsg = 50;
constexpr int kTradeAccept = 3;
constexpr int kTradeRefuse = 4;
constexpr int kTradeTextMsg = 93;
constexpr std::uint16_t kTradeReplayStart = 21650;
// Nine places, from the hundred millions down to the ones. It must be a power of ten, because
// TradeCode reaches the lower places by dividing it by 10.
constexpr std::uint32_t kTradeCodeTopPlace = 100'000'000;
// One letter per digit value; distinct capitals without I and O, which read like 1 and 0.
constexpr std::array<char, 10> kTradeCodeLetters = { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'J', 'K' };

// Shared by several windows, and its first value differs between them: a requester's id for the
// adoption boxes, the kind for the star place, the item index for the binding box.
constexpr int kFillMsg91 = 91;

// Reads a message value as a pointer to zero-terminated text and copies it; 0 gives an empty
// string.
std::string TextOf(std::intptr_t value)
{
    return value != 0 ? std::string(reinterpret_cast<const char*>(value)) : std::string();
}

} // namespace

void UIChooseSellBuyWnd::OnCreate(int width, int height)
{
    m_viewer = AddMsgBoxViewer(*this, width, height);
    const SMsgBoxChoice choices[] = {
        { { "btn_buy", "btn_buy_a", "btn_buy_b" }, kBuyButton, 144, 96 },
        { { "btn_sell", "btn_sell_a", "btn_sell_b" }, kSellButton, 189, 96 },
        { { "btn_cancel", "btn_cancel_a", "btn_cancel_b" }, kCancelButton, 234, 96 },
    };
    AddMsgBoxChoices(*this, choices);
    m_defaultButtonId = kBuyButton;
    ShowText(GetMsgString(kShopChoiceTextMsg));
}

void UIChooseSellBuyWnd::OnDraw()
{
    DrawMsgBoxBackground(*this);
}

// Lines are joined with nothing between them, so a word broken by the wrap comes back whole.
// Before OnCreate there is no viewer and the result is empty.
std::string UIChooseSellBuyWnd::GetShownText() const
{
    std::string text;
    if (m_viewer) {
        for (const std::string& line : m_viewer->GetItems()) {
            text += line;
        }
    }
    return text;
}

void UIChooseSellBuyWnd::ShowText(std::string_view text, bool plain)
{
    // Emptying the viewer first makes the text replace the old one; AddText alone would append to
    // it.
    if (m_viewer) {
        m_viewer->ResetContent();
    }
    AddText(text, plain);
}

void UIChooseSellBuyWnd::AddText(std::string_view text, bool plain)
{
    if (!m_viewer) {
        return;
    }
    // A string_view need not end in a zero, but the message carries only a pointer, so a
    // terminated copy is made that lives until SendMsg returns.
    const std::string terminated(text);
    m_viewer->SendMsg(this, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(terminated.c_str()),
        plain ? UITextViewer::kOutlineWidthMarker : kAcceptWrapBytes, 0, 0);
}

std::span<const std::uint8_t> UIChooseSellBuyWnd::ReplayBytes(std::intptr_t data, std::intptr_t count)
{
    if (data == 0 || count <= 0) {
        return {};
    }
    // The span only refers to the sender's buffer, so it has to be read before the message
    // returns.
    return { reinterpret_cast<const std::uint8_t*>(data), std::size_t(count) };
}

std::intptr_t UIChooseSellBuyWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    UIHost& host = GetUIHost();
    switch (message) {
    case kButtonMsg:
        // Recorded before the checks below, so presses on a hidden window and presses of other ids
        // are recorded too.
        RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
        // Buy and sell leave the window hidden but alive, so the shown check keeps a second press
        // from sending another choice.
        if (!IsShown() || (value1 != kCancelButton && value1 != kSellButton && value1 != kBuyButton)) {
            return 0;
        }
        if (value1 == kCancelButton) {
            host.SendModeMsg(kShopEndTalkModeMsg, 0, 0, 0, 0);
            // Nothing after this line reads a member, only the global client state.
            host.DeleteWindow(kWindowId);
        } else {
            // The NPC id travels with the choice. Hiding instead of deleting keeps m_answerId for
            // when the window is shown again.
            host.SendModeMsg(value1 == kSellButton ? kShopSellModeMsg : kShopBuyModeMsg, m_answerId, 0, 0, 0);
            SetShow(0);
        }
        // Reached by all three buttons, after the game mode was told, so lists from an earlier
        // trade don't carry over.
        g_clientState.ClearShopItemLists();
        return 0;
    case kAcceptNpcIdMsg:
        m_answerId = std::int32_t(value1);
        return 0;
    case kAcceptReplayMsg: {
        // The blocks carry no data and the callback is empty; only whether the end block was
        // reached matters. A section without its end changes nothing.
        const SReplaySectionRead read = WalkReplaySection(ReplayBytes(value1, value2), kShopReplayStart, {});
        if (read.ended) {
            if (IGameModeView* game = GetGameModeView()) {
                game->SetTalkingToNpc(0);
            }
            m_answerId = 0;
            // Closes the windows 22 to 24; this window (25) isn't among them and stays.
            for (const int id : kShopWindows) {
                host.DeleteWindow(id);
            }
        }
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// An empty start and end pair with no state in it. Replaying it counts as an ended section, which
// clears the NPC talk and closes the shop windows.
std::vector<std::uint8_t> UIChooseSellBuyWnd::GetReplayData()
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kShopReplayStart, {});
    MakeReplayBlock(out, kShopReplayStart + 1, {});
    return out;
}

// Replaces the shop's OnCreate without calling it, since that would add the buy and sell buttons.
// The derived accept dialogs use this version as it stands.
void UIExchangeAcceptWnd::OnCreate(int width, int height)
{
    m_viewer = AddMsgBoxViewer(*this, width, height);
    const SMsgBoxChoice choices[] = {
        { { "btn_ok", "btn_ok_a", "btn_ok_b" }, kOkButton, 189, 96 },
        { { "btn_cancel", "btn_cancel_a", "btn_cancel_b" }, kCancelButton, 234, 96 },
    };
    AddMsgBoxChoices(*this, choices);
    m_defaultButtonId = kOkButton;
    // Stands in the box until a fill message replaces it.
    ShowText("deal");
}

void UIExchangeAcceptWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

std::intptr_t UIExchangeAcceptWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        // Both answers use the same game-mode message and differ only in its first value, 3 for OK
        // and 4 for cancel. The callback needs no member, so it captures nothing.
        AnswerPress(value1, value2, value3, value4, true, kTradeWindowId, [](bool ok) {
            GetUIHost().SendModeMsg(kTradeAnswerModeMsg, ok ? kTradeAccept : kTradeRefuse, 0, 0, 0);
        });
        return 0;
    case kAcceptLayoutMsg:
        // Attached under the trade window's id and kept for StoreInfo, which writes the layout
        // back through it. Until this message comes the pointer is null.
        m_layoutRecord = AttachLayoutRecord(*this, value1, kTradeWindowId);
        return 0;
    case kAcceptTradeMsg:
        ShowTradeRequest(TextOf(value1), value2, value3);
        return 0;
    case kAcceptReplayMsg:
        RestoreNames(ReplayBytes(value1, value2), kTradeReplayStart, [this](const char* name) {
            // Only the name is recorded. The zeros for character id and level make
            // ShowTradeRequest stop after the name line.
            SendMsg(this, kAcceptTradeMsg, reinterpret_cast<std::intptr_t>(name), 0, 0, 0);
            if (IGameModeView* game = GetGameModeView()) {
                game->SetTradePartnerName(name);
            }
        });
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

std::vector<std::uint8_t> UIExchangeAcceptWnd::GetReplayData()
{
    return NameReplayData(kTradeReplayStart, true);
}

// Takes the decimal digits from the top and maps each to its letter. For 1205 the five leading
// zeros are skipped, then 1, 2, 0 and 5 give "BCAF"; the inner zero is kept as A. An id of 0 gives
// an empty code.
std::string UIExchangeAcceptWnd::TradeCode(std::uint32_t characterId)
{
    std::string code;
    for (std::uint32_t place = kTradeCodeTopPlace; place != 0; place /= 10) {
        const std::uint32_t digit = characterId / place;
        characterId %= place;
        // Only the first place can give more than 9, for ids from 1,000,000,000 up; later ones
        // divide a remainder and stay below ten. The check keeps the index inside the ten letters.
        if (digit > 9 || (digit == 0 && code.empty())) {
            continue;
        }
        code += kTradeCodeLetters[digit];
    }
    return code;
}

// Shows the name line and, when both numbers are usable, a second line with code and level. Id
// 1205 at level 50 reads "PN : BCAF     Lv.50" for most service types.
void UIExchangeAcceptWnd::ShowTradeRequest(std::string_view name, std::int64_t characterId, std::int64_t level)
{
    m_name = name;
    ShowText("(" + m_name + ")" + GetMsgString(kTradeTextMsg), true);
    // The range check comes before the cast to unsigned in TradeCode's argument, so a negative id
    // never becomes a large code.
    if (characterId <= 0 || level < 1 || level > 99) {
        return;
    }
    // Service type 6 leaves the code out, so its line begins with the spaces before "Lv."; type 12
    // writes "Nv." instead.
    const int service = GetServiceType();
    std::string line;
    if (service != 6) {
        line = "PN : " + TradeCode(std::uint32_t(characterId));
    }
    line += service == 12 ? "     Nv." : "     Lv.";
    line += std::to_string(level);
    AddText(line, true);
}

// The bare name is stored apart from the shown text because NameReplayData records it without
// parentheses or question.
void UIExchangeAcceptWnd::ShowNameText(std::string_view name, int msgId)
{
    m_name = name;
    ShowText("(" + m_name + ")" + GetMsgString(msgId));
}

// The window id is a parameter because kWindowId is a static constant, not virtual: used here it
// would mean the shop's 25 and not the derived window's own.
void UIExchangeAcceptWnd::AnswerPress(std::intptr_t value1, std::intptr_t value2, std::intptr_t value3,
    std::intptr_t value4, bool records, int windowId, const std::function<void(bool ok)>& answer)
{
    // Comes before the id check, so with `records` set a press of another id is recorded although
    // it does nothing else.
    if (records) {
        RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
    }
    if (value1 != kOkButton && value1 != kCancelButton) {
        return;
    }
    // The answer still reads this window's values: its deletion waits for the scope's end.
    UIDispatchScope scope;
    GetUIHost().DeleteWindow(windowId);
    answer(value1 == kOkButton);
}

// The end block comes last although its tag is lower than the name's: for 21750 the order is
// 21750, 21752, 21751.
std::vector<std::uint8_t> UIExchangeAcceptWnd::NameReplayData(std::uint16_t startTag, bool withName) const
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, startTag, {});
    if (withName) {
        MakeReplayBlock(out, std::uint16_t(startTag + 2), ReplayTextBytes(m_name));
    }
    MakeReplayBlock(out, std::uint16_t(startTag + 1), {});
    return out;
}

void UIExchangeAcceptWnd::RestoreNames(
    std::span<const std::uint8_t> bytes, std::uint16_t startTag, const std::function<void(const char*)>& restore)
{
    ReadReplaySection(bytes, startTag, [&](std::uint16_t tag, std::span<const std::uint8_t> payload) {
        if (tag == startTag + 2) {
            // The string is a temporary that lives only until `restore` returns, so the callback
            // must copy the name if it keeps it. The fill messages do so through TextOf.
            restore(ReplayText(payload).c_str());
        }
    });
}

std::intptr_t UIJoinPartyAcceptWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    constexpr int kFill = 56;
    switch (message) {
    case kFill:
        m_answerId = std::int32_t(value1);
        ShowNameText(TextOf(value2), 94);
        return 0;
    case kButtonMsg:
        // The answer goes back with the requester's id, as 1 for OK and 0 for cancel; the guild,
        // alliance and couple requests below use the same shape.
        AnswerPress(value1, value2, value3, value4, true, kWindowId,
            [this](bool ok) { GetUIHost().SendModeMsg(60, m_answerId, ok ? 1 : 0, 0, 0); });
        return 0;
    case kAcceptReplayMsg:
        // The requester's id isn't part of the replay data, so a restored window holds 0 for it.
        RestoreNames(ReplayBytes(value1, value2), 21750,
            [this](const char* name) { SendMsg(this, kFill, 0, reinterpret_cast<std::intptr_t>(name), 0, 0); });
        return 0;
    default:
        // Goes straight to UIFrameWnd, past the trade window's SendMsg, so the trade request (50)
        // and layout (34) cases don't apply to this window. The other derived dialogs do the same.
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

std::vector<std::uint8_t> UIJoinPartyAcceptWnd::GetReplayData()
{
    return NameReplayData(21750, true);
}

std::intptr_t UIJoinGuildAcceptWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    constexpr int kFill = 73;
    switch (message) {
    case kFill: {
        m_answerId = std::int32_t(value1);
        std::string guildName = TextOf(value2);
        // Filtered before it is stored, so the replay data holds the filtered name as well as the
        // box showing it.
        FilterMannerWords(guildName);
        ShowNameText(guildName, 377);
        return 0;
    }
    case kButtonMsg:
        AnswerPress(value1, value2, value3, value4, true, kWindowId, [this](bool ok) {
            UIHost& host = GetUIHost();
            if (ok) {
                // Only OK closes these three windows, and it does so before the game mode hears
                // the answer; a refusal leaves them open.
                for (const int id : { 214, 213, 212 }) {
                    host.DeleteWindow(id);
                }
            }
            host.SendModeMsg(114, m_answerId, ok ? 1 : 0, 0, 0);
        });
        return 0;
    case kAcceptReplayMsg:
        RestoreNames(ReplayBytes(value1, value2), 21800,
            [this](const char* name) { SendMsg(this, kFill, 0, reinterpret_cast<std::intptr_t>(name), 0, 0); });
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

std::vector<std::uint8_t> UIJoinGuildAcceptWnd::GetReplayData()
{
    return NameReplayData(21800, true);
}

std::intptr_t UIAllyGuildAcceptWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    constexpr int kFill = 74;
    switch (message) {
    case kFill:
        m_answerId = std::int32_t(value1);
        // Keeps at most 24 bytes: a 30-byte name loses its last six, a shorter or empty one passes
        // unchanged.
        ShowNameText(TextOf(value2).substr(0, kMaxNameBytes), 393);
        return 0;
    case kButtonMsg:
        AnswerPress(value1, value2, value3, value4, true, kWindowId,
            [this](bool ok) { GetUIHost().SendModeMsg(120, m_answerId, ok ? 1 : 0, 0, 0); });
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

std::intptr_t UICoupleAcceptWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case 90:
        m_answerId = std::int32_t(value1);
        ShowNameText(TextOf(value2), 737);
        return 0;
    case kButtonMsg:
        // Passes false for `records`, so presses here leave no window event, unlike in the party
        // and guild requests.
        AnswerPress(value1, value2, value3, value4, false, kWindowId,
            [this](bool ok) { GetUIHost().SendModeMsg(167, m_answerId, ok ? 1 : 0, 0, 0); });
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

std::intptr_t UIBabyAcceptWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kFillMsg91:
        m_answerId = std::int32_t(value1);
        ShowNameText(TextOf(value2), 794);
        return 0;
    case kButtonMsg:
        AnswerPress(value1, value2, value3, value4, true, kWindowId, [this](bool ok) {
            UIHost& host = GetUIHost();
            // A refusal is final and answers at once. OK sends nothing to the game mode from here;
            // the reply then comes from the confirmation box, with the same message 173.
            if (!ok) {
                host.SendModeMsg(173, m_answerId, 0, 0, 0);
                return;
            }
            // The confirmation answers for the requester, so it is handed the requester's id.
            if (UIWindow* confirm = host.MakeWindow(UIBabyAcceptWnd2::kWindowId)) {
                // Reading m_answerId and passing this window as the sender both rely on
                // AnswerPress holding the deletion back.
                confirm->SendMsg(this, kFillMsg91, m_answerId, 0, 0, 0);
            }
        });
        return 0;
    case kAcceptReplayMsg:
        RestoreNames(ReplayBytes(value1, value2), 21500,
            [this](const char* name) { SendMsg(this, kFillMsg91, 0, reinterpret_cast<std::intptr_t>(name), 0, 0); });
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

std::vector<std::uint8_t> UIBabyAcceptWnd::GetReplayData()
{
    return NameReplayData(21500, true);
}

std::intptr_t UIJoinFriendAcceptWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    constexpr int kFill = 95;
    switch (message) {
    case kFill:
        m_answerId = std::int32_t(value1);
        m_characterId = std::int32_t(value2);
        // The question has the name placed inside message 818, so ShowNameText isn't used and
        // m_name must be set here for the replay data.
        m_name = TextOf(value3);
        ShowText(FormatMsg(818, m_name));
        return 0;
    case kButtonMsg:
        // Two ids go first here, so the yes or no is the third value and not the second as in the
        // other requests.
        AnswerPress(value1, value2, value3, value4, true, kWindowId,
            [this](bool ok) { GetUIHost().SendModeMsg(175, m_answerId, m_characterId, ok ? 1 : 0, 0); });
        return 0;
    case kAcceptReplayMsg:
        RestoreNames(ReplayBytes(value1, value2), 21600,
            [this](const char* name) { SendMsg(this, kFill, 0, 0, reinterpret_cast<std::intptr_t>(name), 0); });
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

std::vector<std::uint8_t> UIJoinFriendAcceptWnd::GetReplayData()
{
    return NameReplayData(21600, true);
}

std::intptr_t UIBabyAcceptWnd2::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kFillMsg91:
        m_answerId = std::int32_t(value1);
        // The text names nobody and m_name stays empty, which is why the replay data below is
        // written without a name block.
        ShowText(GetMsgString(2965));
        return 0;
    case kButtonMsg:
        AnswerPress(value1, value2, value3, value4, true, kWindowId,
            [this](bool ok) { GetUIHost().SendModeMsg(173, m_answerId, ok ? 1 : 0, 0, 0); });
        return 0;
    // Taken and dropped: the section 21550 holds only its start and end, so there is nothing to
    // restore.
    case kAcceptReplayMsg:
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

std::vector<std::uint8_t> UIBabyAcceptWnd2::GetReplayData()
{
    return NameReplayData(21550, false);
}

std::intptr_t UIStarPlaceAcceptWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    constexpr std::uint16_t kStart = 21700;
    switch (message) {
    case kFillMsg91:
        m_kind = std::uint8_t(value1);
        // Kind 10 has its own question, 1263; every other value shows 1028.
        ShowText(GetMsgString(m_kind == 10 ? 1263 : 1028));
        return 0;
    case kButtonMsg:
        AnswerPress(value1, value2, value3, value4, true, kWindowId, [this](bool ok) {
            // A refusal sends nothing; the window just goes.
            if (ok) {
                GetUIHost().SendModeMsg(190, m_kind, 0, 0, 0);
            }
        });
        return 0;
    case kAcceptReplayMsg:
        ReadReplaySection(ReplayBytes(value1, value2), kStart,
            [this](std::uint16_t tag, std::span<const std::uint8_t> payload) {
                // The size check makes payload[0] valid and skips blocks of another length. The
                // kind then runs through the fill message, which also picks the text again.
                if (tag == kStart + 2 && payload.size() == 1) {
                    SendMsg(this, kFillMsg91, payload[0], 0, 0, 0);
                }
            });
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// The kind replaces the name in the start + 2 block. The numbers here must stay in step with
// kStart in SendMsg, or the recorded section won't be found.
std::vector<std::uint8_t> UIStarPlaceAcceptWnd::GetReplayData()
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, 21700, {});
    MakeReplayValueBlock(out, 21702, m_kind);
    MakeReplayBlock(out, 21701, {});
    return out;
}

std::intptr_t UIYourItemWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kFillMsg91:
        // The message values are wider than the packet fields; the casts cut them to the 2 and 4
        // bytes that are sent.
        m_itemIndex = std::uint16_t(value1);
        m_wearLocation = std::uint32_t(value2);
        ShowText(GetMsgString(1327));
        return 0;
    case kButtonMsg:
        AnswerPress(value1, value2, value3, value4, false, kWindowId, [this](bool ok) {
            if (ok) {
                // The index takes bytes 2 and 3 and the wear location bytes 4 to 7, which fills
                // the length of 8. Cancel sends no packet.
                SendWindowTablePacket(0x0998, 8, [this](CPacketWriter& packet) {
                    packet.U16(2, m_itemIndex);
                    packet.U32(4, m_wearLocation);
                });
            }
        });
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

std::intptr_t UIMixAcceptWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kFillMsg91:
        // The fill brings no values: the question is fixed and the answer needs nothing from the
        // window, so its callback captures nothing.
        ShowText(GetMsgString(1584));
        return 0;
    case kButtonMsg:
        AnswerPress(value1, value2, value3, value4, false, kWindowId, [](bool ok) {
            if (!ok) {
                return;
            }
            UIHost& host = GetUIHost();
            // On OK the windows 160 and 161 go first, then the game mode is told, and the shop
            // lists are emptied last. Cancel leaves all of this untouched.
            host.DeleteWindow(160);
            host.DeleteWindow(161);
            host.SendModeMsg(264, 0, 0, 0, 0);
            g_clientState.ClearShopItemLists();
        });
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
