#include "ui/text/textwrap.h"

#include "3dlib/textdc.h"
#include "ui/text/itemidtoken.h"
#include "ui/uimetrics.h"
#include "ui/window/uitext.h"

#include <algorithm>

namespace {

// The walk shared by both splitters: the line start, the break point and the cursor, and the
// rule that ends a line at the break point, at a newline or at the cursor.
class LineCutter {
public:
    LineCutter(std::string_view text, std::vector<std::string>& lines, int budget)
        : m_text(text)
        , m_lines(lines)
        , m_budget(std::size_t(std::max(budget, 0)))
        , m_firstLine(lines.size())
    {
    }

    bool AtEnd() const { return m_cur >= m_text.size(); }
    bool At(char c) const { return !AtEnd() && m_text[m_cur] == c; }

    void Step()
    {
        m_prev = m_cur;
        m_cur = UINextChar(m_text, m_cur);
    }
    // Passes over a run of `c` and puts the break point behind it.
    void SkipRun(char c)
    {
        if (!At(c)) {
            return;
        }
        while (At(c)) {
            m_prev = m_cur++;
        }
        m_break = m_cur;
    }

    // Ends the line when the cursor reached `limit` or stands on a newline; true when it did.
    bool BreakIfDue(std::size_t limit)
    {
        if (At('\n')) {
            Append(m_cur);
            ++m_cur;
            return true;
        }
        // Also at the end of the text: a last line that reaches the budget still breaks at
        // its last blank run.
        if (m_cur < limit) {
            return false;
        }
        std::size_t end = m_break > m_start ? m_break : m_cur;
        if (end <= m_start) {
            end = UINextChar(m_text, m_start);
        }
        Append(end);
        return true;
    }

    void Append(std::size_t end)
    {
        m_lines.emplace_back(m_text.substr(m_start, end - m_start));
        m_start = end;
    }
    void AppendRest()
    {
        if (m_start < m_text.size()) {
            m_lines.emplace_back(m_text.substr(m_start));
        }
    }

    // Repeats the text's first font code at the head of every line but the first; behind a
    // leading colour code when `afterColor` is set.
    void RepeatFontCode(bool afterColor)
    {
        const std::size_t at = FindFontCode(m_text);
        if (at >= m_text.size()) {
            return;
        }
        const std::string code(m_text.substr(at, kFontCodeBytes));
        for (std::size_t i = m_firstLine + 1; i < m_lines.size(); ++i) {
            const bool colored = afterColor && IsColorCodeAt(m_lines[i]);
            m_lines[i].insert(colored ? kColorCodeBytes : 0, code);
        }
    }

    std::string_view m_text;
    std::vector<std::string>& m_lines;
    std::size_t m_budget;
    std::size_t m_firstLine;
    std::size_t m_start = 0;
    std::size_t m_break = 0;
    std::size_t m_cur = 0;
    std::size_t m_prev = 0;
};

} // namespace

void WrapText(std::string_view text, std::vector<std::string>& lines, int budget)
{
    LineCutter cut(text, lines, budget);
    while (!cut.AtEnd()) {
        cut.Step();
        cut.SkipRun(' ');
        cut.BreakIfDue(cut.m_start + cut.m_budget);
    }
    cut.AppendRest();
    cut.RepeatFontCode(false);
}

void WrapTextWithItemTokens(std::string_view text, std::vector<std::string>& lines, int budget, bool breakAtCr)
{
    LineCutter cut(text, lines, budget);
    std::size_t limit = cut.m_budget;
    SItemIdToken token;
    while (!cut.AtEnd()) {
        if (breakAtCr && cut.At('\r')) {
            cut.Append(cut.m_cur);
            ++cut.m_cur;
            while (cut.At('\n')) {
                ++cut.m_cur;
            }
            cut.m_start = cut.m_break = cut.m_cur;
            limit = cut.m_start + cut.m_budget;
            continue;
        }
        if (IsColorCodeAt(text.substr(cut.m_cur))) {
            cut.m_prev = cut.m_cur;
            cut.m_cur += kColorCodeBytes;
            limit += kColorCodeBytes;
            cut.m_break = cut.m_cur;
        } else if (ParseItemIdToken(text, cut.m_cur, token)) {
            cut.Append(cut.m_cur);
            limit += token.length;
            cut.m_prev = cut.m_cur;
            cut.m_cur += token.length;
            cut.m_start = cut.m_cur;
            if (token.itemId != 0) {
                lines.push_back(ItemBaseName(token.itemId));
            }
        } else {
            cut.Step();
        }
        cut.SkipRun(' ');
        cut.SkipRun(']');
        // A bracketed group (an item name) that would cross the limit moves to the next line
        // whole, unless it could not fit on any line.
        while (cut.At('[')) {
            const std::size_t close = text.find(']', cut.m_cur);
            if (close == std::string_view::npos) {
                break;
            }
            const std::size_t groupBytes = close + 1 - cut.m_cur;
            if (close + 1 <= limit) {
                cut.m_prev = cut.m_cur++;
                continue;
            }
            if (groupBytes < cut.m_budget && cut.m_prev > cut.m_start) {
                cut.m_cur = cut.m_prev;
                limit = std::min(limit - std::min(limit, groupBytes), cut.m_cur);
            }
            break;
        }
        if (cut.BreakIfDue(limit)) {
            limit = cut.m_start + cut.m_budget;
        }
    }
    cut.AppendRest();
    cut.RepeatFontCode(true);
}

bool RangesOverlap(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    return a <= d && c <= b;
}
