/*
 * Turns a key press into an interface action. RunHotkeyBehavior looks up the behaviour number of
 * the current key and modifier, applies the replay and loading gates and hands the number to
 * RunBehavior. That tries the shortcut slots first, then the button and toggle tables, the chat
 * macros, the emotions and last a switch. The actions send messages to windows or to the current
 * mode, open and close windows, or send a small packet. The hooks are optional and tested before
 * use, so a missing one makes its action do nothing or take its default.
 */
#include "gamedata/gamedatahooks.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "ui/manager/chatwindow.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uimetrics.h"
#include "ui/window/uitext.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>

namespace {

constexpr int kReadComplete = 4;
constexpr int kNoBehavior = -1;
constexpr int kKeySetValue = 10;
constexpr int kMapLoadingValue = 5;
constexpr int kBasicWindowId = 0;
constexpr int kMinimapZoomId = 14;
constexpr int kMessengerId = 69;
constexpr int kReplayControlId = 187;
constexpr int kMenuIconsId = 307;
constexpr int kPlayerEffectId = 164;
constexpr int kCompanionCommandKind = 9;
constexpr std::size_t kMacroBytes = 255;
constexpr std::uint16_t kCashShopOpenPacket = 0x0844;
constexpr std::uint16_t kBankOpenPacket = 0x09AB;
constexpr std::uint16_t kKeySetPacket = 0x0B22;

// The behaviours a replay being played back lets run: always, or by its option byte.
constexpr int kAlwaysDuringReplay[] = { 103, 108, 113, 115, 120, 139, 140, 141 };
struct SReplayGate {
    int behavior;
    int optionByte;
};
// The second number is the index handed to the replayOptionByte hook, and several behaviours can
// share one byte: 101, 122, 123 and 124 all hang on byte 1.
constexpr SReplayGate kReplayGates[] = { { 100, 0 }, { 101, 1 }, { 122, 1 }, { 123, 1 }, { 124, 1 }, { 107, 2 },
    { 109, 2 }, { 102, 3 }, { 104, 5 }, { 105, 5 }, { 118, 6 }, { 119, 6 }, { 117, 7 }, { 147, 8 } };

// The basic window's button of the behaviours that only press it.
struct SBasicButton {
    int behavior;
    int button;
};
// RunBehavior searches this table before the toggles and the switch, so a behaviour entered here
// no longer reaches a case of the same number.
constexpr SBasicButton kBasicButtons[] = { { 100, 185 }, { 101, 178 }, { 102, 179 }, { 103, 344 }, { 106, 197 },
    { 107, 230 }, { 109, 177 }, { 147, 175 } };

// The windows the behaviours that need the basic window toggle.
struct SBasicToggle {
    int behavior;
    int windowId;
};
constexpr SBasicToggle kBasicToggles[]
    = { { 108, 140 }, { 111, 87 }, { 114, 86 }, { 115, 112 }, { 123, 88 }, { 128, 68 }, { 144, 237 } };

// The emotion of an emotion key by service type (0 none); the columns are the service types
// 0, 4, 6, 7, 8, 11, 12, and 14 and 20.
constexpr int kEmotionServices[] = { 0, 4, 6, 7, 8, 11, 12, 14 };
// Rows are behaviours 210 to 218, and columns follow the order of kEmotionServices, so the two
// tables must change together. Behaviour 216 under service type 4 is row 6, column 1, which gives
// 64.
constexpr int kEmotions[9][8] = {
    { 13, 0, 13, 0, 0, 64, 51, 66 },
    { 35, 0, 35, 0, 0, 0, 0, 67 },
    { 48, 0, 0, 48, 0, 0, 0, 13 },
    { 49, 0, 0, 0, 49, 0, 0, 35 },
    { 50, 0, 0, 0, 50, 0, 0, 48 },
    { 51, 0, 0, 0, 0, 0, 0, 49 },
    { 64, 64, 0, 0, 0, 0, 0, 50 },
    { 66, 0, 0, 0, 0, 0, 0, 51 },
    { 67, 0, 0, 0, 0, 0, 0, 64 },
};

template <class T, std::size_t N> bool IsIn(const T (&list)[N], int value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// Without a sendPacket hook the packet is dropped silently.
void SendPacket(std::span<const std::uint8_t> bytes)
{
    if (const auto send = ClientStateHooks().sendPacket) {
        send(bytes);
    }
}

// Callers read 0 as "in no guild", which is also the answer when the hook is not set.
int OwnGuildId()
{
    const auto guildId = ClientStateHooks().ownGuildId;
    return guildId ? guildId() : 0;
}

} // namespace

// True means that the number was recognised, not that something happened: a behaviour whose window
// or hook is absent still counts as handled.
bool UIWindowMgr::RunHotkeyBehavior(int readResult)
{
    if (readResult != kReadComplete) {
        return false;
    }
    const int behavior = LookUpHotkeyBehavior();
    if (behavior == kNoBehavior) {
        return false;
    }
    // The lookup has to come first, because the replay gate is decided per behaviour and not per
    // key.
    if (IsReplayPlaying() && !IsReplayOptionOn(behavior)) {
        return false;
    }
    // While that keyed value is above zero or a navigation modal is set, the behaviour is dropped
    // and the key is reported as not handled.
    if (g_clientState.GetKeyedValue(kMapLoadingValue) > 0 || m_navigationModal) {
        return false;
    }
    return RunBehavior(behavior);
}

// Asks the script first, with the active key set, the key and the modifier. The default keys of
// the first shortcut bank are tried only if that gives no binding.
int UIWindowMgr::LookUpHotkeyBehavior()
{
    int behavior = kNoBehavior;
    const int keySet = int(g_clientState.GetKeyedValue(kKeySetValue));
    // An answer that is no number (nil for a key the script leaves unbound) is no binding, not
    // behaviour 0, the first shortcut slot.
    std::optional<int> answer;
    // The format string passes three numbers and takes one back. With no bridge or a failed call,
    // behavior keeps kNoBehavior and the fallback below gets its chance.
    if (g_clientState.m_luaBridge
        && g_clientState.m_luaBridge->Call(
            "GetBehaviorOfHotKey", "ddd>d", keySet, m_currentKey, m_modifierKey, &answer)) {
        behavior = answer.value_or(kNoBehavior);
    }
    // The fallback stays off while text can be typed, where shift with a letter key is a capital
    // and not a command.
    if (behavior != kNoBehavior || m_modifierKey != kShift || m_chatInputActive || IsWindowEditFocused()) {
        return behavior;
    }
    // Shift with a key that uses a skill slot by default uses that slot.
    const int size = g_clientState.GetOriginalHotKeyListSize(0);
    const auto& slots = g_clientState.m_shortcutBanks[0];
    // Bounded by both the default key list and the bank, as the two sizes come from different
    // places.
    for (int i = 0; i < size && i < int(slots.size()); ++i) {
        // The slot index doubles as the behaviour number, so slot 12 is returned as behaviour 12.
        // A slot of kind 0 is passed over and the search goes on.
        if (g_clientState.GetHotKey(0, i).m_first == m_currentKey && slots[std::size_t(i)].kind != 0) {
            return i;
        }
    }
    return kNoBehavior;
}

// Refuses by default: a behaviour in neither table does not run during a replay, and neither does
// a gated one when the hook is missing or its byte is 0.
bool UIWindowMgr::IsReplayOptionOn(int behavior) const
{
    if (IsIn(kAlwaysDuringReplay, behavior)) {
        return true;
    }
    for (const SReplayGate& gate : kReplayGates) {
        if (gate.behavior == behavior) {
            return m_hooks.replayOptionByte && m_hooks.replayOptionByte(gate.optionByte) != 0;
        }
    }
    return false;
}

// Works through the window's own message handling, so the hotkey takes the path of a button
// message. An absent window is ignored, which lets callers skip the check.
void UIWindowMgr::PressButton(int windowId, int button)
{
    if (UIWindow* window = GetWindow(windowId)) {
        window->SendMsg(nullptr, kButtonMsg, button, 0, 0, 0);
    }
}

void UIWindowMgr::ToggleWindow(int windowId)
{
    // DeleteWindow tells whether there was a window to delete, so one call both tests and closes.
    if (!DeleteWindow(windowId)) {
        MakeWindow(windowId);
    }
}

bool UIWindowMgr::HasCurrentMode() const
{
    return m_hooks.hasCurrentMode && m_hooks.hasCurrentMode();
}

// Returns false only for a number that no range, table or case knows. The stages run in order, so
// a number caught by an early one does not get to the switch.
bool UIWindowMgr::RunBehavior(int behavior)
{
    const bool basic = GetWindow(kBasicWindowId) != nullptr;
    if (behavior >= 0 && behavior <= 44) {
        if (UIWindow* bar = GetWindow(kShortcutBarId)) {
            // The slot number is split into a column and a row of nine: 12 becomes column 3, row
            // 1, and the last one, 44, becomes column 8, row 4.
            bar->SendMsg(nullptr, 41, behavior % 9, behavior / 9, 0, 0);
        }
        return true;
    }
    for (const SBasicButton& entry : kBasicButtons) {
        if (entry.behavior == behavior) {
            PressButton(kBasicWindowId, entry.button);
            return true;
        }
    }
    for (const SBasicToggle& entry : kBasicToggles) {
        if (entry.behavior == behavior) {
            if (basic) {
                ToggleWindow(entry.windowId);
            }
            return true;
        }
    }
    // Behaviours 200 to 209 stand for chat macros 0 to 9.
    if (behavior >= 200 && behavior <= 209) {
        RunChatMacroIfMode(behavior - 200);
        return true;
    }
    if (behavior >= 210 && behavior <= 218) {
        SendEmotionHotkey(behavior);
        return true;
    }
    switch (behavior) {
    case 104:
    case 105:
        if (basic) {
            ShowMessengerPage(behavior - 104);
        }
        return true;
    case 110:
        if (basic) {
            // A guild member gets window 59, a player without a guild gets window 212.
            ToggleWindow(OwnGuildId() != 0 ? 59 : 212);
        }
        return true;
    case 112:
        if (HasCurrentMode()) {
            SendModeMsg(42, 22, 0, 0, 0);
        }
        return true;
    case 113:
        StepMinimapZoom();
        return true;
    case 116:
        CycleInterfaceHiding();
        return true;
    case 117:
        PressButton(kShortcutBarId, 199);
        return true;
    case 118:
        if (basic) {
            // Flips the flag by subtraction, which works only while m_chatShown holds 0 or 1.
            ShowWindow(kChatWindowId, 1 - m_chatShown);
        }
        return true;
    case 119:
        StepChatWindow();
        return true;
    case 120:
    case 121:
        if (HasCurrentMode()) {
            SendModeMsg(behavior == 120 ? 41 : 68, 0, 0, 0, 0);
        }
        return true;
    case 122:
        // Once made, window 137 is hidden and shown again instead of deleted, so the same object
        // serves later presses.
        if (UIWindow* dungeon = GetWindow(137)) {
            dungeon->SetShow(dungeon->IsShown() ? 0 : 1);
        } else {
            MakeWindow(137);
        }
        return true;
    case 124:
    case 125:
        if (basic && (behavior == 124 ? g_clientState.m_hasHomun : g_clientState.m_hasMerc)) {
            ToggleWindow(behavior == 124 ? 113 : 125);
        }
        return true;
    case 126:
    case 127:
        CommandCompanion(behavior - 126);
        return true;
    case 129:
        if (!basic) {
            return true;
        }
        // Closing takes window 207 along and does not ask for a party, so the window can be closed
        // after the party is gone. Opening needs at least one member.
        if (GetWindow(53)) {
            DeleteWindow(53);
            DeleteWindow(207);
        } else if (g_clientState.GetPartyMemberCount() != 0) {
            MakeWindow(53);
        }
        return true;
    case 131:
        if (basic) {
            ToggleChatInput();
        }
        return true;
    case 132:
        if (UIWindow* menu = GetWindow(kMenuIconsId)) {
            menu->SendMsg(nullptr, 60, 0, 0, 0, 0);
        }
        return true;
    case 135:
        g_clientState.m_cellHighlight = g_clientState.m_cellHighlight == 0 ? 1 : 0;
        return true;
    case 137:
        if (basic) {
            if (GetWindow(318)) {
                DeleteWindow(318);
            } else {
                // Opening only sends the request, and no window is made in this branch. Closing is
                // done locally.
                SendBarePacket(kCashShopOpenPacket);
            }
        }
        return true;
    case 138:
    case 151:
        // The press goes to both windows that may carry the button, and an absent one ignores it.
        PressButton(kMenuIconsId, behavior == 138 ? 382 : 459);
        PressButton(182, behavior == 138 ? 382 : 459);
        return true;
    case 139:
        if (IsReplayPlaying()) {
            if (UIWindow* control = GetWindow(kReplayControlId)) {
                // Button 384 goes with replay mode 6. Every other mode, and a missing hook, gives
                // 385.
                PressButton(kReplayControlId, m_hooks.replayMode && m_hooks.replayMode() == 6 ? 384 : 385);
                control->SendMsg(nullptr, 35, 0, 0, 0, 0);
            }
        }
        return true;
    case 140:
    case 141:
        if (IsReplayPlaying()) {
            PressButton(kReplayControlId, behavior == 140 ? 388 : 389);
        }
        return true;
    case 142:
        // The order decides when both windows are open: window 203 is closed first, and the world
        // map gets its button on the next press.
        if (GetWindow(203)) {
            PressButton(203, kCloseButton);
        } else if (GetWindow(kWorldMapId)) {
            PressButton(kWorldMapId, 183);
        } else {
            MakeWindow(203);
        }
        return true;
    case 146:
        if (GetWindow(275)) {
            DeleteWindow(275);
        } else {
            const auto account = std::uint32_t(g_clientState.m_accountId);
            // Little-endian: the two opcode bytes, then the four account bytes, low byte first.
            // Account 0x01020304 goes out as AB 09 04 03 02 01.
            const std::array<std::uint8_t, 6> packet { std::uint8_t(kBankOpenPacket & 0xFF),
                std::uint8_t(kBankOpenPacket >> 8), std::uint8_t(account), std::uint8_t(account >> 8),
                std::uint8_t(account >> 16), std::uint8_t(account >> 24) };
            SendPacket(packet);
        }
        return true;
    case 148:
        ReportKeySet();
        return true;
    case 149:
        ToggleWindow(270);
        return true;
    case 150:
        // Off an outdoor map the key is consumed without effect. On one that forbids the minimap
        // the player gets a message box instead of the window.
        if (m_hooks.isOutdoorMap && m_hooks.isOutdoorMap()) {
            if (!g_clientState.IsMinimapAllowed()) {
                ShowMsgBox(GetMsgString(2767), 0, "메시지", 280, 120);
            } else {
                ToggleWindow(273);
            }
        }
        return true;
    case 152:
        if (IsGameMode()) {
            SendModeMsg(302, 0, 0, 0, 0);
        }
        return true;
    case 153:
        if (m_hooks.hasSocialNetwork && m_hooks.hasSocialNetwork()) {
            PressButton(282, kCloseButton);
        }
        return true;
    case 154:
        ToggleWindow(315);
        return true;
    case 155:
        PressButton(kShortcutBarId, 532);
        return true;
    default:
        return false;
    }
}

void UIWindowMgr::ShowMessengerPage(int page)
{
    // A reference into layout record 34, so the write below changes the stored layout. MakeWindow
    // is given just the id, which leaves this record as the way to pass the page.
    std::int32_t& radio = m_layout.Record(34)->more[1];
    // Deleting an open messenger stores the page it showed into this same value, so the asked
    // page is set only after the deletion: an open window on the other page is made again on
    // the asked one, one on the asked page stays closed.
    const bool wasOpen = DeleteWindow(kMessengerId);
    const std::int32_t shown = radio;
    radio = page;
    if (!wasOpen || shown != page) {
        MakeWindow(kMessengerId);
    }
}

// Three presses make a round, starting from an open window with the opaque colour: the first makes
// it translucent, the second deletes the window, the third makes it again and sets it opaque.
// Nothing happens while the world map is open or off an outdoor map.
void UIWindowMgr::StepMinimapZoom()
{
    if (GetWindow(kWorldMapId) || !m_hooks.isOutdoorMap || !m_hooks.isOutdoorMap()) {
        return;
    }
    std::uint32_t& color = m_layoutValues.minimapColor;
    if (color == SLayoutValues::kMinimapOpaque) {
        color = SLayoutValues::kMinimapTranslucent;
    } else if (GetWindow(kMinimapZoomId)) {
        DeleteWindow(kMinimapZoomId);
    } else {
        MakeWindow(kMinimapZoomId);
        color = SLayoutValues::kMinimapOpaque;
    }
}

void UIWindowMgr::StepChatWindow()
{
    UIWindow* chat = GetWindow(kChatWindowId);
    if (!chat) {
        return;
    }
    // In a replay whose option byte 6 is off or cannot be read, the chat may change its state, but
    // it is neither hidden nor shown.
    const bool held = IsReplayPlaying() && !(m_hooks.replayOptionByte && m_hooks.replayOptionByte(6) != 0);
    if (chat->IsShown()) {
        chat->SendMsg(nullptr, 2, 0, 0, 0, 0);
        // Read after the message, so it is the state the window has just stepped into. The chat is
        // hidden only on arriving at state 0, and other states stay visible.
        if (chat->GetState() != 0 || held) {
            return;
        }
        m_chatShown = 0;
        chat->SetShow(0);
        chat->StoreInfo();
        return;
    }
    if (!held) {
        m_chatShown = 1;
        chat->SetShow(1);
        BringToFront(chat);
    }
    if (auto* lines = dynamic_cast<IChatWindow*>(chat)) {
        lines->LayoutInput();
    }
}

// Acts only if the focus is nowhere or already on the chat input, so the key does not pull the
// focus out of another field.
void UIWindowMgr::ToggleChatInput()
{
    auto* chat = dynamic_cast<IChatWindow*>(GetWindow(kChatWindowId));
    if (!g_clientState.m_heldOptions.canSetChatMode || !chat || (m_focus && !IsChatInputFocused())) {
        return;
    }
    chat->ToggleInput();
    // The focus is looked at afresh, since ToggleInput may have moved or cleared it.
    if (m_focus) {
        m_focus->SendMsg(nullptr, 0, 0, 0, 0, 0);
    }
}

// Slot 0 is the homun and slot 1 the merc, from behaviours 126 and 127. The stored info is cleared
// before the hook runs, so the hook already finds it empty.
void UIWindowMgr::CommandCompanion(int slot)
{
    if (!(slot == 0 ? g_clientState.m_hasHomun : g_clientState.m_hasMerc)) {
        return;
    }
    if (slot == 0) {
        g_clientState.ClearHomunInfo();
    } else {
        g_clientState.ClearMercInfo();
    }
    if (m_hooks.commandCompanion) {
        m_hooks.commandCompanion(slot, kCompanionCommandKind);
    }
    if (slot == 0 && m_hooks.clearWorldRecordList) {
        m_hooks.clearWorldRecordList();
    }
}

// Tells the shortcut bar and then the server which key set is active. The packet is sent even when
// the bar is not open.
void UIWindowMgr::ReportKeySet()
{
    const int keySet = int(g_clientState.GetKeyedValue(kKeySetValue));
    if (UIWindow* bar = GetWindow(kShortcutBarId)) {
        bar->SendMsg(nullptr, 143, 1, keySet, 0, 0);
    }
    // A key set outside the known bars reports page 0 instead of reading past the array.
    const int page = keySet >= 0 && keySet < CClientState::kShortcutBars
        ? g_clientState.m_shortcutBarPages[std::size_t(keySet)]
        : 0;
    // The page travels in a single byte. Key set 1 on page 2 is sent as 22 0B 01 00 02.
    assert(page >= 0 && page <= 0xFF);
    const std::array<std::uint8_t, 5> packet { std::uint8_t(kKeySetPacket & 0xFF), std::uint8_t(kKeySetPacket >> 8),
        std::uint8_t(keySet), std::uint8_t(keySet >> 8), std::uint8_t(page) };
    SendPacket(packet);
}

bool UIWindowMgr::IsBalloonWindow(const UIWindow* window) const
{
    return m_hooks.isModeBalloonWindow && m_hooks.isModeBalloonWindow(window);
}

// Each press moves one step on: state 0 notes the shown windows, state 1 closes what can be closed
// and then hides the rest, state 2 brings the kept ones back. A press that still finds something
// to close stays in its state, so it can take several presses to get on. After the restore the
// state is 1 again, not 0.
void UIWindowMgr::CycleInterfaceHiding()
{
    // Serials are kept instead of pointers, so a window destroyed between two presses simply falls
    // out of the list.
    std::erase_if(m_keptSerials, [this](std::uint32_t serial) { return !ListedBySerial(serial); });
    const auto keep = [this](const UIWindow* window) {
        if (std::find(m_keptSerials.begin(), m_keptSerials.end(), window->GetSerial()) == m_keptSerials.end()) {
            m_keptSerials.push_back(window->GetSerial());
        }
    };
    switch (m_hidingState) {
    case 0: {
        PressButton(kBasicWindowId, 205);
        if (m_keptSerials.empty()) {
            for (const UIWindow* window : m_windows) {
                if (window->IsShown()) {
                    keep(window);
                }
            }
        }
        m_hidingState = 1;
        return;
    }
    case 1: {
        bool closed = false;
        {
            const Snapshot pass(*this);
            for (UIWindow* window : pass.Windows()) {
                if (!IsTopLevel(window) || !window->IsShown()) {
                    continue;
                }
                // Windows excluded from the history are remembered for the restore, while the
                // others are deleted.
                if (IsExcludedFromHistory(window->GetId())) {
                    keep(window);
                } else if (DeleteWindow(window->GetId())) {
                    closed = true;
                }
            }
        }
        // The state stays 1 here. The hiding below waits for a press that finds nothing left to
        // close.
        if (closed) {
            PressButton(kBasicWindowId, 205);
            return;
        }
        // Balloon windows stay visible. If the hook that tells them apart is missing, they are
        // hidden like the rest.
        for (UIWindow* window : m_windows) {
            if (!IsBalloonWindow(window)) {
                window->SetShow(0);
            }
        }
        DeleteWindow(kMinimapZoomId);
        if (m_hooks.playerEffect) {
            m_hooks.playerEffect(kPlayerEffectId, false);
        }
        m_hidingState = 2;
        return;
    }
    default: {
        bool acted = false;
        {
            const Snapshot pass(*this);
            for (UIWindow* window : pass.Windows()) {
                if (!IsTopLevel(window) || !window->IsShown() || IsBalloonWindow(window)) {
                    continue;
                }
                // A kept window is only hidden, because the restore needs it. One that was opened
                // since the hiding is deleted.
                if (std::find(m_keptSerials.begin(), m_keptSerials.end(), window->GetSerial()) != m_keptSerials.end()) {
                    window->SetShow(0);
                    acted = true;
                } else if (DeleteWindow(window->GetId())) {
                    acted = true;
                }
            }
        }
        if (acted) {
            ApplyShopTitlesShown(0);
            PressButton(kBasicWindowId, 205);
            return;
        }
        // Shows just the kept windows that are still listed. Those deleted on the way are not made
        // again.
        for (std::uint32_t serial : m_keptSerials) {
            if (UIWindow* window = ListedBySerial(serial)) {
                window->SetShow(1);
            }
        }
        // Shop titles follow their own option here, whether or not they were among the kept
        // windows.
        SetShownById(kShopTitleId, m_showShopTitles ? 1 : 0);
        MakeWindow(kMinimapZoomId);
        if (m_hooks.playerEffect) {
            m_hooks.playerEffect(kPlayerEffectId, true);
        }
        m_hidingState = 1;
        return;
    }
    }
}

// A serial that leads to a window outside the top level counts as gone, so a child window is
// dropped from the kept list.
UIWindow* UIWindowMgr::ListedBySerial(std::uint32_t serial) const
{
    UIWindow* window = UIWindow::FromSerial(serial);
    return IsTopLevel(window) ? window : nullptr;
}

// Flag 1 shows the titles only if the player's option allows it, and other values hide them.
void UIWindowMgr::ApplyShopTitlesShown(int flag)
{
    SetShownById(kShopTitleId, flag == 1 && m_showShopTitles ? 1 : 0);
}

void UIWindowMgr::RunChatMacroIfMode(int macro)
{
    if (HasCurrentMode()) {
        RunChatMacro(macro);
    }
}

// A text starting with a slash is tried as an emotion, then as a command. Other text is put into
// the chat and sent on the current channel. Longer texts are cut to 255 bytes first.
void UIWindowMgr::RunChatMacro(int macro)
{
    if (macro < 0 || macro >= int(g_clientState.m_emotionShortcutTexts.size())) {
        return;
    }
    const std::string text = TruncateToBytes(g_clientState.m_emotionShortcutTexts[std::size_t(macro)], kMacroBytes);
    if (text.starts_with('/')) {
        if (g_clientState.ParseEmotionText(text)) {
            return;
        }
        int command = 0;
        std::array<std::string, 3> arguments;
        const int chatFrom = g_clientState.ExecuteChatCommand(text.c_str(), command, arguments);
        // chatFrom is the offset of the part left for the chat: 3 in "/x hello" leaves "hello". A
        // negative or too large offset leaves the chat text alone.
        if (chatFrom >= 0 && std::size_t(chatFrom) <= text.size()) {
            SetChatText(std::string_view(text).substr(std::size_t(chatFrom)));
        }
        // The arguments go as the address of a local array, so the receiver has to use them before
        // SendModeMsg returns and must not keep the pointer.
        SendModeMsg(42, command, reinterpret_cast<std::intptr_t>(&arguments), 0, 0);
        return;
    }
    // Has to come before the message at the end, which carries no text of its own.
    SetChatText(text);
    // Message 6 is the fallback for a channel whose group the player is not in: channel 2 sends
    // 129 with a guild and 6 without one.
    int message = 6;
    switch (g_clientState.m_chatChannel) {
    case 1:
        message = g_clientState.GetPartyMemberCount() != 0 ? 66 : 6;
        break;
    case 2:
        message = OwnGuildId() != 0 ? 129 : 6;
        break;
    case 3:
        message = m_hooks.isInClan && m_hooks.isInClan() ? 287 : 6;
        break;
    default:
        break;
    }
    SendModeMsg(message, 0, 0, 0, 0);
}

// Service type 20 shares the column of 14, and a type without a column sends nothing. Behaviour
// 212 under type 7 reads row 2, column 3 and sends emotion 48, while a 0 in the table sends
// nothing.
void UIWindowMgr::SendEmotionHotkey(int behavior)
{
    if (behavior < 210 || behavior > 218 || !HasCurrentMode()) {
        return;
    }
    int service = ServiceType();
    if (service == 20) {
        service = 14;
    }
    const auto column = std::find(std::begin(kEmotionServices), std::end(kEmotionServices), service);
    if (column == std::end(kEmotionServices)) {
        return;
    }
    const int emotion = kEmotions[behavior - 210][column - std::begin(kEmotionServices)];
    if (emotion != 0) {
        SendModeMsg(31, emotion, 0, 0, 0);
    }
}
