#pragma once

#include <cstdint>
#include <vector>

// The screen box of one drawn actor, dropped item or ground-skill object, filed while the
// camera draws a frame. Priority is the sum of the two depth values; kind is 0 actor, 1 item,
// 2 skill object, 3 and 4 further actor groups.
struct SPickRecord {
    float left = 0.0f;
    float top = 0.0f;
    float nearDepth = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float farDepth = 0.0f;
    std::int32_t objectId = 0;
    std::int32_t classId = 0; // items: 32001
    std::int32_t kind = 0;
    std::int32_t extra = 0;
};

// The pick records of the frame last drawn: emptied at the start of each drawing, filled by
// the objects as they draw, asked for the record under the cursor during the next frame's
// input. One static instance (g_ActorPickNode); main thread only.
class CActorPickNode {
public:
    virtual ~CActorPickNode() = default;

    // Empties the records and sets the screen rectangle.
    void Reset(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    void Clear() { m_records.clear(); }
    void AddRecord(const SPickRecord& record) { m_records.push_back(record); }
    // The record strictly containing (x, y) with the greatest priority above 0, the first
    // filed among equals; null when none. Valid until the records change.
    const SPickRecord* Pick(float x, float y) const;

    std::size_t RecordCount() const { return m_records.size(); }

private:
    std::int32_t m_rect[4] = {};
    // Kept by value: emptied each frame with its room kept, so drawing files boxes without
    // allocating.
    std::vector<SPickRecord> m_records;
};

extern CActorPickNode g_ActorPickNode;
