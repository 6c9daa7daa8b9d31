#pragma once

class CQenEffect;

namespace recipe {

// The own character's status icons (its endless effect): on the first frame, and again on the
// call that restarts it (a level set by a message, or the frame counter's wrap), a column of
// 32 x 32 screen icons along the right edge of the screen, one per shown status in the order
// the icon passes and the status list give, a new column 45 pixels to the left when one is
// full. A restart by a message first detaches every old icon. Only 99 icons get a place of
// their own (no screen holds more): the hundredth and later ones are still shown, on the
// 99th's place.
void ShowStatusIconColumn(CQenEffect& effect);

} // namespace recipe
