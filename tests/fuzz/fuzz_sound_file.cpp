#include "platform/sounddecode.h"
#include "platform/waveinfo.h"

#include <cstddef>
#include <cstdint>

// A sound file as the program takes it: its kind, its format when it plays as it is, and a
// decode of the compressed kinds, whose output must be a plain PCM WAV file (which the player
// may still refuse for its rate or channels, as it would the file itself).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    plat::IdentifySoundFile(bytes);
    plat::ReadWaveInfo(bytes);
    if (const auto decoded = plat::DecodeSoundFile(bytes)) {
        if (plat::IdentifySoundFile(*decoded) != plat::SoundFileKind::PcmWave
            || decoded->size() > plat::kMaxDecodedSoundBytes + 44) {
            __builtin_trap();
        }
    }
    return 0;
}
