#pragma once

#include <string>

// SAsyncWorkResult is the outcome a web-service work hands its feature manager: the source
// place that set it last and a short word. The features decide on `ok` alone; the rest is
// for diagnosis and never carries request data (tokens, addresses).
struct SAsyncWorkResult {
    int line = 0;
    std::string file;
    std::string message = "unknwon"; // spelled as the service logs expect it
    bool ok = false;

    // The outcome of a finished step.
    void Set(int atLine, const char* word, bool succeeded)
    {
        line = atLine;
        message = word;
        ok = succeeded;
    }

    // Back to "nothing known yet", as each new request starts.
    void Reset()
    {
        line = 0;
        file.clear();
        message = "unknwon";
        ok = false;
    }
};
