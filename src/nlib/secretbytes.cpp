/*
 * Zeroes memory through explicit_bzero; a size of 0 touches nothing.
 */
#include "nlib/secretbytes.h"

#include <cstring>

void WipeSecret(void* data, std::size_t sizeBytes)
{
    if (sizeBytes != 0) {
        explicit_bzero(data, sizeBytes);
    }
}
