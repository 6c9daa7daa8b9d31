// The gauges and bar graphs at a low, a middle and a full value, in the sizes and colours of
// the windows and actors that show them. The gauges over actors are top-level windows of their
// own; the bar graphs stand in their windows.
#include "gallerycontrolscenes.h"

#include "ui/controls/uibargraph.h"
#include "ui/controls/uibargraph2.h"
#include "ui/controls/uibargraph4.h"
#include "ui/controls/uibargraphhomun.h"
#include "ui/controls/uibargraphplayer.h"
#include "ui/controls/uiint64bargraph.h"
#include "ui/controls/uimonstergage.h"
#include "ui/controls/uipcgage.h"
#include "ui/controls/uipetinfobargraph.h"
#include "ui/controls/uiplayergage.h"
#include "ui/controls/uirechargegage.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/skinmgr.h"

#include <cstdint>

namespace {

// The gauges over actors stand where a character would stand in the middle of the screen.
constexpr int kActorGaugeX = 482;
constexpr int kActorGaugeY = 400;

// A value and its maximum: low (a tenth, under every low warning), middle and full.
struct SGaugeValue {
    const char* state;
    std::int32_t current;
    std::int32_t maximum;
};
constexpr SGaugeValue kValues[] = { { "low", 120, 1200 }, { "middle", 660, 1200 }, { "full", 1200, 1200 } };

// The values of the gauges that read them through pointers, one per look, for as long as the
// program runs (a picture is taken long after the scene is set up).
struct SLiveValues {
    std::int32_t current;
    std::int32_t maximum;
};
SLiveValues s_live[std::size(kValues)] = { { 120, 1200 }, { 660, 1200 }, { 1200, 1200 } };
const std::int32_t kFullnessMax = 100;
std::int32_t s_fullness[std::size(kValues)] = { 10, 55, 100 };

template <class Gauge> Gauge* ListAtActor(Gauge* gauge)
{
    g_WindowMgr->AddWindowFront(gauge);
    gauge->Move(kActorGaugeX, kActorGaugeY);
    return gauge;
}

void AddActorGauges(std::vector<SGalleryScene>& scenes)
{
    for (std::size_t i = 0; i < std::size(kValues); ++i) {
        const SGaugeValue value = kValues[i];
        // A character's hit points, and a party member's hit and spell points.
        AddTopLevelControl(scenes, value.state, [value](CGalleryStage&) -> UIWindow* {
            auto* gauge = new UIPcGage;
            gauge->Create(60, 5);
            gauge->SetValue(value.current, value.maximum);
            gauge->SetSecondValue(0, 0);
            return ListAtActor(gauge);
        });
        AddTopLevelControl(scenes, std::string("two-bars-") + value.state, [value](CGalleryStage&) -> UIWindow* {
            auto* gauge = new UIPcGage;
            gauge->Create(60, 5);
            gauge->SetTwoBars(1);
            gauge->SetValue(value.current, value.maximum);
            gauge->SetSecondValue(value.maximum - value.current / 2, value.maximum);
            return ListAtActor(gauge);
        });
        AddTopLevelControl(scenes, value.state, [value](CGalleryStage&) -> UIWindow* {
            auto* gauge = new UIMonsterGage;
            gauge->Create(60, 5);
            gauge->SetValue(value.current, value.maximum);
            return ListAtActor(gauge);
        });
        AddTopLevelControl(scenes, value.state, [value](CGalleryStage&) -> UIWindow* {
            auto* gauge = new UIRechargeGage;
            gauge->Create(60, 6);
            gauge->SetValue(value.current, value.maximum);
            return ListAtActor(gauge);
        });
        // The own character's gauge, a companion's three bars and a pet's fullness alone.
        AddTopLevelControl(scenes, value.state, [i](CGalleryStage&) -> UIWindow* {
            auto* gauge = new UIPlayerGage;
            gauge->SetFirstValuePointers(&s_live[i].current, &s_live[i].maximum);
            gauge->SetSecondValuePointers(&s_live[std::size(kValues) - 1 - i].current, &s_live[i].maximum);
            gauge->Create(60, 9);
            return ListAtActor(gauge);
        });
        AddTopLevelControl(scenes, std::string("three-bars-") + value.state, [i](CGalleryStage&) -> UIWindow* {
            auto* gauge = new UIPlayerGage;
            gauge->SetFirstValuePointers(&s_live[i].current, &s_live[i].maximum);
            gauge->SetSecondValuePointers(&s_live[i].current, &s_live[i].maximum);
            gauge->SetThirdValuePointers(&s_fullness[i], &kFullnessMax);
            gauge->SetLayout(UIPlayerGage::kThreeBars);
            gauge->Create(60, 13);
            return ListAtActor(gauge);
        });
        AddTopLevelControl(scenes, std::string("third-bar-") + value.state, [i](CGalleryStage&) -> UIWindow* {
            auto* gauge = new UIPlayerGage;
            gauge->SetThirdValuePointers(&s_fullness[i], &kFullnessMax);
            gauge->SetLayout(UIPlayerGage::kThirdBarOnly);
            gauge->Create(60, 5);
            return ListAtActor(gauge);
        });
    }
}

void AddBarGraphs(std::vector<SGalleryScene>& scenes)
{
    for (std::size_t i = 0; i < std::size(kValues); ++i) {
        const SGaugeValue value = kValues[i];
        const float percent = float(value.current) * 100.0f / float(value.maximum);
        // The skin's bar over its background, as wide as that background.
        AddHostedControl(scenes, value.state, [percent](UIWindow& host) -> UIWindow* {
            auto* bar = MakeOnHost<UIBarGraph>(host, 85, 9);
            bar->SetRatio(percent);
            return bar;
        });
        // The timed message box's bar, and the loading screen's upright one in its chip colour.
        AddHostedControl(scenes, value.state, [percent](UIWindow& host) -> UIWindow* {
            auto* bar = MakeOnHost<UIBarGraph2>(host, 240, 15);
            bar->SetRatio(percent);
            int red = 0, green = 0, blue = 0;
            GetColorChipRGB(18, 2, red, green, blue);
            bar->SetTrackColour(red, green, blue);
            GetColorChipRGB(22, 2, red, green, blue);
            bar->SetBarColour(red, green, blue);
            return bar;
        });
        AddHostedControl(scenes, std::string("upright-") + value.state, [percent](UIWindow& host) -> UIWindow* {
            auto* bar = MakeOnHost<UIBarGraph2>(host, 15, 120);
            bar->SetVertical(1);
            bar->SetRatio(percent);
            int red = 0, green = 0, blue = 0;
            GetColorChipRGB(22, 2, red, green, blue);
            bar->SetBarColour(red, green, blue);
            return bar;
        });
        // The companion window's loyalty bar, and the replay bar without the low warning.
        AddHostedControl(scenes, value.state, [i](UIWindow& host) -> UIWindow* {
            auto* bar = new UIBarGraph4;
            bar->SetNoLowWarning(false);
            bar->Create(102, 6);
            bar->SetValuePointers(&s_live[i].current, &s_live[i].maximum);
            return PutOnHost(host, bar);
        });
        AddHostedControl(scenes, std::string("no-warning-") + value.state, [i](UIWindow& host) -> UIWindow* {
            auto* bar = new UIBarGraph4;
            bar->SetNoLowWarning(true);
            bar->Create(188, 11);
            bar->SetValuePointers(&s_live[i].current, &s_live[i].maximum);
            return PutOnHost(host, bar);
        });
        // The companion window's hit and spell points, and the character window's.
        AddHostedControl(scenes, value.state, [i](UIWindow& host) -> UIWindow* {
            auto* bar = MakeOnHost<UIBarGraphHomun>(host, 85, 9);
            bar->SetValuePointers(&s_live[i].current, &s_live[i].maximum);
            return bar;
        });
        AddHostedControl(scenes, value.state, [i](UIWindow& host) -> UIWindow* {
            auto* bar = MakeOnHost<UIBarGraphPlayer>(host, 135, 9);
            bar->SetValuePointers(&s_live[i].current, &s_live[i].maximum);
            return bar;
        });
        // The basic information window's experience, a value past the 32-bit range.
        AddHostedControl(scenes, value.state, [value](UIWindow& host) -> UIWindow* {
            auto* bar = new UIINT64BarGraph;
            bar->SetNoLowWarning(true);
            bar->Create(112, 6);
            const std::int64_t scale = 10000000;
            const std::int64_t current = value.current * scale;
            const std::int64_t maximum = value.maximum * scale;
            bar->SetValues(std::uint32_t(current), std::int32_t(current >> 32), std::uint32_t(maximum),
                std::int32_t(maximum >> 32));
            return PutOnHost(host, bar);
        });
        // The pet window's fullness.
        AddHostedControl(scenes, value.state, [percent](UIWindow& host) -> UIWindow* {
            auto* bar = MakeOnHost<UIPetInfoBarGraph>(host, 120, 9);
            bar->SetPercent(std::uint32_t(percent));
            return bar;
        });
    }
    // The hover of a value bar shows its percentage in a balloon (a window of its own).
    AddHostedControl(scenes, "over", [](UIWindow& host) -> UIWindow* {
        auto* bar = new UIBarGraph4;
        bar->Create(102, 6);
        bar->SetValuePointers(&s_live[1].current, &s_live[1].maximum);
        PutOnHost(host, bar);
        bar->OnMouseHover(10, 3);
        return bar;
    });
}

} // namespace

void AddGaugeControlScenes(std::vector<SGalleryScene>& scenes)
{
    AddActorGauges(scenes);
    AddBarGraphs(scenes);
}
