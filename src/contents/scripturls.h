#pragma once

#include <string>

// Reads the two addresses `firstKey` and `secondKey` of the scripts' table `table` through the
// scripts' "GetTableStringValueForC" (the web-service address tables hold two each). An
// address that cannot be read (no script state, no function, no text) keeps its value. True
// when both were read.
bool ReadScriptUrls(const char* table, const char* firstKey, std::string& first, const char* secondKey,
    std::string& second);
