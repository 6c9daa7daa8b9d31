/*
 * Loads a ground file through the file layer and the parser and keeps the result in its own base
 * part.
 */
#include "resource/gndres.h"

#include "resource/file.h"

std::unique_ptr<CRes> CGndRes::Clone() const
{
    return std::make_unique<CGndRes>();
}

bool CGndRes::Load(const std::string& fullName)
{
    CFile file;
    if (!file.Open(fullName, CFile::kModeRead)) {
        return false;
    }
    const std::uint32_t size = file.GetSize();
    std::optional<SGndFile> parsed = ParseGndFile({ file.Advance(size), size });
    if (!parsed) {
        return false;
    }
    // Reached after a successful parse, so a failed load leaves the earlier contents in place.
    static_cast<SGndFile&>(*this) = std::move(*parsed);
    return true;
}

void CGndRes::Reset()
{
    static_cast<SGndFile&>(*this) = SGndFile {};
}
