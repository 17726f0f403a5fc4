#pragma once

// The program's own allocations (the C++ ones) so far, counted by the
// replacements of the global operator new that come with this file; a
// benchmark reports the difference across what it measures.

namespace bench_support {

long allocationCount();

}  // namespace bench_support
