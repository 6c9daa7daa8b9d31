// The frame window's own decorations, drawn by a small frame window of the gallery with the
// helpers the game windows build from: the title bar with the system icon, the body, the button
// bar, the system box, a skin box and the system buttons in their looks; and the two small frame
// windows of the toolkit with their contents, the move restrictions' tooltip and the camera
// information.
#include "gallerycontrolscenes.h"

#include "sampletown.h"

#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiframewnd.h"
#include "ui/window/uiroundboxtooltipwnd.h"

#include <string>

// A frame window decorated as the game windows decorate theirs, in one of its looks.
class CGalleryFrameWnd final : public UIFrameWnd {
public:
    enum class ELook { kTitledBody, kSysBox, kSkinBox };

    explicit CGalleryFrameWnd(ELook look)
        : m_look(look)
    {
    }

    void OnCreate(int width, int /*height*/) override
    {
        if (m_look == ELook::kTitledBody) {
            MakeBaseButton();
            m_mini = MakeMiniButton("Minimise", width);
            m_close = MakeCloseButton("Close", width);
        }
    }

    void OnDraw() override
    {
        switch (m_look) {
        case ELook::kTitledBody: {
            const int top = DrawTitleBar(true, "Sample window", 0);
            DrawBackground(top, 0, "");
            DrawButtonBar(0, 0, 1);
            break;
        }
        case ELook::kSysBox:
            DrawSysBox(0, 0, 0, 0);
            break;
        case ELook::kSkinBox:
            DrawSkinBox("유저인터페이스\\basic_interface\\sysbox_comparison_", 0, 0, 0, 0, false);
            break;
        }
    }

    UIBitmapButton* CloseButton() const { return m_close; }
    UIBitmapButton* MiniButton() const { return m_mini; }

private:
    ELook m_look;
    UIBitmapButton* m_close = nullptr;
    UIBitmapButton* m_mini = nullptr;
};

namespace {

constexpr int kFrameX = 300;
constexpr int kFrameY = 200;

using FrameLook = CGalleryFrameWnd::ELook;

CGalleryFrameWnd* MakeFrame(FrameLook look, int width, int height)
{
    auto* frame = new CGalleryFrameWnd(look);
    frame->Create(width, height);
    g_WindowMgr->AddWindow(frame);
    frame->Move(kFrameX, kFrameY);
    return frame;
}

void AddDecorations(std::vector<SGalleryScene>& scenes)
{
    AddTopLevelControl(
        scenes, "normal", [](CGalleryStage&) -> UIWindow* { return MakeFrame(FrameLook::kTitledBody, 280, 120); });
    AddTopLevelControl(scenes, "close-over", [](CGalleryStage&) -> UIWindow* {
        CGalleryFrameWnd* frame = MakeFrame(FrameLook::kTitledBody, 280, 120);
        PointAt(*frame->CloseButton());
        return frame;
    });
    AddTopLevelControl(scenes, "close-pressed", [](CGalleryStage&) -> UIWindow* {
        CGalleryFrameWnd* frame = MakeFrame(FrameLook::kTitledBody, 280, 120);
        PressAt(*frame->CloseButton());
        return frame;
    });
    AddTopLevelControl(scenes, "minimise-over", [](CGalleryStage&) -> UIWindow* {
        CGalleryFrameWnd* frame = MakeFrame(FrameLook::kTitledBody, 280, 120);
        PointAt(*frame->MiniButton());
        return frame;
    });
    // A press on the frame holds it: half transparent while the mouse drags it.
    AddTopLevelControl(scenes, "held", [](CGalleryStage&) -> UIWindow* {
        CGalleryFrameWnd* frame = MakeFrame(FrameLook::kTitledBody, 280, 120);
        frame->OnLBtnDown(100, 40);
        return frame;
    });
    AddTopLevelControl(
        scenes, "system-box", [](CGalleryStage&) -> UIWindow* { return MakeFrame(FrameLook::kSysBox, 200, 90); });
    AddTopLevelControl(
        scenes, "skin-box", [](CGalleryStage&) -> UIWindow* { return MakeFrame(FrameLook::kSkinBox, 200, 90); });
}

void AddToolkitFrames(std::vector<SGalleryScene>& scenes)
{
    // The move restrictions of an item that has several, as the item collection's move
    // information asks for them.
    SGalleryScene tooltip;
    tooltip.kind = "controls";
    tooltip.windowId = UIRoundBoxTooltipWnd::kWindowId;
    tooltip.state = "restrictions";
    tooltip.settleFrames = 0;
    tooltip.set = [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* window = stage.MakeWindow(UIRoundBoxTooltipWnd::kWindowId);
        if (!window) {
            why = "the window factory made none";
            return nullptr;
        }
        window->SendMsg(nullptr, UIRoundBoxTooltipWnd::kShowItemMsg, SSampleTown::kHeadgearId, 0, 0, 0);
        window->Move(kFrameX, kFrameY);
        return window;
    };
    scenes.push_back(std::move(tooltip));
}

} // namespace

void AddFrameControlScenes(std::vector<SGalleryScene>& scenes)
{
    AddDecorations(scenes);
    AddToolkitFrames(scenes);
}
