#pragma once
// Timing helpers the benchmarks share for the ratio lines they print after the
// Google Benchmark tables.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace benchtiming {

struct Timing {
    double meanUs = 0, medianUs = 0, p99Us = 0;
};

// Times `ops` single calls of op(i) after a warm-up of a tenth as many.
template <class Op>
Timing PerCall(int ops, Op&& op) {
    for (int i = 0; i < ops / 10; ++i) op(i);  // warm caches (and the store's log)
    std::vector<double> us(static_cast<size_t>(ops));
    for (int i = 0; i < ops; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        op(i);
        us[static_cast<size_t>(i)] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    double sum = 0;
    for (double v : us) sum += v;
    auto at = [&](double q) {
        auto nth = us.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(us.size() - 1));
        std::nth_element(us.begin(), nth, us.end());
        return *nth;
    };
    return {sum / static_cast<double>(us.size()), at(0.50), at(0.99)};
}

// Mean nanoseconds of f() over `ops` back-to-back calls.
template <class F>
double NsPerOp(int ops, F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < ops; ++i) f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / ops;
}

}  // namespace benchtiming
