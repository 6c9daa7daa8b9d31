#pragma once

#include "windows/social/uiguildwnd.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

class UIBitmapButton;
class UIEditCtrl3;
class UIEditCtrlVarId;
class UIScrollBar;
class UIStaticText;

// What the two list pages of the guild window share: a grid of rows 19 pixels high from y 65,
// a scroll bar, one selected entry, and scrolling by messages 7, 9 and 10 and the wheel.
//
// Made and owned by the window manager; main thread only.
class UIGuildListPage : public UIGuildWnd {
public:
    static constexpr int kRowHeight = 19;

    void OnLBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    // 6 (184 closes the guild window), 7/9/10 scrolling (the change of position), 60 redraws and
    // updates the scroll range, so a list that arrives after the page opened can scroll. Others go to
    // UIGuildWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Range and position of the scroll bar from the entry count.
    void UpdateScroll();

    int GetSelected() const { return m_selected; }
    int GetFirstRow() const { return m_firstRow; }
    int GetLargestPosition() const;
    bool CanScroll() const { return m_canScroll; }

protected:
    explicit UIGuildListPage(int visibleRows);
    virtual int EntryCount() const = 0;
    void MakeScrollBar(int x, int y, int length);
    // The column boxes of `lines` grid lines and the header texts (message ids) above them.
    void DrawListGrid(std::span<const int> x, std::span<const int> widths, std::span<const int> headers, int lines);
    // The highlight under the visible row `row` when it shows the selected entry.
    void DrawSelectionBar(int row);
    // The first entry of `entries` on the shown page (the end when the page lies past it).
    template <typename Container>
    auto FirstShown(const Container& entries) const
    {
        auto entry = entries.begin();
        std::advance(entry, std::min<std::size_t>(std::size_t(m_firstRow * m_columns), entries.size()));
        return entry;
    }

    UIScrollBar* m_scrollBar = nullptr; // a child
    int m_firstRow = 0;
    int m_selected = 0;
    int m_columns = 1;
    int m_visibleRows = 0;
    bool m_canScroll = false;

private:
    std::intptr_t ScrollTo(int firstRow);
};

// Page 4 of the guild window (64): the members expelled from the guild with the reasons given
// (listed forbidden words shown filtered).
class UIGuildBanishedMemberWnd : public UIGuildListPage {
public:
    static constexpr int kWindowId = 64;
    static constexpr int kRows = 11;

    UIGuildBanishedMemberWnd();
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int GetPageIndex() const override { return 4; }

    UIStaticText* ReasonText(int row) const { return m_reasonTexts[std::size_t(row)]; }

protected:
    int EntryCount() const override;

private:
    std::array<UIStaticText*, kRows> m_nameTexts {}; // children
    std::array<UIStaticText*, kRows> m_reasonTexts {};
};

// Page 6 of the guild window (66): the guild ranking (name and four numbers per entry). No tab
// opens it.
class UIGuildTotalInfoWnd : public UIGuildListPage {
public:
    static constexpr int kWindowId = 66;
    static constexpr int kRows = 12;

    UIGuildTotalInfoWnd();
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int GetPageIndex() const override { return 6; }

protected:
    int EntryCount() const override;

private:
    std::array<UIStaticText*, kRows> m_nameTexts {}; // children
};

// Page 5 of the guild window (65): the guild notice (title and body); the master edits and sends
// it. A notice holding a listed forbidden word is refused with a box.
class UIGuildNoticeWnd : public UIGuildWnd {
public:
    static constexpr int kWindowId = 65;
    static constexpr int kSendButtonId = 260;
    static constexpr int kTitleEditId = 264;
    static constexpr int kMaxTitleBytes = 60;
    static constexpr int kMaxBodyBytes = 119;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 (184 close, 260 send), 60 redraws. Others go to UIGuildWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    int GetPageIndex() const override { return 5; }

    // The body edit; it redraws the page whenever it draws itself, so the length counter
    // follows the typing.
    class lcBodyEdit;

    UIEditCtrlVarId* TitleEdit() const { return m_titleEdit; }
    UIEditCtrl3* BodyEdit() const;
    UIBitmapButton* SendButton() const { return m_sendButton; }

private:
    void SendNotice();

    UIEditCtrlVarId* m_titleEdit = nullptr; // children
    lcBodyEdit* m_bodyEdit = nullptr;
    UIBitmapButton* m_sendButton = nullptr;
};
