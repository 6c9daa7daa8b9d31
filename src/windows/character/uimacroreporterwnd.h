#pragma once

#include "mode/game/contentwindows.h"
#include "mode/game/handlerwindows.h"
#include "ui/manager/macroreportentry.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class UIBitmapButton;
class UIButton;
class UICheckBox;
class UIEditCtrl;
class UIRadioBtn;
class UIScrollBar;
class UITextButton;
struct SPlacementRecord;

// The macro reporter (286): the characters the player reports, picked in the world or sent by
// the server, listed ten rows at a time and reported together; or, in its area kind, the
// ground cells around a right press. Its place, active flag and list live in the window
// manager's record for the run (StoreInfo, message 34), so the list survives a reopening.
// Rows are never deleted inside their own click: their buttons are disabled, queued and
// deleted by the next OnProcess. Made on the server's request; owned by the window manager;
// main thread only.
class UIMacroReporterWnd : public UIFrameWnd, public IMacroReporterWindow, public IMacroReportWindow {
public:
    static constexpr int kWindowId = 286;
    static constexpr int kUserInfoWndId = 287;
    static constexpr int kReportButtonId = 328;
    static constexpr int kRemoveButtonId = 194;
    static constexpr int kActiveBoxId = 196;
    static constexpr int kRadioId = 198;
    static constexpr int kNameClickMsg = 98;
    static constexpr int kVisibleRows = 10;
    static constexpr int kWheelRows = 3;
    static constexpr int kPageRows = 9;
    static constexpr int kMaxRadius = 5;
    static constexpr std::uint16_t kReportId = 0x0A56;
    static constexpr std::uint16_t kAreaReportId = 0x0A6C;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    // While active only the title bar drags the window; a drag never fades it.
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    // 0 from the radius edit checks its text; 6 with 184 closes, 194 removes a row (second
    // value: its account id), 196 follows the active box, 198 chooses a radio (second value:
    // its index), 328 reports; 7, 9 and 10 scroll and return the change made; 34 takes the
    // record (first value) and its list (second value); 98 toggles the user information of a
    // listed row. Every message then goes to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void AddSuspect(std::uint32_t accountId) override { AddActor(accountId); }
    bool IsReporting() const override { return m_active; }
    int GetReportKind() const override { return m_radio; }
    int GetReportRadius() const override { return m_radius; }
    void AddPickedActor(std::uint32_t actorId) override { AddActor(actorId); }
    // Sends 0x0A6C for the square around the cell; nothing for a negative cell or a radius
    // outside 0..5.
    void SendAreaReport(int cellX, int cellY, int radius) override;

    // Lists the character of the account id when the world shows it as a player (once per
    // account id) and gives it a row.
    void AddActor(std::uint32_t accountId);
    // A row of a remove button and a name button for the account id; nothing when a row has
    // it already.
    void AddRow(std::uint32_t accountId, std::string_view name);
    // Fits the scroll bar and the first row to the rows.
    void UpdateScroll();
    // Asks whether to report every listed character; on yes sends 0x0A56 for each, in list
    // order, and drops their rows.
    void Report();

    const std::vector<SMacroReportEntry>& GetEntries() const { return m_entries; }
    std::size_t GetRowCount() const { return m_rows.size(); }
    UIBitmapButton* GetRemoveButton(std::size_t row) const { return m_rows.at(row).remove; }
    UITextButton* GetNameButton(std::size_t row) const { return m_rows.at(row).name; }
    std::size_t GetDroppedCount() const { return m_dropped.size(); }
    int GetFirstRow() const { return m_firstRow; }
    int GetRadius() const { return m_radius; }
    UIScrollBar* GetScrollBar() const { return m_scrollBar; }
    UICheckBox* GetActiveBox() const { return m_activeBox; }
    UIBitmapButton* GetReportButton() const { return m_reportButton; }
    UIRadioBtn* GetRadio(int index) const { return m_radios.at(std::size_t(index)); }
    UIEditCtrl* GetRadiusEdit() const { return m_radiusEdit; }

private:
    struct SRow {
        UIBitmapButton* remove = nullptr; // child
        UITextButton* name = nullptr; // child; its control id is the account id
    };

    // Disables the row's buttons, queues them for deletion and takes the row out.
    void DropRow(std::size_t row);
    // The row of the account id; the row count when none has it.
    std::size_t FindRow(std::uint32_t accountId) const;
    void RemoveEntry(std::uint32_t accountId);
    // The radius edit's text: one digit sets the radius (5 at most), anything else is put
    // back to the current radius.
    void CheckRadiusText();
    void ChooseRadio(std::intptr_t index);
    void TakeRecord(std::intptr_t record, std::intptr_t entries);
    void ToggleUserInfo(std::uint32_t accountId);
    // Moves the first row; the change actually made.
    int Scroll(int delta);

    std::vector<SRow> m_rows;
    UIScrollBar* m_scrollBar = nullptr; // child
    bool m_scrolling = false;
    int m_firstRow = 0;
    UICheckBox* m_activeBox = nullptr; // child
    UIBitmapButton* m_reportButton = nullptr; // child
    std::array<UIRadioBtn*, 2> m_radios {}; // children
    int m_radio = 0;
    UIEditCtrl* m_radiusEdit = nullptr; // child
    int m_radius = 1;
    SPlacementRecord* m_layout = nullptr; // the window manager's, not owned
    std::vector<SMacroReportEntry>* m_savedEntries = nullptr; // the window manager's, not owned
    std::vector<SMacroReportEntry> m_entries;
    bool m_active = false;
    // Row buttons on their way out, still children until OnProcess deletes them.
    std::vector<UIButton*> m_dropped;
};
