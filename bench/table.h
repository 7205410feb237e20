#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zembrel::bench {

// One line of the table that the benchmark ends with.
struct Row {
    std::string figure;
    std::string value;
    std::string reference;
    std::optional<double> ratio;
    std::string goal; // "≤ 0.30"; empty for a figure without one
    std::optional<bool> met;
};

// A row with a ratio and, when goal is given, whether the ratio is at most goal.
Row ratioRow(std::string figure, double value, std::string reference, double referenceValue,
             std::optional<double> goal);

// printf-style formatting of one number.
std::string format(const char* pattern, double value);

void printTable(const std::vector<Row>& rows);

} // namespace zembrel::bench
