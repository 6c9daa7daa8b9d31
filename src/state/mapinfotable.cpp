/*
 * Scans a text table into row, column and value entries, with one position moving forward through
 * the bytes. The next byte decides whether Scan skips a comment, blank or line end, or reads a
 * token. Line ends only separate tokens: the row advances after 27 tokens, wherever the lines
 * break. Scanning stops after 30 rows or at the end of the bytes, so a short table gives fewer
 * entries.
 */
#include "state/mapinfotable.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

constexpr int kMapInfoRowCount = 30;
constexpr int kColumns = 27;
constexpr std::size_t kMaxTokenBytes = 15;

bool IsBlank(std::uint8_t byte)
{
    return byte == ' ' || byte == '\t';
}

bool IsLineEnd(std::uint8_t byte)
{
    return byte == '\r' || byte == '\n';
}

int TokenValue(const std::string& token)
{
    // Reading stops at the first non-digit: "12ab" gives 12, "ab" gives 0.
    const long long value = std::strtoll(token.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

class CMapInfoScanner {
public:
    explicit CMapInfoScanner(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::vector<SMapPropertyValue> Scan()
    {
        while (m_pos < m_bytes.size() && m_row < kMapInfoRowCount) {
            const std::uint8_t byte = m_bytes[m_pos];
            // Comments are tested before tokens and only between them; "5//x" is one token with
            // value 5.
            if (StartsWith('/', '/')) {
                while (m_pos < m_bytes.size() && !IsLineEnd(m_bytes[m_pos])) {
                    ++m_pos;
                }
            } else if (StartsWith('/', '*')) {
                SkipBlockComment();
            } else if (IsBlank(byte)) {
                ++m_pos;
            } else if (IsLineEnd(byte)) {
                SkipLineEnd();
            } else {
                ReadToken();
            }
        }
        return std::move(m_values);
    }

private:
    bool StartsWith(char first, char second) const
    {
        return m_pos + 1 < m_bytes.size() && m_bytes[m_pos] == first && m_bytes[m_pos + 1] == second;
    }

    void SkipBlockComment()
    {
        m_pos += 2;
        while (m_pos < m_bytes.size() && !StartsWith('*', '/')) {
            ++m_pos;
        }
        // An unclosed comment runs to the end of the bytes; the minimum keeps m_pos from passing
        // it.
        m_pos = std::min(m_pos + 2, m_bytes.size());
    }

    // CR LF counts as one line end; a CR alone does not swallow the byte after it.
    void SkipLineEnd()
    {
        const bool carriageReturn = m_bytes[m_pos] == '\r';
        ++m_pos;
        if (carriageReturn && m_pos < m_bytes.size() && m_bytes[m_pos] == '\n') {
            ++m_pos;
        }
    }

    void ReadToken()
    {
        std::string token;
        while (m_pos < m_bytes.size() && !IsBlank(m_bytes[m_pos]) && !IsLineEnd(m_bytes[m_pos])) {
            // Bytes beyond 15 are dropped but still consumed, so an overlong token fills just one
            // column.
            if (token.size() < kMaxTokenBytes) {
                token.push_back(static_cast<char>(m_bytes[m_pos]));
            }
            ++m_pos;
        }
        m_values.push_back({ m_row, m_column, TokenValue(token) });
        // The 28th token therefore lands in row 1, column 0.
        if (++m_column == kColumns) {
            m_column = 0;
            ++m_row;
        }
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    int m_row = 0;
    int m_column = 0;
    std::vector<SMapPropertyValue> m_values;
};

} // namespace

std::vector<SMapPropertyValue> ScanMapInfoTable(std::span<const std::uint8_t> bytes)
{
    return CMapInfoScanner(bytes).Scan();
}
