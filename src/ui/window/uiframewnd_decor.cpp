/*
 * Draws the frame parts of a window (title strip, body, bottom bar) and builds its small frame
 * buttons from bitmaps. The drawing methods share one scheme: end caps are placed first, then the
 * gap between them is tiled with a middle image. A width of 0 stands for the window's own m_width,
 * except where a body image is drawn at its own size. DrawTitleBar returns the height it used, a
 * value that suits DrawBackground's top argument. The button makers set the images, size the
 * button from them, place it and attach it as a child.
 */
#include "resource/bitmapres.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/window/bitmapsize.h"
#include "ui/window/skinmgr.h"
#include "ui/window/uiframewnd.h"

#include <string>

namespace {

constexpr const char* kInterfaceFolder = "유저인터페이스\\";
constexpr const char* kBasic = "유저인터페이스\\basic_interface\\";
constexpr int kTitleFontSize = 12;

CBitmapRes* BasicImage(std::string_view name)
{
    // append takes the length from the view, so name need not be null-terminated.
    return GetUIBitmap(std::string(kBasic).append(name));
}

// The image of a button bar set: set 0 is unnamed, set N carries N before the extension.
CBitmapRes* ButtonBarImage(std::string_view part, int imageSet)
{
    // Part "left" with set 2 gives btnbar_left2.bmp, and with set 0 btnbar_left.bmp.
    std::string name = std::string("btnbar_").append(part);
    if (imageSet != 0) {
        name += std::to_string(imageSet);
    }
    return BasicImage(name + ".bmp");
}

} // namespace

int UIFrameWnd::DrawTitleBar(bool drawIcon, std::string_view title, int width)
{
    const int fullWidth = width != 0 ? width : m_width;
    CBitmapRes* left = BasicImage("titlebar_left.bmp");
    CBitmapRes* right = BasicImage("titlebar_right.bmp");
    CBitmapRes* middle = BasicImage("titlebar_mid.bmp");
    const int leftWidth = WidthOf(left);
    const int rightWidth = WidthOf(right);
    const int middleWidth = WidthOf(middle);
    DrawBitmap(0, 0, left, false);
    DrawBitmap(fullWidth - rightWidth, 0, right, false);
    // The tiles come after the caps, so the last one may cover the start of the right cap.
    const int tiles = CountTiles(fullWidth - rightWidth - leftWidth, middleWidth);
    for (int i = 0; i < tiles; ++i) {
        DrawBitmap(leftWidth + middleWidth * i, 0, middle, false);
    }
    // The middle tile alone decides the strip's height, both for the text position and for the
    // returned value.
    const int height = HeightOf(middle);
    // The white copy lies one pixel right of and below the black one and must be drawn first, or
    // it would cover the title. With a 17 pixel strip the black text starts at y 3.
    TextOut(19, height - 13, title, 0, 0, kTitleFontSize, 0xFFFFFF);
    TextOut(18, height - 14, title, 0, 0, kTitleFontSize, 0x000000);
    if (drawIcon) {
        DrawBitmap(3, 3, BasicImage("sys_base_off.bmp"), true);
    }
    return height;
}

void UIFrameWnd::DrawBackground(int top, int width, std::string_view imageName)
{
    // A named image replaces the painted body entirely, and width plays no part in it.
    if (!imageName.empty()) {
        DrawBitmap(0, top, GetUIBitmap(imageName), false);
        return;
    }
    const int fullWidth = width != 0 ? width : m_width;
    const std::uint32_t frame = 0xFF000000u | GetColorChipColor(14, 6);
    const std::uint32_t fill = 0xFF000000u | GetColorChipColor(2, 2);
    DrawRoundBoxLine(0, top, fullWidth, m_height - top, frame);
    // This band covers the outline's top five rows at full width, which squares off the upper
    // corners where the body meets the title strip.
    DrawBox(0, top, fullWidth, 5, frame);
    // The fill leaves one frame column at each side and stops two rows above the bottom. With
    // m_height 100 and top 17 it covers rows 17 to 97.
    DrawBox(1, top, fullWidth - 2, m_height - top - 2, fill);
    // The last fill row is one pixel shorter at each end, to follow the rounded lower corners; the
    // bottom row keeps the frame colour.
    DrawBox(2, m_height - 2, fullWidth - 4, 1, fill);
}

int UIFrameWnd::DrawButtonBar(int imageSet, int width, int rows)
{
    const int fullWidth = width != 0 ? width : m_width;
    CBitmapRes* left = ButtonBarImage("left", imageSet);
    CBitmapRes* right = ButtonBarImage("right", imageSet);
    CBitmapRes* middle = ButtonBarImage("mid", imageSet);
    const int leftWidth = WidthOf(left);
    const int rowHeight = HeightOf(left);
    const int rightWidth = WidthOf(right);
    // Rows are stacked upward from the bottom edge, all spaced by the left cap's height. With
    // m_height 200, a 21 pixel cap and two rows, the tops are 179 and 158.
    for (int row = 1; row <= rows; ++row) {
        DrawBitmap(0, m_height - row * rowHeight, left, false);
    }
    for (int row = 1; row <= rows; ++row) {
        DrawBitmap(fullWidth - rightWidth, m_height - row * rowHeight, right, false);
    }
    // Without a middle image the caps are already drawn, but the bar reports height 0.
    if (!middle) {
        return 0;
    }
    const int middleWidth = WidthOf(middle);
    const int tiles = CountTiles(fullWidth - rightWidth - leftWidth, middleWidth);
    for (int row = 1; row <= rows; ++row) {
        for (int i = 0; i < tiles; ++i) {
            DrawBitmap(leftWidth + middleWidth * i, m_height - row * rowHeight, middle, false);
        }
    }
    // This is the height of one row, not of the whole stack.
    return HeightOf(middle);
}

UIBitmapButton* UIFrameWnd::MakeSystemButton(std::string_view offName, std::string_view onName, int x, int y)
{
    auto* button = new UIBitmapButton;
    // The images must be named before Create, because the button's size is the maximum over them.
    // Hover and pressed share the "on" image.
    button->SetBitmapName(std::string(kBasic).append(offName), UIBitmapButton::kNormal);
    button->SetBitmapName(std::string(kBasic).append(onName), UIBitmapButton::kOver);
    button->SetBitmapName(std::string(kBasic).append(onName), UIBitmapButton::kPressed);
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->Move(x, y);
    AddChild(button);
    return button;
}

UIBitmapButton* UIFrameWnd::MakeBaseButton()
{
    return MakeSystemButton("sys_base_off.bmp", "sys_base_on.bmp", 3, 3);
}

UIBitmapButton* UIFrameWnd::MakeCloseButton(const char* toolTip, int width)
{
    // The x position counts from the right edge: a 280 pixel window puts this button at 266, and
    // MakeMiniButton puts its own at 252, 14 pixels further left.
    UIBitmapButton* button
        = MakeSystemButton("sys_close_off.bmp", "sys_close_on.bmp", (width != 0 ? width : m_width) - 14, 3);
    button->SetId(kCloseButtonId);
    button->SetToolTip(toolTip);
    return button;
}

UIBitmapButton* UIFrameWnd::MakeNumberedButton(
    int id, int x, int y, const char* stem, const char* toolTip, bool inFolder)
{
    // A null stem means no button: nothing is created or attached, so callers must be ready for a
    // null result.
    if (!stem) {
        return nullptr;
    }
    // The stem is a path without number or extension; "_1", "_2" and "_3" select the normal, hover
    // and pressed images. With inFolder false the stem must already carry its folder.
    const std::string prefix = (inFolder ? std::string(kInterfaceFolder) : std::string()) + stem;
    auto* button = new UIBitmapButton;
    button->SetBitmapName(prefix + "_1.bmp", UIBitmapButton::kNormal);
    button->SetBitmapName(prefix + "_2.bmp", UIBitmapButton::kOver);
    button->SetBitmapName(prefix + "_3.bmp", UIBitmapButton::kPressed);
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->Move(x, y);
    button->SetId(id);
    button->SetToolTip(toolTip);
    AddChild(button);
    return button;
}

UIBitmapButton* UIFrameWnd::MakeMiniButton(const char* toolTip, int width)
{
    UIBitmapButton* button
        = MakeSystemButton("sys_mini_off.bmp", "sys_mini_on.bmp", (width != 0 ? width : m_width) - 28, 3);
    button->SetId(kMiniButtonId);
    button->SetToolTip(toolTip);
    return button;
}
