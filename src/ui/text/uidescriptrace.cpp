/*
 * Draws one race choice of the character creation window and steps its preview's frame from inside
 * the draw call. Selection comes in from outside: a press only reports to the creation window, and
 * message 13 brings back the state that picks the picture, the preview's action and whether its
 * frames run. While the race is unavailable, that message and everything drawn over the base
 * button are skipped. The body must be drawn before the head, because it hands over the action
 * data the head is aligned on and normally steps the frame both share.
 */
#include "ui/text/uidescriptrace.h"

#include "3dlib/actres.h"
#include "3dlib/sprres.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "resource/imfres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/text/textwrap.h"
#include "ui/uihost.h"

#include <string>
#include <vector>

namespace {

constexpr int kPressValue = 187;
constexpr int kDoramJob = 4218;
constexpr int kDescriptionWrap = 40;
constexpr const char* kBadge = "유저인터페이스\\make_character\\badge_new.bmp";

const char* RaceBitmap(int race, bool selected)
{
    if (race == 0) {
        return selected ? "유저인터페이스\\make_character_ver2\\img_human_on.bmp"
                        : "유저인터페이스\\make_character_ver2\\img_human_off.bmp";
    }
    return selected ? "유저인터페이스\\make_character_ver2\\img_doram_on.bmp"
                    : "유저인터페이스\\make_character_ver2\\img_doram_off.bmp";
}

} // namespace

// Race 0 starts out selected and any other race does not; OnCreate then turns this state into a
// picture.
UIDescriptRace::UIDescriptRace(int race)
    : m_race(race)
    , m_selected(race == 0)
    , m_frameTime(plat::Ms32())
{
}

bool UIDescriptRace::IsAvailable() const { return m_race == 0 || g_clientState.m_isDoramMakeable != 0; }

// The first picture takes the same path as later changes, so a race that is unavailable at this
// point gets none here.
void UIDescriptRace::OnCreate(int, int) { SendMsg(this, 13, m_selected ? 1 : 0, 0, 0, 0); }

void UIDescriptRace::OnLBtnDown(int, int)
{
    // m_selected stays untouched on a press; it changes only when message 13 comes in.
    if (UIWindow* creation = GetUIHost().GetWindow(kCreationWindow)) {
        creation->SendMsg(this, 6, kPressValue, 0, 0, 0);
    }
}

std::intptr_t UIDescriptRace::SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t,
    std::intptr_t)
{
    if (message != 13 || !IsAvailable()) {
        return 0;
    }
    m_selected = value1 != 0;
    SetBitmapName(RaceBitmap(m_race, m_selected), kNormal);
    return 0;
}

void UIDescriptRace::OnDraw()
{
    UIBitmapButton::OnDraw();
    if (!IsAvailable()) {
        return;
    }
    DrawTexts();
    DrawPreview();
    if (m_race == 1) {
        AddBadgeOnce();
    }
}

void UIDescriptRace::DrawTexts()
{
    const char* title = GetMsgString(m_race == 0 ? 3016 : 3018);
    // The title is drawn twice, the white copy one pixel up and to the left, so the first copy
    // shows as a shadow. The white one must come last to lie on top.
    TextOut(50, 23, title, 0, 0, 12, 0x99634C, true);
    TextOut(49, 22, title, 0, 0, 12, 0xFFFFFF, true);
    std::vector<std::string> lines;
    WrapText(GetMsgString(m_race == 0 ? 3020 : 3021), lines, kDescriptionWrap);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines are 20 pixels apart: the third one (i = 2) is drawn at y = 22 + 40 = 62.
        TextOut(112, 22 + 20 * int(i), lines[i], 0, 0, 12, 0);
    }
}

void UIDescriptRace::DrawPreview()
{
    const int job = m_race == 0 ? 0 : kDoramJob;
    const int sex = g_clientState.GetCharSex();
    const CActRes* bodyAct = nullptr;
    // Fills bodyAct for the head call below. If it stays null, the head is drawn without being
    // aligned.
    DrawLayer(0, job, sex, nullptr, bodyAct);
    const CActRes* headAct = nullptr;
    DrawLayer(1, job, sex, bodyAct, headAct);
}

void UIDescriptRace::DrawLayer(int layer, int job, int sex, const CActRes* bodyAct, const CActRes*& layerAct)
{
    std::string actName;
    std::string sprName;
    if (layer == 0) {
        actName = g_clientState.GetBodyActName(job, sex, 0, 0);
        sprName = g_clientState.GetBodySprName(job, sex, 0, 0);
    } else {
        int head = 1;
        actName = g_clientState.GetHeadActName(job, sex, &head);
        // The head number is passed by pointer and the first call could change it, so it is set
        // again to make both names start from 1.
        head = 1;
        sprName = g_clientState.GetHeadSprName(job, sex, &head);
    }
    CResMgr& resources = InstanceCResMgr();
    const CActRes* act = resources.GetAs<CActRes>(actName);
    const CSprRes* spr = resources.GetAs<CSprRes>(sprName);
    const CImfRes* imf = resources.GetAs<CImfRes>(g_clientState.GetImfName(job, sex, 1));
    // Handed out before the check, so the head can still be aligned when only the body's sprite is
    // missing.
    layerAct = act;
    if (!act || !spr || !imf) {
        return;
    }
    const int action = GetPreviewAction();
    const std::uint32_t now = plat::Ms32();
    // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps. Once the
    // body has set m_frameTime, the head drawn right after it finds hardly any time gone and keeps
    // the same frame. With 8 motions, frame 7 is followed by 0.
    if (m_selected && now - m_frameTime >= kFrameMs) {
        m_frame = m_frame + 1 >= act->GetMotionCount(action) ? 0 : m_frame + 1;
        m_frameTime = now;
    }
    // The frame is stepped by the body; a head with fewer motions skips the frames it lacks.
    if (m_frame >= int(act->GetAction(action).size())) {
        return;
    }
    const CMotion& motion = act->GetMotion(action, m_frame);
    int dx = 0;
    int dy = 0;
    imf->GetPosition(dx, dy, layer, action, m_frame);
    // Moves the head so that its attach point lands on the body's: with the body's at (2, -40) and
    // the head's at (0, 5), dx grows by 2 and dy by -45. Points with different attributes do not
    // belong together and leave the offset alone.
    if (layer == 1 && bodyAct && m_frame < int(bodyAct->GetAction(action).size())) {
        const CMotion& body = bodyAct->GetMotion(action, m_frame);
        if (!body.attachPoints.empty() && !motion.attachPoints.empty()
            && body.attachPoints.front().attribute == motion.attachPoints.front().attribute) {
            dx += body.attachPoints.front().x - motion.attachPoints.front().x;
            dy += body.attachPoints.front().y - motion.attachPoints.front().y;
        }
    }
    const CSprClip& clip = motion.GetClip(layer);
    const CSprImg* image = clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, clip.imageIndex);
    if (image) {
        DrawClipImage(*this, *image, clip, spr->Palette().data(), 60 + dx + clip.x, 140 + dy + clip.y);
    }
}

void UIDescriptRace::AddBadgeOnce()
{
    // This runs on every draw of the available second race, so the stored pointer keeps it to a
    // single badge.
    if (m_badge) {
        return;
    }
    auto* badge = new UIBitmapButton();
    badge->SetBitmapName(kBadge, kNormal);
    badge->SetBitmapName(kBadge, kDisabled);
    // The size is read from the bitmap, so the picture has to be set before this call.
    badge->Create(badge->GetMaxWidth(), badge->GetMaxHeight());
    // Disabled so that it ignores the mouse, but shown in its disabled look.
    badge->SetEnable(false);
    badge->SetShow(1);
    badge->Move(15, 15);
    AddChild(badge);
    m_badge = badge;
}
