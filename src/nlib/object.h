#pragma once

#include <cstdint>

// NObject gives each of the library's threaded objects a process-wide id: 1, 2, 3, ... in
// the order of construction. The message manager maps these ids to receivers.
class NObject {
public:
    NObject();
    virtual ~NObject() = default;

    std::uint32_t GetObjectId() const { return m_objectId; }

private:
    std::uint32_t m_objectId;
};
