/*
 * Loads an image-frame file into one table and answers lookups in it by layer, action and motion.
 * The bounds checks build on one another: Find relies on GetMotionCount, which relies on
 * GetActionCount, which checks the layer. A bad index at any level therefore ends as a count of 0
 * or a null pointer, and so does any lookup before the first successful Load.
 */
#include "resource/imfres.h"

#include "resource/file.h"

#include <algorithm>

std::unique_ptr<CRes> CImfRes::Clone() const
{
    // The clone is an empty object; the loaded table is not copied.
    return std::make_unique<CImfRes>();
}

bool CImfRes::Load(const std::string& fullName)
{
    CFile file;
    if (!file.Open(fullName, CFile::kModeRead)) {
        return false;
    }
    const std::uint8_t* bytes = file.Advance(file.GetSize());
    std::optional<SImfFile> read = ReadImfFile({ bytes, bytes ? file.GetSize() : 0 });
    if (!read) {
        return false;
    }
    // Replaced only after a full parse, so a failed Load leaves the earlier table in place.
    m_file = std::move(*read);
    return true;
}

int CImfRes::GetActionCount(int layer) const
{
    if (layer < 0 || layer >= GetLayerCount()) {
        return 0;
    }
    return int(m_file.layers[std::size_t(layer)].size());
}

int CImfRes::GetMotionCount(int layer, int action) const
{
    if (action < 0 || action >= GetActionCount(layer)) {
        return 0;
    }
    return int(m_file.layers[std::size_t(layer)][std::size_t(action)].size());
}

int CImfRes::GetLongestAction(int layer) const
{
    int longest = 0;
    for (int action = 0; action < GetActionCount(layer); ++action) {
        longest = std::max(longest, GetMotionCount(layer, action));
    }
    return longest;
}

const SImfMotion* CImfRes::Find(int layer, int action, int motion) const
{
    if (motion < 0 || motion >= GetMotionCount(layer, action)) {
        return nullptr;
    }
    return &m_file.layers[std::size_t(layer)][std::size_t(action)][std::size_t(motion)];
}

void CImfRes::GetPosition(int& x, int& y, int layer, int action, int motion) const
{
    const SImfMotion* found = Find(layer, action, motion);
    x = found ? found->x : 0;
    y = found ? found->y : 0;
}

int CImfRes::GetPriority(int layer, int action, int motion) const
{
    const SImfMotion* found = Find(layer, action, motion);
    // Stored priorities are not range-checked, so -1 can also be the file's own value.
    return found ? found->priority : -1;
}

int CImfRes::FindLayerAtPriority(int priority, int action, int motion) const
{
    // The range check uses the layer numbered by the priority, as the data is laid out so
    // that layer n normally sits at priority n; the search then covers every layer.
    if (priority < 0 || priority >= kPriorityCount || !Find(priority, action, motion)) {
        return -1;
    }
    for (int layer = 0; layer < GetLayerCount(); ++layer) {
        // Layers may differ in their counts; one that lacks this action or motion is passed over
        // and the search goes on.
        const SImfMotion* found = Find(layer, action, motion);
        if (found && found->priority == priority) {
            return layer;
        }
    }
    return -1;
}
