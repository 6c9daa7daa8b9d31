// The job icon of a party row: clicks reach the list window at the row's point, and the list
// is asked to redraw only when the icon's look changed.
#include "loginflowtestsupport.h"
#include "windows/social/uijobiconbutton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list window (34) as the icon sees it: records the clicks it is handed and its redraws.
class ListWindowProbe final : public UIWindow {
public:
    void OnLBtnDown(int x, int y) override { Log("down", x, y); }
    void OnLBtnUp(int x, int y) override { Log("up", x, y); }
    void OnRBtnUp(int x, int y) override { Log("right", x, y); }
    void Invalidate() override
    {
        ++redraws;
        UIWindow::Invalidate();
    }
    void Log(const char* what, int x, int y)
    {
        clicks.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }

    std::vector<std::string> clicks;
    int redraws = 0;
};

TEST(JobIconButton, ClicksAreClicksOnTheRowOfTheListWindow)
{
    LoginFlowHost host;
    auto list = CreateLoginFlowWindow<ListWindowProbe>(273, 326);
    auto* icon = new UIJobIconButton;
    icon->Create(50, 50);
    icon->Move(5, 56);
    list->AddChild(icon);

    icon->OnLBtnDown(3, 4);
    EXPECT_TRUE(list->clicks.empty()) << "no list window open: nothing is handed on";
    host.windowsById[UIJobIconButton::kListWindowId] = list.get();
    icon->OnLBtnDown(3, 4);
    icon->OnLBtnUp(10, 1);
    icon->OnRBtnUp(0, 0);
    EXPECT_EQ(list->clicks, (std::vector<std::string> { "down 8,60", "up 15,57", "right 5,56" }));
}

TEST(JobIconButton, TheListRedrawsOnlyWhenTheIconsLookChanged)
{
    LoginFlowHost host;
    auto list = CreateLoginFlowWindow<ListWindowProbe>(273, 326);
    auto* icon = new UIJobIconButton;
    icon->Create(50, 50);
    list->AddChild(icon);

    const int before = list->redraws;
    icon->OnDraw();
    const int first = list->redraws;
    EXPECT_EQ(first, before + 1) << "the first drawing shows a new look";
    for (int frame = 0; frame < 5; ++frame) {
        icon->OnDraw();
    }
    EXPECT_EQ(list->redraws, first) << "idle frames ask for no redraw";
    icon->SetGrey(true);
    icon->OnDraw();
    icon->OnDraw();
    EXPECT_EQ(list->redraws, first + 1) << "greyed once";
    icon->SetGrey(false);
    icon->OnDraw();
    EXPECT_EQ(list->redraws, first + 2);
}

} // namespace
