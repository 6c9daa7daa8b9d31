#pragma once

#include "ui/window/uiwindow.h"

class UIDisplayCharacter;
class UIShowInfoWnd;

// The base of the styling shop's pages and my-style slots: the page's preview and purchase
// list, both children of the page (both null on the my-style page itself). The base draws
// nothing and answers every message with 0. Owned by the shop window or the my-style page;
// main thread only.
class UIStylingshopTabParentWnd : public UIWindow {
public:
    std::intptr_t SendMsg(UIWindow*, int, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        return 0;
    }

    UIDisplayCharacter* GetPreview() const { return m_preview; }
    UIShowInfoWnd* GetShowInfo() const { return m_showInfo; }

protected:
    UIDisplayCharacter* m_preview = nullptr; // a child
    UIShowInfoWnd* m_showInfo = nullptr; // a child
};
