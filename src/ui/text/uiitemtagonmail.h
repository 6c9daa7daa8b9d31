#pragma once

#include "ui/text/uiitemtagctrl.h"

#include <string>
#include <vector>

class IItemLinkTarget;

// The item links of the mail compose window's text (window 264, a multi-line edit). Its
// buttons are children of the compose window and stand line by line over the wrapped text;
// a button whose line is scrolled out of view goes to (1000, 1000). Owned by the compose
// window; main thread only.
class UIItemTagOnMail : public UIItemTagCtrl {
public:
    bool CanInsertTag(std::string_view name, int hostWidth) override;
    void PlaceTagButton(UIItemTagButton* button, std::string_view before, int xHint) override;

    // The edit's wrapped lines, handed over before each rebuild.
    void SetLines(const std::vector<std::string>& lines) { m_lines = lines; }

protected:
    UIWindow* HostWindow() const override;
    IItemTagEdit* HostEdit() const override;

private:
    IItemLinkTarget* Compose() const;

    std::vector<std::string> m_lines;
};
