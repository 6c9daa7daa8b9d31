#pragma once

// Play-time faults reported without stopping play, for the time of one run of the modes:
// data files that fail to load open no box (the resource manager logs each name once and names
// it once in the chat window), and script errors go to the log and the chat window instead of
// a box. Before it and after it (start-up and shut-down) the boxes of the readers and scripts
// stay. Main thread only.
class CPlayReports {
public:
    CPlayReports();
    ~CPlayReports();
    CPlayReports(const CPlayReports&) = delete;
    CPlayReports& operator=(const CPlayReports&) = delete;
};
