/*
 * Writes an SWorldFile as bytes in file order: header names, water, light and bounds, then the
 * object list, then the quad tree. Two version tests decide which fields appear, so changing the
 * version in the world changes the layout and not just the version bytes. The object list is
 * driven by types, each of which takes the next entry from its own list.
 */
#include "support/worldwriter.h"

#include "support/bytewriter.h"

namespace {

// True from version 1.minor on, and for every 2.x: with minor 4, version 1.3 fails while 1.4 and
// 2.0 pass.
bool AtLeast1(const SWorldFile& w, int minor)
{
    return (w.versionMajor == 1 && w.versionMinor >= minor) || w.versionMajor == 2;
}

// Version 1.x never passes, however high its minor number.
bool AtLeast2(const SWorldFile& w, int minor)
{
    return w.versionMajor == 2 && w.versionMinor >= minor;
}

void Floats(ByteWriter& out, const float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        out.F32(values[i]);
    }
}

} // namespace

std::vector<std::uint8_t> WorldWriter::Build() const
{
    const SWorldFile& w = world;
    ByteWriter out;
    out.Fixed(magic, 4).U8(w.versionMajor).U8(w.versionMinor);
    if (AtLeast2(w, 2)) {
        out.U8(w.rendererFlag.value_or(0));
    }
    out.Fixed(unusedName, 40).Fixed(w.groundFileName, 40);
    if (AtLeast1(w, 4)) {
        out.Fixed(w.attrFileName, 40);
    }
    out.Fixed(w.sourceFileName, 40);
    if (AtLeast1(w, 3)) {
        out.F32(w.waterLevel);
    }
    if (AtLeast1(w, 8)) {
        out.I32(w.waterType).F32(w.waveHeight).F32(w.waveSpeed).F32(w.wavePitch);
    }
    if (AtLeast1(w, 9)) {
        out.I32(w.waterAnimSpeed);
    }
    if (AtLeast1(w, 5)) {
        out.I32(w.lightLongitude).I32(w.lightLatitude);
        Floats(out, w.diffuse, 3);
        Floats(out, w.ambient, 3);
    }
    // The blocks follow the order in the file and not the version that brought them in, so this
    // one stands before the 1.6 bounds. Sorting them by version would shift the fields.
    if (AtLeast1(w, 7)) {
        out.U32(0);
    }
    if (AtLeast1(w, 6)) {
        for (const std::int32_t bound : w.bounds) {
            out.I32(bound);
        }
    }

    // Works on a copy, so the default order made below does not end up in objectTypes.
    std::vector<std::int32_t> types = objectTypes;
    if (types.empty()) {
        types.insert(types.end(), w.models.size(), 1);
        types.insert(types.end(), w.sounds.size(), 3);
        types.insert(types.end(), w.effects.size(), 4);
    }
    out.U32(objectCount.value_or(static_cast<std::uint32_t>(types.size())));
    // Each list has its own position: types 3, 1, 3 take sounds[0], models[0] and sounds[1]. A
    // type without an entry left makes at() throw std::out_of_range.
    std::size_t model = 0;
    std::size_t sound = 0;
    std::size_t effect = 0;
    for (const std::int32_t type : types) {
        out.I32(type);
        if (type == 1) {
            const SWorldModel& m = w.models.at(model++);
            if (AtLeast1(w, 3)) {
                out.Fixed(m.name, 40).I32(m.animType).F32(m.animSpeed).I32(m.blockType);
            }
            out.Fixed(m.modelName, 80).Fixed(m.nodeName, 80);
            Floats(out, m.position, 3);
            Floats(out, m.rotation, 3);
            Floats(out, m.scale, 3);
        } else if (type == 2) {
            out.Zeros(108);
        } else if (type == 3) {
            const SWorldSound& s = w.sounds.at(sound++);
            out.Fixed(s.name, 80).Fixed(s.waveName, 80);
            Floats(out, s.position, 3);
            out.U32(s.value).I32(s.width).I32(s.height).F32(s.range);
            // Every 2.x sound carries the interval, 2.0 included, while the quad tree below needs
            // 2.1.
            if (w.versionMajor == 2) {
                out.F32(s.intervalSeconds);
            }
        } else if (type == 4) {
            const SWorldEffect& e = w.effects.at(effect++);
            out.Fixed(e.name, 80);
            Floats(out, e.position, 3);
            out.I32(e.effectType);
            Floats(out, e.params, 5);
        }
    }
    if (AtLeast2(w, 1)) {
        for (const SWorldQuadBox& box : w.quadTree) {
            Floats(out, box.maximum, 3);
            Floats(out, box.minimum, 3);
            Floats(out, box.extent, 3);
            Floats(out, box.centre, 3);
        }
    }
    return out.Data();
}
