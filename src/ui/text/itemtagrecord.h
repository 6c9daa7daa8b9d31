#pragma once

#include <string>

class UIItemTagButton;

// One item link of an edit control's text, kept by its item-tag object. The texts have no
// length limit: the name shown is cut to the edit's width anyway.
struct ItemTagRecord {
    UIItemTagButton* button = nullptr; // a child of the window it was attached to; the tag object deletes it
    std::string idText; // the item id in base 62
    std::string name; // the item's full name
    std::string linkBody; // the text between "<ITEML>" and "</ITEML>"
    int order = 0; // the tag's index among the tags in text order, set by each reordering
};
