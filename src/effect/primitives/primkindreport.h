#pragma once

#include <set>
#include <string>
#include <vector>

// Reports primitive kinds that cannot run, once per kind and process, on standard error: an
// illegal kind, or a kind without a step. A report from inside the world's
// step must not open a modal box (it would run nested frames of the same world). Main thread
// only.
class CPrimKindReport {
public:
    void ReportIllegal(int kind);
    void ReportNotBuilt(int kind);
    // The lines written so far, for tests; Clear forgets them and the kinds reported.
    const std::vector<std::string>& Lines() const { return m_lines; }
    void Clear();

private:
    void Report(std::set<int>& reported, int kind, std::string line);

    std::set<int> m_illegal;
    std::set<int> m_notBuilt;
    std::vector<std::string> m_lines;
};

extern CPrimKindReport g_primKindReport;
