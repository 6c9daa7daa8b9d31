#pragma once

#include "ui/controls/uibitmapbutton.h"

struct STreeNode;

// The expand or collapse button of a tree view's node: a click reports 100 (left) or 101
// (right) with the node to the view. Owned by the view; main thread only.
class UITVBitmapButton : public UIBitmapButton {
public:
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;

    STreeNode* GetNode() const { return m_node; }
    void SetNode(STreeNode* node) { m_node = node; }

private:
    // Settles a release that the button holds the capture for; a release inside reports.
    void Release(int x, int y, int message);

    STreeNode* m_node = nullptr;
};
