#pragma once

#include "state/subchatwndsetting.h"
#include "ui/manager/subchatwindow.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIChatHisBox;
class UIEditCtrl2;
class UIResizer;
struct SPlacementRecord;

// A chat tab detached from the main chat window into a window of its own: one history box
// with the lines its record admits (the main chat window routes them here as message 37), a
// title tab that a double click renames, a size grip, and dock, option and close buttons. Its
// record is the client state's detached-window record under its index, which also carries
// its place and size. Ids 130 and 131 make two fixed, hidden instances of the class that the
// chat never uses.
//
// Made by UIWindowMgr::MakeSubChatWnd and owned by the window manager; main thread only.
class UISubChatHisWnd : public UIFrameWnd, public ISubChatWindow {
public:
    static constexpr int kTitleHeight = 16;
    static constexpr int kBottomMargin = 15;
    static constexpr int kMinWidth = 280;
    static constexpr int kMaxWidth = 512;
    static constexpr int kMinHeight = 74;
    static constexpr int kMaxHeight = 384;
    static constexpr int kSizeStep = 32;
    static constexpr int kGripType = 7;
    enum : int { kOptionsId = 176, kCloseId = 185, kAddHistoryValue = 330, kDockId = 340 };

    UISubChatHisWnd();

    void SetNumber(int number) override { m_index = number; }

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void Resize(int width, int height) override;
    void Move(int x, int y) override;
    void StoreInfo() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    // Frame behaviour; then, with the drag switch on, a window whose bottom-left corner lies
    // on the main chat window (edges included) docks into it.
    void OnLBtnUp(int x, int y) override;
    bool HasBackdrop(SBackdropBox& out) override;
    void DrawBackdrop() override;
    // Messages 0 (Enter), 3 and 4 (page), 6 (buttons 176, 185, 330, 340), 14 (the grip), 34
    // (placement record), 37 (a line: text, colour, sender name) and 116 (its box's
    // background); the rest go to UIFrameWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void LayoutHeaderButtons();
    // The grip's size in steps of 32 from 280 x 74, at most 512 x 384.
    static int SnapWidth(int width);
    static int SnapHeight(int height);
    // The title tab's box, then the area box, drawn straight onto the screen.
    std::vector<SBackdropBox> BackdropBoxes() const;

    int GetIndex() const { return m_index; }
    int GetTitleWidth() const { return m_titleWidth; }
    const std::string& GetTabName() const { return m_tabName; }
    const std::array<bool, SSubChatWndSetting::kOptionCount>& GetFilters() const { return m_filters; }
    UIChatHisBox* HistoryBox() const { return m_historyBox; }
    UIEditCtrl2* RenameInput() const { return m_renameInput; }
    UIResizer* SizeGrip() const { return m_resizer; }
    UIBitmapButton* Button(int id) const;

private:
    void AddChatLine(const char* text, std::uint32_t colour, const char* sender);
    void Rename();
    void Close();
    int NameWidth(const std::string& name);

    // No record has a negative index: the two fixed windows that the factory makes by id stay
    // apart from the detached windows' records.
    int m_index = -1;
    int m_titleWidth;
    std::string m_tabName;
    std::array<bool, SSubChatWndSetting::kOptionCount> m_filters {};
    SBackdropBox m_backdrop;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    // Children.
    UIChatHisBox* m_historyBox = nullptr;
    UIResizer* m_resizer = nullptr;
    UIBitmapButton* m_dockButton = nullptr;
    UIBitmapButton* m_optionsButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIEditCtrl2* m_renameInput = nullptr;
};
