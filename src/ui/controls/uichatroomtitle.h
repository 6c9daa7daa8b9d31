#pragma once

#include "ui/controls/chatroominfo.h"
#include "ui/window/uiwindow.h"

#include <string>

class UIStaticText;

// The title board of a chat room an actor has opened, floating over the actor: the title with
// the member count, and a double click that enters the room. Made and sent its room by the
// actor (140 x 34); owned by the window manager under every other window. Main thread only.
class UIChatRoomTitle : public UIWindow {
public:
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Room type 0: window 29 is made and asked for the password (message 47); types 1 and 2:
    // the game mode enters the room (message 45); type 3: nothing.
    void OnLBtnDblClk(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    // 6: ignored; 34: value 1 a room record, value 2 the font style. Others go to UIWindow.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The text the title shows for a room: "title" for type 3, else "title (count/limit)",
    // cut at the first carriage return and with forbidden words masked.
    static std::string MakeTitleText(const SChatRoomInfo& room);
    UIStaticText* GetTitleControl() const { return m_titleControl; }

private:
    UIStaticText* m_titleControl = nullptr;
    int m_roomType = 0;
    int m_roomId = 0;
    int m_fontStyle = 0;
};
