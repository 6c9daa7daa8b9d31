/*
 * Builds the decorated parts of a window: skinned boxes, labelled value boxes, title bars, image
 * buttons and check boxes, plus the splitting of text into lines. Boxes are painted at once with
 * DrawBitmap and DrawBox, so the order of calls decides what lies on top. Buttons, check boxes and
 * title texts are created as child controls instead, set up fully and then handed to AddChild.
 */
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/uimetrics.h"
#include "ui/window/bitmapsize.h"
#include "ui/window/skinmgr.h"
#include "ui/window/uitext.h"
#include "ui/window/uiwindow.h"

#include <string>

namespace {

constexpr const char* kCheckedImage = "유저인터페이스\\checkbox_1.bmp";
constexpr const char* kUncheckedImage = "유저인터페이스\\checkbox_0.bmp";
constexpr int kLabelBoxWidth = 70;
constexpr int kLabelBoxHeight = 16;

CBitmapRes* Piece(std::string_view prefix, const char* name)
{
    return GetUIBitmap(std::string(prefix).append(name));
}

} // namespace

// Rounds up so that the tiles cover the whole span: 50 with tiles of 12 gives 4 full ones and a
// fifth for the remaining 2. A tile size of zero or less gives 0, which also avoids a division by
// zero.
int UIWindow::CountTiles(int span, int tile)
{
    if (tile <= 0) {
        return 0;
    }
    return span / tile + (span % tile != 0 ? 1 : 0);
}

// The edge tiles may run past their span, so the corner at the far end of each edge is drawn after
// it and covers the excess. With a width of 10.5 tiles, 9 tiles fill the 8.5 between the corners,
// and the last one reaches half a tile into the right corner. Drawing the corners first would let
// the edges spoil them.
void UIWindow::DrawBoxBorder(std::string_view prefix, int x, int y, int width, int height)
{
    const int across = CountTiles(width - 2 * kBoxTile, kBoxTile);
    const int down = CountTiles(height - 2 * kBoxTile, kBoxTile);
    CBitmapRes* top = Piece(prefix, "mu.bmp");
    for (int i = 0; i < across; ++i) {
        DrawBitmap(x + kBoxTile + kBoxTile * i, y, top, false);
    }
    DrawBitmap(x, y, Piece(prefix, "lu.bmp"), false);
    CBitmapRes* rightUp = Piece(prefix, "ru.bmp");
    // Right and bottom pieces are placed by their own bitmap size, so they end flush with the box
    // even if they are not one tile large.
    DrawBitmap(x + width - WidthOf(rightUp), y, rightUp, false);
    CBitmapRes* left = Piece(prefix, "lm.bmp");
    CBitmapRes* right = Piece(prefix, "rm.bmp");
    for (int j = 0; j < down; ++j) {
        DrawBitmap(x, y + kBoxTile + kBoxTile * j, left, false);
    }
    for (int j = 0; j < down; ++j) {
        DrawBitmap(x + width - WidthOf(right), y + kBoxTile + kBoxTile * j, right, false);
    }
    CBitmapRes* bottom = Piece(prefix, "md.bmp");
    for (int i = 0; i < across; ++i) {
        DrawBitmap(x + kBoxTile + kBoxTile * i, y + height - HeightOf(bottom), bottom, false);
    }
    CBitmapRes* leftDown = Piece(prefix, "ld.bmp");
    DrawBitmap(x, y + height - HeightOf(leftDown), leftDown, false);
    CBitmapRes* rightDown = Piece(prefix, "rd.bmp");
    DrawBitmap(x + width - WidthOf(rightDown), y + height - HeightOf(rightDown), rightDown, false);
}

void UIWindow::DrawSkinBox(const char* prefix, int x, int y, int width, int height, bool tiled)
{
    const std::string_view stem = prefix ? prefix : kSysBoxPrefix;
    // A width or height of zero or less is replaced by that of the window, each on its own.
    if (width <= 0) {
        width = m_width;
    }
    if (height <= 0) {
        height = m_height;
    }
    if (tiled) {
        const int across = CountTiles(width - 2 * kBoxTile, kBoxTile);
        const int down = CountTiles(height - 2 * kBoxTile, kBoxTile);
        CBitmapRes* tile = Piece(stem, "bg.bmp");
        for (int j = 0; j < down; ++j) {
            for (int i = 0; i < across; ++i) {
                DrawBitmap(x + kBoxTile + kBoxTile * i, y + kBoxTile + kBoxTile * j, tile, false);
            }
        }
    } else {
        // The colour chip value gets a full alpha byte, which makes the plain filling opaque.
        DrawBox(x + kBoxTile, y + kBoxTile, width - 2 * kBoxTile, height - 2 * kBoxTile,
            0xFF000000u | GetColorChipColor(2, 2));
    }
    // The border comes last because the background tiles are rounded up too and can reach under
    // the right and bottom edges.
    DrawBoxBorder(stem, x, y, width, height);
}

void UIWindow::DrawNewItemMark(int x, int y)
{
    DrawBitmap(x, y, GetUIBitmap("유저인터페이스\\basic_interface\\new_item.bmp"), false);
}

void UIWindow::DrawLabelValueBox(
    int x, int y, std::string_view label, int value, std::uint32_t borderColor, std::uint32_t fillColor)
{
    const std::string text = std::string(label).append(":").append(std::to_string(value));
    // The frame is what the second box leaves of the first: 70 by 16 in the border colour, then 68
    // by 14 inside it, so one pixel stays visible all round.
    DrawBox(x, y, kLabelBoxWidth, kLabelBoxHeight, 0xFF000000u | borderColor);
    DrawBox(x + 1, y + 1, kLabelBoxWidth - 2, kLabelBoxHeight - 2, 0xFF000000u | fillColor);
    // Measured with the same font and size as the TextOut below, or the text would not be centred.
    // A text 30 wide starts 20 pixels into the box.
    const int textWidth = GetTextWidth(text, 0, 0, 12);
    TextOut(x + (kLabelBoxWidth - textWidth) / 2, y + 2, text, 0, 0, 12, GetColorChipColor(22, 2));
}

// Returns null and adds no child when there is no stem; otherwise the stem names three pictures,
// ending in _out, _over and _press.
UIBitmapButton* UIWindow::MakeImageButton(int id, int x, int y, const char* stem, const char* toolTip)
{
    if (!stem) {
        return nullptr;
    }
    const std::string base = std::string("유저인터페이스\\").append(stem);
    auto* button = new UIBitmapButton;
    button->SetBitmapName(base + "_out.bmp", UIBitmapButton::kNormal);
    button->SetBitmapName(base + "_over.bmp", UIBitmapButton::kOver);
    button->SetBitmapName(base + "_press.bmp", UIBitmapButton::kPressed);
    // The size is asked of the button itself, so the three pictures have to be named before this
    // call.
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->Move(x, y);
    button->SetId(id);
    button->SetToolTip(toolTip);
    AddChild(button);
    return button;
}

UICheckBox* UIWindow::MakeCheckBox(
    int id, int width, int height, const char* label, int x, int y, bool checked, const char* toolTip)
{
    return MakeCheckBoxEx(id, width, height, label, x, y, checked, toolTip, 12, 0, nullptr, nullptr);
}

UICheckBox* UIWindow::MakeCheckBoxEx(int id, int width, int height, const char* label, int x, int y, bool checked,
    const char* toolTip, int labelFontSize, std::uint32_t labelColor, const char* checkedImage,
    const char* uncheckedImage)
{
    auto* box = new UICheckBox;
    box->Create(width, height);
    box->SetFontSize(labelFontSize);
    box->SetTextColor(labelColor);
    // An empty label is passed on as null, just like a missing one. Each picture falls back to its
    // default separately, so a caller can replace only one of them.
    box->SetBitmapEx(checkedImage ? checkedImage : kCheckedImage, uncheckedImage ? uncheckedImage : kUncheckedImage,
        label && *label ? label : nullptr);
    box->Move(x, y);
    box->SetId(id);
    box->SetCheckQuiet(checked ? 1 : 0);
    box->SetToolTip(toolTip);
    AddChild(box);
    return box;
}

void UIWindow::MakeTexturedTitleBar(const char* title, bool withIcon)
{
    AddTexture(0, 0, ResolveUIImagePath("유저인터페이스\\basic_interface\\titlebar_fix3.bmp"), 0xFFFFFFFFu, 0, 0);
    if (title) {
        // The white copy is added first and sits one pixel right and down of the black one, which
        // gives the title a light edge.
        const struct {
            int x, y, red, green, blue;
        } passes[] = { { 17, 4, 255, 255, 255 }, { 16, 3, 0, 0, 0 } };
        for (const auto& pass : passes) {
            auto* text = new UIStaticText;
            text->Create(150, 20);
            text->Move(pass.x, pass.y);
            text->SetColor(pass.red, pass.green, pass.blue);
            text->SetText(title, 0);
            AddChild(text);
        }
    }
    if (withIcon) {
        AddTexture(3, 3, ResolveUIImagePath("유저인터페이스\\basic_interface\\sys_base_off.bmp"), 0xFFFFFFFFu, 0, 0);
    }
}

// Appends to lines without clearing it. False means that the text fitted and went in as one piece,
// true that it was split.
bool UIWindow::SplitTextToLines(std::string text, int width, std::vector<std::string>& lines)
{
    if (GetStringWidth(text, 0) <= width) {
        lines.push_back(std::move(text));
        return false;
    }
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            lines.push_back(text.substr(start, at - start));
            // Skips the newline itself, so it ends up in no line; two in a row produce an empty
            // line.
            start = ++at;
            continue;
        }
        const std::size_t next = UINextChar(text, at);
        // The character that makes the line too wide starts the next one. With characters 10 wide
        // and a width of 35, "abcdefgh" becomes "abc", "def" and "gh". The loop still moves past
        // that character afterwards, so it ends however small the width is.
        if (GetStringWidth(std::string_view(text).substr(start, next - start), 0) > width) {
            lines.push_back(text.substr(start, at - start));
            start = at;
        }
        at = next;
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return true;
}
