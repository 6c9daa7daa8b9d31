#include "appbase/thailexicon.h"

#include "platform/fs.h"
#include "resource/file.h"

bool CThaiLexicon::LoadFile(std::string_view name, bool dataFolder)
{
    CFile file;
    if (!file.Open(name, CFile::kModeRead, dataFolder)) {
        Clear();
        return false;
    }
    const std::uint32_t size = file.GetSize();
    const std::uint8_t* bytes = file.Advance(size);
    return LoadBytes(std::span<const std::uint8_t>(bytes, bytes ? size : 0));
}

bool CThaiLexicon::WriteFile(std::string_view name) const
{
    // The whole file is replaced: a lexicon appended behind an older one could not be read.
    return !m_data.empty() && plat::WriteWholeFile(name, FileBytes());
}
