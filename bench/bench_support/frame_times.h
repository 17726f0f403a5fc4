#pragma once
// Timing helpers of the benchmarks that print their own medians, and their
// one count option.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The median, 0 for no values.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Reads the command line `program [option N]` into count (left as it is
// without the option); false, after saying why on standard error, for any
// other argument or a count below 1.
inline bool parseCountOption(int argc, char** argv, const char* option, int& count)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0 && i + 1 < argc) {
            count = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [%s N]\n", argv[0], option);
            return false;
        }
    }
    if (count < 1) {
        std::fprintf(stderr, "%s: %s needs a positive count\n", argv[0], option);
        return false;
    }
    return true;
}

}  // namespace bench
