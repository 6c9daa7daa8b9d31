#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class UIBitmapButton;
class UIEditCtrl;
class UIStaticText;
class UITextViewer;

// The bargain-sale tool window (252): registers a limited sale of an item on the map server.
// The item is searched by its database name (0x09AC), then count, start date and time and the
// duration in hours are entered and the sale added (0x0A3D); a registered sale can be deleted
// (0x09B0). The server's answers arrive as message 64 (kind 0 search, 1 add, 2 delete, with
// two values) and every outcome becomes a line of the result viewer. The close button only asks
// the server (0x09BC); the server closes the window.
//
// Owned by the window manager; main thread only.
class UIBargainSaleToolWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 252;
    static constexpr int kAnswerMsg = 64;
    // Button ids.
    enum : int { kSearch = 304, kAdd = 448, kDelete = 194 };
    // The input lines.
    enum : int { kName = 0, kCount, kMonth, kDay, kHour, kMinute, kDuration, kLineCount };

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 runs a button, 64 an answer (kind, a, b). Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIEditCtrl* Line(int index) const { return m_lines[index]; }
    UITextViewer* Viewer() const { return m_viewer; }
    UIStaticText* ItemIdText() const { return m_itemIdText; }
    bool IsAddEnabled() const;
    bool IsDeleteEnabled() const;
    std::int64_t GetStartTime() const { return m_startTime; }

private:
    void Search();
    void Add();
    void Delete();
    void OnAnswer(int kind, std::intptr_t a, std::intptr_t b);
    void AddResultLine(std::string_view text);
    // The result line and the whole text of the line selected.
    void Fail(int msg, int line);
    void LockDetails(bool locked);
    void ClearDetails();
    void EnableItemButtons(bool enabled);
    int LineValue(int line);
    std::uint32_t ItemId() const;

    std::array<UIEditCtrl*, kLineCount> m_lines {}; // children
    UIStaticText* m_itemIdText = nullptr; // a child
    UITextViewer* m_viewer = nullptr; // a child
    UIBitmapButton* m_addButton = nullptr; // a child
    UIBitmapButton* m_deleteButton = nullptr; // a child
    std::int32_t m_itemPrice = 0;
    std::int64_t m_startTime = 0;
};
