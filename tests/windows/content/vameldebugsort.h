#pragma once

#include "windows/content/vamelsearchentry.h"

using VamelSearchLess = bool (*)(const SVamelSearchEntry&, const SVamelSearchEntry&);

// std::stable_sort under the standard library's debug checks.
void DebugCheckedStableSort(SVamelSearchEntry* first, SVamelSearchEntry* last, VamelSearchLess less);
