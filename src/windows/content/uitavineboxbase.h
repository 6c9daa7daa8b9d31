#pragma once

#include "mode/game/contentwindows.h"
#include "ui/window/uiframewnd.h"
#include "windows/content/tavineboxsupport.h"

#include <cstdint>
#include <string>
#include <string_view>

class UIBitmapButton;
class UITavineIngredientList;

// What the Tavine box (290) and the Tavine upgrade box (302) share as windows: the box item
// they were opened for, its name as the title, the script's text of what the box needs, the
// cancel, make and move buttons, the ingredient list, the notice line, the waiting state while
// a request is answered, and the close notice to the server. The close notice goes out from
// OnDestroy, so every way the window ends sends it once; the window sender drops it when
// there is no connection. Owned by the window manager; main thread only.
class UITavineBoxBase : public UIFrameWnd, public IItemBoxWindow {
public:
    static constexpr int kCancelButtonId = 184;
    static constexpr int kMoveButtonId = 488;

    // Waiting greys the make button; the end of waiting gives it back.
    void SetWaiting(bool waiting) override;
    void OnDestroy() override;
    // 6: 184 deletes the window; 111 (text): the notice. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetBoxItemId() const { return m_boxItemId; }
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetNeedText() const { return m_needText; }
    const CTavineNotice& GetNotice() const { return m_notice; }
    bool IsWaiting() const { return m_waiting; }
    UIBitmapButton* GetCancelButton() const { return m_cancelButton; }
    UIBitmapButton* GetMakeButton() const { return m_makeButton; }
    UIBitmapButton* GetMoveButton() const { return m_moveButton; }

protected:
    UITavineBoxBase(int windowId, int makeButtonId, std::uint16_t closePacket);

    // The system buttons, the list at (241, 17) and the three buttons, in that order.
    void MakeChildren(UITavineIngredientList* list, int width);
    // The background, the title bar, the caption 2896 and the need text centred in `textWidth`
    // from `textX`.
    void DrawHeader(std::string_view background, int textX, int textWidth);

    UIBitmapButton* m_cancelButton = nullptr; // children
    UIBitmapButton* m_makeButton = nullptr;
    UIBitmapButton* m_moveButton = nullptr;
    int m_boxItemId = 0;
    std::string m_title;
    std::string m_needText;
    CTavineNotice m_notice;
    bool m_waiting = false;

private:
    int m_windowId;
    int m_makeButtonId;
    std::uint16_t m_closePacket;
};
