/*
 * Splits the patch notice into lines and pages in a single pass over its bytes, done wholly in the
 * constructor. The queries afterwards only read the line table, the break flags and the page
 * ranges built there. CountChanges alone goes back to the raw bytes, which are held as a span, so
 * the caller's buffer must outlive that call.
 */
#include "windows/login/noticetext.h"

#include <algorithm>

CNoticeText::CNoticeText(std::span<const std::uint8_t> bytes)
    : m_bytes(bytes)
{
    std::string line;
    bool lineHasBreak = false;
    for (const std::uint8_t byte : bytes) {
        if (byte == '\n') {
            m_lines.push_back(std::move(line));
            m_breakLines.push_back(lineHasBreak);
            // The string was moved from, so its content is unspecified until it is cleared.
            line.clear();
            lineHasBreak = false;
            ++m_lineEnds;
            continue;
        }
        if (byte == '\r') {
            continue;
        }
        if (byte == '^' && !lineHasBreak) {
            lineHasBreak = true;
            if (m_breaks < kMaxBreaks) {
                m_pageLast[std::size_t(m_breaks)] = m_lineEnds - 1;
                ++m_breaks;
                m_pageFirst[std::size_t(m_breaks)] = m_lineEnds + 1;
            }
        }
        line.push_back(char(byte));
    }
    m_lines.push_back(std::move(line));
    m_breakLines.push_back(lineHasBreak);
    m_pageLast[std::size_t(m_breaks)] = m_lineEnds;
}

int CNoticeText::CountChanges(std::span<const std::uint8_t> oldCopy) const
{
    if (oldCopy.empty()) {
        return int(kComparedBytes);
    }
    const std::size_t compared = std::min({ m_bytes.size(), oldCopy.size(), kComparedBytes });
    int changes = 0;
    for (std::size_t i = 0; i < compared; ++i) {
        const std::uint8_t byte = m_bytes[i];
        // Only the new byte is tested for being skipped; a letter that replaced an old line end
        // counts as a change.
        if (byte != '\n' && byte != '\r' && byte != '^' && byte != oldCopy[i]) {
            ++changes;
        }
    }
    return changes;
}

std::string CNoticeText::GetLine(int line) const
{
    return line >= 0 && line < GetLineCount() ? m_lines[std::size_t(line)] : std::string();
}

bool CNoticeText::IsBreakLine(int line) const
{
    return line >= 0 && line < GetLineCount() && m_breakLines[std::size_t(line)];
}

int CNoticeText::FindBreakFrom(int line) const
{
    for (int i = std::max(line, 0); i < GetLineCount(); ++i) {
        if (m_breakLines[std::size_t(i)]) {
            return i;
        }
    }
    return -1;
}
