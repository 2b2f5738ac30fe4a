#pragma once
#include "CheckResult.h"

#include <iosfwd>
#include <vector>

// Prints what the checks found, one finding a line, grouped by file and level, and tells whether
// anything would stop or mislead a run.
class TReport {
public:
    void Add(TFileResult file);
    // quiet: the findings alone, without headings and summary
    void Print(std::ostream& out, bool quiet) const;
    bool HasErrors() const;

private:
    std::vector<TFileResult> files;
};
