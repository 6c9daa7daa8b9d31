#pragma once

#include <climits>
#include <string_view>

class UIStaticText;
class UIWindow;

// What the boards and markers over the game view share: the title text control of the two
// boards and the placement of a window over an actor.
namespace titleboard {

// The boards' title: a static text of (board width - 34) x 15 at (31, 8), empty, added as a
// child; owned by the board.
UIStaticText* MakeTitleControl(UIWindow& board);
// Puts the text into the control in the font of the style (size 12, plain) and cuts it with
// "..." to the control's width.
void SetTitle(UIStaticText& control, std::string_view text, int fontStyle);
// The text before its first carriage return.
std::string_view CutAtCr(std::string_view text);
// Cursor action 2 over the board (its bottom edge included), else 0.
void SetBoardCursor(const UIWindow& board, int x, int y);

// Where a window over an actor stands, from the actor's screen position and sprite scale:
// (x - (screen width x xNumerator / 640) x scale, y - (screen height x 100 / 480) x scale),
// the integer quotients taken first and the results truncated.
void PlaceOverActor(int actorX, int actorY, float scale, int xNumerator, int& x, int& y);

// "Not placed yet", so the first frame always places a window that follows an actor.
constexpr int kUnplaced = INT_MIN;

} // namespace titleboard
