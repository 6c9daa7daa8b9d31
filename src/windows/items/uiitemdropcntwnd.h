#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

class ICountSources;
class UIEditCtrl;
class UIStaticText;

// The count input (window 15): a stack dragged onto a window that takes it asks here how many
// pieces to move. OK bounds the typed count by the drag's source (BoundDragCount), writes it
// into the game mode's drag record, tells the receiving window to move (message 38) and ends
// the drag. Made once by the window manager and shown and hidden; derivable. Main thread only.
class UIItemDropCntWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 15;
    static constexpr int kOkButton = 167;
    // Value 2 of a replayed OK: the purpose and count come from values 4 and 3.
    static constexpr int kReplayMarker = 100;

    UIItemDropCntWnd();
    ~UIItemDropCntWnd() override;

    // Hiding gives the chat window message 54 when the edit had the focus and leaves the snap
    // map; showing fills the edit with the drag's count, focuses and selects it, and makes the
    // title again.
    void SetShow(int shown) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with 167 and a non-empty edit: OK. 13: the purpose (value 1) and, for purpose 20, the
    // count shown (value 2); the sender is the asking window. 29: a title text (value 2).
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetPurpose() const { return m_purpose; }
    UIEditCtrl* CountEdit() const { return m_countEdit; }
    const UIStaticText* Title() const { return m_title; }
    // Replaces where the counts are bounded from (tests); null restores the client state's.
    void SetCountSources(const ICountSources* sources) { m_sources = sources; }

protected:
    virtual void ConfirmCount(std::intptr_t value2, std::intptr_t value3, std::intptr_t value4);
    void ShowDraggedCount();
    void MakeTitle();

    UIEditCtrl* m_countEdit = nullptr; // children
    UIStaticText* m_title = nullptr;
    std::int32_t m_purpose = 0;
    int m_asker = 0; // the window id that sent message 13
    const ICountSources* m_sources = nullptr; // not owned
};
