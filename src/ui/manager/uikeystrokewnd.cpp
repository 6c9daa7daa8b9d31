/*
 * Draws a bordered box and, inside it, up to four two-byte pieces of the language object's reading
 * text, fetched afresh at each draw so the window keeps no copy.
 */
#include "ui/manager/uikeystrokewnd.h"

#include "appbase/language.h"
#include "ui/window/skinmgr.h"

namespace {

constexpr int kTraditionalChinese = 4;
constexpr int kKeystrokes = 4;
constexpr int kKeystrokeBytes = 2;

} // namespace

UIKeyStrokeWnd::UIKeyStrokeWnd(int languageType)
    : m_languageType(languageType)
{
}

void UIKeyStrokeWnd::OnDraw()
{
    if (m_languageType != kTraditionalChinese) {
        return;
    }
    const int width = GetWidth();
    const int height = GetHeight();
    DrawBox(1, 1, width - 2, height - 2, GetColorChipColor(2, 2));
    const std::uint32_t border = GetColorChipColor(22, 2);
    DrawBox(0, 0, width, 1, border);
    DrawBox(0, 0, 1, height, border);
    DrawBox(0, height - 1, width, 1, border);
    DrawBox(width - 1, 0, 1, height, border);
    if (!g_Language) {
        return;
    }
    const std::string& reading = g_Language->GetReadingText();
    for (int i = 0; i < kKeystrokes; ++i) {
        const std::size_t at = std::size_t(i * kKeystrokeBytes);
        // Five bytes give pieces at 0, 2 and 4, the last one byte long; at 6 the loop must stop,
        // since substr throws past the end.
        if (at >= reading.size()) {
            break;
        }
        TextOut(2 + 14 * i, 2, reading.substr(at, kKeystrokeBytes), 0, 0, 12, 0);
    }
}
