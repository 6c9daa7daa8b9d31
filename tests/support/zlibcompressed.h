#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

// The bytes as one zlib stream, as the servers and the data files carry compressed pictures.
inline std::vector<std::uint8_t> ZlibCompressed(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> out(compressBound(uLong(bytes.size())));
    uLongf size = uLongf(out.size());
    EXPECT_EQ(compress(out.data(), &size, bytes.data(), uLong(bytes.size())), Z_OK);
    out.resize(size);
    return out;
}
