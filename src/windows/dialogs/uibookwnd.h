#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UITextViewer;

// The book window (106): a readable book's text page by page, the page the player reached
// remembered per book and character in the settings store, or the book read aloud, one line
// every four seconds as a chat line and a balloon above the game view. The window manager
// makes and owns it (at most one); the reading balloon is a top-level window of its own, kept
// by serial. Main thread only.
class UIBookWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 106;
    static constexpr int kLinesPerPage = 19;
    static constexpr std::size_t kMaxNameBytes = 99;
    static constexpr std::uint32_t kReadingStepMs = 4000;
    // The mode of message 94 that shows pages; any other reads aloud.
    static constexpr int kPageMode = 270;

    static constexpr int kBookmarkButton = 339;
    static constexpr int kPrevButton = 337;
    static constexpr int kNextButton = 338;

    static constexpr int kPrevPageMsg = 20;
    static constexpr int kNextPageMsg = 21;
    static constexpr int kShowPageMsg = 92;
    static constexpr int kReadAloudMsg = 93;
    static constexpr int kOpenBookMsg = 94;
    static constexpr int kCloseMsg = 114;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Only the title bar (y up to 16) drags the window; other presses do nothing.
    void OnLBtnDown(int x, int y) override;
    void OnProcess() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The settings key of the bookmarks: the program key, "\BookMark", the chosen server and
    // the own character, each of the last two one key level ("\" in them becomes "_").
    static std::string BookmarkKey();
    // The stored page of the book, 1 when the key or the value is missing.
    static int ReadBookmark(std::string_view bookName);
    // Stores one page as the bookmark of `bookName`, creating the key; failures are ignored.
    static void WriteBookmark(std::string_view bookName, int page);

    const std::string& BookName() const { return m_bookName; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    int PageCount() const { return m_pageCount; }
    int CurrentPage() const { return m_currentPage; }
    bool IsReadingAloud() const { return m_readingAloud; }
    std::uint32_t PageColor() const { return m_pageColor; }
    UITextViewer* Viewer() const { return m_viewer; }
    // The reading balloon while it exists.
    UIWindow* ReadingBalloon() const;

private:
    void OpenBook(std::string_view idText, int mode, int page);
    bool LoadBookFile(std::string_view idText);
    void ShowPage(int page);
    void ToggleReadingAloud(int page);
    void ReadNextLine();
    void StopAndClose();
    void RemoveBalloon();
    // The page to show for a request: 0 is the bookmark, beyond the book is page 1.
    int ResolvePage(int page) const;

    UITextViewer* m_viewer = nullptr;
    std::uint32_t m_balloonSerial = 0;
    std::string m_bookName;
    int m_lineCount = 0;
    int m_pageCount = 0;
    int m_currentPage = 1;
    int m_readingLine = -1;
    std::uint32_t m_readingTimeMs = 0;
    // Set while a line is due every step; cleared when reading stops.
    bool m_readingTimed = false;
    bool m_readingAloud = false;
    std::uint32_t m_pageColor = 0;
    std::vector<std::string> m_lines;
};
