#pragma once

#include <string>

// Reads the address `key` of the scripts' table `table` through the scripts'
// "GetTableStringValueForC"; an address that cannot be read (no script state, no function, no
// text) keeps its value. True when it was read.
bool ReadScriptUrl(const char* table, const char* key, std::string& url);

// Reads the two addresses `firstKey` and `secondKey` of the scripts' table `table` through the
// scripts' "GetTableStringValueForC" (the web-service address tables hold two each). An
// address that cannot be read keeps its value, and the second is asked for also when the first
// failed. True when both were read.
bool ReadScriptUrls(const char* table, const char* firstKey, std::string& first, const char* secondKey,
    std::string& second);
