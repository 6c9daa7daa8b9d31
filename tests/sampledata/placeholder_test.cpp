/*
 * Passes with an empty body, so only compiling and linking can fail.
 */
#include <gtest/gtest.h>
TEST(SampleDataPlaceholder, Builds) {}
