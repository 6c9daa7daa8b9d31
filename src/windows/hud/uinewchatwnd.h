#pragma once

#include "ui/manager/chatlogwindow.h"
#include "ui/manager/chattagtext.h"
#include "ui/manager/chatwindow.h"
#include "ui/text/itemlinktarget.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UIBitmapButton;
class UIChatEditCtrl;
class UIChatHisBox;
class UIEditCtrl;
class UIResizer;
class UITabControl;
class UIWhisperEditCtrl;

// The main chat window (id 1): a strip of tabs with one history box each, and an input line
// with a whisper-name field and a chat field. Every chat, system and battle line passes
// through its message 37, which files the line into each docked tab and each detached chat
// window whose filters admit its type; typed lines leave as game-mode messages 11 (whisper)
// and 42 (chat command or plain line). The tabs are the client state's docked-tab records,
// the detached windows its detached-window records; the window keeps both maps numbered
// 0..n-1 as tabs are added, deleted, detached and docked, and writes them to the settings
// file when it goes.
//
// The window's size level (0..15, 0: only the input line) is UIWindow's state value. An item
// shift-clicked while its input line has the focus is linked into that line. Made and owned by
// the window manager (one instance); main thread only.
class UINewChatWnd : public UIFrameWnd,
                     public IChatWindow,
                     public IChatTagText,
                     public IChatLogWindow,
                     public IItemLinkTarget {
public:
    static constexpr int kWindowId = 1;
    static constexpr int kTabStripHeight = 16;
    static constexpr int kInputLineHeight = 24;
    static constexpr int kRecordLimit = 10;
    static constexpr int kMaxLevel = 15;
    static constexpr std::size_t kMaxLineBytes = 255;
    // Control ids.
    enum : int {
        kSendId = 167,
        kOptionsId = 176,
        kDeleteTabId = 185,
        kSizeStepId = 195,
        kWhisperListId = 208,
        kSendGroupId = 221,
        kAddHistoryValue = 330,
        kStickId = 340,
        kDetachId = 341,
        kAddTabId = 357,
        kBoxId = 476,
    };
    // What the drop-down list window (id 26) shows.
    enum EListMode : int { kWhisperNames = 0, kSendGroups = 1 };

    UINewChatWnd();

    void OnCreate(int width, int height) override;
    // Writes the settings file while the client state's records are alive; the window
    // manager's deletion is the one way the window goes.
    void OnDestroy() override;
    void OnDraw() override;
    void Resize(int width, int height) override;
    void Move(int x, int y) override;
    void StoreInfo() override;
    void SetShow(int shown) override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    bool HasBackdrop(SBackdropBox& out) override;
    void DrawBackdrop() override;
    // Messages 2, 3, 4, 6, 14, 15, 16, 22, 34, 37, 39, 54, 70, 115, 116, 117, 118 and 154; the
    // rest go to UIFrameWnd. While a replay plays with its chat display off every message is
    // ignored and answers 1.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // IChatWindow.
    UIWindow* GetInputLine() const override;
    UIWindow* GetSecondInputLine() const override;
    void ClearInputLine() override;
    void CommitSecondInputLine() override;
    std::vector<std::string>* WhisperNames() override;
    int* WhisperNamePosition() override;
    void SelectWhisperName(int index) override;
    UIWindow* GetTabControl() const override;
    UIWindow* GetInputPanel() const override { return const_cast<UINewChatWnd*>(this); }
    void LayoutInput() override { ShowInputLine(); }
    // Enter: with "ChangeChatMode" on, an active line with typed text stays as it is, an empty
    // one closes; otherwise the line opens emptied with the focus (and, with the mode off, the
    // size level is applied again). The item links of the line go in every case.
    void ToggleInput() override;

    // The display form of a chat text: its navigation link, then each tab box's item links.
    std::string ConvertTagText(std::string_view text) override;
    // One log file per tab and detached window under "Chat" in the install root.
    void SaveChatLog() override;

    // IItemLinkTarget: the chat input line takes the link.
    void InsertItemLink(const SItemInfo& item) override;
    UIWindow* GetItemTagEdit() override;
    int MeasureLinkText(std::string_view text) override;

    // Shows the current tab's box (with `relayout` and a level above 0) and tells the option
    // window.
    void ShowCurrentTab(bool relayout);
    // The size level: the window grows upward (its bottom edge stays), the boxes and inputs
    // follow. Nothing while the window holds the capture; out-of-range levels wrap.
    void SetSizeLevel(int level);
    // The size-change switch: on unfolds to the restore level, off folds to level 0.
    void SetSizeSwitch(bool on);
    // Places the input controls for the window manager's input-active flag.
    void ShowInputLine();
    void LayoutHeaderButtons();

    // The level after one size step from `level` (grow or shrink): 0, 1, 4, ..., 13, 0.
    static int NextSizeLevel(int level, bool grow);
    // The level for a height proposed by the top-edge resizer.
    static int LevelForHeight(int height);
    // The window height of a level.
    static int HeightForLevel(int level);
    // The sender name of a line of the type: for public, party, guild and clan lines the text
    // before a " :" at byte 1..23, else the given name.
    static std::string SenderNameOf(std::string_view text, int type, std::string_view given);
    // The shown pieces of a line: whole when it holds a link, else split at most 94 bytes
    // long between characters.
    static std::vector<std::string> LinePieces(std::string_view text, bool keepWhole);

    // The boxes drawn straight onto the screen: the tabs, then the chat area.
    std::vector<SBackdropBox> BackdropBoxes() const;

    int GetSizeLevel() const { return GetState(); }
    int GetCurrentTab() const { return m_currentTab; }
    int GetTabWidth() const { return m_tabWidth; }
    int GetRestoreLevel() const { return m_restoreLevel; }
    int GetListMode() const { return m_listMode; }
    const std::vector<UIChatHisBox*>& GetBoxes() const { return m_boxes; }
    UITabControl* TabControl() const { return m_tabControl; }
    UIChatEditCtrl* ChatInput() const { return m_chatInput; }
    UIWhisperEditCtrl* WhisperInput() const { return m_whisperInput; }
    UIEditCtrl* LastEdit() const { return m_lastEdit; }
    UIResizer* TopResizer() const { return m_topResizer; }
    UIResizer* InputBackground() const { return m_inputBackground; }
    UIBitmapButton* HeaderButton(int id) const;

private:
    // Message handling (newchatwnd_msg.cpp).
    void OnButton(int id, std::intptr_t value2);
    void StepSize(bool grow);
    void RestorePlace();
    void SendTypedLine();
    void RefuseTypedLine(bool clearInput);
    void RunChatCommand(const std::string& text);
    void OpenWhisperList();
    void OpenSendGroupList();
    void OnListChoice(int index);
    void RemoveWhisperName(std::string_view name);
    void OnTabText(UIWindow* sender, const char* name, int index, int width);

    // Tabs and routing (newchatwnd_tabs.cpp).
    void RouteLine(const std::string& text, std::uint32_t colour, int type, std::string_view sender);
    void SelectTab(int index);
    // The tab becomes current in the window and the tab control and is shown.
    void FocusTab(int index);
    void AddTab();
    void DeleteTab();
    void DetachTab(UIWindow* sender);
    void DockWindow(UIWindow* sender);
    UIChatHisBox* MakeBox(int width, int height);
    void RecalcTabWidth();
    void ClearHeader(int right);
    void PlaceBoxes();
    void EnsureDockedTab();

    UIBitmapButton* MakeInputButton(int id, const char* normal, const char* hover, int x, int y, int tipMsg);
    int InputBackgroundHeight() const;

    int m_tabWidth;
    int m_currentTab = 0;
    int m_restoreLevel = 0;
    int m_listMode = kWhisperNames;
    int m_lockIconX = 0;
    int m_modeIconX = 0;
    SBackdropBox m_backdrop;
    std::vector<UIChatHisBox*> m_boxes; // children, in docked-record order
    // Children.
    UITabControl* m_tabControl = nullptr;
    UIChatEditCtrl* m_chatInput = nullptr;
    UIWhisperEditCtrl* m_whisperInput = nullptr;
    UIEditCtrl* m_lastEdit = nullptr;
    UIResizer* m_inputBackground = nullptr;
    UIResizer* m_topResizer = nullptr;
    UIBitmapButton* m_detachButton = nullptr;
    UIBitmapButton* m_optionsButton = nullptr;
    UIBitmapButton* m_addTabButton = nullptr;
    UIBitmapButton* m_deleteTabButton = nullptr;
    UIBitmapButton* m_whisperListButton = nullptr;
    UIBitmapButton* m_sizeStepButton = nullptr;
    UIBitmapButton* m_sendGroupButton = nullptr;
};
