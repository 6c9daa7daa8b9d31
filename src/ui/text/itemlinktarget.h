#pragma once

#include <string_view>

class UIWindow;
struct SItemInfo;

// A window that takes an item link when the player shift-clicks an item while it (or its
// input) has the focus: the chat input lines, the main chat window (for its input line), the
// mail compose window and the NPC text-input dialog. Each runs the insertion sequence of its
// item-tag object. Main thread only.
class IItemLinkTarget {
public:
    virtual ~IItemLinkTarget() = default;

    virtual void InsertItemLink(const SItemInfo& item) = 0;
    // The edit control that carries the tags (an IItemTagEdit), null when there is none.
    virtual UIWindow* GetItemTagEdit() = 0;
    // The pixel width of a text as the window draws its links.
    virtual int MeasureLinkText(std::string_view text) = 0;
};

// Hands the item to the window that the focused window's id names: 473 and 477 the focused
// chat input line itself, 476 the main chat window, 474 the mail compose window, 475 the NPC
// text-input dialog. Nothing for another id, without a focused window, for a window that is
// no link target, or for an item that is not identified.
void RouteItemLinkToFocus(const SItemInfo& item);
