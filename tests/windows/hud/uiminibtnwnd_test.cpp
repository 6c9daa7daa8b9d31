// The mini button: it shows or hides its target window, making it when absent, and takes new
// pictures only when both load.
#include "windows/hud/uiminibtnwnd.h"

#include "appbase/clientinfo.h"
#include "interfacepictures.h"
#include "loginflowtestsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A target window that records its button messages as (button, visibility).
class MiniBtnTarget final : public UIWindow {
public:
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t,
        std::intptr_t) override
    {
        if (message == 6) {
            presses.push_back({ int(value1), int(value2) });
        }
        return 0;
    }
    std::vector<std::pair<int, int>> presses;
};

TEST(MiniBtnWnd, TogglesItsTargetAndMakesItWhenAbsent)
{
    LoginFlowHost host;
    auto button = CreateLoginFlowWindow<UIMiniBtnWnd>(20, 20);
    auto target = CreateLoginFlowWindow<MiniBtnTarget>(100, 100);
    button->SetTargetId(55);
    // madeById holds what making a window returns and windowsById what a lookup finds. The target
    // is only in the first, so the click has to make it before showing it.
    host.madeById[55] = target.get();
    target->SetShow(0);

    button->OnLBtnDown(1, 1);
    EXPECT_EQ(host.madeIds, std::vector<int> { 55 });
    EXPECT_EQ(target->IsShown(), 1);

    // Now the lookup succeeds, so the toggles hide and show the same window and madeIds stays at
    // one entry.
    host.windowsById[55] = target.get();
    button->Toggle();
    EXPECT_EQ(target->IsShown(), 0);
    button->Toggle();
    EXPECT_EQ(target->IsShown(), 1);
    // The target is sent button 254 with its new visibility after each of the three changes, the
    // first click included.
    EXPECT_EQ(target->presses, (std::vector<std::pair<int, int>> { { 254, 1 }, { 254, 0 }, { 254, 1 } }));
    EXPECT_EQ(host.madeIds.size(), 1U);

    // Neither a lookup nor making gives a window now. Toggle and OnDraw have to cope with that;
    // the test passes if they return.
    host.windowsById.clear();
    host.madeById.clear();
    button->Toggle();
    button->OnDraw();
}

TEST(MiniBtnWnd, KeepsItsPicturesUnlessBothLoad)
{
    ResetClientInfo();
    LoginFlowHost host;
    InterfacePictures pictures;
    pictures.Write("on.bmp", 4, 4);
    pictures.Write("off.bmp", 4, 4);
    auto button = CreateLoginFlowWindow<UIMiniBtnWnd>(20, 20);
    // The first picture exists, but the pair is taken as a whole, so even its name is not kept.
    button->SetImageNames("유저인터페이스\\on.bmp", "유저인터페이스\\missing.bmp");
    EXPECT_EQ(button->ShownImage(), "");
    button->SetImageNames("유저인터페이스\\on.bmp", "유저인터페이스\\off.bmp");
    EXPECT_EQ(button->ShownImage(), "유저인터페이스\\on.bmp");
    EXPECT_EQ(button->HiddenImage(), "유저인터페이스\\off.bmp");
    // A failed change leaves the earlier pair in place, whichever of the two is missing.
    button->SetImageNames("유저인터페이스\\missing.bmp", "유저인터페이스\\off.bmp");
    EXPECT_EQ(button->ShownImage(), "유저인터페이스\\on.bmp");
}

} // namespace
