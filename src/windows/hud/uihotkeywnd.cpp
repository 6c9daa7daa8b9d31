/*
 * Shows the hotkey lists page by page and turns clicks and captured keys into binding changes.
 * OnDraw resolves each list entry through GetHotKeyRow and records it in m_drawnRows; HitTestRow,
 * OnMouseHover and OnKeyCaptured read that record, so a draw has to come before a row can be hit.
 * A captured key passes through DecideKey and, for some outcomes, CheckKeyClash, and ends in
 * StorePending. The edits in m_pending are laid over the script bindings when rows are read, and
 * reach the scripts in ApplyAndSave, before the OK button deletes the window. Tab and page changes
 * reset or move the range of entries that the next draw walks.
 */
#include "windows/hud/uihotkeywnd.h"

#include "appbase/language.h"
#include "gamedata/formatmsg.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "state/userkeysfile.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uichateditctrl.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/contentshooks.h"
#include "windows/hud/uinewchatwnd.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kHotkeyTitleMsg = 1494;
constexpr int kHotkeyPromptMsg = 1486;
constexpr int kHotkeyAloneMsg = 1487;
constexpr int kHotkeyRefusedMsg = 1488;
constexpr int kHotkeyClashMsg = 1489;
constexpr int kHotkeySavedMsg = 3572;
constexpr int kHotkeyUnsetKeyMsg = 1700;
constexpr int kHotkeyNoKeyMsg = 1518;
constexpr int kHotkeyChatModeMsg = 1775;
// A limit in bytes, not characters; CutAtCharacter applies it to the finished question, with the
// entry's description already filled in.
constexpr std::size_t kHotkeyClashTextBytes = 100;
constexpr int kHotkeyBalloonLineBytes = 60;
constexpr int kHotkeySavedLineType = 1;
constexpr int kHotkeyChatLineMsg = 1;
// The three channels are equal, so the value reads the same in either byte order and needs no
// ColorRefFromRgb.
constexpr std::uint32_t kHotkeyFrameColor = 0xC0C0C0;
constexpr std::uint32_t kHotkeySelectedColor = ColorRefFromRgb(0xFFE1E1);
constexpr std::uint32_t kHotkeyPageColor = ColorRefFromRgb(0xFF3C7F);

// Virtual keys the key rules name.
constexpr int kHotkeyEscape = 27;
// These three codes are the ones IsModifierVirtualKey accepts.
constexpr int kHotkeyShift = 16;
constexpr int kHotkeyCtrl = 17;
constexpr int kHotkeyAlt = 18;
constexpr int kHotkeySpace = 32;
constexpr int kHotkeyNumLock = 144;

// The label and the key column's fill colour of one tab.
struct SHotkeyTab {
    int labelMsg;
    std::uint32_t keyBoxColor;
};
// Indexed by tab number: OnCreate adds the labels in this order and DrawRow looks up the colour
// with m_currentTab, so the order has to match the tab indexes used for the pending edits and the
// scripts.
constexpr SHotkeyTab kHotkeyTabs[UIHotKeyWnd::kTabCount] = {
    { 1491, ColorRefFromRgb(0xD6EFFF) },
    { 3595, ColorRefFromRgb(0xFFD6EF) },
    { 1492, ColorRefFromRgb(0xFEFFDF) },
    { 1493, ColorRefFromRgb(0xFEFFDF) },
};

// The bridge stays owned by g_clientState and may be null, so callers test the pointer before each
// use.
CLuaBridge* HotkeyLua()
{
    return g_clientState.m_luaBridge.get();
}

bool IsModifierVirtualKey(int key)
{
    return key == kHotkeyShift || key == kHotkeyCtrl || key == kHotkeyAlt;
}

// The modifier has to match too: the same key with a different modifier counts as a different
// binding and raises no clash.
bool SameKey(const UserHotKeyInfo& info, int key, int modifier)
{
    return info.m_first == key && info.m_second == modifier;
}

// A script query of one entry's binding ("dd>ddss"); false when it fails or gives no
// description.
bool QueryHotkeyInfo(const char* function, int tab, int hotkeyIndex, UserHotKeyInfo& info)
{
    // Tabs count from 0 here and from 1 in the scripts, so tab 2 goes out as 3. The four results
    // arrive in the order key, modifier, key text, description.
    CLuaBridge* lua = HotkeyLua();
    return lua
        && lua->Call(function, "dd>ddss", tab + 1, hotkeyIndex, &info.m_first, &info.m_second, &info.m_firstText,
            &info.m_secondText)
        && !info.m_secondText.empty();
}

} // namespace

// Rounds up, with at least one page: 0 and 36 rows give 1, 37 rows give (37 + 35) / 36 = 2, and 73
// rows give 3.
int UIHotKeyWnd::PageCountFor(int rows)
{
    return rows > kRowsPerPage ? (rows + kRowsPerPage - 1) / kRowsPerPage : 1;
}

void UIHotKeyWnd::OnCreate(int width, int height)
{
    g_clientState.ReleaseHeldHotkey();
    MakeBaseButton();
    MakeCloseButton("", 0);

    auto* balloon = new UITransBalloonText;
    balloon->Create(width, 20);
    balloon->SetShow(0);
    // The serial is kept only if the host accepted the balloon; otherwise the balloon is destroyed
    // here and m_balloonSerial stays 0, which HintBalloon reports as null.
    if (GetUIHost().AddWindow(balloon)) {
        m_balloonSerial = balloon->GetSerial();
    } else {
        UIWindow::Destroy(balloon);
    }

    m_tabControl = new UITabControl;
    m_tabControl->Move(kMarginX, kTabStripHeight);
    AddChild(m_tabControl);
    m_tabControl->Setup(UITabControl::kTop, 17, 20, true, true, false, 0, 0, 0, 0, 0, 0);
    // The order of adding decides the tab index that kSelectTabMsg later carries in value1.
    for (const SHotkeyTab& tab : kHotkeyTabs) {
        m_tabControl->AddTab(GetMsgString(tab.labelMsg));
    }

    const int buttonY = height - 25;
    AddStateButton<UIBitmapButton>(*this, kOkButton, width - 139, buttonY, PlainABNames("유저인터페이스\\btn_ok"));
    AddStateButton<UIBitmapButton>(
        *this, kCancelButton, width - 92, buttonY, PlainABNames("유저인터페이스\\btn_cancel"));
    AddStateButton<UIBitmapButton>(*this, kResetButton, 5, buttonY, PlainABNames("유저인터페이스\\btn_reset"));
    AddStateButton<UIBitmapButton>(
        *this, kCloseButtonId, width - 46, buttonY, PlainABNames("유저인터페이스\\btn_close"));

    // The box starts from the stored option. A change to it goes straight to SwitchChatMode and
    // does not wait for OK.
    m_chatModeBox = MakeCheckBox(kChatModeBox, 150, 12, GetMsgString(kHotkeyChatModeMsg), 80, height - 22,
        g_clientState.m_heldOptions.canSetChatMode, nullptr);

    const std::string left = "유저인터페이스\\basic_interface\\arw_left.bmp";
    const std::string right = "유저인터페이스\\basic_interface\\arw_right.bmp";
    m_previousPage = AddStateButton<UIBitmapButton>(*this, kPreviousPageButton, width - 80, 25, { left, left, left });
    m_previousPage->SetToolTip(GetMsgString(1053));
    // Both page buttons start disabled; OnTabSelected enables the next button if the tab has more
    // than one page.
    m_previousPage->SetEnable(false);
    m_nextPage = AddStateButton<UIBitmapButton>(*this, kNextPageButton, width - 20, 25, { right, right, right });
    m_nextPage->SetToolTip(GetMsgString(1054));
    m_nextPage->SetEnable(false);

    // The tab control starts on tab 0 without telling the window, so a long first tab would
    // never be paged; it is set up as a tab change would.
    m_currentTab = -1;
    // Has to follow the creation of both page buttons, which OnTabSelected uses without a null
    // test. The -1 set above keeps it from returning early as it does for an unchanged tab.
    OnTabSelected(0);
}

void UIHotKeyWnd::OnDestroy()
{
    if (UITransBalloonText* balloon = HintBalloon()) {
        GetUIHost().PostDelete(balloon);
    }
    // From here on HintBalloon returns null, so a late hint call does nothing.
    m_balloonSerial = 0;
}

// Looks the balloon up by serial each time instead of keeping a pointer, so a balloon that is
// already gone yields null and not a dangling pointer. Callers have to test the result.
UITransBalloonText* UIHotKeyWnd::HintBalloon() const
{
    return m_balloonSerial != 0 ? dynamic_cast<UITransBalloonText*>(GetUIHost().FindWindowBySerial(m_balloonSerial))
                                : nullptr;
}

// An entry without a hotkey index comes back as a default row with index -1. The row holds its own
// copy of the binding, so it stays valid when StorePending changes the map afterwards.
UIHotKeyWnd::SHotKeyRow UIHotKeyWnd::GetHotKeyRow(int tab, int rowIndex)
{
    SHotKeyRow row;
    row.hotkeyIndex = g_clientState.GetHotKeyIndex(tab, rowIndex);
    if (row.hotkeyIndex == -1) {
        return row;
    }
    const std::map<int, UserHotKeyInfo>& pending = m_pending[std::size_t(tab)];
    // An edit without a description is passed over in favour of the script binding. Whoever stores
    // an edit, even one that clears a key, therefore has to carry the description along.
    if (const auto edit = pending.find(row.hotkeyIndex); edit != pending.end() && !edit->second.m_secondText.empty()) {
        row.info = edit->second;
    } else {
        row.info = g_clientState.GetHotKey(tab, row.hotkeyIndex);
    }
    return row;
}

// A later edit of the same entry replaces the earlier one. Nothing reaches the scripts here.
void UIHotKeyWnd::StorePending(int tab, int hotkeyIndex, const UserHotKeyInfo& info)
{
    m_pending[std::size_t(tab)][hotkeyIndex] = info;
}

// Uses the title and button bar heights measured by the last draw. With a title height of 17 the
// list starts at 3 + 20 + 17 = 40, so y = 105 gives line (105 - 40) / 20 = 3: row 3 in the left
// column, row 21 in the right. A point exactly on the middle line belongs to the left column.
int UIHotKeyWnd::HitTestRow(int x, int y) const
{
    const int top = kMarginY + kTabStripHeight + m_titleHeight;
    const int width = GetWidth();
    if (x < kMarginX || x > width - kMarginX || y < top || y > GetHeight() - m_buttonBarHeight - kMarginY) {
        return -1;
    }
    const int line = (y - top) / kRowHeight;
    // Space below the eighteenth line would otherwise run into the second column's numbers, or
    // past the end of m_drawnRows.
    if (line >= kRowsPerColumn) {
        return -1;
    }
    const int row = x > width / 2 ? line + kRowsPerColumn : line;
    return m_drawnRows[std::size_t(row)].hotkeyIndex != -1 ? row : -1;
}

int UIHotKeyWnd::RowBalloonY(int row) const
{
    int screenX = 0;
    int screenY = 0;
    GetGlobalCoor(screenX, screenY);
    return screenY + (row % kRowsPerColumn - 1) * kRowHeight + kMarginY + kTabStripHeight + m_titleHeight;
}

// With show false the text, colour and place change but the visibility does not: a visible hint is
// updated in place and a hidden one stays hidden. The place is worked out from m_selectedRow, so
// the selection has to be set first.
void UIHotKeyWnd::PlaceHint(int msgId, std::uint32_t color, bool show)
{
    UITransBalloonText* balloon = HintBalloon();
    if (!balloon) {
        return;
    }
    balloon->SetText(GetMsgString(msgId), kHotkeyBalloonLineBytes);
    balloon->SetTextColor(color);
    balloon->SetShadowColor(0);
    int screenX = 0;
    int screenY = 0;
    GetGlobalCoor(screenX, screenY);
    balloon->Move(screenX + (GetWidth() - balloon->GetWidth()) / 2, RowBalloonY(m_selectedRow));
    if (show) {
        balloon->SetShow(1);
        GetUIHost().BringToFront(balloon);
    }
    balloon->Invalidate();
}

void UIHotKeyWnd::HideHint()
{
    if (UITransBalloonText* balloon = HintBalloon()) {
        balloon->SetShow(0);
    }
}

// A press on the title bar goes on after the frame's handling: it lies above the list, so
// HitTestRow gives -1, which clears the selection and hides the hint.
void UIHotKeyWnd::OnLBtnDown(int x, int y)
{
    if (y < m_titleHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
    const int row = HitTestRow(x, y);
    const bool unchanged = row == m_selectedRow;
    m_selectedRow = row;
    if (row < 0) {
        HideHint();
    } else {
        // Done even when the same row is pressed again, which puts the prompt back in place of a
        // refusal shown earlier.
        PlaceHint(kHotkeyPromptMsg, kPromptColor, true);
    }
    if (!unchanged) {
        Invalidate();
    }
}

void UIHotKeyWnd::OnMouseHover(int x, int y)
{
    const int row = HitTestRow(x, y);
    if (row < 0) {
        return;
    }
    // Reads the entry afresh through the recorded row index, so the description comes from a
    // pending edit if there is one.
    const SHotKeyRow entry = GetHotKeyRow(m_currentTab, m_drawnRows[std::size_t(row)].rowIndex);
    if (entry.info.m_secondText.empty()) {
        return;
    }
    int screenX = 0;
    int screenY = 0;
    GetGlobalCoor(screenX, screenY);
    const int column = row / kRowsPerColumn;
    GetUIHost().ShowBalloonText(
        entry.info.m_secondText, screenX + column * (GetWidth() / 2) + 20, RowBalloonY(row), 0xFFFFFFFF, false);
}

// Outside the strict entry, code 4 leads to the clash check and other codes pass through
// unchanged. For the strict entry the tests run in order: a key or modifier value of 16, 17 or 18
// gives 3, then Space or Num Lock without a modifier gives 2, whatever the combination code says.
// With code 4, a key that is not a non-text key and has no modifier gives 3; what remains goes to
// the clash check.
int UIHotKeyWnd::DecideKey(int combination, int hotkeyIndex)
{
    const int key = g_WindowMgr ? g_WindowMgr->GetCurrentKey() : 0;
    const int modifier = g_WindowMgr ? g_WindowMgr->GetModifierKey() : 0;
    if (m_currentTab != kStrictTab || hotkeyIndex != kStrictHotkeyIndex) {
        return combination == 4 ? CheckKeyClash() : combination;
    }
    if (IsModifierVirtualKey(key) || IsModifierVirtualKey(modifier)) {
        return 3;
    }
    if (key == kHotkeySpace || key == kHotkeyNumLock) {
        return modifier == 0 ? 2 : CheckKeyClash();
    }
    if (combination != 4) {
        return combination;
    }
    return modifier != 0 || UIWindowMgr::IsNonTextKey(key) ? CheckKeyClash() : 3;
}

// First resets the hint to the prompt, so a refusal from the previous key does not linger.
// Outcomes 2 and 3 replace it with a refusal, 0 goes on to store the key, and anything else ends
// without a change.
void UIHotKeyWnd::OnKeyCaptured(int combination)
{
    PlaceHint(kHotkeyPromptMsg, kPromptColor, false);
    Invalidate();
    if (m_selectedRow < 0) {
        return;
    }
    // A copy, not a reference: the question box inside DecideKey runs frames, and a draw in them
    // refills m_drawnRows.
    const SDrawnRow drawn = m_drawnRows[std::size_t(m_selectedRow)];
    if (drawn.hotkeyIndex == -1) {
        return;
    }
    const int outcome = DecideKey(combination, drawn.hotkeyIndex);
    if (outcome == 2 || outcome == 3) {
        PlaceHint(outcome == 2 ? kHotkeyAloneMsg : kHotkeyRefusedMsg, kRefusalColor, false);
        Invalidate();
        return;
    }
    // Also the way out when the window was deleted during the question: CheckKeyClash then gives
    // 1, and no member may be touched after that.
    if (outcome != 0) {
        return;
    }
    const SHotKeyRow row = GetHotKeyRow(m_currentTab, drawn.rowIndex);
    if (row.hotkeyIndex == -1) {
        return;
    }
    // Starts from the current binding so that the description is kept; GetHotKeyRow would ignore
    // the edit without it.
    UserHotKeyInfo binding = row.info;
    const int key = g_WindowMgr ? g_WindowMgr->GetCurrentKey() : 0;
    // Escape unbinds the entry. Key 0 with an empty key text makes DrawRow show the message for no
    // key.
    if (key == kHotkeyEscape) {
        binding.m_first = 0;
        binding.m_second = 0;
        binding.m_firstText.clear();
    } else {
        binding.m_first = key;
        binding.m_second = g_WindowMgr ? g_WindowMgr->GetModifierKey() : 0;
        std::string keyText;
        if (CLuaBridge* lua = HotkeyLua();
            lua && lua->Call("GetKeyDes", "dd>s", binding.m_first, binding.m_second, &keyText)) {
            binding.m_firstText = keyText;
        }
    }
    StorePending(m_currentTab, row.hotkeyIndex, binding);
    Invalidate();
}

// Walks the tabs in order, seeing pending edits as well as script bindings, and stops at the first
// entry with the pressed key and modifier. If none has them the answer is 0 without a question.
int UIHotKeyWnd::CheckKeyClash()
{
    const int key = g_WindowMgr ? g_WindowMgr->GetCurrentKey() : 0;
    const int modifier = g_WindowMgr ? g_WindowMgr->GetModifierKey() : 0;
    const SDrawnRow selected = m_selectedRow >= 0 ? m_drawnRows[std::size_t(m_selectedRow)] : SDrawnRow {};
    for (int tab = 0; tab < kTabCount; ++tab) {
        // The two skill bar tabs do not see each other.
        if ((m_currentTab == 0 && tab == 1) || (m_currentTab == 1 && tab == 0)) {
            continue;
        }
        const int count = g_clientState.GetOriginalHotKeyListSize(tab);
        for (int rowIndex = 0; rowIndex < count; ++rowIndex) {
            const SHotKeyRow row = GetHotKeyRow(tab, rowIndex);
            if (!SameKey(row.info, key, modifier)) {
                continue;
            }
            // The selected entry already has this key, so there is nothing to store and nothing to
            // ask.
            if (tab == m_currentTab && rowIndex == selected.rowIndex) {
                return 1;
            }
            const std::string question
                = CutAtCharacter(FormatMsg(kHotkeyClashMsg, row.info.m_secondText), kHotkeyClashTextBytes);
            // The row and the selection are held as local copies across this call, because the box
            // lets other window code run. The test below compares the window pointer first, so no
            // member is read if the window is gone.
            const int answer = AskPlayer(question, kMsgBoxKindYesNo, false);
            // The box ran frames of its own, in which the window or its selection may have gone.
            if (GetUIHost().GetWindow(kWindowId) != this || m_selectedRow < 0
                || m_drawnRows[std::size_t(m_selectedRow)].hotkeyIndex != selected.hotkeyIndex
                || answer != kClashAnswerYes) {
                return 1;
            }
            // Clears key, modifier and key text but keeps the description, without which
            // GetHotKeyRow would fall back to the old binding and the clash would return.
            StorePending(tab, row.hotkeyIndex, { 0, 0, {}, row.info.m_secondText });
            // Tabs 0 and 1 may hold the same key, since neither checks the other. When an entry of
            // tab 2 or 3 takes a key found in tab 0, the entries of tab 1 with that key have to be
            // cleared as well, because the search ends here.
            if (tab == 0 && m_currentTab != 0) {
                const int secondCount = g_clientState.GetOriginalHotKeyListSize(1);
                for (int other = 0; other < secondCount; ++other) {
                    const SHotKeyRow second = GetHotKeyRow(1, other);
                    if (second.hotkeyIndex != -1 && SameKey(second.info, key, modifier)) {
                        StorePending(1, second.hotkeyIndex, { 0, 0, {}, second.info.m_secondText });
                    }
                }
            }
            return 0;
        }
    }
    return 0;
}

// Drops the unsaved edits first, then stores defaults as new pending edits. Like other edits they
// take effect with OK, and Cancel discards them.
void UIHotKeyWnd::RestoreDefaults()
{
    m_selectedRow = -1;
    Invalidate();
    for (int tab = 0; tab < kTabCount; ++tab) {
        m_pending[std::size_t(tab)].clear();
        const int count = g_clientState.GetOriginalHotKeyListSize(tab);
        for (int rowIndex = 0; rowIndex < count; ++rowIndex) {
            const int index = g_clientState.GetHotKeyIndex(tab, rowIndex);
            UserHotKeyInfo user;
            UserHotKeyInfo original;
            // The first query serves as a filter: if it fails or gives no description, the entry
            // gets no edit. The second supplies the binding that is stored.
            if (index != -1 && QueryHotkeyInfo("GetUserHotKeyInfo", tab, index, user)
                && QueryHotkeyInfo("GetOriginalHotKeyInfo", tab, index, original)) {
                StorePending(tab, index, original);
            }
        }
    }
    Invalidate();
}

// Changes the scripts' bindings first and saves afterwards, so the written file includes the
// edits. The maps are not emptied here; they go with the window, which the OK button deletes next.
void UIHotKeyWnd::ApplyAndSave()
{
    CLuaBridge* lua = HotkeyLua();
    for (int tab = 0; tab < kTabCount; ++tab) {
        // The map yields its entries by ascending hotkey index. Cleared entries are sent too, with
        // key and modifier 0.
        for (const auto& [index, edit] : m_pending[std::size_t(tab)]) {
            if (lua) {
                lua->Call("ChangeUserHotKey", "ddsdd", tab + 1, index, edit.m_secondText, edit.m_first, edit.m_second);
            }
        }
    }
    // The scripts write the file themselves, through the native path the start-up reads back.
    plat::CreateFolderPath("SaveData");
    // Without a path the save is skipped, though the bindings changed above stay changed in the
    // scripts.
    if (const std::string path = UserKeysFilePath(); lua && !path.empty()) {
        lua->Call("SaveUserHotKeys", "s", path);
    }
    GetUIHost().SendMsg(
        kHotkeyChatLineMsg, GetMsgString(kHotkeySavedMsg), ColorRefFromRgb(0xFFFF00), kHotkeySavedLineType, 0);
    if (IUserHotkeyChanges* changes = UserHotkeyChanges()) {
        changes->Bump();
        return;
    }
    // Static, so the notice appears once per run however often the settings are saved.
    static bool logged = false;
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "quenmark: the user hotkeys' change count is not kept\n");
    }
}

// Called for the tab control's message and once from OnCreate. A tab number out of range changes
// nothing.
void UIHotKeyWnd::OnTabSelected(int tab)
{
    if (tab < 0 || tab >= kTabCount) {
        return;
    }
    if (!(tab == m_currentTab && tab == kStrictTab)) {
        m_previousPage->SetEnable(false);
        m_nextPage->SetEnable(false);
    }
    if (tab == m_currentTab) {
        return;
    }
    // A selected row is a place on the screen, not an entry, so it would point at an unrelated
    // entry in the new tab.
    m_selectedRow = -1;
    m_currentTab = tab;
    m_page = 1;
    const int rows = g_clientState.GetOriginalHotKeyListSize(tab);
    m_paged = rows > kRowsPerPage;
    m_pageCount = PageCountFor(rows);
    // The previous button stays disabled, because a new tab opens on page 1.
    if (m_paged) {
        m_nextPage->SetEnable(true);
    }
    Invalidate();
}

// A step outside 1 to m_pageCount is ignored: on page 3 of 3, a step of 1 gives 4 and the page
// stays 3. The button states are then derived from the resulting page.
void UIHotKeyWnd::TurnPage(int step)
{
    const int page = m_page + step;
    if (page >= 1 && page <= m_pageCount) {
        m_page = page;
    }
    m_previousPage->SetEnable(m_page > 1);
    m_nextPage->SetEnable(m_page < m_pageCount);
    Invalidate();
}

// Stores the option before looking for the chat window, so the choice holds even when that window
// is not open.
void UIHotKeyWnd::SwitchChatMode(bool on)
{
    g_clientState.m_heldOptions.canSetChatMode = on;
    UIHost& host = GetUIHost();
    auto* chat = dynamic_cast<UINewChatWnd*>(host.GetWindow(UINewChatWnd::kWindowId));
    if (!chat) {
        return;
    }
    if (on) {
        chat->Invalidate();
        return;
    }
    // Without the switch the input line stays open for good.
    if (g_WindowMgr) {
        g_WindowMgr->SetChatInputActive(true);
    }
    chat->ShowInputLine();
    // Focus and the active window are set only if there is an edit line to receive them.
    if (UIEditCtrl* edit = chat->LastEdit()) {
        host.SetFocusEdit(edit);
        edit->SetText("");
        chat->SetSizeLevel(chat->GetSizeLevel());
        if (g_WindowMgr) {
            g_WindowMgr->SetActiveWindow(edit->GetRootWindow());
        }
    }
    chat->ChatInput()->RemoveAllItemTags();
}

std::intptr_t UIHotKeyWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kSelectTabMsg) {
        // From the tab control the message reports a selection. From another sender it is a
        // request, which is range-checked and goes to the tab control, so that its selected tab
        // changes too.
        if (sender == m_tabControl) {
            OnTabSelected(int(value1));
        } else if (value1 >= 0 && value1 < kTabCount) {
            m_tabControl->SelectTab(int(value1));
        }
        return 0;
    }
    if (message != kButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    switch (value1) {
    case kOkButton:
        // The edits live in the window, so they have to be applied before it is deleted. Nothing
        // after DeleteWindow may use a member; only the return follows.
        ApplyAndSave();
        GetUIHost().DeleteWindow(kWindowId);
        break;
    // Deletes the window without applying, so pending edits are lost.
    case kCloseButtonId:
        GetUIHost().DeleteWindow(kWindowId);
        break;
    // Discards the edits but leaves the window open, showing the script bindings again.
    case kCancelButton:
        m_selectedRow = -1;
        for (auto& pending : m_pending) {
            pending.clear();
        }
        Invalidate();
        break;
    case kResetButton:
        RestoreDefaults();
        break;
    case kPreviousPageButton:
        TurnPage(-1);
        break;
    case kNextPageButton:
        TurnPage(1);
        break;
    case kChatModeBox:
        SwitchChatMode(value2 != 0);
        break;
    default:
        break;
    }
    return 0;
}

void UIHotKeyWnd::DrawRow(int drawn, const SHotKeyRow& row)
{
    const int width = GetWidth();
    const int half = width / 2;
    const int column = drawn / kRowsPerColumn;
    const int y = kRowHeight * (drawn % kRowsPerColumn) + kMarginY + kTabStripHeight + m_titleHeight;
    const int start = column == 0 ? kMarginX : half;
    const int end = column == 0 ? half : width - kMarginX;
    const int keyBoxX = end - kKeyBoxWidth;
    DrawBox(keyBoxX, y, kKeyBoxWidth, kRowHeight - 1, kHotkeyTabs[m_currentTab].keyBoxColor);
    // Drawn after the key box and across the whole column, so on the selected row it replaces the
    // tab's key box colour.
    if (drawn == m_selectedRow) {
        DrawBox(start + 1, y, half - kMarginX - 1, kRowHeight - 1, kHotkeySelectedColor);
    }
    DrawBox(start, y + kRowHeight - 1, kUnderlineLength + kKeyBoxWidth, 1, kHotkeyFrameColor);
    DrawBox(keyBoxX, y, 1, kRowHeight, kHotkeyFrameColor);
    const std::string description = GetShortenedText(130, row.info.m_secondText, 0, 12, false);
    TextOutCentered(start, y + 5, description, half - kMarginX - kKeyBoxWidth, 0, 12, 0);
    std::string keyText = row.info.m_firstText;
    // An empty key text has two meanings: with a key set, the message is 1700; with key 0 it is
    // 1518.
    if (keyText.empty()) {
        keyText = GetMsgString(row.info.m_first != 0 ? kHotkeyUnsetKeyMsg : kHotkeyNoKeyMsg);
    }
    TextOutCentered(keyBoxX, y + 5, keyText, kKeyBoxWidth, 0, 12, 0);
}

void UIHotKeyWnd::OnDraw()
{
    // Emptied before the early return below, so a window folded to its title bar has no rows to
    // hit and keys pressed then find no entry.
    m_drawnRows.fill(SDrawnRow {});
    if (GetHeight() == m_titleHeight) {
        return;
    }
    const int width = GetWidth();
    const int height = GetHeight();
    // The heights returned by the title bar and the button bar are kept in members, because
    // HitTestRow, RowBalloonY and DrawRow work from them. They have to be set before the rows are
    // drawn.
    m_titleHeight = DrawTitleBar(true, GetMsgString(kHotkeyTitleMsg), 0);
    DrawBackground(m_titleHeight, 0, "");
    m_buttonBarHeight = DrawButtonBar(0, 0, 1);

    const int rows = g_clientState.GetOriginalHotKeyListSize(m_currentTab);
    // The range is half open: with 50 entries, page 2 covers row indexes 36 to 49.
    const int first = m_paged ? kRowsPerPage * (m_page - 1) : 0;
    const int last = m_paged ? std::min(kRowsPerPage * m_page, rows) : rows;
    int drawn = 0;
    for (int rowIndex = first; rowIndex < last && drawn < kRowsPerPage; ++rowIndex) {
        const SHotKeyRow row = GetHotKeyRow(m_currentTab, rowIndex);
        // Skipped entries leave no gap on the screen, so the visible row can be smaller than the
        // entry's place on the page. That is why the pair is recorded below instead of being
        // computed from the click.
        if (row.hotkeyIndex == -1 || row.info.m_secondText.empty()) {
            continue;
        }
        m_drawnRows[std::size_t(drawn)] = { rowIndex, row.hotkeyIndex };
        DrawRow(drawn, row);
        ++drawn;
    }

    if (m_paged) {
        char whole[32];
        // The whole label is measured for centring but drawn in two parts, since the current page
        // has its own colour. The 60 is the distance between the two page buttons, placed at width
        // - 80 and width - 20, so the text is centred across both.
        std::snprintf(whole, sizeof(whole), "%d / %d", m_page, m_pageCount);
        char page[16];
        std::snprintf(page, sizeof(page), "%d", m_page);
        char count[16];
        std::snprintf(count, sizeof(count), " / %d", m_pageCount);
        int x = m_previousPage->GetX() + (m_previousPage->GetWidth() - GetTextWidth(whole, 0, 0, 11) + 60) / 2;
        TextOutWithOutline(x, 25, page, 0, kHotkeyPageColor, 0xFFFFFF, 0, 11);
        x += GetTextWidth(page, 0, 0, 11);
        TextOutWithOutline(x, 25, count, 0, 0x666666, 0xFFFFFF, 0, 11);
    }

    // The 23 is kMarginY plus kTabStripHeight, so the frame starts at the same height as the first
    // row in DrawRow and HitTestRow.
    const int listTop = 23 + m_titleHeight;
    const int listHeight = height - 6 - m_buttonBarHeight - 20 - m_titleHeight;
    DrawBoxLine(kMarginX, listTop, width - 6, listHeight, kHotkeyFrameColor);
    DrawBox(width / 2, listTop, 1, listHeight, kHotkeyFrameColor);
    DrawBox(kMarginX, listTop - 3, 1, 3, kHotkeyFrameColor);
    DrawBox(width - 4, listTop - 3, 1, 3, kHotkeyFrameColor);
    // The line begins where the tab control ends and runs to the right margin, so it follows the
    // width the tabs take up.
    const int tabEnd = m_tabControl->GetX() + m_tabControl->GetWidth();
    DrawBox(tabEnd, listTop - 3, width - kMarginX - tabEnd, 1, kHotkeyFrameColor);
}
