#include "nlib/object.h"

#include <atomic>

namespace {

// Objects are made on the main thread today; the counter is atomic so that stays harmless
// if a worker ever makes one.
std::atomic<std::uint32_t> s_lastObjectId { 0 };

} // namespace

NObject::NObject()
    : m_objectId(s_lastObjectId.fetch_add(1) + 1)
{
}
