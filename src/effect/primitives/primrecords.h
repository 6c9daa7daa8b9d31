#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <memory>
#include <vector>

// Up to `Count` records of one primitive, each made (as `Fresh` gives it) the first time it is
// written and then kept where it is: the renderer holds pointers to triangle records until the
// frame ends, and code may hold one record while it reaches the next. Most primitives use a few
// of their records and many none of one kind, while one that held all of them from the start
// weighed 67 KB of triangle records and 7 KB of instance copies, however few it drew. The records
// come in blocks of about half a kilobyte, and a primitive that writes none allocates nothing.
template <typename Record, std::size_t Count, const Record& (*Fresh)()> class CPrimRecords {
public:
    // Record `index` (below Count); it and the ones before it are made when they are not yet.
    Record& operator[](std::size_t index)
    {
        assert(index < Count);
        while (m_made <= index) {
            if (m_made % kBlock == 0) {
                m_blocks.push_back(std::make_unique<Block>());
            }
            (*m_blocks.back())[m_made % kBlock] = Fresh();
            ++m_made;
        }
        return (*m_blocks[index / kBlock])[index % kBlock];
    }
    // Record `index` as it stands; one not made yet reads as a fresh record.
    const Record& operator[](std::size_t index) const
    {
        assert(index < Count);
        return index < m_made ? (*m_blocks[index / kBlock])[index % kBlock] : Fresh();
    }
    // The records made so far.
    std::size_t Made() const { return m_made; }

private:
    static constexpr std::size_t kBlock = std::max<std::size_t>(1, 512 / sizeof(Record));
    using Block = std::array<Record, kBlock>;

    std::vector<std::unique_ptr<Block>> m_blocks;
    std::size_t m_made = 0;
};
