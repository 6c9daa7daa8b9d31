#pragma once

#include "resource/bitmapres.h"

// The size of a skin bitmap that may be missing: 0 for a missing one.
inline int WidthOf(const CBitmapRes* bitmap)
{
    return bitmap ? bitmap->Width() : 0;
}

inline int HeightOf(const CBitmapRes* bitmap)
{
    return bitmap ? bitmap->Height() : 0;
}
