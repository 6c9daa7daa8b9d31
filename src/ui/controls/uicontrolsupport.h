#pragma once

#include <cstdint>
#include <string_view>

class UIWindow;
struct CSprClip;
struct CSprImg;
struct SItemInfo;

// Small steps the controls share.

// Replaces each of x and y that is kCentred by the place that centres `text` on that axis of
// the control: the room left beside the text, measured in font kind 0 in the given size and
// weight, halved and truncated toward zero. Other values stay.
void PlaceCentred(UIWindow& control, std::string_view text, int fontSize, bool bold, int& x, int& y);
// Calls the mouse operation on `target` (nothing for null) with a point of `from` moved into
// the coordinates of `from`'s parent.
void ForwardMouse(UIWindow* target, const UIWindow& from, void (UIWindow::*operation)(int, int), int x, int y);
// Loads the bitmap as the controls load theirs when set up (GetUIBitmapForService) and
// takes its size into width and height; a bitmap that cannot be loaded leaves them alone.
void TakeBitmapSize(std::string_view name, int& width, int& height);
// Shows the current mode's tooltip balloon with the text at the point (dx, dy) of the window,
// in screen coordinates, in the default colour and without colour codes. Nothing for an
// empty text.
void ShowToolTipAt(const UIWindow& window, std::string_view text, int dx, int dy);
// Shows an item record (an SItemInfo*) that a link names in the item information window,
// which applies ShowItemComparison with `skipComparison`.
void ShowLinkedItem(std::intptr_t item, bool skipComparison);
// The comparison rule of the item information window: the comparison window is made and shown
// the worn item that `item` would replace when the player wears one there, the comparison
// option is on and `skipComparison` is false; otherwise it is deleted.
void ShowItemComparison(const SItemInfo& item, bool skipComparison);
// Redraws a control together with its window: the top-level ancestor and all its shown
// descendants, or the control alone when it has no parent.
void InvalidateWithRoot(UIWindow& window);
// Puts a sprite image on the window's surface with its top-left corner at (left, top), the
// part outside the surface cut off; kind 0 is a palette image drawn through the renderer's
// sprite texture cache (nothing without a renderer).
void DrawSpriteImage(UIWindow& window, const CSprImg& image, int kind, const std::uint32_t* palette, bool mirrored,
    int left, int top);
// Puts the image of a sprite clip on the window's surface with its top-left corner at (left,
// top), mirrored by the clip's flag and tinted by the clip's colour: each channel scaled by the
// colour's and blended over what is there by its alpha.
void DrawClipImage(UIWindow& window, const CSprImg& image, const CSprClip& clip, const std::uint32_t* palette,
    int left, int top);
// The same, with only the part inside the width x height rectangle at (left, top) drawn.
void DrawClipImageCut(UIWindow& window, const CSprImg& image, const CSprClip& clip, const std::uint32_t* palette,
    int left, int top, int width, int height);
