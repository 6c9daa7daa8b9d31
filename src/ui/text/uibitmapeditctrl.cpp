#include "ui/text/uibitmapeditctrl.h"

#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/controls/uiimage.h"

void UIBitmapEditCtrl::SetBitmap(std::string_view name)
{
    m_bitmapName = name;
    if (const CBitmapRes* bitmap = GetUIBitmap(name)) {
        m_width = bitmap->Width();
        m_height = bitmap->Height();
    }
}

void UIBitmapEditCtrl::OnDraw()
{
    ClearDC(0xFFFFFFFFu);
    // Drawn by the name as stored; only the size comes through the interface image path.
    if (!m_bitmapName.empty()) {
        DrawBitmap(0, 0, InstanceCResMgr().GetAs<CBitmapRes>(m_bitmapName), true);
    }
    m_textY = 3;
    DrawEditText();
}
