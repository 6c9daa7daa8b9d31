/*
 * Works out where an airship is on a round trip over the world map. Prepare picks the trip that
 * starts at the hovered town and turns its map names into points once; Advance then moves along
 * them and keeps the current leg, its length and the share of it covered. Reset drops that
 * progress, so the next Prepare builds the points again.
 */
#include "windows/hud/flyingshiprouteinfo.h"

#include "windows/hud/worldviewdata.h"

#include <algorithm>
#include <cmath>

namespace {

struct SRouteTrip {
    int kind;
    const char* town;
    std::vector<std::string> stops;
};

// Each line's fixed cycle, started at each of its towns.
const std::vector<SRouteTrip>& RouteTrips()
{
    // Every trip ends at the town it starts from, so going from the last leg back to the first
    // makes no jump.
    static const std::vector<SRouteTrip> trips = {
        { 1, "einbroch.rsw",
            { "einbroch.rsw", "lighthalzen.rsw", "einbroch.rsw", "yuno.rsw", "hugel.rsw", "yuno.rsw", "einbroch.rsw" } },
        { 1, "lighthalzen.rsw",
            { "lighthalzen.rsw", "einbroch.rsw", "yuno.rsw", "hugel.rsw", "yuno.rsw", "einbroch.rsw",
                "lighthalzen.rsw" } },
        { 1, "hugel.rsw",
            { "hugel.rsw", "yuno.rsw", "einbroch.rsw", "lighthalzen.rsw", "einbroch.rsw", "yuno.rsw", "hugel.rsw" } },
        { 1, "yuno.rsw",
            { "yuno.rsw", "einbroch.rsw", "lighthalzen.rsw", "einbroch.rsw", "yuno.rsw", "hugel.rsw", "yuno.rsw" } },
        { 0, "zozira.rsw", { "zozira.rsw", "yuno.rsw", "ra_fild12.rsw", "zozira.rsw" } },
        { 0, "ra_fild12.rsw", { "ra_fild12.rsw", "zozira.rsw", "yuno.rsw", "ra_fild12.rsw" } },
        { 0, "yuno.rsw", { "yuno.rsw", "ra_fild12.rsw", "zozira.rsw", "yuno.rsw" } },
    };
    return trips;
}

} // namespace

bool CFlyingShipRouteInfo::IsRouteTown(std::string_view mapName) const
{
    const auto& trips = RouteTrips();
    // yuno.rsw lies on both lines, so the kind has to match as well as the town.
    return std::any_of(trips.begin(), trips.end(),
        [&](const SRouteTrip& trip) { return trip.kind == kind && mapName == trip.town; });
}

bool CFlyingShipRouteInfo::Prepare(const SWorldViewMark* hovered)
{
    if (!hovered || (kind != 0 && kind != 1) || !IsRouteTown(hovered->mapName)) {
        Reset();
        return false;
    }
    if (built) {
        return true;
    }
    for (const SRouteTrip& trip : RouteTrips()) {
        if (trip.kind == kind && hovered->mapName == trip.town) {
            BuildPoints(trip.stops);
            break;
        }
    }
    return true;
}

void CFlyingShipRouteInfo::BuildPoints(const std::vector<std::string>& names)
{
    points.clear();
    const SWorldViewWorld* first = g_WorldViewData.GetWorld(0);
    for (const std::string& name : names) {
        const SWorldViewMap* map = first ? first->FindMap(name) : nullptr;
        if (map) {
            points.push_back(MakeWorldMapPoint(map->mapName, map->box, map->extra));
        }
    }
    // Set even when no map was found, so the lookup is not repeated on each Prepare; Advance then
    // sees too few points and does nothing.
    built = 1;
}

void CFlyingShipRouteInfo::Reset()
{
    if (!active) {
        return;
    }
    segment = 0;
    travelled = 0.0f;
    active = 0;
    built = 0;
}

bool CFlyingShipRouteInfo::Advance(float dt)
{
    const int segments = static_cast<int>(points.size()) - 1;
    if (segments <= 0) {
        return false;
    }
    active = 1;
    bool wrapped = false;
    if (travelled > segmentLength) {
        // Seven points make six legs, numbered 0 to 5; after leg 5 the next is 0.
        if (segment >= segments - 1) {
            segment = 0;
            wrapped = true;
        } else {
            ++segment;
        }
        // Any overshoot is dropped, and the zero also makes the code below measure the new leg.
        travelled = 0.0f;
    }
    // Keeps segment + 1 a valid index even if the points were rebuilt with fewer legs.
    segment = std::clamp(segment, 0, segments - 1);
    if (travelled == 0.0f) {
        const SWorldMapPoint& from = points[static_cast<std::size_t>(segment)];
        const SWorldMapPoint& to = points[static_cast<std::size_t>(segment) + 1];
        const float dx = to.centerX - from.centerX;
        const float dy = to.centerY - from.centerY;
        segmentLength = std::sqrt(dx * dx + dy * dy);
    }
    // A dt of 0.5 adds 100 pixels. The end of a leg is tested on the next call, so progress can
    // pass 1: 200 pixels on a leg of 150 give about 1.33.
    travelled += dt * kPixelsPerSecond;
    // A leg between two maps with one centre has no length: the airship is at its end.
    segmentProgress = segmentLength > 0.0f ? travelled / segmentLength : 1.0f;
    return wrapped;
}
