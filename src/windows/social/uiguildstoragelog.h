#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIStaticText;
class UITabControl;
struct SGuildStorageLogEntry;

// The guild storage log (id 253): who put which item into the guild storage or took it out,
// ten entries a page, on three tabs (all, put in, taken out). It reads the client state's log
// lists, which the log packet fills, and empties them when it goes. Every read is bounded by
// the list as it is now, so a new log arriving while the window is open is never read past its
// end.
//
// Made by the window manager's factory; main thread only.
class UIGuild_Storage_Log : public UIFrameWnd {
public:
    static constexpr int kWindowId = 253;
    static constexpr int kRows = 10;
    static constexpr int kTabs = 3;
    static constexpr int kCloseButton = 167;
    static constexpr int kNextButton = 201;
    static constexpr int kPreviousButton = 229;
    static constexpr int kTabMsg = 22;
    static constexpr int kClearRowsMsg = 60;
    enum EColumn : int { kNameColumn = 0, kCountColumn, kFirstTextColumn, kSecondTextColumn, kColumns };

    // Takes the page counts and sizes of the three lists as they are now.
    UIGuild_Storage_Log();
    // Empties the three log lists: a new log must be asked for to see the window again.
    ~UIGuild_Storage_Log() override;

    void OnCreate(int width, int height) override;
    // The fixed texts, then the page is filled (once per page) and its row icons drawn.
    void OnDraw() override;
    // 6 with 167 (close), 201 (next page), 229 (previous page); 22 (switch tab); 60 (empty the
    // rows). Everything else goes to the window base, so the frame's default and cancel do
    // nothing here.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetTab() const { return m_tab; }
    int GetPage() const { return m_page; }
    int GetNextEntry() const { return m_nextEntry; }
    // "%02d / %02d" of the current page and the tab's page count.
    std::string PageLabel() const;
    const UIStaticText* RowText(int column, int row) const { return m_texts[std::size_t(column)][std::size_t(row)]; }
    const std::vector<std::uint8_t>& RowKinds() const { return m_rowKinds; }
    // Puts the next entries of the current tab into the free rows of the page.
    void FillPage();

private:
    const std::vector<SGuildStorageLogEntry>& TabList() const;
    void ShowNextPage();
    void ShowPreviousPage();
    void SwitchTab(int tab);
    void ClearRows();

    std::array<std::array<UIStaticText*, kRows>, kColumns> m_texts {}; // children
    UITabControl* m_tabControl = nullptr; // child
    int m_tab = 0;
    int m_page = 1;
    std::array<int, kTabs> m_pageCounts {};
    int m_nextEntry = 0;
    int m_rowCursor = 1; // the next row to fill, 1 to 10; 11 when the page is full
    std::array<int, kTabs> m_listSizes {};
    std::vector<std::uint8_t> m_rowKinds;
};
