/*
 * Parses a world file into its header settings, placed objects, light direction and quad tree.
 * ParseWorldFile checks the signature and version, then runs ReadHeader, ReadObjects and
 * ReadQuadTree on one reader, whose position ties them to that order. CVersion decides which
 * fields a file holds, so a wrong version test would shift what is read after it. Once the version
 * is accepted, a file that ends early is still Ok: what was not read keeps its default, and
 * incomplete records are left out.
 */
#include "resource/worldfile.h"

#include "nlib/bytereader.h"

#include <cmath>
#include <cstring>

namespace {

// The record sizes exclude the 4-byte type in front and must equal what the readers below consume.
// A model is 80 + 80 + 9 * 4 = 196, with 40 + 12 more from version 1.3; a sound is 80 + 80 + 12 +
// 16 = 188, plus 4 for the interval in major version 2; an effect is 80 + 12 + 4 + 20 = 116.
constexpr std::size_t kNameBytes = 40;
constexpr std::size_t kLongNameBytes = 80;
constexpr std::size_t kModelRecordBytes = 196;
constexpr std::size_t kModelHeaderBytes = kNameBytes + 12;
constexpr std::size_t kLightRecordBytes = 108;
constexpr std::size_t kSoundRecordBytes = 192;
constexpr std::size_t kOldSoundRecordBytes = 188;
constexpr std::size_t kEffectRecordBytes = 116;

enum ObjectType : std::int32_t {
    kObjectModel = 1,
    kObjectLight = 2,
    kObjectSound = 3,
    kObjectEffect = 4,
};

// A read that the file is too short for leaves its target as it was.
void ReadInto(NByteReader& reader, std::int32_t& target)
{
    if (reader.Has(4)) {
        target = reader.ReadI32();
    }
}

void ReadInto(NByteReader& reader, float& target)
{
    if (reader.Has(4)) {
        target = reader.ReadF32();
    }
}

void ReadInto(NByteReader& reader, std::string& target, std::size_t fieldBytes)
{
    if (reader.Has(fieldBytes)) {
        target = reader.ReadFixedString(fieldBytes);
    }
}

void ReadWorldFloats(NByteReader& reader, float* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = reader.ReadF32();
    }
}

// Answers whether a field exists in the version of the file. AtLeast1 also holds for all of major
// version 2, whatever its minor number: 2.0 passes AtLeast1(9), while 1.4 fails AtLeast1(5). Major
// version 0 is accepted but passes none of the field tests, so it gets the oldest layout.
class CVersion {
public:
    CVersion(std::uint8_t major, std::uint8_t minor)
        : m_major(major)
        , m_minor(minor)
    {
    }
    bool IsAccepted() const { return m_major <= 1 || (m_major == 2 && m_minor <= 2); }
    bool AtLeast1(std::uint8_t minor) const { return (m_major == 1 && m_minor >= minor) || m_major == 2; }
    bool AtLeast2(std::uint8_t minor) const { return m_major == 2 && m_minor >= minor; }
    bool IsMajor2() const { return m_major == 2; }

private:
    std::uint8_t m_major;
    std::uint8_t m_minor;
};

// The blocks stand in file order, not in order of version: the four bytes added in 1.7 lie before
// the bounds added in 1.6. Sorting the tests by number would misread the later fields.
void ReadHeader(NByteReader& reader, const CVersion& version, SWorldFile& world)
{
    if (version.AtLeast2(2) && reader.Has(1)) {
        world.rendererFlag = reader.ReadU8();
    }
    // The first name field is passed over and not kept.
    reader.Skip(kNameBytes);
    ReadInto(reader, world.groundFileName, kNameBytes);
    if (version.AtLeast1(4)) {
        ReadInto(reader, world.attrFileName, kNameBytes);
    }
    ReadInto(reader, world.sourceFileName, kNameBytes);
    if (version.AtLeast1(3)) {
        ReadInto(reader, world.waterLevel);
    }
    if (version.AtLeast1(8)) {
        ReadInto(reader, world.waterType);
        ReadInto(reader, world.waveHeight);
        ReadInto(reader, world.waveSpeed);
        ReadInto(reader, world.wavePitch);
    }
    if (version.AtLeast1(9)) {
        ReadInto(reader, world.waterAnimSpeed);
    }
    if (version.AtLeast1(5)) {
        ReadInto(reader, world.lightLongitude);
        ReadInto(reader, world.lightLatitude);
        for (float& value : world.diffuse) {
            ReadInto(reader, value);
        }
        for (float& value : world.ambient) {
            ReadInto(reader, value);
        }
    }
    if (version.AtLeast1(7)) {
        reader.Skip(4);
    }
    if (version.AtLeast1(6)) {
        for (std::int32_t& bound : world.bounds) {
            ReadInto(reader, bound);
        }
    }
}

SWorldModel ReadModel(NByteReader& reader, const CVersion& version)
{
    SWorldModel model;
    if (version.AtLeast1(3)) {
        model.name = reader.ReadFixedString(kNameBytes);
        model.animType = reader.ReadI32();
        model.animSpeed = reader.ReadF32();
        model.blockType = reader.ReadI32();
        // Written as a negated comparison so that NaN is caught along with zero and negative
        // speeds. 100 is kept, 100.5 becomes 1.
        if (!(model.animSpeed > 0.0f) || model.animSpeed > 100.0f) {
            model.animSpeed = 1.0f;
        }
    }
    model.modelName = reader.ReadFixedString(kLongNameBytes);
    model.nodeName = reader.ReadFixedString(kLongNameBytes);
    ReadWorldFloats(reader, model.position, 3);
    ReadWorldFloats(reader, model.rotation, 3);
    ReadWorldFloats(reader, model.scale, 3);
    return model;
}

SWorldSound ReadSound(NByteReader& reader, const CVersion& version)
{
    SWorldSound sound;
    sound.name = reader.ReadFixedString(kLongNameBytes);
    sound.waveName = reader.ReadFixedString(kLongNameBytes);
    ReadWorldFloats(reader, sound.position, 3);
    sound.value = reader.ReadU32();
    sound.width = reader.ReadI32();
    sound.height = reader.ReadI32();
    sound.range = reader.ReadF32();
    // Only major version 2 stores the interval; for older files the member keeps its default.
    // ReadObjects has already checked for the matching record length.
    if (version.IsMajor2()) {
        sound.intervalSeconds = reader.ReadF32();
    } else {
        // Older files copied their names into the record with room for a terminator.
        sound.name.resize(std::min<std::size_t>(sound.name.size(), kLongNameBytes - 1));
        sound.waveName.resize(std::min<std::size_t>(sound.waveName.size(), kLongNameBytes - 1));
    }
    return sound;
}

SWorldEffect ReadEffect(NByteReader& reader)
{
    SWorldEffect effect;
    effect.name = reader.ReadFixedString(kLongNameBytes);
    ReadWorldFloats(reader, effect.position, 3);
    effect.effectType = reader.ReadI32();
    ReadWorldFloats(reader, effect.params, 5);
    return effect;
}

// Reads objects until the count is reached or the file ends; a record cut off by the end of
// the file is dropped, since its bytes are not there.
void ReadObjects(NByteReader& reader, const CVersion& version, SWorldFile& world)
{
    std::uint32_t count = 0;
    if (reader.Has(4)) {
        count = reader.ReadU32();
    }
    // From version 1.3 a model takes 196 + 52 = 248 bytes, before that 196. The full length is
    // checked ahead of ReadModel, which has no length checks of its own.
    const std::size_t modelBytes = kModelRecordBytes + (version.AtLeast1(3) ? kModelHeaderBytes : 0);
    const std::size_t soundBytes = version.IsMajor2() ? kSoundRecordBytes : kOldSoundRecordBytes;
    // The count comes from the file and is not used to reserve memory, so an oversized one merely
    // ends the loop when no type field is left.
    for (std::uint32_t i = 0; i < count && reader.Has(4); ++i) {
        switch (reader.ReadI32()) {
        case kObjectModel:
            if (!reader.Has(modelBytes)) {
                return;
            }
            world.models.push_back(ReadModel(reader, version));
            break;
        case kObjectLight:
            // Light records are not kept, but must be stepped over to reach the next type field.
            if (!reader.Skip(kLightRecordBytes)) {
                return;
            }
            break;
        case kObjectSound:
            if (!reader.Has(soundBytes)) {
                return;
            }
            world.sounds.push_back(ReadSound(reader, version));
            break;
        case kObjectEffect:
            if (!reader.Has(kEffectRecordBytes)) {
                return;
            }
            world.effects.push_back(ReadEffect(reader));
            break;
        default:
            // Another type has no known record length, so only its type field is consumed, and it
            // still counts as one object.
            break;
        }
    }
}

void ReadQuadTree(NByteReader& reader, SWorldFile& world)
{
    // Nodes the file does not reach keep this box, whose y range runs from -1000000 to 1000000.
    // All nodes are created first, so the tree has kQuadTreeNodes entries even when the data stops
    // early.
    SWorldQuadBox empty;
    empty.maximum[1] = 1000000.0f;
    empty.minimum[1] = -1000000.0f;
    world.quadTree.assign(SWorldFile::kQuadTreeNodes, empty);
    for (SWorldQuadBox& box : world.quadTree) {
        // The size of the struct serves as the size of the record, so it must stay equal to the 12
        // floats, 48 bytes, read below.
        if (!reader.Has(sizeof(SWorldQuadBox))) {
            return;
        }
        ReadWorldFloats(reader, box.maximum, 3);
        ReadWorldFloats(reader, box.minimum, 3);
        ReadWorldFloats(reader, box.extent, 3);
        ReadWorldFloats(reader, box.centre, 3);
    }
}

// Row vectors: (0, 1, 0) times the X rotation rows (1, 0, 0), (0, c, s), (0, -s, c) gives
// (0, cx, sx); times the Y rotation rows (c, 0, -s), (0, 1, 0), (s, 0, c) gives the result.
void ComputeLightDirection(std::int32_t latitude, std::int32_t longitude, float (&direction)[3])
{
    const float pi = 3.141592f;
    const float x = static_cast<float>(latitude) * pi / 180.0f;
    const float y = static_cast<float>(longitude) * pi / 180.0f;
    // The result has length 1 up to rounding. Latitude 0 gives (0, 1, 0) for any longitude;
    // latitude 90 with longitude 90 gives about (1, 0, 0).
    direction[0] = std::sin(x) * std::sin(y);
    direction[1] = std::cos(x);
    direction[2] = std::sin(x) * std::cos(y);
}

} // namespace

SWorldParse ParseWorldFile(std::span<const std::uint8_t> bytes)
{
    SWorldParse result;
    NByteReader reader(bytes);
    // Zeroed so that the comparison has defined bytes to work on even if the file is too short to
    // fill them.
    char magic[4] = {};
    reader.ReadBytes(magic, sizeof(magic));
    if (std::memcmp(magic, "VXSW", 4) != 0) {
        result.status = SWorldParse::Status::BadMagic;
        return result;
    }
    SWorldFile& world = result.world;
    world.versionMajor = reader.ReadU8();
    world.versionMinor = reader.ReadU8();
    const CVersion version(world.versionMajor, world.versionMinor);
    // A file that ends before both version bytes is reported as an unsupported version as well.
    if (reader.Failed() || !version.IsAccepted()) {
        result.status = SWorldParse::Status::UnsupportedVersion;
        return result;
    }
    ReadHeader(reader, version, world);
    ReadObjects(reader, version, world);
    // Must follow ReadHeader, which fills in the two angles; files before 1.5 have none and use
    // the defaults of SWorldFile.
    ComputeLightDirection(world.lightLatitude, world.lightLongitude, world.lightDirection);
    if (version.AtLeast2(1)) {
        ReadQuadTree(reader, world);
    }
    result.status = SWorldParse::Status::Ok;
    return result;
}
