#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <string>
#include <string_view>

class UIBitmapButton;
class UIReplayListBox;
class UIStaticText;
struct SReplayHead;

// The replay selection window (186) of the login mode: the replay files in a list that the
// login mode fills, the head of the selected one in five lines (server, character, map, date
// and play time), and the buttons to play it (mode message 10027 once the replay manager has
// it open and it suits this server), to go back to the server list (10025) or to quit.
//
// Owned by the window manager; main thread only.
class UISelectReplayDataWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 186;
    static constexpr int kPlayButton = 167;
    static constexpr int kBackButton = 168;
    static constexpr int kExitButton = 204;
    static constexpr int kServerListButton = 383;
    static constexpr int kInfoLines = 5;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 runs a button; 18, 19 and 40 go to the list, 80 follows its selection (both refresh
    // the head lines); 89 brings the exit button in. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The five head lines of a replay; a server type outside the known ones gives only the
    // unreadable line (second) and leaves the others empty.
    static std::array<std::string, kInfoLines> HeadLines(const SReplayHead& head);
    // The name of a server type of the head, none outside 0 to 5.
    static std::string_view ServerTypeName(int serverType);

    UIReplayListBox* List() const { return m_list; }
    const std::string& InfoLine(int index) const;

private:
    // The list's selected row, -1 for none (an empty list has none).
    int SelectedRow() const;
    void RefreshInfo();
    void Play();
    void BackToServers();
    void AskExit();

    UIReplayListBox* m_list = nullptr; // children
    UIBitmapButton* m_exitButton = nullptr;
    std::array<UIStaticText*, kInfoLines> m_info {};
};
