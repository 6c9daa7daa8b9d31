#include "3dlib/motion.h"

#include <algorithm>

void CMotion::SetClipCount(int n)
{
    eventId = -1;
    declaredClipCount = n;
    // Compared unsigned, as the stored list is capped: a negative count stores the cap.
    clips.assign(std::min(std::uint32_t(n), kMaxClips), CSprClip { 0, 0, 0, 0, 0, 0, 0, 0, 0.0f, 0.0f, 0, 0 });
    attachPoints.clear();
    attachPointCount = 0;
}

const CSprClip& CMotion::EmptyClip()
{
    static const CSprClip empty;
    return empty;
}

const CMotion& CMotion::EmptyMotion()
{
    static const CMotion empty;
    return empty;
}
