#pragma once
// What the control scenes of the gallery share. A control stands on a white host window
// (CGalleryControlHost) at (kMargin, kMargin), the host sized around what stands on it; a
// control that is a top-level window of its own (a balloon, a board over an actor) stands
// alone. Its state is brought about through its own operations, as the windows that use it do:
// a mouse move over it, a press, a state message, a setter. The scenes come by kind of
// control, one file each.
#include "gallerycontrolhost.h"
#include "galleryscene.h"

#include <functional>
#include <string>
#include <vector>

// A control on a host: `make` makes it in the host (the control first, what stands beside it
// after) and brings it into the state; the host then takes the size of its children. No frame
// runs before the picture, so that the window manager's mouse, which stands elsewhere, cannot
// undo a state that the scene made by the mouse.
void AddHostedControl(std::vector<SGalleryScene>& scenes, std::string state, GalleryControlMaker make);
// The same with frames run before the picture, for a control whose frame steps make its look
// (a list laid out, a timed text, an animation).
void AddHostedControlSettled(
    std::vector<SGalleryScene>& scenes, std::string state, int settleFrames, GalleryControlMaker make);
// A control that is a top-level window of its own: `make` makes it, listed in the window
// manager, and gives it back (null when it cannot be made here).
void AddTopLevelControl(
    std::vector<SGalleryScene>& scenes, std::string state, std::function<UIWindow*(CGalleryStage& stage)> make);

// Puts the control on the host at (kMargin + dx, kMargin + dy) and gives it back.
template <class Control> Control* PutOnHost(UIWindow& host, Control* control, int dx = 0, int dy = 0)
{
    control->Move(CGalleryControlHost::kMargin + dx, CGalleryControlHost::kMargin + dy);
    host.AddChild(control);
    return control;
}

// A control made with UIWindow::Create at that size and put on the host.
template <class Control> Control* MakeOnHost(UIWindow& host, int width, int height)
{
    auto* control = new Control;
    control->Create(width, height);
    return PutOnHost(host, control);
}

// The mouse over the middle of the control (its move), and a left press there.
void PointAt(UIWindow& control);
void PressAt(UIWindow& control);

// The kinds of control, one file each.
void AddButtonControlScenes(std::vector<SGalleryScene>& scenes);
void AddChoiceControlScenes(std::vector<SGalleryScene>& scenes);
void AddGaugeControlScenes(std::vector<SGalleryScene>& scenes);
void AddListControlScenes(std::vector<SGalleryScene>& scenes);
void AddComboControlScenes(std::vector<SGalleryScene>& scenes);
void AddTextControlScenes(std::vector<SGalleryScene>& scenes);
void AddEditControlScenes(std::vector<SGalleryScene>& scenes);
void AddBalloonControlScenes(std::vector<SGalleryScene>& scenes);
void AddFrameControlScenes(std::vector<SGalleryScene>& scenes);
