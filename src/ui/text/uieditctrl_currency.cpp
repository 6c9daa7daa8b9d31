/*
 * Rewrites the typed text as a grouped number and puts the caret back by its digit. OnProcess
 * compares the text length with the one the last Regroup stored; on a difference Regroup reads the
 * digits, formats them and writes the result to the language object while focused, or just to the
 * control otherwise. SendMsg acts earlier, on the key press, and adjusts the selection around a
 * comma before the base gets the key.
 */
#include "ui/text/uieditctrl_currency.h"

#include "appbase/language.h"
#include "platform/virtualkey.h"
#include "resource/textutil.h"
#include "ui/manager/windowmessages.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// The most digits whose grouped text (a comma before every three from the right) has at most
// `maxLength` characters.
int MostShownDigits(int maxLength)
{
    // At most one character in four is a comma: 7 gives 7 - 1 = 6 digits (123,456), and 8 also
    // gives 6, as a seventh digit needs 9 characters.
    return maxLength > 0 ? maxLength - maxLength / 4 : 0;
}

int CommasBefore(std::string_view text, int position)
{
    const std::size_t end = std::min(text.size(), std::size_t(std::max(position, 0)));
    return int(std::count(text.begin(), text.begin() + std::ptrdiff_t(end), ','));
}

} // namespace

UIEditCtrl_Currency::UIEditCtrl_Currency()
{
    m_alignment = kAlignRight;
}

std::int64_t UIEditCtrl_Currency::ReadAmount(std::string_view text, int maxLength)
{
    const int kept = MostShownDigits(maxLength);
    std::int64_t amount = 0;
    int digits = 0;
    for (const char c : text) {
        // Leading zeros are skipped without being counted, so 007 uses up one digit of the limit.
        if (c < '0' || c > '9' || (digits == 0 && c == '0')) {
            continue;
        }
        if (digits == kept) {
            break;
        }
        const int digit = c - '0';
        // Tested before the multiplication, because a signed overflow there would be undefined.
        if (amount > (std::numeric_limits<std::int64_t>::max() - digit) / 10) {
            return std::numeric_limits<std::int64_t>::max();
        }
        amount = amount * 10 + digit;
        ++digits;
    }
    return amount;
}

void UIEditCtrl_Currency::OnProcess()
{
    if (GetTextLength() != m_lastLength) {
        Regroup();
    }
}

void UIEditCtrl_Currency::Regroup()
{
    const bool focused = IsFocusEdit() && g_Language;
    const std::string text = focused ? g_Language->GetInputText() : m_text;
    int start = int(text.size());
    int end = start;
    if (focused) {
        g_Language->GetSelection(start, end);
    }
    const int commas = CommasBefore(text, start);
    const bool noDigits = std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    m_text = FormatNumberWithCommas64(ReadAmount(text, m_maxLength));
    ClampToMaxLength();
    const int b = int(m_text.size());
    int newStart = 1;
    int newEnd = 1;
    if (!noDigits) {
        // b / 4 counts the commas of the new text and (b - start) / 4 those behind the caret, so
        // the old commas before it are exchanged for the new ones. For 1,2934 with the caret at 4,
        // the new text 12,934 gives 4 + 1 - 0 - 1 = 4, still behind the 9.
        newStart = start + b / 4 - (b - start) / 4 - commas;
        newEnd = end + b / 4 - (b - end) / 4 - commas;
    }
    newStart = std::clamp(newStart, 0, b);
    newEnd = std::clamp(newEnd, 0, b);
    if (focused) {
        g_Language->ClearInput();
        g_Language->InsertText(m_text);
        g_Language->SetSelection(newStart, newEnd);
    } else {
        m_anchor = newStart;
        m_caret = newEnd;
    }
    m_lastLength = b;
    Invalidate();
}

std::intptr_t UIEditCtrl_Currency::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kKeyDownMsg && IsFocusEdit() && g_Language) {
        const std::string text = g_Language->GetInputText();
        int anchor = 0, caret = 0;
        g_Language->GetSelection(anchor, caret);
        const bool secondIsComma = text.size() > 1 && text[1] == ',';
        const auto at = [&](int position) {
            return position >= 0 && std::size_t(position) < text.size() ? text[std::size_t(position)] : '\0';
        };
        if (anchor == caret && value1 == plat::VK_BACK) {
            // In 12,345 the caret moves from 3 to 2. In 1,234 at 1 or 2, the first digit and its
            // comma are selected together.
            if (caret > 2 && at(caret - 1) == ',') {
                g_Language->SetSelection(caret - 1, caret - 1);
            } else if (caret >= 1 && caret <= 2 && secondIsComma) {
                g_Language->SetSelection(0, 2);
            }
        } else if (anchor == caret && value1 == plat::VK_DELETE) {
            if (caret > 0 && at(caret) == ',') {
                g_Language->SetSelection(caret + 1, caret + 1);
            } else if (caret == 0 && secondIsComma) {
                g_Language->SetSelection(0, 2);
            }
        }
    }
    return UIEditCtrl2::SendMsg(sender, message, value1, value2, value3, value4);
}
