/*
 * Shows characters as dressed figures with check boxes and sends the ids of the ticked ones to the
 * character server. The constructor fixes the slot count and columns on which layout, hit tests
 * and loops depend; OnCreate then fetches the records from the current mode and resolves their
 * file names for OnDraw. Mouse moves feed a separate balloon window with the data of the character
 * under the pointer. Ticks and OK arrive through SendMsg. A question to the player may outlast
 * this window, so the code looks up its serial afterwards before using members again.
 */
#include "windows/hud/uiselcharforuserverwnd.h"

#include "3dlib/actres.h"
#include "3dlib/characterrender.h"
#include "3dlib/charlayerrules.h"
#include "3dlib/motion.h"
#include "3dlib/paletteres.h"
#include "3dlib/sprres.h"
#include "gamedata/msgstringtable.h"
#include "net/charserverrequests.h"
#include "platform/clock.h"
#include "resource/resmgr.h"
#include "state/characterrecord.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/hud/uicharinfoballoontext.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Up to 12 slots make two rows of six; more switch to rows of nine and to the other background.
constexpr int kWideAbove = 12;
constexpr int kNarrowColumns = 6;
constexpr int kWideColumns = 9;
constexpr int kParkedAt = -100;
constexpr int kLeftEdge = 27;
constexpr int kRightMargin = 26;
constexpr int kFirstRowTop = 95;
constexpr int kFirstRowBottom = 210;
constexpr int kSecondRowTop = 250;
constexpr int kSecondRowBottom = 364;
// Turns a height inside the two bands above into a row: (250 - 95) / 135 and (364 - 95) / 135 are
// both 1, while (210 - 95) / 135 is still 0.
constexpr int kRowPitch = 135;
constexpr int kConfirmMsgId = 1211;
constexpr int kTooManyMsgId = 1212;
constexpr int kNoneCheckedMsgId = 1217;
constexpr int kBalloonFontSize = 12;
constexpr int kBalloonNameMargin = 60;
constexpr std::uint32_t kBalloonBackdrop = 0x88000000;
constexpr int kRaisedHeadgearOffset = 7;

bool IsRaisedHeadgear(int id)
{
    return id == 181 || id == 197;
}

} // namespace

UISelCharForUServerWnd::UISelCharForUServerWnd()
    : m_createdMs(plat::Ms32())
{
    const int count = g_clientState.m_charCount;
    if (count > kMaxSlots) {
        std::fprintf(stderr, "quenmark: %d character slots from the server, the keep-selection shows %d\n", count,
            kMaxSlots);
    }
    // A negative count becomes 0 and a large one kMaxSlots. The slot loops and slot checks go by
    // this number, not by the server's.
    m_slotCount = std::clamp(count, 0, kMaxSlots);
    m_columns = m_slotCount > kWideAbove ? kWideColumns : kNarrowColumns;
}

// The balloon is a window of its own in the host, not a child of this one, so it has to be removed
// here.
UISelCharForUServerWnd::~UISelCharForUServerWnd()
{
    if (UIWindow* balloon = Balloon()) {
        GetUIHost().PostDelete(balloon);
    }
}

// Looks the balloon up by serial instead of keeping a pointer, so a balloon the host has already
// removed yields null rather than a stale address. Serial 0 stands for no balloon.
UIWindow* UISelCharForUServerWnd::Balloon() const
{
    return m_balloonSerial != 0 ? GetUIHost().FindWindowBySerial(m_balloonSerial) : nullptr;
}

// Uses the same limit as the column count in the constructor; both must change together for
// picture and grid to match.
const char* UISelCharForUServerWnd::BackgroundName() const
{
    return m_slotCount > kWideAbove ? "유저인터페이스\\login_interface\\selCharForIntergration2.bmp"
                                    : "유저인터페이스\\login_interface\\selCharForIntergration.bmp";
}

SCharacterRecord* UISelCharForUServerWnd::RecordAt(int index)
{
    return reinterpret_cast<SCharacterRecord*>(GetUIHost().SendModeMsg(kRecordModeMsg, index, 0, 0, 0));
}

void UISelCharForUServerWnd::FillSlot(SSlot& slot, const SCharacterRecord& record) const
{
    const int job = record.Get<std::int16_t>(SCharacterRecord::kJob);
    const int costume = record.Get<std::int16_t>(SCharacterRecord::kBodyStyle);
    int head = record.Get<std::int16_t>(SCharacterRecord::kLook1);
    const int sex = slot.sex;
    slot.job = job;
    slot.secondBodyKind = record.Get<std::int32_t>(SCharacterRecord::kRobe);
    slot.itemIds = { 0, 0, record.Get<std::int16_t>(SCharacterRecord::kHeadBottom),
        record.Get<std::int16_t>(SCharacterRecord::kLook6), record.Get<std::int16_t>(SCharacterRecord::kLook7) };
    slot.headgearB = slot.itemIds[kHeadgearB];
    slot.layers[kBodyLayer] = { g_clientState.GetBodyActName(job, sex, costume, 0),
        g_clientState.GetBodySprName(job, sex, costume, 0) };
    // Both head lookups receive the address of their number, so the second gets a copy of the
    // starting value. The lookups further down use head as the first call left it.
    int headForSpr = head;
    slot.layers[kHeadLayer] = { g_clientState.GetHeadActName(job, sex, &head),
        g_clientState.GetHeadSprName(job, sex, &headForSpr) };
    for (const int layer : { kHeadgearA, kHeadgearB, kHeadgearC }) {
        const int id = slot.itemIds[std::size_t(layer)];
        slot.layers[std::size_t(layer)] = { g_clientState.GetAccessoryActName(job, sex, head, id),
            g_clientState.GetAccessorySprName(job, sex, head, id) };
    }
    slot.bodyPalette = record.Get<std::int16_t>(SCharacterRecord::kLook9);
    // Jobs 4001 to 4007 without a costume get at least palette 1: job 4003 with palette 0 ends up
    // with 1, palette 3 stays 3, and with costume 1 a 0 is kept.
    if (job >= 4001 && job <= 4007 && costume <= 0) {
        slot.bodyPalette = std::max(slot.bodyPalette, 1);
    }
    slot.headPalette = record.Get<std::int16_t>(SCharacterRecord::kLook8);
    // Palette 0 gives an empty name, which DrawLayer takes as a sign to use the sprite's own
    // palette.
    slot.bodyPaletteName
        = slot.bodyPalette != 0 ? g_clientState.GetBodyPaletteName(job, sex, slot.bodyPalette, costume, 0) : "";
    slot.headPaletteName
        = slot.headPalette != 0 ? g_clientState.GetHeadPaletteName(head, job, sex, slot.headPalette) : "";
    slot.imfName = g_clientState.GetImfName(job, sex, head);
}

// Works in two passes. The first makes a box for every slot below m_slotCount, with or without a
// record, and Confirm relies on that when it reads the boxes without a null test. The second
// places boxes and fills slots.
void UISelCharForUServerWnd::OnCreate(int width, int height)
{
    AddStateButton<UIBitmapButton>(*this, kOkButton, width - 46, height - 24, PlainABNames("유저인터페이스\\btn_ok"));
    m_defaultButtonId = kOkButton;
    for (int i = 0; i < m_slotCount; ++i) {
        auto* box = new UICheckBox;
        box->SetBitmap("유저인터페이스\\checkbox_1.bmp", "유저인터페이스\\checkbox_0.bmp");
        box->Create(10, 10);
        box->Move(kParkedAt, kParkedAt);
        AddChild(box);
        m_checkBoxes[std::size_t(i)] = box;
    }
    const int sex = g_clientState.GetCharSex();
    for (int i = 0; i < m_slotCount; ++i) {
        const SCharacterRecord* record = RecordAt(i);
        if (!record) {
            continue;
        }
        // With six columns, record 7 falls in column 1 and row 1, so its box goes to x 63 + 81 =
        // 144 and y 77 + 149 = 226.
        m_checkBoxes[std::size_t(i)]->Move(63 + (i % m_columns) * 81, 77 + (i / m_columns) * 149);
        // The slot number comes from the server: one outside the window's slots is not shown.
        const int s = record->Get<std::uint8_t>(SCharacterRecord::kSlot);
        if (s >= m_slotCount) {
            continue;
        }
        SSlot& slot = m_slots[std::size_t(s)];
        slot = SSlot {};
        slot.empty = false;
        slot.x = 68 + (s % m_columns) * 81;
        slot.y = 191 + (s / m_columns) * 149;
        slot.sex = sex;
        FillSlot(slot, *record);
    }
}

void UISelCharForUServerWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap(BackgroundName()), false);
    for (const SSlot& slot : m_slots) {
        if (!slot.empty) {
            DrawSlot(slot);
        }
    }
}

// Draws the first clip of one layer and returns the motion it used, so that the caller can attach
// the next layer to it. Null means that a file is missing; a motion whose clip has no image is
// still returned.
const CMotion* UISelCharForUServerWnd::DrawLayer(
    const SSlot& slot, int layer, const CMotion* motion, int dx, int dy)
{
    CResMgr& resources = InstanceCResMgr();
    const SLayerFiles& files = slot.layers[std::size_t(layer)];
    if (files.actName.empty() || files.sprName.empty()) {
        return nullptr;
    }
    CActRes* act = resources.GetAs<CActRes>(files.actName);
    CSprRes* spr = resources.GetAs<CSprRes>(files.sprName);
    if (!act || !spr) {
        return nullptr;
    }
    const CMotion& shown = motion ? *motion : act->GetMotion(slot.action, slot.motion);
    const std::uint32_t* palette = spr->Palette().data();
    const std::string* paletteName = layer == kBodyLayer ? &slot.bodyPaletteName
        : layer == kHeadLayer                            ? &slot.headPaletteName
                                                         : nullptr;
    if (paletteName && !paletteName->empty()) {
        if (const CPaletteRes* own = resources.GetAs<CPaletteRes>(*paletteName)) {
            palette = own->Palette().data();
        }
    }
    const CSprClip& clip = shown.GetClip(0);
    const CSprImg* image = clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, clip.imageIndex);
    if (image) {
        DrawTexture(slot.x + dx, slot.y + dy, act, spr, image, &clip, 1.0f, 0, 0xFFFFFFFF, palette, 1.0f);
    }
    return &shown;
}

// Paints from back to front: second body, body, head, headgear. The offsets form a chain in which
// the head hangs on the body and the headgear on the head.
void UISelCharForUServerWnd::DrawSlot(const SSlot& slot)
{
    DrawSecondBodyLayer(slot.job, slot.sex, slot.secondBodyKind, slot.x, slot.y, false, 0, 0);
    const bool doram = CClientState::IsDoramJob(slot.job);
    const auto startOffset = [&](int layer, int& dx, int& dy) {
        dx = 0;
        dy = 0;
        if (doram) {
            CCharacterRender::GetDoramOffset(slot.itemIds[std::size_t(layer)], 0, slot.sex, dx, dy);
        }
    };
    int dx = 0;
    int dy = 0;
    startOffset(kBodyLayer, dx, dy);
    const CMotion* body = DrawLayer(slot, kBodyLayer, nullptr, dx, dy);

    CResMgr& resources = InstanceCResMgr();
    const SLayerFiles& headFiles = slot.layers[kHeadLayer];
    // The head's motion is fetched here instead of taken from DrawLayer's result, because the
    // offset from the body must be known before the head is drawn.
    CActRes* headAct = headFiles.actName.empty() ? nullptr : resources.GetAs<CActRes>(headFiles.actName);
    const CMotion* head = headAct ? &headAct->GetMotion(slot.action, slot.motion) : nullptr;
    startOffset(kHeadLayer, dx, dy);
    int attachX = 0;
    int attachY = 0;
    if (body && head && AttachOffset(*body, *head, attachX, attachY)) {
        dx += attachX;
        dy += attachY;
    }
    const int headDx = dx;
    const int headDy = dy;
    DrawLayer(slot, kHeadLayer, head, dx, dy);

    for (const int layer : { kHeadgearA, kHeadgearB, kHeadgearC }) {
        const SLayerFiles& files = slot.layers[std::size_t(layer)];
        CActRes* act = files.actName.empty() ? nullptr : resources.GetAs<CActRes>(files.actName);
        if (!act) {
            continue;
        }
        const CMotion* motion = &act->GetMotion(slot.action, slot.motion);
        int animatedFrame = 0;
        // An animated motion has to replace the plain one before AttachOffset, so that the offset
        // fits what is drawn.
        if (const CMotion* animated
            = StartItemAnimation(headAct, act, slot.action, slot.motion, m_createdMs, animatedFrame)) {
            motion = animated;
        }
        startOffset(layer, dx, dy);
        if (head && AttachOffset(*head, *motion, attachX, attachY)) {
            dx += attachX;
            dy += attachY;
        }
        // The attachment is relative to the head, so the head's own shift is added: head (2, -40)
        // and attachment (1, -5) give (3, -45), or (3, -52) for a raised item.
        dx += headDx;
        dy += headDy;
        if (layer == kHeadgearB && IsRaisedHeadgear(slot.headgearB)) {
            dy -= kRaisedHeadgearOffset;
        }
        DrawLayer(slot, layer, motion, dx, dy);
    }
}

void UISelCharForUServerWnd::DrawSecondBodyLayer(
    int job, int sex, int kind, int x, int y, bool scaled, int action, int motion)
{
    if (kind < 1) {
        return;
    }
    const std::string sprName = g_clientState.GetRobeSprName(job, sex, kind, false);
    const std::string actName = g_clientState.GetRobeActName(job, sex, kind, false);
    CResMgr& resources = InstanceCResMgr();
    // Both files are looked for before loading, so a kind that lacks one draws nothing and no load
    // is tried.
    if (!resources.IsExistFromString(sprName) || !resources.IsExistFromString(actName)) {
        return;
    }
    CActRes* act = resources.GetAs<CActRes>(actName);
    CSprRes* spr = resources.GetAs<CSprRes>(sprName);
    if (!act || !spr) {
        return;
    }
    const CSprClip& clip = act->GetMotion(action, motion).GetClip(0);
    const CSprImg* image = clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, clip.imageIndex);
    if (image) {
        const float scale = scaled ? CClientState::GetJobScale(job) : 1.0f;
        DrawTexture(x, y, act, spr, image, &clip, scale, 0, 0xFFFFFFFF, spr->Palette().data(), 1.0f);
    }
}

std::intptr_t UISelCharForUServerWnd::SelectSlotAt(int x, int y)
{
    if (x < kLeftEdge || x >= m_width - kRightMargin) {
        return 0;
    }
    // The row division alone would accept the gap between the bands, as (230 - 95) / 135 is 1, so
    // the bands are tested separately.
    const bool inRow = (y >= kFirstRowTop && y <= kFirstRowBottom) || (y >= kSecondRowTop && y <= kSecondRowBottom);
    const int column = (x - kLeftEdge) / kColumnWidth;
    // The strip left of the right margin is narrower than a column: it selects nothing.
    if (!inRow || column >= m_columns) {
        return 0;
    }
    // The division truncates before the multiplication: y 300 gives 205 / 135 = 1, and with six
    // columns and column 2 the slot is 1 * 6 + 2 = 8.
    const int slot = (y - kFirstRowTop) / kRowPitch * m_columns + column;
    if (slot >= m_slotCount) {
        return 0;
    }
    return GetUIHost().SendModeMsg(kRecordModeMsg, slot, 0, 0, 0);
}

void UISelCharForUServerWnd::ShowCharInfoBalloon(int x, int y)
{
    UIHost& host = GetUIHost();
    auto* balloon = dynamic_cast<UICharInfoBalloonText*>(Balloon());
    if (!balloon) {
        auto made = std::make_unique<UICharInfoBalloonText>();
        made->Create(kBalloonWidth, kBalloonHeight);
        // Until AddWindow succeeds the unique_ptr holds the window; afterwards the host does, and
        // release() keeps it from being deleted a second time.
        if (!host.AddWindow(made.get())) {
            UIWindow::Destroy(made.release());
            return;
        }
        balloon = made.release();
        m_balloonSerial = balloon->GetSerial();
    }
    balloon->Move(-400, -400);
    balloon->SetPairs({});

    const auto* record = reinterpret_cast<const SCharacterRecord*>(SelectSlotAt(x, y));
    if (!record) {
        host.PostDelete(balloon);
        // Forgetting the serial makes Balloon() return null, so the next mouse move builds a new
        // balloon instead of filling the one already handed over for deletion.
        m_balloonSerial = 0;
        return;
    }
    const std::string name = record->GetName();
    const auto number = [](std::int64_t value) { return std::to_string(value); };
    std::vector<std::string> pairs { "Name", name, "Job",
        g_clientState.GetJobName(record->Get<std::int16_t>(SCharacterRecord::kJob), g_clientState.GetCharSex()),
        "Lv. ", number(record->Get<std::int16_t>(SCharacterRecord::kBaseLevel)), "EXP",
        number(record->Get<std::int64_t>(SCharacterRecord::kBaseExp)), "HP",
        number(record->Get<std::int32_t>(SCharacterRecord::kHp)), "SP",
        number(record->Get<std::int16_t>(SCharacterRecord::kSp)) };
    const char* statNames[] = { "STR", "AGI", "VIT", "INT", "DEX", "LUK" };
    for (std::size_t i = 0; i < std::size(statNames); ++i) {
        pairs.push_back(statNames[i]);
        pairs.push_back(number(record->Get<std::uint8_t>(SCharacterRecord::kStats + i)));
    }
    balloon->SetPairs(std::move(pairs));
    const int width = std::max(kBalloonWidth, GetTextWidth(name, 0, 0, kBalloonFontSize) + kBalloonNameMargin);
    balloon->Resize(width, kBalloonHeight);
    balloon->SetTextColor(0xFFFFFF);
    balloon->SetShadowColor(0x000000);
    balloon->SetBackdropColor(kBalloonBackdrop);
    // The balloon may stick out 3 pixels: one 200 wide on a screen of 800 stops at x 603. The
    // inner max keeps the upper bound from falling below -3 when the balloon is wider than the
    // screen, since std::clamp needs its bounds in order.
    const int screenX = std::clamp(m_x + x + 20, -3, std::max(-3, g_screenWidth - width + 3));
    const int screenY = std::clamp(m_y + y, -3, std::max(-3, g_screenHeight - kBalloonHeight + 3));
    balloon->Move(screenX, screenY);
    balloon->Invalidate();
}

void UISelCharForUServerWnd::OnMouseMove(int x, int y)
{
    ShowCharInfoBalloon(x, y);
    UIFrameWnd::OnMouseMove(x, y);
}

// Counts afresh instead of adding and subtracting, so the number stays right when code clears a
// box. Places without a box are null and skipped.
void UISelCharForUServerWnd::RecountChecked()
{
    m_checkedCount = int(std::count_if(m_checkBoxes.begin(), m_checkBoxes.end(),
        [](const UICheckBox* box) { return box && box->GetCheck() == 1; }));
}

void UISelCharForUServerWnd::OnCheckBox(UIWindow* sender)
{
    RecountChecked();
    if (m_checkedCount <= kMaxKept) {
        return;
    }
    const std::uint32_t serial = GetSerial();
    AskPlayer(GetMsgString(kTooManyMsgId), kMsgBoxKindOk, false);
    // The box runs frames in which the login mode may remove this window.
    if (GetUIHost().FindWindowBySerial(serial) != this) {
        return;
    }
    // The sender is compared with the window's own boxes, so any other pointer is ignored.
    const auto box = std::find(m_checkBoxes.begin(), m_checkBoxes.end(), sender);
    if (box != m_checkBoxes.end() && *box) {
        (*box)->SetCheckQuiet(0);
    }
    // The earlier count included the box just cleared.
    RecountChecked();
}

void UISelCharForUServerWnd::Confirm()
{
    // Read before the question, because afterwards members may be used only once the host still
    // finds this window.
    const std::uint32_t serial = GetSerial();
    if (AskPlayer(GetMsgString(kConfirmMsgId), kMsgBoxKindYesNo, false) != kMsgBoxAnswerYes
        || GetUIHost().FindWindowBySerial(serial) != this) {
        return;
    }
    // Collected after the box: the boxes and the login mode's records are read as they are now.
    std::vector<std::uint32_t> ids;
    // Stops at kMaxKept ids, so the packet keeps to that limit whatever the boxes say. A ticked
    // box without a record adds nothing.
    for (int i = 0; i < m_slotCount && int(ids.size()) < kMaxKept; ++i) {
        if (m_checkBoxes[std::size_t(i)]->GetCheck() != 1) {
            continue;
        }
        if (const SCharacterRecord* record = RecordAt(i)) {
            ids.push_back(record->Get<std::uint32_t>(SCharacterRecord::kCharacterId));
        }
    }
    // With nothing to keep, no packet goes out and the window stays open for another choice.
    if (ids.empty()) {
        AskPlayer(GetMsgString(kNoneCheckedMsgId), kMsgBoxKindOk, false);
        return;
    }
    SendWindowPacket(BuildKeepCharacters(std::uint32_t(g_clientState.m_accountId), ids));
    GetUIHost().PostDelete(this);
}

std::intptr_t UISelCharForUServerWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg && value1 == kOkButton) {
        Confirm();
        return 0;
    }
    // Check boxes report through the button message under a shared id, so the sender tells which
    // one changed.
    if (message == kButtonMsg && value1 == kCheckBoxId) {
        OnCheckBox(sender);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
