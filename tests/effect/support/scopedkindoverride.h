#pragma once

#include "effect/primitives/primkinds.h"

// Swaps one kind's row for the life of the guard.
class ScopedKindOverride {
public:
    ScopedKindOverride(int kind, const SPrimKindRow& row) : m_kind(kind), m_previous(SetPrimKindRow(kind, row)) { }
    ~ScopedKindOverride() { SetPrimKindRow(m_kind, m_previous); }
    ScopedKindOverride(const ScopedKindOverride&) = delete;
    ScopedKindOverride& operator=(const ScopedKindOverride&) = delete;

private:
    int m_kind;
    SPrimKindRow m_previous;
};
