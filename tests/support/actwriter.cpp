/*
 * Collects actions, events and delays through chained calls and serialises them in one pass. Build
 * compares the version at each optional field, so the same content gives a different byte layout
 * per version. It changes no member and can be called repeatedly.
 */
#include "support/actwriter.h"

#include "support/bytewriter.h"

ActWriter& ActWriter::AddAction(std::vector<SMotion> motions)
{
    // Each action gets its delay in the same step, so both vectors keep equal length. Build relies
    // on this, as it writes the delays without a count of their own.
    m_actions.push_back(std::move(motions));
    m_delays.push_back(4.0f);
    return *this;
}

ActWriter& ActWriter::AddEvent(std::string name)
{
    m_events.push_back(std::move(name));
    return *this;
}

ActWriter& ActWriter::SetDelay(std::size_t action, float delay)
{
    // The action has to be added first; at() throws std::out_of_range for an index that does not
    // exist yet.
    m_delays.at(action) = delay;
    return *this;
}

std::vector<std::uint8_t> ActWriter::Build() const
{
    ByteWriter w;
    w.Bytes("AC").U16(m_version).U16(static_cast<std::uint16_t>(m_actions.size())).Zeros(10);
    for (const auto& action : m_actions) {
        w.I32(static_cast<std::int32_t>(action.size()));
        for (const SMotion& motion : action) {
            for (const std::int32_t v : motion.box1) {
                w.I32(v);
            }
            for (const std::int32_t v : motion.box2) {
                w.I32(v);
            }
            // A declared count changes only this number. The loop below still writes every clip,
            // so count and data can disagree.
            w.I32(motion.declaredClips.value_or(static_cast<std::int32_t>(motion.clips.size())));
            for (const SClip& clip : motion.clips) {
                w.I32(clip.x).I32(clip.y).I32(clip.imageIndex).U32(clip.mirror);
                if (m_version < 0x200) {
                    continue;
                }
                w.U8(clip.red).U8(clip.green).U8(clip.blue).U8(clip.alpha).F32(clip.zoomX);
                if (m_version >= 0x204) {
                    w.F32(clip.zoomY);
                }
                w.I32(clip.angle).I32(clip.kind);
                if (m_version >= 0x205) {
                    w.I32(clip.width).I32(clip.height);
                }
            }
            if (m_version >= 0x200) {
                w.I32(motion.eventId);
            }
            if (m_version >= 0x203) {
                w.I32(static_cast<std::int32_t>(motion.attachPoints.size()));
                for (const auto& point : motion.attachPoints) {
                    w.I32(0x7777).I32(point[0]).I32(point[1]).I32(point[2]);
                }
            }
        }
    }
    if (m_version >= 0x201) {
        w.I32(static_cast<std::int32_t>(m_events.size()));
        for (const std::string& name : m_events) {
            w.Fixed(name, 40);
        }
    }
    if (m_version >= 0x202) {
        for (const float delay : m_delays) {
            w.F32(delay);
        }
    }
    return w.Data();
}

std::string ActWriter::BuildString() const
{
    // The range constructor keeps zero bytes, which a C string conversion would stop at.
    const std::vector<std::uint8_t> bytes = Build();
    return std::string(bytes.begin(), bytes.end());
}
