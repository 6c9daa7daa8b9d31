#pragma once

#include "ui/window/uiwindow.h"

// A black container for a grid of TableBox cells (UIWindow::MakeTableBoxGrid). Takes no mouse
// input. Owned by its parent, the cells by it; main thread only.
class UITableBox : public UIWindow {
public:
    void OnDraw() override;
};
