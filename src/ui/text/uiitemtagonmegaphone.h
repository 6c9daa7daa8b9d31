#pragma once

#include "ui/text/uiitemtagctrl.h"

class IItemLinkTarget;

// The item links of the NPC text-input dialog's input (window 100, input 475). Its buttons
// are children of the dialog on the input's single line; one that would not fit behind the
// text goes to x 1000. Owned by the dialog; main thread only.
class UIItemTagOnMegaPhone : public UIItemTagCtrl {
public:
    bool CanInsertTag(std::string_view name, int hostWidth) override;
    void PlaceTagButton(UIItemTagButton* button, std::string_view before, int xHint) override;

    int GetLastTagWidth() const { return m_lastTagWidth; }

protected:
    UIWindow* HostWindow() const override;
    IItemTagEdit* HostEdit() const override;

private:
    IItemLinkTarget* Dialog() const;

    int m_lastTagWidth = 0;
};
