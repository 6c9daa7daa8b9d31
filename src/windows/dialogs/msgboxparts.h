#pragma once

#include <array>
#include <span>
#include <string_view>

class UITextViewer;
class UIWindow;

// What the small system boxes of the size of a message box share (wait, notice confirmation,
// quit and restart): the message-box background and the text viewer under the title line.
// Main thread only.

// The viewer at (10, 22) of a box of `width` x `height`, in the skin's fill colour, added as
// a child of `box`.
UITextViewer* AddMsgBoxViewer(UIWindow& box, int width, int height);
// The viewer shows `text` alone, broken at 38 characters.
void ShowMsgBoxText(UITextViewer& viewer, std::string_view text);
// "win_msgbox.bmp" at the box's top left.
void DrawMsgBoxBackground(UIWindow& box);

// A choice button of the escape boxes: its three images (normal, hover, pressed) as stems of
// the interface folder, its id and place.
struct SMsgBoxChoice {
    std::array<const char*, 3> stems;
    int id;
    int x;
    int y;
};
// The choice buttons, each sized to its images, added as children of `box`.
void AddMsgBoxChoices(UIWindow& box, std::span<const SMsgBoxChoice> choices);
