#pragma once

#include "state/userhotkeyinfo.h"
#include "ui/manager/hotkeycapturewindow.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <map>

class UIBitmapButton;
class UICheckBox;
class UITabControl;
class UITransBalloonText;

// The hotkey settings (id 156): the hotkey scripts' four lists of bindings in two columns of
// 18 rows, 36 to a page. The player clicks a row and presses the new key, which the window
// manager reads and hands over (OnKeyCaptured); the window checks it, asks before it takes
// the key from another entry, and keeps it as a pending edit until OK gives every edit to the
// scripts and has them write the user keys file. It also carries the chat window's
// Enter-to-chat switch.
//
// Two indexes run through it: the row index is an entry's place in its tab's list (the
// scripts' list position), the hotkey index is what GetHotKeyIndex makes of it, the key of
// the pending edits and of the script calls. Each draw records which entry it drew on which
// visible row, so clicks, balloons and keys always act on the entry the player sees there.
//
// Made by the window manager's scripted window factory (one instance); the hint balloon is a
// top-level window of the manager, kept by its serial. Main thread only.
class UIHotKeyWnd : public UIFrameWnd, public IHotkeyCaptureWindow {
public:
    static constexpr int kWindowId = 156;
    static constexpr int kTabCount = 4;
    static constexpr int kRowsPerColumn = 18;
    static constexpr int kRowsPerPage = 36;
    static constexpr int kTabStripHeight = 20;
    static constexpr int kMarginX = 3;
    static constexpr int kMarginY = 3;
    static constexpr int kRowHeight = 20;
    static constexpr int kKeyBoxWidth = 80;
    static constexpr int kUnderlineLength = 135;
    // Control ids.
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kResetButton = 346;
    static constexpr int kPreviousPageButton = 299;
    static constexpr int kNextPageButton = 300;
    static constexpr int kChatModeBox = 196;
    static constexpr int kSelectTabMsg = 22;
    // The entry of tab 2 that is held to stricter rules.
    static constexpr int kStrictTab = 2;
    static constexpr int kStrictHotkeyIndex = 31;
    static constexpr int kClashAnswerYes = 170;
    // Balloon colours (0x00BBGGRR): the prompt white, the refusals yellow.
    static constexpr std::uint32_t kPromptColor = 0xFFFFFF;
    static constexpr std::uint32_t kRefusalColor = 0x00FFFF;

    // An entry as a row shows it: its hotkey index (-1 for none) and its binding.
    struct SHotKeyRow {
        int hotkeyIndex = -1;
        UserHotKeyInfo info;
    };
    // What a draw put on a visible row: the entry's row index and hotkey index (-1: nothing).
    struct SDrawnRow {
        int rowIndex = -1;
        int hotkeyIndex = -1;
    };

    // The pages of a tab of `rows` entries: 1 up to 36, then one per 36 begun.
    static int PageCountFor(int rows);

    // Releases a held hotkey and builds the balloon, the tabs, the buttons, the Enter-to-chat
    // box and the page buttons; the first tab is shown (paged when it needs to be).
    void OnCreate(int width, int height) override;
    // Hands the hint balloon to the window manager.
    void OnDestroy() override;
    void OnDraw() override;
    // A press selects the visible row under it and shows the prompt; on the title bar it also
    // starts the frame's drag.
    void OnLBtnDown(int x, int y) override;
    // The description of the entry under the mouse as the mode's balloon.
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int /*x*/, int /*y*/) override { }
    // 6 with 167, 168, 184, 346, 299, 300 and 196; 22 to select a tab. Others go to
    // UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The key the window manager read for the selected row (ReadKeyCombination's code): stores
    // it as a pending edit, or shows why not.
    void OnKeyCaptured(int combination) override;

    // The visible row (0..35) under a point of the window, or -1: outside the list's margins,
    // or a row on which the last draw put no entry. The right half is the second column.
    int HitTestRow(int x, int y) const;
    // 0 to go on with the pressed key, 1 to drop it: another entry (of a tab the current one
    // sees) bound to the key is cleared as a pending edit after the player agreed.
    int CheckKeyClash();
    void StorePending(int tab, int hotkeyIndex, const UserHotKeyInfo& info);
    // The entry at a row index of a tab, its pending edit (one with a description) over the
    // scripts' binding.
    SHotKeyRow GetHotKeyRow(int tab, int rowIndex);
    // Pending edits back to the default binding, for the entries the player changed only.
    void RestoreDefaults();
    // OK: each pending edit to the scripts in tab and index order, the user keys file written
    // by them, line 3572 in the chat window, and the change count raised.
    void ApplyAndSave();

    int GetSelectedRow() const { return m_selectedRow; }
    int GetCurrentTab() const { return m_currentTab; }
    int GetPage() const { return m_page; }
    int GetPageCount() const { return m_pageCount; }
    bool IsPaged() const { return m_paged; }
    int GetTitleHeight() const { return m_titleHeight; }
    const std::map<int, UserHotKeyInfo>& Pending(int tab) const { return m_pending[std::size_t(tab)]; }
    const std::array<SDrawnRow, kRowsPerPage>& DrawnRows() const { return m_drawnRows; }
    // Null while there is none.
    UITransBalloonText* HintBalloon() const;
    UITabControl* TabControl() const { return m_tabControl; }
    UICheckBox* ChatModeBox() const { return m_chatModeBox; }
    UIBitmapButton* PreviousPageButton() const { return m_previousPage; }
    UIBitmapButton* NextPageButton() const { return m_nextPage; }

private:
    // The message 22 of the tab control.
    void OnTabSelected(int tab);
    void TurnPage(int step);
    void SwitchChatMode(bool on);
    // The balloon with a message, placed centred over the window one row above the selected
    // row; shown with the flag.
    void PlaceHint(int msgId, std::uint32_t color, bool show);
    void HideHint();
    // The outcome of a key for the entry: 0 store, 1 drop, 2 and 3 refuse (1487, 1488).
    int DecideKey(int combination, int hotkeyIndex);
    void DrawRow(int drawn, const SHotKeyRow& row);
    // The screen y of a visible row's line (one row above the row, as the balloons sit).
    int RowBalloonY(int row) const;

    int m_selectedRow = -1;
    int m_titleHeight = 17;
    int m_buttonBarHeight = 0;
    std::array<std::map<int, UserHotKeyInfo>, kTabCount> m_pending;
    std::array<SDrawnRow, kRowsPerPage> m_drawnRows {};
    std::uint32_t m_balloonSerial = 0;
    UITabControl* m_tabControl = nullptr; // a child
    int m_currentTab = 0;
    UICheckBox* m_chatModeBox = nullptr; // a child
    int m_page = 1;
    int m_pageCount = 0;
    bool m_paged = false;
    UIBitmapButton* m_previousPage = nullptr; // a child
    UIBitmapButton* m_nextPage = nullptr; // a child
};
