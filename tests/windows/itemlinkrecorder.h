#pragma once

#include "gamedata/iteminfo.h"
#include "ui/text/itemlinktarget.h"
#include "ui/window/uiwindow.h"

#include <string>
#include <string_view>
#include <vector>

// A window that takes item links, recording the ids of the items it took.
class ItemLinkRecorder final : public UIWindow, public IItemLinkTarget {
public:
    void InsertItemLink(const SItemInfo& item) override { links.push_back(item.m_itemId); }
    UIWindow* GetItemTagEdit() override { return nullptr; }
    int MeasureLinkText(std::string_view) override { return 0; }
    std::vector<std::string> links;
};
