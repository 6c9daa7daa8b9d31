#include "actor/gameactor.h"

#include <array>

namespace {

bool Bit(int option, int n)
{
    return ((std::uint32_t(option) >> n) & 1u) != 0;
}

struct SJobPair {
    int from;
    int to;
};

// The mount and riding rows, in the order they are tried: (option bit, job pairs).
struct SRidingRow {
    int bit;
    std::array<SJobPair, 9> pairs;
    int count;
};

constexpr SRidingRow kRidingRows[] = {
    { 5,
        { { { 7, 13 }, { 14, 21 }, { 4008, 4014 }, { 4030, 4036 }, { 4015, 4022 }, { 4066, 4082 }, { 4073, 4083 },
            { 4102, 4110 }, { 4037, 4044 } } },
        9 },
    { 15, { { { 4047, 4048 } } }, 1 },
    { 19, { { { 4054, 4080 }, { 4060, 4081 }, { 4096, 4109 } } }, 3 },
    { 23, { { { 4054, 4088 }, { 4060, 4089 } } }, 2 },
    { 24, { { { 4054, 4090 }, { 4060, 4091 } } }, 2 },
    { 25, { { { 4054, 4092 }, { 4060, 4093 } } }, 2 },
    { 26, { { { 4054, 4094 }, { 4060, 4095 } } }, 2 },
    { 21, { { { 4056, 4084 }, { 4062, 4085 }, { 4098, 4111 } } }, 3 },
    { 22, { { { 4058, 4086 }, { 4064, 4087 }, { 4100, 4112 } } }, 3 },
};

// Rows 7 to 16 of the display job; `withStarPairs` adds the pairs 4239 and 4241 of the last
// row, which only the display job uses.
// The option bits the rows below read: most actors have none of them.
constexpr std::uint32_t RidingBits()
{
    std::uint32_t bits = 1u << 15;
    for (const SRidingRow& row : kRidingRows) {
        bits |= 1u << row.bit;
    }
    return bits;
}

int MountedJob(int job, int option, bool withStarPairs)
{
    if ((std::uint32_t(option) & RidingBits()) == 0) {
        return job;
    }
    for (const SRidingRow& row : kRidingRows) {
        if (!Bit(option, row.bit)) {
            continue;
        }
        for (int i = 0; i < row.count; ++i) {
            if (row.pairs[std::size_t(i)].from == job) {
                return row.pairs[std::size_t(i)].to;
            }
        }
    }
    if (Bit(option, 15)) {
        if (job == 4226) {
            return 4238;
        }
        if (withStarPairs && job == 4239) {
            return 4243;
        }
        if (withStarPairs && job == 4241) {
            return 4244;
        }
    }
    return job;
}

} // namespace

int CGameActor::GetDisplayJob() const
{
    const int option = m_option;
    if (Bit(option, 12)) {
        return 22;
    }
    if (!Bit(option, 15)) {
        if (Bit(option, 16)) {
            return 26;
        }
        if (Bit(option, 18)) {
            return 27;
        }
        if (Bit(option, 27)) {
            return 28;
        }
        if (Bit(option, 28)) {
            return 29;
        }
        if (m_costumeFlag == 1) {
            return 30;
        }
    }
    return MountedJob(m_job, option, true);
}

int CGameActor::GetRidingJob(int job, int option)
{
    return MountedJob(job, option, false);
}
