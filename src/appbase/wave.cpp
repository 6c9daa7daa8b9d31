/*
 * Loads a sound file into memory, decoding ADPCM and MPEG input and keeping other bytes unchanged.
 * Load opens the file before it calls Reset, so a file that cannot be opened leaves the earlier
 * image in place, while a later failure leaves the object empty.
 */
#include "appbase/wave.h"

#include "appbase/errormsg.h"
#include "platform/sounddecode.h"
#include "resource/file.h"

std::unique_ptr<CRes> CWave::Clone() const
{
    // The loaded image is not carried over.
    return std::make_unique<CWave>();
}

bool CWave::Load(const std::string& fullName)
{
    CFile file;
    if (!file.Open(fullName, CFile::kModeRead)) {
        ErrorMsg("Wave :: Cannot find File : " + fullName);
        return false;
    }
    Reset();
    const std::uint32_t size = file.GetSize();
    const std::uint8_t* bytes = file.Advance(size);
    // A null pointer counts as a failed read only when the file has bytes.
    if (!bytes && size > 0) {
        return false;
    }
    const std::span<const std::uint8_t> image(bytes, size);
    const plat::SoundFileKind kind = plat::IdentifySoundFile(image);
    if (kind == plat::SoundFileKind::AdpcmWave || kind == plat::SoundFileKind::Mpeg) {
        auto decoded = plat::DecodeSoundFile(image);
        if (!decoded) {
            return false;
        }
        m_data = std::move(*decoded);
        m_decoded = true;
    } else {
        m_data.assign(image.begin(), image.end());
    }
    return true;
}

void CWave::Reset()
{
    m_data.clear();
    m_data.shrink_to_fit();
    m_decoded = false;
}
