#pragma once

#include "ui/text/textwrap.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Other parts of the program call some operations of the list, text and link controls by
// other names. Each class derives from the forwarder template of its own name, so callers
// keep their names while the classes keep one implementation. The forwarders pass their
// arguments on unchanged.

inline void WrapTextKeepingLinks(std::string_view text, std::vector<std::string>& lines, int budget, bool breakAtCr)
{
    WrapTextWithItemTokens(text, lines, budget, breakAtCr);
}

template <class Self> class UIListBoxAliases {
public:
    int GetLineCount() const { return static_cast<const Self&>(*this).GetItemCount(); }
    // The chat history boxes' name for the window's item-link conversion.
    std::string ConvertItemLinks(std::string_view text) { return static_cast<Self&>(*this).ConvertItemLinksToText(text); }
};

template <class Self> class CTagMgrAliases {
public:
    template <class... Args> static auto StripNoReplyMarker(Args&&... args)
    {
        return Self::StripNoReplyTag(std::forward<Args>(args)...);
    }
};

template <class Self> class UIChatHisBoxAliases {
public:
    template <class... Args> decltype(auto) CopyLines(Args&&... args)
    {
        return static_cast<Self&>(*this).CopyFrom(std::forward<Args>(args)...);
    }
    // Stores the line, then shows it.
    template <class... Args> void AddTextLine(const Args&... args)
    {
        static_cast<Self&>(*this).AddLine(args...);
        static_cast<Self&>(*this).AddLineEx(args...);
    }
};

template <class Self> class UITabControlAliases {
public:
    template <class... Args> decltype(auto) GetTabAt(Args&&... args)
    {
        return static_cast<Self&>(*this).TabFromPoint(std::forward<Args>(args)...);
    }
};

template <class Self> class UITextButtonAliases {
public:
    template <class... Args> decltype(auto) SizeToCaption(Args&&... args)
    {
        return static_cast<Self&>(*this).FitToText(std::forward<Args>(args)...);
    }
};

template <class Self> class UISlotBmpButtonAliases {
public:
    template <class... Args> decltype(auto) SetSlot(Args&&... args)
    {
        return static_cast<Self&>(*this).SetCharacter(std::forward<Args>(args)...);
    }
};

template <class Self> class UIComboBoxDefWndAliases {
public:
    template <class... Args> decltype(auto) GetCurSelText(Args&&... args)
    {
        return static_cast<Self&>(*this).GetText(std::forward<Args>(args)...);
    }
};

template <class Self> class UIPlayerGageAliases {
public:
    template <class... Args> decltype(auto) BindBar1(Args&&... args)
    {
        return static_cast<Self&>(*this).SetFirstValuePointers(std::forward<Args>(args)...);
    }
    template <class... Args> decltype(auto) BindBar2(Args&&... args)
    {
        return static_cast<Self&>(*this).SetSecondValuePointers(std::forward<Args>(args)...);
    }
    template <class... Args> decltype(auto) BindBar3(Args&&... args)
    {
        return static_cast<Self&>(*this).SetThirdValuePointers(std::forward<Args>(args)...);
    }
};

template <class Self> class UIINT64BarGraphAliases {
public:
    template <class... Args> decltype(auto) SetFourValues(Args&&... args)
    {
        return static_cast<Self&>(*this).SetValues(std::forward<Args>(args)...);
    }
};
