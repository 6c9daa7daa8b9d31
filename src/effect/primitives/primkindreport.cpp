/*
 * Writes one line per kind and cause to standard error and keeps a copy, with a separate set of
 * seen kinds for each cause.
 */
#include "effect/primitives/primkindreport.h"

#include <cstdio>

CPrimKindReport g_primKindReport;

void CPrimKindReport::ReportIllegal(int kind)
{
    Report(m_illegal, kind, "Illegal Effect PrimitiveId " + std::to_string(kind));
}

void CPrimKindReport::ReportNotBuilt(int kind)
{
    Report(m_notBuilt, kind, "Effect primitive kind " + std::to_string(kind) + " has no step");
}

void CPrimKindReport::Clear()
{
    m_illegal.clear();
    m_notBuilt.clear();
    m_lines.clear();
}

void CPrimKindReport::Report(std::set<int>& reported, int kind, std::string line)
{
    // The insertion fails for a kind already seen, which drops the repeat.
    if (!reported.insert(kind).second) {
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    m_lines.push_back(std::move(line));
}
