#pragma once

#include "ui/manager/whisperwindow.h"
#include "ui/window/uiframewnd.h"
#include "windows/social/menuitem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UIChatEditCtrl;
class UIChatHisBox2;
class UIResizer;
struct SPlacementRecord;

// The conversation with one whisper partner (window id 67, any number open at once): the
// history, an input line, a size grip and a close button. The window manager makes it when a
// whisper arrives from a new partner, files it under the partner's name and routes the lines
// to it (message 37); StoreInfo takes the name out of that map again. Typed lines go to the
// game mode as whispers (message 11) or chat commands (message 42); the conversation can be
// saved under "Whisper\" in the install root.
//
// Made and owned by the window manager; main thread only.
class UIWhisperWnd : public UIFrameWnd, public IWhisperWindow {
public:
    static constexpr int kWindowId = 67;
    static constexpr int kSendButton = 167;
    static constexpr int kInputId = 473;
    static constexpr int kMinWidth = 280;
    static constexpr int kMaxWidth = 512;
    static constexpr int kMinHeight = 120;
    static constexpr int kMaxHeight = 384;
    static constexpr int kSizeStep = 32;
    // The colour kind of a line the player sent (message 37's value 2).
    static constexpr std::intptr_t kOwnLineKind = 30720;
    // Backdrop colours (alpha in the top byte): the body and the title strip.
    static constexpr std::uint32_t kBodyBackdrop = 0x66000000;
    static constexpr std::uint32_t kTitleBackdrop = 0x449EB6E4;

    // IWhisperWindow.
    void SetWhisperName(std::string_view name) override { m_partnerName = name; }
    void SetWhisperTitle(std::string_view title) override { m_title = title; }
    // The partner's code (the code of the partner's character id).
    void SetSecondText(std::string_view text) override { m_partnerCode = text; }

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // A double click on the title strip copies the partner's code to the clipboard.
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    // 3 / 4 page the history, 6 the buttons (167 send, 184 close), 14 the size grip (7, width,
    // height), 34 the placement record, 37 a line (text, colour kind), 48 a menu choice, 49
    // the menu, 154 a name for the history's links. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // The translucent body and title strip drawn behind the window's surface.
    bool HasBackdrop(SBackdropBox& out) override;
    void DrawBackdrop() override;
    std::vector<SBackdropBox> BackdropBoxes() const;

    // Saves the history's shown lines under "Whisper\<partner>.txt" (or the first free
    // numbered name) and tells the chat window; nothing, and no line, when it cannot.
    void SaveLog();
    // The partner's name as a file name: the characters a file name cannot hold become "_",
    // then it is made one safe component.
    static std::string LogFileStem(std::string_view partnerName);
    // A requested size limited to the window's range, in steps of 32 from the smallest.
    static int SnapWidth(int width);
    static int SnapHeight(int height);

    const std::string& GetPartnerName() const { return m_partnerName; }
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetPartnerCode() const { return m_partnerCode; }
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }
    std::string TitleText() const;
    UIChatEditCtrl* InputLine() const { return m_input; }
    UIChatHisBox2* HistoryBox() const { return m_history; }
    UIResizer* SizeGrip() const { return m_resizer; }
    UIWindow* CloseButton() const { return m_closeButton; }

private:
    void ResizeTo(int width, int height);
    void SendLine();
    void RunCommand(const std::string& line);
    void AddLine(std::string_view text, std::intptr_t colorKind);
    void OpenMenu();

    std::string m_partnerName;
    std::string m_title;
    std::string m_partnerCode;
    std::vector<SMenuItem> m_menuItems;
    SPlacementRecord* m_placement = nullptr; // the window manager's
    // Children.
    UIResizer* m_resizer = nullptr;
    UIChatEditCtrl* m_input = nullptr;
    UIChatHisBox2* m_history = nullptr;
    UIWindow* m_closeButton = nullptr;
};
