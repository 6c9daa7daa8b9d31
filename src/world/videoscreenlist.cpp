#include "world/videoscreenlist.h"

#include <utility>

namespace {

VideoScreenListFactory s_videoScreenListFactory;

} // namespace

void SetVideoScreenListFactory(VideoScreenListFactory factory)
{
    s_videoScreenListFactory = std::move(factory);
}

std::unique_ptr<IVideoScreenList> CreateVideoScreenList()
{
    return s_videoScreenListFactory ? s_videoScreenListFactory() : nullptr;
}
