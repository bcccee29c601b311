// What the process holds in memory, for the counters of benchmarks: its resident set now and the
// highest it has been so far, in MiB. The peak is the whole process's: a benchmark that reports
// it is run alone for a peak of its own.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace test_support {

inline double ResidentMib() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(getpagesize()) / (1024.0 * 1024.0);
}

inline double PeakResidentMib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace test_support
