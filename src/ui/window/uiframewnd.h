#pragma once

#include "ui/window/uiwindow.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CActRes;
class CBitmapRes;
class CMotion;
class CSprRes;
class UIBitmapButton;
class UITextBackend;
struct SItemInfo;

// An item's display name split into the parts that are drawn in their own colours: the whole
// name as one text and the offset where each part ends (part i runs from the end of part i - 1,
// or 0, to ends[i]; a part may be empty). At most one part, the crafter's name, is highlighted.
struct SItemNameParts {
    static constexpr std::size_t kNoHighlight = std::string::npos;

    std::string text;
    std::vector<std::size_t> ends;
    std::size_t highlightStart = kNoHighlight; // the start offset of the highlighted part
    std::uint32_t highlightColor = 0; // GDI value

    std::size_t PartStart(std::size_t part) const { return part == 0 ? 0 : ends[part - 1]; }
    std::string_view Part(std::size_t part) const;
    // Appends a part; the text goes in whole, so no name is ever cut.
    void Append(std::string_view part);
};

// The framed, draggable top-level window almost every game window derives from. A left press
// holds the window (half transparent while held) and the mouse moves it, kept on the screen
// and snapped through the window manager's snapping, a docked group following its leader.
// Messages 0 (Enter) and 1 (cancel) press the default and the cancel button (message 6 to the
// window itself), and message 98 shows an item in the item information window. It also holds
// the drawing and building helpers the frame windows share: system and skin boxes, item icons
// with their counts, the title bar, the body, the button bar and the system buttons.
//
// Owned by the window manager like every top-level window; main thread only.
class UIFrameWnd : public UIWindow {
public:
    // Button ids of the system buttons.
    static constexpr int kCloseButtonId = 184;
    static constexpr int kMiniButtonId = 185;

    explicit UIFrameWnd(bool renderPrimitive = false);
    // Leaves the snapping groups, however the window goes.
    ~UIFrameWnd() override;

    bool IsFrameWnd() const override { return true; }
    // Stores the position, then keeps it on the screen and snaps it (ClampPosition).
    void Move(int x, int y) override;
    void SaveDragOrigin() override;
    // Start position + offset, neither clamped nor snapped.
    void DragMove(int dx, int dy) override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    // Frames show no tooltip.
    void OnMouseHover(int /*x*/, int /*y*/) override { }
    void OnLBtnUp(int x, int y) override;
    // Adds the snap offset of the window manager and records the new rectangle for snapping.
    void ClampPosition() override;
    // 0 and 1: message 6 to itself with the default / cancel button id (nothing for id 0);
    // 98: the item of the third value in the item information window, the fourth value
    // suppressing the comparison window. Others go to UIWindow::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    int GetWndKind() const override { return 1; }

    // A player's action on the window, written into the replay being recorded (nothing while
    // none is recorded): the window id and the four values.
    void RecordWindowEvent(std::int32_t value1, std::int32_t value2, std::int32_t value3, std::int32_t value4);
    // A block of the caller's bytes as a record of that sub-kind, unstamped; its length, 0 when
    // nothing was written (no bytes, or no recording).
    int RecordPacketBlock(std::uint16_t subKind, std::span<const std::uint8_t> bytes);

    // The colour pair of a money amount by its size: A, and B drawn one pixel left over A
    // (kNoColor: drawn once in A).
    static constexpr std::int64_t kNoColor = -1;
    struct SMoneyColor {
        std::uint32_t a = 0;
        std::int64_t b = kNoColor;
        bool operator==(const SMoneyColor&) const = default;
    };
    static SMoneyColor GetMoneyColor(std::int64_t amount);
    // The text in the amount's colours, font kind 0, size 12.
    void DrawMoneyText(std::int32_t amount, std::string_view text, int x, int y);
    // A filled triangle (winding rule, right and bottom edges left out) in a GDI colour.
    void DrawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, std::uint32_t color);
    // Fits a motion into a width x height box: the offsets of the drawing point and the scale
    // (at most 1, the other axis centred). False when an argument is missing or zero or the
    // first clip has no image. Clip zooms from files that are zero, NaN or out of range count
    // as no zoom of that clip's extent.
    static bool CalcActorSpriteFit(
        const CMotion* motion, const CSprRes* sprite, int width, int height, int& offsetX, int& offsetY, float& scale);
    // The motion an animation of `count` motions shows `nowMs` into a period (0 without one).
    static int AnimatedMotionIndex(std::uint32_t nowMs, int periodMs, int count);
    // An animated actor (action 0) inside the box, fitted when the flag is set, over an optional
    // background bitmap centred on the sprite's origin.
    void DrawActorSprite(const CSprRes* sprite, const CActRes* action, int x, int y, int width, int height,
        int periodMs, bool fit, CBitmapRes* background);
    // The clips of one motion on the window's surface with the sprite's origin at (x + offsetX,
    // y + offsetY), scaled, cut at the box's right and bottom edges; palette images take
    // `palette`. Clips without an image are left out.
    void DrawMotionClips(const CSprRes& sprite, const CMotion& motion, int x, int y, int width, int height,
        int offsetX, int offsetY, float scale, const std::uint32_t* palette);

    // Drawing helpers (uiframewnd_draw.cpp), onto the window's surface.
    // The nine-piece system box; a width or height of 0 takes the window's.
    void DrawSysBox(int x, int y, int width, int height);
    // Item icons, colour keyed; the count variants add the stack count (not for 0, nor for -1
    // unless tinted). The small flag draws the count small and plain at the icon's bottom.
    void DrawItemIcon(int x, int y, const SItemInfo* item, bool forceIdentified);
    void DrawItemIconByName(int x, int y, std::string_view itemIdText, bool identified);
    void DrawItemIconWithCount(int x, int y, const SItemInfo* item, bool forceIdentified, bool small);
    // Tint kinds: 0 grey, 1 red, 2 green, 3 blue.
    void DrawItemIconTinted(int tintKind, int x, int y, const SItemInfo* item, bool identified, bool small);
    void DrawItemWinMid(int x, int y);

    // Item names (uiframewnd_itemname.cpp), at font size 12. The parts of the item's display
    // name, in the order of SItemInfo::GetFullName, which their text equals with the slot-count
    // flag (without it the slot count is left out). The gap flag adds an empty part after a
    // forged item's crafter. An unknown crafter is named by the nameless message in a warning
    // colour and the window is remembered by the host, to be drawn again when names arrive.
    SItemNameParts MakeItemNameParts(const SItemInfo& item, bool gap, bool slotCount);
    // The name on one line from (x, y), with shadows; a damaged item's parts other than the
    // crafter in `damagedColor` (GDI value). The width drawn.
    int DrawItemName(int x, int y, const SItemInfo& item, std::uint32_t damagedColor, bool slotCount);
    // As DrawItemName, but an undamaged item's parts are cut to the width left with "..." and
    // nothing follows the first part that was cut.
    int DrawItemNameShortened(int x, int y, int width, const SItemInfo& item, std::uint32_t damagedColor,
        bool slotCount);
    // The name (with the gap part) in the item's enchant colour through DrawItemNamePartsWrapped.
    int DrawItemNameWrapped(int x, int y, int width, const SItemInfo& item, int lineHeight);
    // The name (with the gap part) and the count part "  n 개 획득" in `color` (GDI value)
    // through DrawItemNamePartsWrapped.
    int DrawItemNameWithCount(int x, int y, int width, const SItemInfo& item, std::uint32_t color, int lineHeight);
    // The parts on one line at y when the whole name is narrower than `width`; else from half a
    // line above y over two lines of `width`, laid out character by character (never splitting
    // a double-byte character, skipping in-text font codes where those are on), the second line
    // ending in "..." where the rest does not fit. The highlighted part in its colour, the others
    // in `normalColor` (GDI value). Returns x.
    int DrawItemNamePartsWrapped(int x, int y, int width, const SItemNameParts& parts, std::uint32_t normalColor,
        int lineHeight);

    // Decorations (uiframewnd_decor.cpp). Widths of 0 take the window's width.
    // The title bar with the title (black with a white edge) and, with the flag, the system
    // icon; the height of its middle tile (0 when missing).
    int DrawTitleBar(bool drawIcon, std::string_view title, int width);
    // The body from `top` down: the named image, or without a name the skin's frame and fill
    // colours.
    void DrawBackground(int top, int width, std::string_view imageName);
    // `rows` rows of the button bar of image set `imageSet` stacked up from the bottom edge;
    // the height of its middle tile (0 when missing).
    int DrawButtonBar(int imageSet, int width, int rows);
    // The system buttons, added as children: the icon at (3, 3), the close button (184) and
    // the minimise button (185) at the right end; the tooltip names the window's hot key.
    UIBitmapButton* MakeBaseButton();
    UIBitmapButton* MakeCloseButton(const char* toolTip, int width);
    UIBitmapButton* MakeMiniButton(const char* toolTip, int width);
    // A button of the images stem + "_1.bmp" (normal), "_2.bmp" (hover) and "_3.bmp" (pressed),
    // with the interface folder in front when `inFolder`, sized to its largest image, placed,
    // given the id and tooltip and added as a child. Null for a null stem.
    UIBitmapButton* MakeNumberedButton(int id, int x, int y, const char* stem, const char* toolTip, bool inFolder);

    int GetDefaultButtonId() const { return m_defaultButtonId; }
    int GetCancelButtonId() const { return m_cancelButtonId; }
    void SetDefaultButtonId(int id) { m_defaultButtonId = id; }
    void SetCancelButtonId(int id) { m_cancelButtonId = id; }
    int GetStartX() const { return m_startX; }
    int GetStartY() const { return m_startY; }

protected:
    // The press's drag start without the fade: focus history, capture, the drag origin in screen
    // coordinates with the window's position, and the snap manager's drag start.
    void BeginDrag(int x, int y);
    // Text with a shadow one pixel right and below, through an open text job.
    void DrawShadowed(UITextBackend& dc, int x, int y, std::string_view text, std::uint32_t color, std::uint32_t shadow);
    // Draws the count text of an item icon.
    void DrawItemCount(int x, int y, int count, bool small);
    // A bitmap button of the "off" / "on" system images at (x, y), sized to its images.
    UIBitmapButton* MakeSystemButton(std::string_view offName, std::string_view onName, int x, int y);

    int m_dragOriginX = 0;
    int m_dragOriginY = 0;
    int m_startX = 0;
    int m_startY = 0;
    int m_defaultButtonId = kDefaultId;
    int m_cancelButtonId = kDefaultId;
};
