#pragma once

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace zembrel::bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The median, not the mean: one run disturbed by the rest of the machine must not move it.
inline double median(std::vector<double> values)
{
    if (values.empty())
        throw std::invalid_argument("median of nothing");
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The value below which a fraction of the values lie (0.25, 0.5, 0.75), between neighbours.
inline double quantile(std::vector<double> values, double fraction)
{
    if (values.empty())
        throw std::invalid_argument("quantile of nothing");
    std::sort(values.begin(), values.end());
    const double at = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const auto above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

// Each a[i] / b[i]: runs made by turns, compared round by round.
inline std::vector<double> ratiosByRound(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        ratios.push_back(a[i] / b[i]);
    return ratios;
}

} // namespace zembrel::bench
