#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// A pool of per-frame records: Borrow lends the next record, Rewind makes every record
// lendable again. Records are never freed or moved while the pool lives, so a lent record
// keeps its address until the pool is rewound, and a reused record keeps what its last
// borrower wrote. The pool grows to the largest number of records a frame has borrowed.
// Main thread only.
template <class Record> class CRenderPool {
public:
    explicit CRenderPool(std::size_t initialRecords)
    {
        m_records.reserve(initialRecords);
        while (m_records.size() < initialRecords) {
            m_records.push_back(std::make_unique<Record>());
        }
    }

    Record* Borrow()
    {
        if (m_cursor == m_records.size()) {
            m_records.push_back(std::make_unique<Record>());
        }
        return m_records[m_cursor++].get();
    }
    void Rewind() { m_cursor = 0; }

    std::size_t Size() const { return m_records.size(); }
    std::size_t Lent() const { return m_cursor; }

private:
    std::vector<std::unique_ptr<Record>> m_records;
    std::size_t m_cursor = 0;
};
