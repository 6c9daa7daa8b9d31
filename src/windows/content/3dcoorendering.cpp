/*
 * Ties a point of the world to a window on the screen. CreateBoardWindow has to run before
 * SetImageName or SetTexts, which do nothing while there is no window. Render stores the projected
 * point, and OnProcess places the window from whatever was stored last, looking it up anew each
 * time.
 */
#include "windows/content/3dcoorendering.h"

#include "3dlib/renderer.h"
#include "actor/actorhost.h"
#include "resource/floattoint.h"
#include "state/displaysettings.h"
#include "ui/uihost.h"
#include "windows/content/bmpobjwnd.h"
#include "windows/content/signboardinfo.h"
#include "windows/content/signboardwnd.h"
#include "world/world.h"

namespace {

// Sign boards are drawn slightly smaller than the depth scale of the point.
constexpr float kBoardScaleDivisor = 1.34f;

// The scale the own player was last drawn with; 1 without a player.
float PlayerScreenScale()
{
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    const auto* player = world ? dynamic_cast<const CRenderObject*>(world->Player()) : nullptr;
    return player ? player->m_screenScale : 1.0f;
}

} // namespace

C3DCooRendering::C3DCooRendering(int kind)
    : m_kind(kind)
{
}

C3DCooRendering::~C3DCooRendering()
{
    if (UIWindow* window = BoardWindow()) {
        GetUIHost().PostDelete(window);
    }
}

UIWindow* C3DCooRendering::BoardWindow() const
{
    // Serial 0 means that no window was ever added.
    return m_windowSerial != 0 ? GetUIHost().FindWindowBySerial(m_windowSerial) : nullptr;
}

bool C3DCooRendering::OnProcess()
{
    UIWindow* window = BoardWindow();
    if (!window) {
        return true;
    }
    // Multiplying before dividing keeps the precision: a height of 768 gives 129, whereas dividing
    // first would give 81.
    const int lift = g_screenHeight * kLiftPixels / kLiftScreenHeight;
    const float top = float(m_screenY - window->GetHeight() / 2) - float(lift) * PlayerScreenScale();
    // If the height yields no integer, the unlifted screen point is used.
    window->Move(m_screenX - window->GetWidth() / 2, TruncToInt32(top).value_or(m_screenY));
    return true;
}

void C3DCooRendering::Render(const CMatrix& viewMatrix)
{
    if (!g_Renderer) {
        return;
    }
    float x = 0;
    float y = 0;
    float rhw = 0;
    g_Renderer->ProjectPoint(m_pos.data(), viewMatrix, x, y, rhw);
    // A depth scale of 2.68 is stored as 2.
    m_screenScale = g_Renderer->GetScreenScale(rhw) / kBoardScaleDivisor;
    SetOffset(x, y);
}

void C3DCooRendering::CreateBoardWindow()
{
    UIWindow* window = nullptr;
    if (m_kind == SSignBoardInfo::kPicture) {
        window = new CBmpObjWnd();
        window->Create(kPictureSize, kPictureSize);
    } else if (m_kind == SSignBoardInfo::kText) {
        window = new CSignBoardWnd();
        window->Create(kTextWidth, kTextHeight);
    } else {
        return;
    }
    if (!GetUIHost().AddWindowFront(window)) {
        // A window the manager did not take still belongs to this method and is destroyed here;
        // the serial is stored only after a successful add.
        UIWindow::Destroy(window);
        return;
    }
    m_windowSerial = window->GetSerial();
}

void C3DCooRendering::SetImageName(const std::string& path)
{
    UIWindow* window = BoardWindow();
    // The window's real type decides, not m_kind; a null window fails both casts.
    if (auto* picture = dynamic_cast<CBmpObjWnd*>(window)) {
        picture->SetBitmapName(path);
    } else if (auto* board = dynamic_cast<CSignBoardWnd*>(window)) {
        board->SetIconName(path);
    }
}

void C3DCooRendering::SetTexts(std::string_view caption, std::string_view colorText)
{
    if (auto* board = dynamic_cast<CSignBoardWnd*>(BoardWindow())) {
        board->SetTexts(caption, colorText);
    }
}
