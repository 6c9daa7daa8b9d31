#pragma once

class CQenEffect;

namespace recipe {

// The own character's status icons (its endless effect): on the first frame, and again on the
// call that restarts it (a level set by a message, or the frame counter's wrap), a column of
// 32 x 32 screen icons along the right edge of the screen, one per shown status in the order
// the icon passes and the status list give, a new column 45 pixels to the left when one is
// full. A restart first detaches every old icon. At most 99 icons are shown: no screen holds
// more, and past them the column had no place left.
void ShowStatusIconColumn(CQenEffect& effect);

} // namespace recipe
