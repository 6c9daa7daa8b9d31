/*
 * Shows a text sign board as a background, an icon and a coloured caption line. OnCreate sizes the
 * window and makes the caption control, which SetTexts later fills and colours through
 * ParseColorText. SetTexts can show its texts only after OnCreate; before that it just stores
 * them.
 */
#include "windows/content/signboardwnd.h"

#include "nlib/leadingint.h"
#include "resource/bitmapres.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"

namespace {

constexpr std::uint32_t kBoardColorKey = 0xFFFF00FF;
constexpr int kBoardCaptionLeft = 30;
constexpr int kBoardCaptionWidth = 126;
constexpr int kBoardCaptionHeight = 14;
constexpr int kBoardCaptionFontSize = 12;
constexpr int kBoardIconOffset = 5;

} // namespace

std::array<int, 3> CSignBoardWnd::ParseColorText(std::string_view colorText)
{
    std::array<int, 3> rgb {};
    if (colorText.find(',') != std::string_view::npos) {
        std::string_view rest = colorText;
        for (int& value : rgb) {
            const std::size_t comma = rest.find(',');
            // Without a further comma the substr takes the whole remainder, and the loop ends
            // after reading it: "10,20" gives 10, 20, 0.
            value = ReadLeadingInt(rest.substr(0, comma));
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    }
    // Tested after the commas so that a "#" overrides their result: "#9EBDFF" gives 158, 189, 255.
    if (const std::size_t hash = colorText.find('#'); hash != std::string_view::npos) {
        const std::uint64_t value = ReadLeadingHex(colorText.substr(hash + 1));
        rgb = { int(value >> 16 & 255), int(value >> 8 & 255), int(value & 255) };
    }
    return rgb;
}

void CSignBoardWnd::OnCreate(int, int)
{
    // The size must be settled first, because the caption is centred on the window height: at
    // height 40 its top is 20 - 7 = 13.
    if (const CBitmapRes* background = GetUIBitmap(kBackground)) {
        Resize(background->Width(), background->Height());
    }
    m_caption = new UIStaticText;
    m_caption->Create(kBoardCaptionWidth, kBoardCaptionHeight);
    m_caption->Move(kBoardCaptionLeft, GetHeight() / 2 - kBoardCaptionHeight / 2);
    m_caption->SetText("", 0);
    m_caption->SetFont(0, kBoardCaptionFontSize, false, false);
    m_caption->SetColor(kCaptionColor[0], kCaptionColor[1], kCaptionColor[2]);
    AddChild(m_caption);
}

void CSignBoardWnd::OnDraw()
{
    ClearDC(kBoardColorKey);
    // The opaque background has to come before the icon, or it would cover it.
    DrawBitmap(0, 0, GetUIBitmap(kBackground), false);
    DrawBitmap(kBoardIconOffset, kBoardIconOffset, GetUIBitmap(m_iconName), true);
}

void CSignBoardWnd::SetIconName(const std::string& path)
{
    m_iconName = path;
    Invalidate();
}

void CSignBoardWnd::SetTexts(std::string_view caption, std::string_view colorText)
{
    m_captionText = caption;
    m_colorText = colorText;
    ApplyTextColor();
    if (m_caption) {
        m_caption->SetTextEllipsis(m_captionText);
    }
}

void CSignBoardWnd::ApplyTextColor()
{
    if (m_caption) {
        const std::array<int, 3> rgb = ParseColorText(m_colorText);
        m_caption->SetColor(rgb[0], rgb[1], rgb[2]);
    }
}
