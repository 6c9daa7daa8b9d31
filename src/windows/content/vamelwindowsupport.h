#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class CBitmapRes;
class UIWindow;
struct SItemInfo;

// What the mail windows share: their bitmap folder and the five attachment slots of the
// compose and reading windows. Main thread only.

// A bitmap of the mail windows' folder, by file name.
std::string VamelBitmap(std::string_view name);
CBitmapRes* VamelImage(std::string_view name);
// The normal, over and pressed bitmaps "<stem>_out.bmp", "<stem>_over.bmp", "<stem>_press.bmp".
std::array<std::string, 3> VamelButtonNames(std::string_view stem);

// The attachment under a window point: inside 30 <= x <= 190 and 309 <= y <= 333 the n-th of
// `count` attachments covers 30 + 34 n < x < 54 + 34 n (open at both ends). The index of the
// hit attachment, or -1. When the point is inside the slot row, `hoveredSlot` becomes the index
// where the walk stopped (`count` when none was hit); otherwise it keeps its value.
int VamelAttachmentAt(int x, int y, std::size_t count, int& hoveredSlot);
// The balloon of an attachment under the pointer, above its slot: the full name, or for an
// identified item with random options message 2600 with the name and their number, in the
// item's name colour.
void ShowVamelAttachmentBalloon(UIWindow& window, const SItemInfo& item, int slot);
// The item description window (12) made and given the item (message 24).
void ShowVamelAttachmentInfo(UIWindow& window, const SItemInfo& item);
