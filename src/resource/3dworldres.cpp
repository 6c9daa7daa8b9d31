/*
 * Loads and clears a map's world data by assigning the whole SWorldFile base at once, so fields
 * added there are covered without a change here.
 */
#include "resource/3dworldres.h"

#include "resource/errorbox.h"
#include "resource/file.h"

std::unique_ptr<CRes> C3dWorldRes::Clone() const
{
    return std::make_unique<C3dWorldRes>();
}

bool C3dWorldRes::Load(const std::string& fullName)
{
    // Comes before the open, so a failed load leaves the object empty and not with the earlier
    // map.
    Reset();
    CFile file;
    if (!file.Open(fullName, CFile::kModeRead)) {
        return false;
    }
    const std::uint32_t size = file.GetSize();
    SWorldParse parsed = ParseWorldFile({ file.Advance(size), size });
    switch (parsed.status) {
    case SWorldParse::Status::BadMagic:
        ShowErrorBox("Invalid Format");
        return false;
    case SWorldParse::Status::UnsupportedVersion:
        ShowErrorBox("C3dWorldRes :: Unsupported Version");
        return false;
    case SWorldParse::Status::Ok:
        break;
    }
    static_cast<SWorldFile&>(*this) = std::move(parsed.world);
    return true;
}

void C3dWorldRes::Reset()
{
    static_cast<SWorldFile&>(*this) = SWorldFile {};
}
