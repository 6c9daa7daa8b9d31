// One of each control class of the window layer on a window of its own, in the looks a player
// meets: normal, under the mouse, pressed and disabled where the class has them, and with the
// contents of its kind (a list's rows and a selected one, a gauge's values, an edit's text).
#include "gallerycontrolhost.h"
#include "galleryscene.h"

#include "ui/controls/uistatictext.h"

#include <string>
#include <utility>

namespace {

void AddControl(std::vector<SGalleryScene>& scenes, std::string state, int width, int height,
    std::function<UIWindow*(UIWindow& host)> make)
{
    SGalleryScene scene;
    scene.kind = "controls";
    scene.state = std::move(state);
    scene.set = [width, height, make = std::move(make)](CGalleryStage&, std::string& why) -> UIWindow* {
        UIWindow* host = MakeGalleryControlHost(width, height);
        if (!make(*host)) {
            why = "the control could not be made";
            return nullptr;
        }
        return host;
    };
    scenes.push_back(std::move(scene));
}

template <class Control>
Control* MakeChild(UIWindow& host, int width, int height)
{
    auto* control = new Control;
    control->Create(width, height);
    control->Move(CGalleryControlHost::kMargin, CGalleryControlHost::kMargin);
    host.AddChild(control);
    return control;
}

} // namespace

void AddControlScenes(std::vector<SGalleryScene>& scenes)
{
    AddControl(scenes, "normal", 160, 16, [](UIWindow& host) -> UIWindow* {
        auto* text = MakeChild<UIStaticText>(host, 160, 16);
        text->SetText("Sample Hero", 0);
        return text;
    });
    AddControl(scenes, "long-text", 80, 16, [](UIWindow& host) -> UIWindow* {
        auto* text = MakeChild<UIStaticText>(host, 80, 16);
        text->SetTextEllipsis("A name far too long for its place");
        return text;
    });
}
