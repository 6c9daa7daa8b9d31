/*
 * Keeps up to four texture names and draws the one that fits the button's state straight to the
 * screen. Names are checked when set, but the texture is looked up again by name at each draw, so
 * no texture pointer is held between frames.
 */
#include "ui/controls/uitexturebutton.h"

#include "3dlib/renderer.h"
#include "3dlib/screendraw.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "gamedata/gamedatahooks.h"
#include "resource/resmgr.h"
#include "ui/uihost.h"

#include <algorithm>

namespace {

// The texture of a name, or null when no image of that name exists (the texture manager
// would hand out its placeholder).
CTexture* LoadTexture(std::string_view name)
{
    if (name.empty() || !InstanceCResMgr().IsExistFromString(name)) {
        return nullptr;
    }
    CTexture* texture = g_TexMgr.GetTexture(name, false, false);
    // The manager's default texture counts as a failure, so callers have to test only for null.
    return texture && texture != &CTexture::Default() ? texture : nullptr;
}

} // namespace

bool UITextureButton::SetTextureName(std::string_view name, int which)
{
    if (ServiceType() != 0) {
        return false;
    }
    const CTexture* texture = LoadTexture(name);
    if (!texture) {
        return false;
    }
    // The size only grows, and it does so even for a `which` outside 0 to 3, whose name is not
    // kept.
    m_maxWidth = std::max(m_maxWidth, int(texture->UsedWidth()));
    m_maxHeight = std::max(m_maxHeight, int(texture->UsedHeight()));
    if (which >= 0 && which <= 3) {
        m_names[std::size_t(which)] = name;
    }
    return true;
}

const std::string& UITextureButton::CurrentTextureName() const
{
    // Disabled comes first, but only if slot 3 has a name; then hover or press, and the toggled
    // look only at rest.
    if (m_disabled && !m_names[3].empty()) {
        return m_names[3];
    }
    if (m_state == 1 || m_state == 2) {
        return m_names[std::size_t(m_state)];
    }
    return m_toggle && m_toggled ? m_names[2] : m_names[0];
}

void UITextureButton::OnPostDraw()
{
    CTexture* texture = LoadTexture(CurrentTextureName());
    if (!texture || !g_Renderer) {
        return;
    }
    DrawImageBox(*g_Renderer, float(m_x), float(m_y), float(texture->UsedWidth()), float(texture->UsedHeight()),
        0xFFFFFFFFu, texture);
}

void UITextureButton::OnLBtnUp(int x, int y)
{
    // Flipped before the base class handles the release, so whatever runs from there already reads
    // the new IsToggled value.
    if (m_toggle && !m_disabled && Contains(x, y) && HoldsCapture()) {
        m_toggled = !m_toggled;
    }
    UIButton::OnLBtnUp(x, y);
}
