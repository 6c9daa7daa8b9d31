/*
 * Keeps bitmap names, not bitmaps: each name is checked by loading it once when set, and every
 * draw looks up the one for the current state.
 */
#include "ui/controls/uibitmapbutton.h"

#include "resource/bitmapres.h"
#include "ui/controls/uiimage.h"

#include <algorithm>

namespace {
// CurrentBitmapName returns a reference, so its empty result needs an object that outlives the
// call.
const std::string kNoName;
}

bool UIBitmapButton::SetBitmapName(std::string_view name, int which)
{
    const CBitmapRes* bitmap = GetUIBitmapForService(name);
    if (!bitmap) {
        return false;
    }
    // The size never shrinks: 40 x 20 followed by 30 x 25 gives 40 x 25.
    m_maxWidth = std::max(m_maxWidth, int(bitmap->Width()));
    m_maxHeight = std::max(m_maxHeight, int(bitmap->Height()));
    if (which >= kNormal && which <= kDisabled) {
        m_names[std::size_t(which)] = name;
    }
    return true;
}

const std::string& UIBitmapButton::CurrentBitmapName() const
{
    if (m_disabled && !m_names[kDisabled].empty()) {
        return m_names[kDisabled];
    }
    return m_state >= kNormal && m_state <= kPressed ? m_names[std::size_t(m_state)] : kNoName;
}

void UIBitmapButton::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap(CurrentBitmapName()), true);
    InvalidateParentIfAsked();
}
