/*
 * Builds and fills the title control of a board, sets the cursor over it, and computes where a
 * window over an actor stands. The functions keep no state of their own; placement reads the
 * current screen size at each call.
 */
#include "ui/controls/titleboard.h"

#include "resource/floattoint.h"
#include "state/displaysettings.h"
#include "ui/controls/uiballoontext.h"
#include "ui/controls/uistatictext.h"
#include "ui/uihost.h"

namespace titleboard {

UIStaticText* MakeTitleControl(UIWindow& board)
{
    auto* control = new UIStaticText;
    control->Create(board.GetWidth() - 34, 15);
    control->Move(31, 8);
    control->SetFont(0, 12, false, false);
    control->SetTextEllipsis("");
    board.AddChild(control);
    return control;
}

void SetTitle(UIStaticText& control, std::string_view text, int fontStyle)
{
    control.SetFont(UIBalloonText::FontKindOfStyle(fontStyle), 12, false, false);
    control.SetTextEllipsis(text);
}

std::string_view CutAtCr(std::string_view text)
{
    // Without a carriage return, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\r'));
}

void SetBoardCursor(const UIWindow& board, int x, int y)
{
    const bool inside = x >= 0 && x < board.GetWidth() && y >= 0 && y <= board.GetHeight();
    GetUIHost().SetCursorAction(inside ? 2 : 0);
}

void PlaceOverActor(int actorX, int actorY, float scale, int xNumerator, int& x, int& y)
{
    // The offset scales with the screen from a 640 by 480 base: at 1024 wide, a numerator of 100
    // gives 160.
    const int stepX = g_screenWidth * xNumerator / 640;
    const int stepY = g_screenHeight * 100 / 480;
    // If the truncation yields no value, the actor's own coordinate is used unshifted.
    x = TruncToInt32(double(actorX) - double(stepX) * double(scale)).value_or(actorX);
    y = TruncToInt32(double(actorY) - double(stepY) * double(scale)).value_or(actorY);
}

} // namespace titleboard
