#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The patch notice as the notice window pages it: lines split at LF (CR ignored), numbered
// from 0 over the whole file; a line holding a '^' is a page-break line that belongs to no
// page and is never shown. At most kMaxBreaks breaks are counted: later '^' lines stay hidden
// and belong to the last page. Pure: built from bytes, no files.
class CNoticeText {
public:
    static constexpr int kMaxPages = 10;
    static constexpr int kMaxBreaks = kMaxPages - 1;
    // The first bytes compared with the copy of the notice last shown.
    static constexpr std::size_t kComparedBytes = 1000;

    explicit CNoticeText(std::span<const std::uint8_t> bytes);

    // How many bytes differ from the old copy among the first kComparedBytes, up to the old
    // copy's length (line ends and '^' are not compared); an empty old copy always counts as
    // changed.
    int CountChanges(std::span<const std::uint8_t> oldCopy) const;

    // The number of LFs.
    int GetLineEnds() const { return m_lineEnds; }
    int GetBreakCount() const { return m_breaks; }
    int GetPageFirstLine(int page) const { return m_pageFirst[std::size_t(page)]; }
    int GetPageLastLine(int page) const { return m_pageLast[std::size_t(page)]; }
    // The text of a line (empty past the end) and whether it is a page-break line.
    std::string GetLine(int line) const;
    bool IsBreakLine(int line) const;
    // The first page-break line at or after `line`, -1 when none.
    int FindBreakFrom(int line) const;
    int GetLineCount() const { return int(m_lines.size()); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::vector<std::string> m_lines; // the text after the last LF is a line too
    std::vector<bool> m_breakLines;
    std::array<int, kMaxPages> m_pageFirst {};
    std::array<int, kMaxPages> m_pageLast {};
    int m_lineEnds = 0;
    int m_breaks = 0;
};
