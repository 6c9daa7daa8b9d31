/*
 * Gives a window class a second set of method names that costs no virtual calls of its own. The
 * class passes itself as the template argument and inherits from the result; each alias casts
 * itself to that class and calls the real method there. The base holds no state, and an override
 * of a virtual target is still reached through the forwarded call.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Declarations are enough here, as these types appear only behind references, pointers and a
// reference to a vector.
struct SBackdropBox;
struct SItemDragRecord;
struct STagLink;

// Other parts of the program call a few window operations by other names. These forward to
// the names UIWindow defines; overrides always use UIWindow's own names.
template <class Window> class UIWindowAliases {
public:
    bool GetDirectDrawInfo(SBackdropBox& out) { return Self().GetBackdropBox(out); }
    bool WantsActionCursor() const { return Const().IsClickThrough(); }
    void OnDrop(int x, int y, SItemDragRecord* item) { Self().OnDropItem(x, y, item); }
    void OnBeginDrag(int x, int y, SItemDragRecord* item) { Self().OnDropItem(x, y, item); }
    void UpdateCursor(int x, int y) { Self().OnSetCursor(x, y); }
    void OnMouseUpOutside(int x, int y) { Self().OnSetCursor(x, y); }
    bool HasOverlay(SBackdropBox& out) { return Self().HasBackdrop(out); }
    void DrawOverlay() { Self().DrawBackdrop(); }
    std::vector<std::uint8_t> GetInfoRecord() { return Self().GetReplayData(); }
    void OnMouseIn() { Self().OnMouseEnter(); }
    void OnMouseOut() { Self().OnMouseExit(); }
    int GetFrameKind() const { return Const().GetWndKind(); }
    Window* FindNextEditable(const Window* child) const { return Const().GetNextEditable(child); }
    // The static aliases have no object to cast, so they name the class directly.
    static void ExtractTaggedLinks(
        std::string_view text, std::string_view open, std::string_view close, std::vector<STagLink>& links)
    {
        Window::CollectTagLinks(text, open, close, links);
    }
    bool ItemLinkToName(std::string_view body, std::string& name) { return Self().ItemLinkBodyToName(body, name); }
    static bool HasLinkTags(std::string_view text) { return Window::HasMarkupTag(text); }
    static std::string RemoveTags(std::string_view text) { return Window::RemoveColorCodes(text); }
    // Counts the bytes left after the colour codes are removed, building a temporary string on
    // each call.
    static std::size_t GetTextLengthWithoutTags(std::string_view text) { return Window::RemoveColorCodes(text).size(); }
    void TextOutTwoColours(int x, int y, std::string_view text, std::uint32_t firstColor, std::uint32_t secondColor,
        int length, int fontIndex, int fontSize)
    {
        Self().TextOutDoubled(x, y, text, firstColor, secondColor, length, fontIndex, fontSize);
    }
    // Draws nothing itself: it passes the lines on to WrapColoredText, exactly as SplitTextByWidth
    // does.
    void DrawColorCodedText(std::string_view text, std::vector<std::string>& lines, int maxWidth)
    {
        Self().WrapColoredText(text, lines, maxWidth);
    }
    void SplitTextByWidth(std::string_view text, std::vector<std::string>& lines, int maxWidth)
    {
        Self().WrapColoredText(text, lines, maxWidth);
    }
    int GetColoredTextWidth(std::string_view text, int length, int fontIndex, int fontSize, bool bold)
    {
        return Self().GetVerticalTextHeight(text, length, fontIndex, fontSize, bold);
    }

private:
    // The cast is valid only when the object really is a Window, so a class must pass itself and
    // not some other class as the argument.
    Window& Self() { return static_cast<Window&>(*this); }
    const Window& Const() const { return static_cast<const Window&>(*this); }
};
