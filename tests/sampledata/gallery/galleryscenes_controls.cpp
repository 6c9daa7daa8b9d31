// One of each control class of the window layer, in the looks a player meets: normal, under
// the mouse, pressed and disabled where the class has them, and with the contents of its kind
// (a list's rows and a selected one, a gauge's values, an edit's text). The scenes of each kind
// of control are in a file of their own (galleryscenes_controls_*.cpp).
#include "gallerycontrolscenes.h"

#include "ui/manager/uiwindowmgr.h"

#include <algorithm>
#include <utility>

namespace {

// The host before its control is made: large enough for every control of the gallery, so that
// a control that measures its parent while it is set up finds room.
constexpr int kFirstHostWidth = 600;
constexpr int kFirstHostHeight = 400;

// The host around its children, with the margin on every side.
void FitHost(UIWindow& host)
{
    int right = 0;
    int bottom = 0;
    for (const UIWindow* child : host.Children()) {
        right = std::max(right, child->GetX() + child->GetWidth());
        bottom = std::max(bottom, child->GetY() + child->GetHeight());
    }
    host.Resize(std::max(right, 1) + CGalleryControlHost::kMargin, std::max(bottom, 1) + CGalleryControlHost::kMargin);
}

} // namespace

void AddHostedControlSettled(
    std::vector<SGalleryScene>& scenes, std::string state, int settleFrames, GalleryControlMaker make)
{
    SGalleryScene scene;
    scene.kind = "controls";
    scene.state = std::move(state);
    scene.settleFrames = settleFrames;
    scene.set = [make = std::move(make)](CGalleryStage&, std::string& why) -> UIWindow* {
        CGalleryControlHost* host = MakeGalleryControlHost(
            kFirstHostWidth - 2 * CGalleryControlHost::kMargin, kFirstHostHeight - 2 * CGalleryControlHost::kMargin);
        if (!make(*host)) {
            why = "the control could not be made";
            return nullptr;
        }
        FitHost(*host);
        return host;
    };
    scenes.push_back(std::move(scene));
}

void AddHostedControl(std::vector<SGalleryScene>& scenes, std::string state, GalleryControlMaker make)
{
    AddHostedControlSettled(scenes, std::move(state), 0, std::move(make));
}

void AddTopLevelControl(
    std::vector<SGalleryScene>& scenes, std::string state, std::function<UIWindow*(CGalleryStage& stage)> make)
{
    SGalleryScene scene;
    scene.kind = "controls";
    scene.state = std::move(state);
    scene.settleFrames = 0;
    scene.set = [make = std::move(make)](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* made = make(stage);
        if (!made) {
            why = "the control could not be made";
        }
        return made;
    };
    scenes.push_back(std::move(scene));
}

void PointAt(UIWindow& control)
{
    control.OnMouseMove(control.GetWidth() / 2, control.GetHeight() / 2);
}

void PressAt(UIWindow& control)
{
    control.OnLBtnDown(control.GetWidth() / 2, control.GetHeight() / 2);
}

void AddControlScenes(std::vector<SGalleryScene>& scenes)
{
    AddButtonControlScenes(scenes);
    AddChoiceControlScenes(scenes);
    AddGaugeControlScenes(scenes);
    AddListControlScenes(scenes);
    AddComboControlScenes(scenes);
    AddTextControlScenes(scenes);
    AddEditControlScenes(scenes);
    AddBalloonControlScenes(scenes);
    AddFrameControlScenes(scenes);
}
