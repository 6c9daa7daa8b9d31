// Compiled in the standard library's debug mode, whose algorithms check the comparator they are
// given. Only plain records cross into this file, so nothing of the library's own containers
// meets the debug ones.
#define _GLIBCXX_DEBUG 1

#include "vameldebugsort.h"

#include <algorithm>

void DebugCheckedStableSort(SVamelSearchEntry* first, SVamelSearchEntry* last, VamelSearchLess less)
{
    std::stable_sort(first, last, less);
}
