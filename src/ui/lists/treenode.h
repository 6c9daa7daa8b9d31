#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class UITVBitmapButton;
class UITVTextButton;

// One node of a tree view. The owner allocates and fills it (key, state, icon index, text,
// flags, kind, icons, parent or null) and hands it to UITreeView::AddNode; from then on the
// view owns it and deletes it with its subtree. The controls are children of the view.
struct STreeNode {
    std::intptr_t m_key = 0; // with the kind, identifies the node among its siblings
    int m_state = 0; // 0 collapsed, 1 expanded
    int m_iconIndex = -1; // into m_icons; negative: no icon
    std::string m_text;
    std::uint8_t m_draggable = 0;
    std::uint8_t m_acceptsDrops = 0; // 0: a drop onto this node goes to its parent
    int m_kind = 0;
    STreeNode* m_parent = nullptr; // top-level nodes point to the view's root
    UITVBitmapButton* m_collapsedButton = nullptr;
    UITVBitmapButton* m_expandedButton = nullptr;
    UITVTextButton* m_textButton = nullptr;
    std::list<STreeNode*> m_children; // owned, in display order
    std::vector<std::string> m_icons; // file paths of the icons
};
