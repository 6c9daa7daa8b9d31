#include "ui/lists/tablebox.h"

void TableBox::OnDraw()
{
    // A cell 2 pixels or less across has no inside left to fill.
    if (m_width > 2 && m_height > 2) {
        ClearDCRect(m_fillColor, 1, 1, m_width - 1, m_height - 1);
    }
}
