#pragma once

#include "resource/imffile.h"
#include "resource/res.h"

// The image-frame information of a character (".imf", folder "imf\"): for each sprite layer,
// action and motion, the layer's drawing priority and offset. The actors ask every frame which
// layer is drawn at a priority; the character windows read the offsets. Every query answers
// -1 or 0 for a layer, action or motion outside the file.
class CImfRes : public CRes {
public:
    static constexpr int kPriorityCount = 15;

    std::unique_ptr<CRes> Clone() const override;
    // False, without a message, when the file is missing or not a usable image-frame file.
    bool Load(const std::string& fullName) override;

    // The offset of a motion; both 0 outside the file.
    void GetPosition(int& x, int& y, int layer, int action, int motion) const;
    // -1 outside the file.
    int GetPriority(int layer, int action, int motion) const;
    // The first layer whose priority for that action and motion is `priority`; -1 when none
    // is, when the priority is outside 0 to 14, or when the action and motion lie outside the
    // counts of the layer numbered by the priority.
    int FindLayerAtPriority(int priority, int action, int motion) const;

    int GetLayerCount() const { return int(m_file.layers.size()); }
    int GetActionCount(int layer) const;
    int GetMotionCount(int layer, int action) const;
    // The largest motion count of the layer's actions; 0 for a layer without actions.
    int GetLongestAction(int layer) const;

private:
    const SImfMotion* Find(int layer, int action, int motion) const;

    SImfFile m_file;
};
