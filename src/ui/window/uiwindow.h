#pragma once

#include "3dlib/textdc.h"
#include "ui/window/uirpdata.h"
#include "ui/window/uitags.h"
#include "ui/window/uiwindowaliases.h"

#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CActRes;
class CBitmapRes;
class UIBitmapButton;
class UICheckBox;
class CDCBitmap;
class CSprRes;
class UITextBackend;
class UIWindowMgr;
struct CSprClip;
struct CSprImg;
struct SItemDragRecord;
struct SItemInfo;
struct SQuadPrim;

// A screen box a window asks the window manager to fill behind it (screen coordinates,
// colour 0xAARRGGBB).
struct SBackdropBox {
    int x = 0, y = 0, width = 0, height = 0;
    std::uint32_t color = 0;
};

// The base of every window and control: a rectangle with its own 32-bit drawing surface, a
// position in its parent's coordinates (screen coordinates for a top-level window), an ordered
// list of owned children (the first drawn first and hit last), a fade alpha, a dirty flag and
// the virtual operations below, in their fixed order.
//
// A surface window paints into its surface and composes each changed child into it; a
// render-primitive window (the constructor's flag) renders its quads and one quad per shown
// child into its window texture.
//
// Ownership: top-level windows belong to the window manager, children to their parent. Every
// deletion goes through Destroy, which runs OnDestroy first; while an event or a draw is being
// dispatched (UIDispatchScope) the window is unlinked at once and freed when the outermost
// dispatch ends. Main thread only.
class UIWindow : public UIRPData, public UIWindowAliases<UIWindow> {
public:
    static constexpr int kDefaultId = 547;
    static constexpr int kDefaultLayer = 4;
    static constexpr int kShortestPackWait = 2;
    static constexpr int kLongestPackWait = 16;
    static constexpr int kSettledDraws = 120;

    explicit UIWindow(bool renderPrimitive = false);
    ~UIWindow() override;

    // The one way to delete a window: OnDestroy, then the destructor (now, or at the end of the
    // dispatch in progress). Null does nothing; a window already on its way is not taken twice.
    static void Destroy(UIWindow* window);
    // The window and its children go as Destroy has them go, parents first, but stay in memory:
    // for a process that ends at once. Each one's OnDestroy runs once; a later Destroy only
    // frees it.
    static void Leave(UIWindow* window);

    // Virtual operations, in their fixed order.
    virtual void Resize(int width, int height);
    virtual bool IsFrameWnd() const { return false; }
    virtual bool WantsFullRedraw() const { return false; }
    virtual void Move(int x, int y);
    virtual bool IsEditable() const { return false; }
    virtual bool GetBackdropBox(SBackdropBox& /*out*/) { return false; }
    virtual bool IsClickThrough() const { return false; }
    virtual bool IsHitTestable() const { return true; }
    // Default: asks the current mode for message 18 with zeros, which ends the drag.
    virtual void OnDropItem(int x, int y, SItemDragRecord* item);
    virtual void StoreInfo() { }
    virtual void SaveDragOrigin() { }
    virtual void DragMove(int /*dx*/, int /*dy*/) { }
    virtual void SetShow(int shown) { m_shown = shown; }
    virtual void OnCreate(int /*width*/, int /*height*/) { }
    virtual void OnDestroy() { }
    virtual void OnProcess() { }
    virtual void OnDraw() { }
    virtual void OnCreated(int /*width*/, int /*height*/) { }
    virtual void OnSetFocus() { }
    virtual void OnKillFocus() { }
    virtual void OnLBtnDown(int /*x*/, int /*y*/) { }
    virtual void OnLBtnDblClk(int /*x*/, int /*y*/) { }
    virtual void OnMouseMove(int /*x*/, int /*y*/) { }
    virtual void OnMouseHover(int /*x*/, int /*y*/) { }
    virtual void OnMouseLeave(int /*x*/, int /*y*/) { }
    // Default: the current mode's normal arrow (cursor action 0).
    virtual void OnSetCursor(int x, int y);
    virtual void OnLBtnUp(int /*x*/, int /*y*/) { }
    virtual void OnRBtnDown(int /*x*/, int /*y*/) { }
    virtual void OnRBtnUp(int /*x*/, int /*y*/) { }
    virtual void OnRBtnDblClk(int /*x*/, int /*y*/) { }
    virtual void OnWheel(int /*delta*/) { }
    virtual void ClampPosition() { }
    // Default: messages 0 and 1 go on to the parent as (this, message, 0, 0, 0, 0); others are
    // ignored. The result is 0.
    virtual std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4);
    // Marks the window dirty, and a render-primitive parent with it (which passes it on).
    virtual void Invalidate();
    virtual void OnInvalidate() { }
    // The fade: white with the current alpha, moved towards the target by a step that grows
    // with the time since the fade started.
    virtual std::uint32_t GetColor();
    // Draws the window and its shown children where they changed; true when the parent must
    // take the window's picture again.
    virtual bool DoDraw(bool force);
    // Called once a frame for a top-level window after it was put on the screen: once the
    // window has drawn nothing new for its packing wait, it packs its surface and those of its
    // children (see CDCBitmap::Pack) while its textures go on showing it, and the next drawing
    // unpacks what it touches. A child that its parent has not taken again for the child's own
    // wait packs its surface in DoDraw. The wait starts at kShortestPackWait frames and
    // doubles, up to kLongestPackWait, each time the window draws again within kSettledDraws
    // frames of packing, so that a window redrawn every few frames stops paying for packing
    // and unpacking; one that stayed packed longer waits the shortest time again. While it
    // stays idle it packs again every kLongestPackWait frames, since a look at a surface
    // unpacks it too.
    void PackSurfacesWhenIdle();
    // Packs the window's surface and those of its children now.
    void PackSurfaces();
    virtual bool HasBackdrop(SBackdropBox& /*out*/) { return false; }
    virtual void DrawBackdrop() { }
    virtual std::vector<std::uint8_t> GetReplayData() { return {}; }
    virtual int GetWndKind() const { return 0; }
    virtual void OnMouseEnter() { }
    virtual void OnMouseExit() { }
    // The quad that shows this child in its render-primitive parent (parent coordinates); a
    // surface window uploads its surface into its window texture first.
    virtual SUIQuad MakeRenderQuad();
    // The deepest shown, hit-testable window under (x, y) in the parent's coordinates.
    virtual UIWindow* HitTest(int x, int y);
    virtual void OnPostDraw();

    // Structure.
    void Create(int width, int height);
    int AddChild(UIWindow* child);
    void AddChildFront(UIWindow* child);
    // Unlinks the child. With `destroy` it also tells the window manager and deletes the window
    // when this window owned it, or when it is an orphan that is no top-level window; a
    // top-level window is left to the manager's deferred deletion.
    void RemoveChild(UIWindow* child, bool destroy);
    void DeleteAllChildren();
    UIWindow* GetRootWindow();
    void GetGlobalCoor(int& x, int& y) const;
    bool HasAncestor(const UIWindow* window) const;
    // The direct child of that serial, or null.
    UIWindow* FindChildBySerial(std::uint32_t serial) const;
    // The window of that serial among all constructed windows not yet being destroyed, or null;
    // in constant time, as the actors look up the windows over their heads every step.
    static UIWindow* FromSerial(std::uint32_t serial);
    UIWindow* GetNextEditable(const UIWindow* child) const;
    UIWindow* GetPrevEditable(const UIWindow* child) const;
    void InvalidateAll();
    void ResetState();
    void BroadcastPageUp();
    void BroadcastPageDown();
    // Fills the window with columns x rows white TableBox cells of (width / columns) x
    // (height / rows), added left to right, top to bottom. Nothing for fewer than one of
    // either.
    void MakeTableBoxGrid(int columns, int rows);
    // Starts a fade towards `target` now; SetAlpha changes the alpha at once.
    void StartFade(std::uint32_t target);
    // The same as StartFade, under the second name the window interface has always had.
    void SetFadeTarget(std::uint32_t target) { StartFade(target); }
    void SetAlpha(std::uint32_t alpha);

    // Drawing on the surface; nothing while there is none. Colours are GDI values with the
    // pixel's alpha in the top byte; rectangles are clipped to the surface.
    void ClearDC(std::uint32_t color);
    void ClearDCRect(std::uint32_t color, int left, int top, int right, int bottom);
    void DrawBox(int x, int y, int width, int height, std::uint32_t color);
    void DrawBoxLine(int x, int y, int width, int height, std::uint32_t color);
    void DrawRoundBoxLine(int x, int y, int width, int height, std::uint32_t color);
    void DrawRoundBox(int x, int y, int width, int height, std::uint32_t color);
    void DrawBitmap(int x, int y, CBitmapRes* bitmap, bool keyed);
    void DrawBitmapScaled(int x, int y, int width, int height, CBitmapRes* bitmap, bool keyed);
    // The bitmap scaled to width x height as if its top-left corner stood at (x - cutLeft,
    // y - cutTop), with the part left of x and above y cut away: what stays is drawn from (x, y).
    void DrawBitmapScaledCut(
        int x, int y, int width, int height, int cutLeft, int cutTop, CBitmapRes* bitmap, bool keyed);
    // The bitmap scaled and laid over the surface as a quad of colour `argb` (its alpha makes it
    // faint); the colour key is left out.
    void DrawBitmapBlended(int x, int y, int width, int height, CBitmapRes* bitmap, std::uint32_t argb);
    void DrawTintedBitmap(int kind, int x, int y, CBitmapRes* bitmap, bool keyed, bool renew);

    // Decorations (uiwindow_decor.cpp). Bitmaps are interface images, resolved for the skin.
    // A nine-piece box of the bitmaps prefix + "lu.bmp" ... "rd.bmp" (null prefix: the system
    // box's) over its inside: prefix + "bg.bmp" tiled with the flag, else the skin's fill colour.
    // A width or height of 0 or less takes the window's.
    void DrawSkinBox(const char* prefix, int x, int y, int width, int height, bool tiled);
    void DrawNewItemMark(int x, int y);
    // A 70 x 16 box with "label:value" centred; colours are GDI values.
    void DrawLabelValueBox(int x, int y, std::string_view label, int value, std::uint32_t borderColor,
        std::uint32_t fillColor);
    // A bitmap button of the images "유저인터페이스\" + stem + "_out.bmp", "_over.bmp" and
    // "_press.bmp", sized to them, at (x, y), added as a child; null (and nothing made) for a
    // null stem.
    UIBitmapButton* MakeImageButton(int id, int x, int y, const char* stem, const char* toolTip);
    // A check box of the interface's check images (or the given ones, where not null) with a
    // label, added as a child.
    UICheckBox* MakeCheckBox(
        int id, int width, int height, const char* label, int x, int y, bool checked, const char* toolTip);
    UICheckBox* MakeCheckBoxEx(int id, int width, int height, const char* label, int x, int y, bool checked,
        const char* toolTip, int labelFontSize, std::uint32_t labelColor, const char* checkedImage,
        const char* uncheckedImage);
    // A title bar of textured quads: "titlebar_fix3.bmp" at (0, 0); with a title, the title as
    // two static texts (white one pixel below and right of the default colour); with the flag,
    // the system icon at (3, 3).
    void MakeTexturedTitleBar(const char* title, bool withIcon);
    // Splits the text into lines no wider than `width` (font 0, size 12) at newlines and between
    // whole characters of the service's code page, appending them; false (the whole text appended
    // as one line) when it fits.
    bool SplitTextToLines(std::string text, int width, std::vector<std::string>& lines);

    // Sprite images over a top-level window: queued with DrawTexture, handed to the renderer's
    // screen list by FlushTextures after the window is drawn. A child queues on its root.
    void DrawTexture(int x, int y, CActRes* act, CSprRes* spr, const CSprImg* image, const CSprClip* clip, float scale,
        int angle, std::uint32_t argb, const std::uint32_t* palette, float extent);
    void FlushTextures();

    // Text (uiwindow_text.cpp). A text is its bytes; a length of 0, or one beyond the text,
    // means all of it. Fonts: index, size in pixels, bold, italic. Colours: GDI values.
    void TextOut(int x, int y, std::string_view text, int length, int fontIndex, int fontSize, std::uint32_t color,
        bool bold = false, bool italic = false);
    void TextOutCentered(int x, int y, std::string_view text, int width, int fontIndex, int fontSize,
        std::uint32_t color, bool bold = false);
    void TextOutRightAligned(int x, int y, std::string_view text, int length, int fontIndex, int fontSize,
        std::uint32_t color, bool bold = false);
    void TextOutWithShadow(int x, int y, std::string_view text, int length, std::uint32_t color,
        std::uint32_t shadowColor, int fontIndex, int fontSize, bool bold = false);
    void TextOutDoubled(int x, int y, std::string_view text, std::uint32_t firstColor, std::uint32_t secondColor,
        int length, int fontIndex, int fontSize);
    void TextOutWithOutline(int x, int y, std::string_view text, int length, std::uint32_t color,
        std::uint32_t outlineColor, int fontIndex, int fontSize, bool bold = false, bool italic = false);
    void TextOutCenteredWithOutline(int x, int y, std::string_view text, int width, int length, std::uint32_t color,
        std::uint32_t outlineColor, int fontIndex, int fontSize, bool bold = false);
    void TextOutRightAlignedWithOutline(int x, int y, std::string_view text, int length, std::uint32_t color,
        std::uint32_t outlineColor, int fontIndex, int fontSize, bool bold = false);
    // Outlined text set in a column with its top-left corner at (x, y), one character under the
    // other as TextOutVertical sets them. (A text turned to run down the page would start one
    // text height right of x to stand there, which gave the operation its name.)
    void TextOutWithOutlineShiftedByHeight(int x, int y, std::string_view text, int length, std::uint32_t color,
        std::uint32_t outlineColor, int fontIndex, int fontSize, bool bold = false);
    void TextOutOpaque(int x, int y, std::string_view text, int length, int fontIndex, int fontSize,
        std::uint32_t color, std::uint32_t backColor);
    void TextOutVertical(
        int x, int y, std::string_view text, int length, int fontIndex, int fontSize, std::uint32_t color);
    int GetTextWidth(
        std::string_view text, int length, int fontIndex, int fontSize, bool bold = false, bool italic = false);
    int GetTextHeight(
        std::string_view text, int length, int fontIndex, int fontSize, bool bold = false, bool italic = false);
    STextSize& GetTextExtent(STextSize& out, std::string_view text, int length, int fontIndex, int fontSize,
        bool bold = false, bool italic = false);
    int GetVerticalTextHeight(std::string_view text, int length, int fontIndex, int fontSize, bool bold = false);
    // The x at which the text (font 0, that size, bold for a weight above 400) stands centred
    // between x1 and x2: |trunc((text width - x1 - x2) / 2)|.
    int GetCenteredTextX(std::string_view text, int fontSize, int weight, int x1, int x2);
    // The width of the first `length` bytes in font kind 0, size 12.
    int GetStringWidth(std::string_view text, int length) { return GetTextWidth(text, length, 0, 12); }

    // Replays (uiwindow_replay.cpp). While the window's option 6 is set and a replay is being
    // recorded, writes the texts of its edit controls in child order (a password edit with
    // length 0, which playback takes as "unchanged") and gives the record's length: 14 without
    // edit controls (nothing written), 0 when nothing was written or the record would pass
    // 4096 bytes.
    int RecordEditTexts();
    // Puts recorded texts (the record from its count on, outside input) back into the edit
    // controls, each cut to the control's maximum length; stops at a length that is negative or
    // runs past the data. The bytes consumed, the count's 4 included; 0 for a count of 0 or less.
    int RestoreEditTexts(std::span<const std::uint8_t> data);

    // Colour codes, "^" and six hexadecimal digits RRGGBB (uiwindow_colorcode.cpp). Positions
    // are byte offsets into the text.
    // The first code at a character boundary in [pos, end) whose seven bytes lie before end;
    // else the first boundary at or beyond end, clamped to end.
    static std::size_t FindColorCode(std::string_view text, std::size_t pos, std::size_t end);
    // At a whole code: its colour (GDI value) into `color` and pos + 7. Otherwise pos, and the
    // colour is left alone.
    static std::size_t ParseColorCode(std::string_view text, std::size_t pos, std::uint32_t& color);
    static std::string RemoveColorCodes(std::string_view text);
    // The text's width, less 2 x (width of "^000000" in kind 0, size 12) - 6 when it holds a
    // colour code that is not black; 0 for an empty text.
    int GetCodedTextWidth(std::string_view text, int length, int fontIndex, int fontSize, bool bold);
    // The text without colour codes, each run prefixed with the text's first font code.
    static std::string StripColorCodesKeepFont(std::string_view text, int length);
    // The colour in force after the text: that of its last colour code, else `color`.
    static std::uint32_t ColorAfterCodes(std::string_view text, std::uint32_t color);
    void TextOutColored(int x, int y, std::string_view text, int length, std::uint32_t& color, int fontIndex,
        int fontSize, bool shadow);
    void TextOutColoredWithOutline(int x, int y, std::string_view text, int length, std::uint32_t& color,
        std::uint32_t outlineColor, int fontIndex, int fontSize, bool bold);
    void TextOutColoredRightToLeft(
        int x, int y, std::string_view text, int length, std::uint32_t& color, int fontIndex, int fontSize);

    // Markup tags (uiwindow_markup.cpp).
    static std::string StripTagPair(std::string_view text, std::string_view open, std::string_view close);
    static std::string StripItemTag(std::string_view text);
    static std::string StripNaviTag(std::string_view text);
    static std::string StripQuestTag(std::string_view text);
    static std::string StripTipboxTag(std::string_view text);
    static std::string StripUrlTag(std::string_view text);
    static std::string StripInfoTag(std::string_view text);
    static void CollectTagLinks(
        std::string_view text, std::string_view open, std::string_view close, std::vector<STagLink>& links);
    static void CollectNaviLinks(std::string_view text, std::vector<STagLink>& links);
    static void CollectTipboxLinks(std::string_view text, std::vector<STagLink>& links);
    static void CollectUrlLinks(std::string_view text, std::vector<STagLink>& links);
    static bool HasMarkupTag(std::string_view text);
    // The text as a link-bearing text shows it: the link markers of every kind gone with their
    // text kept, the hidden payloads gone, chat tags (while the chat window exists) and
    // navigation links in their display forms.
    static std::string MakeLinkDisplayText(std::string_view text);
    std::string GetShortenedText(int maxWidth, std::string_view text, int fontIndex, int fontSize, bool bold);
    std::string ShortenTextToWidth(std::string_view text, int maxWidth, int fontIndex, int fontSize, bool bold);

    // Line breaking and formatted text (uiwindow_linebreak.cpp).
    int GetFormattedTextWidth(std::string_view text, int fontIndex, int fontSize, bool bold);
    void BreakFormattedText(
        std::string_view text, std::list<std::string>& lines, int maxWidth, int fontIndex, int fontSize, bool bold);
    void BreakText(
        std::string_view text, std::list<std::string>& lines, int maxWidth, int fontIndex, int fontSize, bool bold);
    void TextOutFormattedLine(int x, int y, std::string_view line, int maxWidth, int alignment, int fontIndex,
        int fontSize, std::uint32_t color, bool bold);
    int TextOutMultiLine(int x, int y, std::string_view text, int maxWidth, int lineGap, int alignment, int fontIndex,
        int fontSize, std::uint32_t color, bool bold);
    void WrapTextLines(
        std::string_view text, std::vector<std::string>& lines, std::vector<bool>& lineEnds, int maxWidth);
    void WrapColoredText(std::string_view text, std::vector<std::string>& lines, int maxWidth);
    // The same split; `colors` gets, per row, the colour the text's codes set before the row
    // starts (`startColor` before the first code).
    void WrapColoredTextToRows(std::string_view text, std::vector<std::string>& rows,
        std::vector<std::uint32_t>& colors, int maxWidth, std::uint32_t startColor = 0);

    // Item links in texts (uiwindow_itemlink.cpp): "<ITEML>" body "</ITEML>", shown as the
    // item's full name in angle brackets, cut to half the window's width.
    // The text with every link whose body names a known item in its display form; other
    // links, and tags without their partner, stay as they are.
    std::string ConvertItemLinksToText(std::string_view text);
    // One step of that conversion (see FindNextItemLink in ui/itemlink.h).
    bool FindNextItemLink(std::string& rest, std::string& body, std::size_t& position, std::string_view whole);
    // True, with the item's full name, when the body names an item the item tables know.
    bool ItemLinkBodyToName(std::string_view body, std::string& name);
    static std::vector<std::int32_t> ParseItemLinkBody(std::string_view body);
    static bool ItemFromLinkNumbers(std::span<const std::int32_t> table, SItemInfo& item);
    std::string MakeBracketedName(std::string_view name);

    // Fields.
    UIWindow* GetParent() const { return m_parent; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    CDCBitmap* Surface() const { return m_surface.get(); }
    int IsShown() const { return m_shown; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    int GetLayer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    std::uint32_t GetSerial() const { return m_serial; }
    bool IsDirty() const { return m_dirty != 0; }
    // OnDraw when the window is dirty, clearing the flag; true when it drew. Containers that
    // composite their children themselves use it.
    bool DrawIfDirty();
    bool IsRenderPrimitive() const { return m_renderPrimitive; }
    std::uint32_t CurrentAlpha() const { return m_currentAlpha; }
    std::uint32_t TargetAlpha() const { return m_targetAlpha; }
    const std::vector<UIWindow*>& Children() const { return m_children; }
    const std::vector<SQuadPrim*>& QueuedSprites() const { return m_spriteQuads; }
    void SetOpaqueTextBackground(bool opaque, std::uint32_t color)
    {
        m_opaqueTextBack = opaque;
        m_textBackColor = color;
    }

protected:
    // The tile size of the nine-piece boxes.
    static constexpr int kBoxTile = 14;
    // Tiles of `tile` pixels that cover `span`: the quotient truncated toward zero, plus one for
    // a remainder (0 for a tile of no width).
    static int CountTiles(int span, int tile);
    // The eight border pieces of a nine-piece box, opaque: top edge, corners up, side edges,
    // bottom edge, corners down.
    void DrawBoxBorder(std::string_view prefix, int x, int y, int width, int height);
    // The text job of one operation: on the surface, or on a scratch surface for measuring a
    // window that has none.
    std::unique_ptr<UITextBackend> OpenText();
    // One outlined pass: four outline copies, then the text.
    static void OutlinePasses(
        UITextBackend& dc, int x, int y, std::string_view text, std::uint32_t color, std::uint32_t outlineColor);
    // The first `length` bytes of the text (0 or beyond the text: all of it).
    static std::string_view Prefix(std::string_view text, int length);

private:
    friend class UIWindowMgr;
    // The window manager whose list of top-level windows holds the window; only that manager
    // sets and clears it. The first member, beside the virtual table: every pass over
    // thousands of windows reads it just before it calls the window.
    const UIWindowMgr* m_listedBy = nullptr;

protected:
    UIWindow* m_parent = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_x = 0;
    int m_y = 0;
    std::unique_ptr<CDCBitmap> m_surface;
    int m_shown = 1;
    int m_id = kDefaultId;
    int m_state = 0;
    int m_processCount = 0;
    std::uint32_t m_targetAlpha = 255;
    std::uint32_t m_fadeStart;
    std::uint32_t m_currentAlpha = 255;
    bool m_opaqueTextBack = false;
    std::uint32_t m_textBackColor = 0;
    int m_layer = kDefaultLayer;
    std::vector<UIWindow*> m_children; // owned; deleted through Destroy
    int m_dirty = 1;
    std::vector<SQuadPrim*> m_spriteQuads; // the renderer's, for this frame only
    std::uint32_t m_serial;
    bool m_renderPrimitive;

private:
    friend class UIDispatchScope;
    // OnDestroy (unless the window has left), then delete.
    static void Free(UIWindow* window);
    // Takes the child out of the list; false when it was not there.
    bool Unlink(UIWindow* child);
    // Counts a frame: whether the window drew anything or put its picture into its parent's.
    void CountDraw(bool drew);
    // Whether the window has been idle for its packing wait, or a multiple of kLongestPackWait
    // frames beyond it.
    bool IsPackDue() const;

    bool m_destroying = false;
    bool m_left = false;
    // The frames in a row since the window last drew anything, and the frames it waits before
    // it packs.
    int m_idleDraws = 0;
    int m_packWaitDraws = kShortestPackWait;
};
