// Costs of the core services on the per-frame path: dispatching callbacks,
// comparing names and passing profiler scopes must not allocate.  The
// "allocations" counter of each benchmark must read 0.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "callback/callback.h"
#include "name/name.h"
#include "bench_support/allocation_count.h"
#include "profiler/profiler.h"

namespace {

struct Listener : Callback<Listener> {
    virtual void onFrame(double dt) = 0;
};
struct Summer : Listener {
    double sum = 0;
    void onFrame(double dt) override { sum += dt; }
};

void BM_Dispatch(benchmark::State& state)
{
    // Sized once and never grown, since attachBack takes the elements' addresses; declared before
    // the system, so the listeners are destroyed after it.
    std::vector<Summer> callbacks(static_cast<size_t>(state.range(0)));
    CallbackSystem<Listener> system;
    for (auto& c : callbacks)
        system.attachBack(&c);
    // Read after the vector is filled and the listeners are attached, so only allocations during
    // the dispatch loop count.
    const long before = bench_support::allocationCount();
    for (auto _ : state)
        system.dispatch(&Listener::onFrame, 0.016);
    // A total for the whole run, not per iteration: one allocation per dispatch over 1000
    // iterations would read 1000.
    state.counters["allocations"] = static_cast<double>(bench_support::allocationCount() - before);
    // One item is one listener call, so 1000 iterations with 256 listeners report 256000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Dispatch)->Arg(1)->Arg(16)->Arg(256);

// Never defined; it serves only as the type argument that sets these names apart from other kinds.
struct BenchKind;

void BM_NameCompare(benchmark::State& state)
{
    const Name<BenchKind> a = Name<BenchKind>::createUniqueName("node");
    const Name<BenchKind> b = Name<BenchKind>::createUniqueName("node");
    const long before = bench_support::allocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(a == b);
        benchmark::DoNotOptimize(a < b);
    }
    state.counters["allocations"] = static_cast<double>(bench_support::allocationCount() - before);
}
BENCHMARK(BM_NameCompare);

void BM_NameFromKnownText(benchmark::State& state)
{
    // Makes the name once before the baseline, so the loop measures text already seen and
    // first-use allocations stay out of the count.
    Name<BenchKind> first("textureDiffuse");
    benchmark::DoNotOptimize(first);
    const long before = bench_support::allocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(Name<BenchKind>("textureDiffuse"));
    state.counters["allocations"] = static_cast<double>(bench_support::allocationCount() - before);
}
BENCHMARK(BM_NameFromKnownText);

void BM_ProfilerScope(benchmark::State& state)
{
    const bool on = state.range(0) != 0;
    // Static, so the counter is looked up once and shared by the runs for both arguments.
    static ProfileCounter* counter =
        Profiler::getCounter(Name<Profile>("BM_ProfilerScope"), Name<Profile>(""));
    if (on)
        Profiler::instance().enable();
    const long before = bench_support::allocationCount();
    // Each iteration constructs and destroys one scope, so both entering and leaving it are
    // measured.
    for (auto _ : state)
        ProfilerScope scope(counter);
    state.counters["allocations"] = static_cast<double>(bench_support::allocationCount() - before);
    // The library may call this function several times, so the profiler is switched off and reset
    // to keep one run's state out of the next.
    Profiler::instance().disable();
    Profiler::instance().resetCounters();
}
BENCHMARK(BM_ProfilerScope)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
