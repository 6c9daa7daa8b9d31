// The shop browse windows made by the program's window factory take their saved placement:
// the buying store's wide window only from 350 pixels on, the sale shop's from 280.
#include "app/windowmgrsetup.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

TEST(ShopWindowLayout, ABrowseWindowNarrowerThanItsKindFallsBackToItsDefault)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    const struct {
        int id;
        int savedWidth;
        SPlacementRecord after;
    } rows[] = {
        { 43, 312, { 50, 130, 312, 184, {} } },
        { 177, 312, { 0, 120, 350, 312, {} } },
        { 177, 376, { 50, 130, 376, 184, {} } },
    };
    for (const auto& row : rows) {
        SPlacementRecord* record = g_WindowMgr->Layout().Record(row.id);
        ASSERT_NE(record, nullptr);
        *record = { 50, 130, row.savedWidth, 184, {} };
        const UIWindow* window = g_WindowMgr->MakeWindow(row.id);
        ASSERT_NE(window, nullptr) << row.id;
        EXPECT_EQ(window->GetX(), row.after.x) << row.id << " saved " << row.savedWidth;
        EXPECT_EQ(window->GetY(), row.after.y) << row.id << " saved " << row.savedWidth;
        EXPECT_EQ(record->w, row.after.w) << row.id << " saved " << row.savedWidth;
        g_WindowMgr->DeleteWindow(row.id);
    }
    DestroyWindowMgr();
}
