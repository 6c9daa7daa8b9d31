/*
 * Turns key presses into window actions. In game mode a press is first reduced to a current key
 * and a modifier key, then passes an open hotkey capture window, text entry, the Enter handling
 * and the hotkey hook before it reaches the default handling; outside game mode it goes straight
 * to the default. Enter and the arrows search fixed lists of window ids, Escape works on the
 * newest window, and Tab moves the focus among the edits of one parent. m_currentKey and
 * m_modifierKey carry the combination from one step to the next, so it must be read before they
 * are tested.
 */
#include "appbase/appstate.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/manager/chatwindow.h"
#include "ui/manager/hotkeycapturewindow.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uimetrics.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kCtrl = 17;
constexpr int kAlt = 18;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kPrintScreen = 44;
constexpr int kScrollLock = 145;
// The key code by which the input method reports a key it has processed.
constexpr int kProcessedKey = 229;

constexpr int kDefaultMsg = 0;
constexpr int kScreenshotModeMsg = 68;
constexpr int kLoginCloseModeMsg = 10011;
constexpr int kLetterShortcutMsg = 41;

// Virtual keys of the scan codes the input method may take: letters and two punctuation keys.
constexpr std::pair<int, int> kScanCodeKeys[] = { { 0x10, 'Q' }, { 0x11, 'W' }, { 0x12, 'E' }, { 0x13, 'R' },
    { 0x14, 'T' }, { 0x15, 'Y' }, { 0x16, 'U' }, { 0x17, 'I' }, { 0x18, 'O' }, { 0x19, 'P' }, { 0x1E, 'A' },
    { 0x1F, 'S' }, { 0x20, 'D' }, { 0x21, 'F' }, { 0x22, 'G' }, { 0x23, 'H' }, { 0x24, 'J' }, { 0x25, 'K' },
    { 0x26, 'L' }, { 0x2C, 'Z' }, { 0x2D, 'X' }, { 0x2E, 'C' }, { 0x2F, 'V' }, { 0x30, 'B' }, { 0x31, 'N' },
    { 0x32, 'M' }, { 0x33, 188 }, { 0x34, 190 } };

// The shortcut bar's letter rows: the first scan code and the characters of each row.
struct SLetterRow {
    // The number sent to the shortcut bar, not the position on the keyboard: the top letter row is
    // 1, the middle one 2 and the bottom one 0.
    int row;
    int firstScanCode;
    const char* characters; // upper case; row 0 ends with ',' and '.'
};
// Both letter handlers index columns 0 to 8 without a length check, so each string needs nine
// characters in scan code order. Scan code 0x12 is 0x10 + 2 and so matches the 'E' at index 2 of
// row 1.
constexpr SLetterRow kLetterRows[] = { { 1, 0x10, "QWERTYUIO" }, { 2, 0x1E, "ASDFGHJKL" }, { 0, 0x2C, "ZXCVBNM,." } };

// Key data of a first press of the scan code: the repeat count 1 and no flags.
constexpr std::intptr_t PlainKeyData(int scanCode)
{
    // Scan code 0x10 gives 0x100001. Callers compare the whole value, so an auto-repeat or an
    // extended key, which sets a higher bit, does not match.
    return (std::intptr_t(scanCode) << 16) + 1;
}

// Tab counts as a modifier here, because it can be held to form a combination just like Shift,
// Ctrl and Alt.
bool IsModifierKey(int key)
{
    return key == kTab || key == kShift || key == kCtrl || key == kAlt;
}

} // namespace

bool UIWindowMgr::IsKeyHeld(int virtualKey) const
{
    // Without the hook no key counts as held, so each press then reads as unmodified.
    return m_hooks.isKeyHeld && m_hooks.isKeyHeld(virtualKey);
}

bool UIWindowMgr::IsChatInputFocused() const
{
    // The cast gives null both for an empty slot and for a window that is no IChatWindow; either
    // way the answer is false.
    const auto* chat = dynamic_cast<const IChatWindow*>(m_slots[kChatWindowId]);
    return chat && m_focus && (m_focus == chat->GetInputLine() || m_focus == chat->GetSecondInputLine());
}

bool UIWindowMgr::IsWindowEditFocused() const
{
    // Looks only at the direct parent of the focused window. The chat window is excluded because
    // its input lines have their own test in IsChatInputFocused.
    UIWindow* parent = m_focus ? m_focus->GetParent() : nullptr;
    return parent && parent != m_slots[kChatWindowId] && parent->IsShown();
}

bool UIWindowMgr::OnKeyDown(int key, std::intptr_t keyData, bool firstPress)
{
    m_keyIsText = true;
    if (!IsGameMode()) {
        return HandleDefaultKey(key, firstPress);
    }
    // With the hotkey window open, or with neither the chat input active nor a window edit
    // focused, the press cannot be typing.
    if (GetWindow(kHotkeyWindowId) || !(m_chatInputActive || IsWindowEditFocused())) {
        m_keyIsText = false;
    }
    const int combination = ReadKeyCombination(key, keyData);
    // While the capture window is open it takes each press as a combination to record, so no
    // hotkey or default action may run for it.
    if (auto* capture = dynamic_cast<IHotkeyCaptureWindow*>(m_slots[kHotkeyWindowId])) {
        capture->OnKeyCaptured(combination);
        return false;
    }
    if (m_slots[kHotkeyWindowId]) {
        return false;
    }
    const bool textFocus = (m_chatInputActive && m_slots[kChatWindowId] && IsChatInputFocused()) || IsWindowEditFocused();
    // Decides which presses stay hotkeys while the user types. Shift is left out on purpose of the
    // test: Shift with a letter is text, whereas Alt, Ctrl or Tab with it, or an unmodified key
    // that IsNonTextKey accepts, goes on to the hotkeys.
    const bool hotkeyUnderText = m_modifierKey == kAlt || m_modifierKey == kCtrl || m_modifierKey == kTab
        || (m_modifierKey == 0 && IsNonTextKey(m_currentKey));
    if (textFocus && !hotkeyUnderText) {
        return HandleDefaultKey(key, firstPress);
    }
    // Auto-repeat must not fire a hotkey again, but it still reaches the default handling, where
    // arrows, Tab and the page keys repeat.
    if (!firstPress) {
        return HandleDefaultKey(key, false);
    }
    // A different key ends the hotkey held so far; pressing the same key again leaves it held.
    if (key != g_clientState.m_heldKeyCode) {
        g_clientState.ReleaseHeldHotkey();
    }
    g_clientState.m_lastKeyPressed = key;
    // Enter and Space answer an open dialog before any hotkey bound to them. If OnEnterKey returns
    // false, the press goes on to the hotkeys.
    if ((key == kEnter || key == kSpace) && OnEnterKey()) {
        return true;
    }
    if (m_hooks.runHotkeyBehavior && m_hooks.runHotkeyBehavior(combination)) {
        // The focus is tested after the hotkey has run, since the hotkey may have changed it.
        if (IsWindowEditFocused() || IsChatInputFocused()) {
            m_keyIsText = false;
        }
        return true;
    }
    return HandleDefaultKey(key, firstPress);
}

// Stores the pressed key and at most one held modifier, and returns a code for the kind of press:
// 0 for Escape, 1 for a modal over the hotkey window, 2 for a modifier alone, 3 for a refused pair
// and 4 for a usable combination.
int UIWindowMgr::ReadKeyCombination(int key, std::intptr_t keyData)
{
    // Leaves m_currentKey and m_modifierKey as the previous press set them.
    if (m_modal && m_slots[kHotkeyWindowId]) {
        return 1;
    }
    // The input method hides the real key behind one code, so the key is recovered from the scan
    // code: key data 0x1E0001 becomes 'A'. With no match the key stays 229.
    if (key == kProcessedKey) {
        for (const auto& [scanCode, virtualKey] : kScanCodeKeys) {
            if (keyData == PlainKeyData(scanCode)) {
                key = virtualKey;
                break;
            }
        }
    }
    m_currentKey = key;
    m_modifierKey = 0;
    if (key == kEscape) {
        return 0;
    }
    // The first held modifier in this order wins, so Alt and Ctrl held together count as Alt. The
    // pressed key is skipped, or a modifier would modify itself.
    for (int modifier : { kAlt, kShift, kCtrl, kTab }) {
        if (modifier != key && IsKeyHeld(modifier)) {
            m_modifierKey = modifier;
            break;
        }
    }
    if (m_modifierKey == 0) {
        return IsModifierKey(key) ? 2 : 4;
    }
    // Tab pairs up only with Ctrl among the modifiers; together with Alt or Shift it is refused,
    // whichever of the two went down first.
    if ((key == kTab && m_modifierKey != kCtrl) || (key == kAlt && m_modifierKey == kTab)
        || (key == kShift && m_modifierKey == kTab)) {
        return 3;
    }
    // Makes a pair of modifiers independent of the order of pressing. Ctrl pressed under Shift is
    // read as key Ctrl, modifier Shift and swapped to key Shift, modifier Ctrl, which is what
    // Shift pressed under Ctrl gives directly.
    if ((key == kAlt && (m_modifierKey == kCtrl || m_modifierKey == kShift))
        || (key == kCtrl && (m_modifierKey == kTab || m_modifierKey == kShift))) {
        std::swap(m_currentKey, m_modifierKey);
    }
    return 4;
}

// Always returns false, even when a window took the key.
bool UIWindowMgr::HandleDefaultKey(int key, bool firstPress)
{
    switch (key) {
    case kTab:
        if (IsKeyHeld(kCtrl)) {
            break;
        }
        // Plain Tab belongs to window 140 or else 37 while one is open; only without them does it
        // move the focus.
        if (m_modifierKey == 0) {
            if (UIWindow* worldMap = GetWindow(140)) {
                worldMap->SendMsg(nullptr, kButtonMsg, 175, 0, 0, 0);
                break;
            }
            if (UIWindow* skills = GetWindow(37)) {
                skills->SendMsg(nullptr, kButtonMsg, 199, 0, 0, 0);
                break;
            }
        }
        if (!m_focus) {
            RestoreFocus();
        } else if (IsKeyHeld(kShift)) {
            // Shift+Tab walks backwards and wraps: from the first edit it jumps to the last. The
            // branch below mirrors this forwards.
            IsFirstEditOfParent(m_focus) ? FocusLastEditOfParent() : FocusPrevEdit();
        } else {
            IsLastEditOfParent(m_focus) ? FocusFirstEditOfParent() : FocusNextEdit();
        }
        break;
    case kEnter:
        // Holding Enter must not answer one dialog after another, so repeats are dropped; Escape
        // below follows the same rule.
        if (firstPress) {
            OnEnterKey();
        }
        break;
    case kAlt:
        if (m_modifierKey == 0) {
            if (UIWindow* worldMap = GetWindow(140)) {
                worldMap->SendMsg(nullptr, kButtonMsg, 202, 0, 0, 0);
            }
        }
        break;
    case kEscape:
        if (firstPress) {
            OnEscapeKey();
        }
        break;
    case kPageUp:
    case kPageDown:
        if (UIWindow* active = m_activeWindow) {
            if (key == kPageUp) {
                active->BroadcastPageUp();
            } else {
                active->BroadcastPageDown();
            }
        }
        break;
    case kLeft:
        OnLeftKey();
        break;
    case kUp:
        OnUpKey();
        break;
    case kRight:
        OnRightKey();
        break;
    case kDown:
        OnDownKey();
        break;
    case kPrintScreen:
    case kScrollLock:
        if (firstPress) {
            SendModeMsg(kScreenshotModeMsg, 0, 0, 0, 0);
        }
        break;
    default:
        break;
    }
    return false;
}

void UIWindowMgr::RecordEditTexts(UIWindow* window)
{
    if (window && IsReplayRecording() && m_hooks.recordEditTexts) {
        m_hooks.recordEditTexts(window);
    }
}

// Offers Enter to one receiver in a fixed order: the modal, the listed windows, the focused
// window, window 277. True means one of them got it; false lets the caller go on with the press.
bool UIWindowMgr::OnEnterKey()
{
    if (IsReplayPlaying()) {
        return false;
    }
    if (m_modal) {
        m_modal->SendMsg(nullptr, kDefaultMsg, 0, 0, 0, 0);
        return true;
    }
    // One window that answers Enter: the message it gets, and whether its edit texts go into a
    // replay recording first.
    struct SEnterTarget {
        int id;
        int message;
        bool recordsEdits;
    };
    // The order is the priority: with 56 and 16 both open only 56 gets the message. Window 260
    // takes 19, the same message the Down key sends.
    constexpr SEnterTarget kTargets[] = { { 48, 0, false }, { 56, 0, true }, { 100, 0, true }, { 17, 0, false },
        { 16, 0, false }, { 26, 0, false }, { 260, 19, false }, { 39, 0, false }, { 79, 0, false }, { 80, 0, false },
        { 53, 0, false }, { 207, 0, false } };
    for (const SEnterTarget& target : kTargets) {
        if (UIWindow* window = GetWindow(target.id)) {
            // The texts are recorded before the message, because handling it may clear the edits
            // or close the window.
            if (target.recordsEdits) {
                RecordEditTexts(window);
            }
            window->SendMsg(nullptr, target.message, 0, 0, 0, 0);
            return true;
        }
    }
    if (UIWindow* focus = m_focus) {
        UIWindow* chat = m_slots[kChatWindowId];
        const bool inChat = chat && focus->GetParent() == chat;
        if (!inChat) {
            RecordEditTexts(focus->GetRootWindow());
        }
        // Enter in the chat input is left to the hotkeys when the chat mode can be switched.
        if (g_clientState.m_heldOptions.canSetChatMode && inChat) {
            return false;
        }
        focus->SendMsg(nullptr, kDefaultMsg, 0, 0, 0, 0);
        return true;
    }
    if (UIWindow* select = GetWindow(277)) {
        select->SendMsg(nullptr, kDefaultMsg, 0, 0, 0, 0);
        return true;
    }
    // With no single receiver, each top-level frame window gets the message. The pass runs over a
    // snapshot taken beforehand, since a handler may open or close windows. The result stays false
    // even if some window reacted.
    const Snapshot pass(*this);
    for (UIWindow* window : pass.Windows()) {
        if (IsTopLevel(window) && window->IsFrameWnd()) {
            RecordEditTexts(window);
            window->SendMsg(nullptr, kDefaultMsg, 0, 0, 0, 0);
        }
    }
    return false;
}

void UIWindowMgr::OnEscapeKey()
{
    // Does not end the handling: the same Escape goes on to the steps below.
    if (GetWindow(116)) {
        g_clientState.m_play.awayReply = 0;
    }
    auto* chatLines = dynamic_cast<IChatWindow*>(m_slots[kChatWindowId]);
    const int newest = GetNewestHistoryId();
    // In switchable chat mode the first Escape only turns the input off and lays the chat out
    // again; windows are closed by later presses.
    if ((IsChatInputFocused() || newest == kChatWindowId) && m_chatInputActive
        && g_clientState.m_heldOptions.canSetChatMode) {
        m_chatInputActive = false;
        if (chatLines) {
            chatLines->LayoutInput();
        }
        return;
    }
    // An edit placed on a chat tab or in a sub chat window gets its Escape through its parent,
    // with 1 as the first argument where Enter sends 0.
    if (m_slots[kChatWindowId] && m_focus && m_focus->GetParent() && m_focus->GetX() != -100) {
        UIWindow* parent = m_focus->GetParent();
        if ((chatLines && chatLines->GetTabControl() == parent) || IsSubChatWnd(parent)) {
            parent->SendMsg(m_focus, kDefaultMsg, 1, 0, 0, 0);
            return;
        }
    }
    // Only the result is set here; the modal itself is not deleted.
    if (m_modal) {
        m_modalResult = kModalResultNo;
        return;
    }
    // During playback Escape goes on only for a newest window with id 0 to 342 whose option 3 is
    // set.
    if (IsReplayPlaying() && (newest < 0 || newest > 342 || GetWindowOptionValue(3, newest) == 0)) {
        return;
    }
    if (UIWindow* window = newest >= 0 ? GetWindow(newest) : nullptr) {
        // These windows are told through a button message instead of being deleted, so their own
        // handler does the closing.
        switch (newest) {
        case 132:
        case 181:
        case 184:
        case 203:
        case 281:
            window->SendMsg(nullptr, kButtonMsg, 184, 0, 0, 0);
            return;
        case 22:
        case 23:
        case 24:
        case 25:
        case 41:
        case 174:
        case 44:
        case 178:
        case 161:
            if (!IsReplayPlaying()) {
                window->SendMsg(nullptr, kButtonMsg, 168, 0, 0, 0);
            }
            return;
        default:
            break;
        }
    }
    // -1 means the history is empty. If the window cannot be deleted, Escape goes on as if none
    // were open.
    if (newest != -1 && DeleteWindow(newest)) {
        return;
    }
    if (g_app.quitRequested || (m_hooks.isModeRunning && !m_hooks.isModeRunning()) || GetWindow(16)) {
        return;
    }
    if (IsGameMode()) {
        // Window 155 is toggled: deleting it succeeds if it was open, otherwise it is created.
        if (!IsReplayPlaying() && !DeleteWindow(155)) {
            MakeWindow(155);
        }
        return;
    }
    // Chooses both the question and the effect of Yes: message 3432 leads to the login close
    // message, message 17 to disconnecting and quitting.
    const bool selectAsks = GetWindow(277) && g_clientState.m_loginWndShown == 1;
    const int answer = ShowMsgBox(GetMsgString(selectAsks ? 3432 : 17), 2, true, false, 0, "메시지", 280, 120, 0);
    if (answer != kAnswerYes) {
        return;
    }
    if (selectAsks) {
        SendModeMsg(kLoginCloseModeMsg, 0, 0, 0, 0);
        return;
    }
    if (m_hooks.disconnect) {
        m_hooks.disconnect();
    }
    SendModeMsg(kQuitModeMsg, 0, 0, 0, 0);
}

// Delivers the message to the first open window of the list, else to the focused window if
// thenFocus is set, else to the frame windows. Just one of these three happens.
void UIWindowMgr::SendToFirstOf(std::initializer_list<int> ids, bool thenFocus, int message)
{
    for (int id : ids) {
        if (UIWindow* window = GetWindow(id)) {
            window->SendMsg(nullptr, message, 0, 0, 0, 0);
            return;
        }
    }
    if (thenFocus && m_focus) {
        m_focus->SendMsg(nullptr, message, 0, 0, 0, 0);
        return;
    }
    BroadcastToFrameWnds(message, 0);
}

void UIWindowMgr::OnUpKey()
{
    SendToFirstOf({ 17, 16, 26, 260, 39, 79 }, true, 18);
}

void UIWindowMgr::OnDownKey()
{
    SendToFirstOf({ 17, 16, 26, 260, 39, 79 }, true, 19);
}

void UIWindowMgr::OnLeftKey()
{
    // Without an open target the focused window gets no turn of its own here, unlike with Up and
    // Down.
    SendToFirstOf({ 128, 106 }, false, 20);
}

void UIWindowMgr::OnRightKey()
{
    SendToFirstOf({ 128, 106 }, false, 21);
}

void UIWindowMgr::FocusNextEdit()
{
    if (m_focus && m_focus->GetParent()) {
        // A focused window that is not editable has no place in the edit order, so the edit focus
        // is cleared instead of moved.
        SetFocusEdit(m_focus->IsEditable() ? m_focus->GetParent()->GetNextEditable(m_focus) : nullptr);
    }
}

void UIWindowMgr::FocusPrevEdit()
{
    if (m_focus && m_focus->GetParent()) {
        SetFocusEdit(m_focus->IsEditable() ? m_focus->GetParent()->GetPrevEditable(m_focus) : nullptr);
    }
}

void UIWindowMgr::FocusFirstEditOfParent()
{
    UIWindow* parent = m_focus ? m_focus->GetParent() : nullptr;
    if (!parent) {
        return;
    }
    const auto& children = parent->Children();
    // Edits rank by their position among the children; a parent without an editable child clears
    // the focus.
    const auto found = std::find_if(children.begin(), children.end(), [](UIWindow* c) { return c->IsEditable(); });
    SetFocusEdit(found != children.end() ? *found : nullptr);
}

void UIWindowMgr::FocusLastEditOfParent()
{
    UIWindow* parent = m_focus ? m_focus->GetParent() : nullptr;
    if (!parent) {
        return;
    }
    const auto& children = parent->Children();
    const auto found = std::find_if(children.rbegin(), children.rend(), [](UIWindow* c) { return c->IsEditable(); });
    SetFocusEdit(found != children.rend() ? *found : nullptr);
}

bool UIWindowMgr::IsFirstEditOfParent(const UIWindow* window)
{
    // A window without a parent counts as both first and last edit. Tab then calls the wrapping
    // methods, which return at once for lack of a parent, so the focus stays.
    return window && (!window->GetParent() || !window->GetParent()->GetPrevEditable(window));
}

bool UIWindowMgr::IsLastEditOfParent(const UIWindow* window)
{
    return window && (!window->GetParent() || !window->GetParent()->GetNextEditable(window));
}

bool UIWindowMgr::HandleLetterShortcut(int /*key*/, std::intptr_t keyData)
{
    UIWindow* bar = GetWindow(kShortcutBarId);
    if (!g_clientState.m_letterShortcutOn || g_clientState.m_letterShortcutBlocked || !bar) {
        return false;
    }
    for (const SLetterRow& row : kLetterRows) {
        for (int column = 0; column < 9; ++column) {
            // Works on key positions, so the keyboard layout does not matter: scan code 0x20 sends
            // column 2, row 2.
            if (keyData == PlainKeyData(row.firstScanCode + column)) {
                bar->SendMsg(nullptr, kLetterShortcutMsg, column, row.row, 0, 0);
                return false;
            }
        }
    }
    return false;
}

bool UIWindowMgr::HandleLetterShortcutChar(int character, std::intptr_t /*ignored*/)
{
    UIWindow* bar = GetWindow(kShortcutBarId);
    if (!g_clientState.m_letterShortcutOn || g_clientState.m_letterShortcutBlocked || !bar) {
        return false;
    }
    int upper = character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
    // Shifted comma and period count as the plain keys: '<' becomes ',' and sends column 7, row 0.
    upper = upper == '<' ? ',' : upper == '>' ? '.' : upper;
    for (const SLetterRow& row : kLetterRows) {
        for (int column = 0; column < 9; ++column) {
            if (row.characters[column] == upper) {
                bar->SendMsg(nullptr, kLetterShortcutMsg, column, row.row, 0, 0);
                return false;
            }
        }
    }
    return false;
}
