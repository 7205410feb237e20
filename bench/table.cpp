/*
 * Turns benchmark figures into rows of text and prints them to stdout as a table with
 * pipe-separated columns. ratioRow formats the numbers and judges the goal; printTable then only
 * measures, pads and prints, showing "-" for whatever a row lacks. Widths are counted in
 * characters, so that the non-ASCII goal sign doesn't shift the columns.
 */
#include "table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace zembrel::bench {

namespace {

// Counts characters, not bytes: "≤" takes three bytes and one column.
std::size_t columnsOf(const std::string& text)
{
    // UTF-8 continuation bytes have 10 as their top bits and are skipped: "≤ 0.30" is 8 bytes but
    // 6 columns.
    std::size_t columns = 0;
    for (const char byte : text)
        columns += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return columns;
}

std::string pad(const std::string& text, std::size_t width)
{
    const std::size_t columns = columnsOf(text);
    // Text wider than the column is kept whole; the test also keeps the unsigned subtraction from
    // wrapping round.
    return text + std::string(columns < width ? width - columns : 0, ' ');
}

} // namespace

std::string format(const char* pattern, double value)
{
    // Longer results are cut to 63 characters and the terminating null.
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), pattern, value);
    return text.data();
}

Row ratioRow(std::string figure, double value, std::string reference, double referenceValue,
             std::optional<double> goal)
{
    Row row;
    row.figure = std::move(figure);
    row.value = format(value < 10 ? "%.2f" : "%.1f", value);
    row.reference = std::move(reference);
    // Without a positive reference there is no ratio, and met then stays empty even when a goal is
    // given.
    row.ratio = referenceValue > 0 ? std::optional<double>(value / referenceValue) : std::nullopt;
    if (goal) {
        row.goal = format("≤ %.2f", *goal);
        if (row.ratio)
            row.met = *row.ratio <= *goal;
    }
    return row;
}

void printTable(const std::vector<Row>& rows)
{
    // The starting widths are those of the headings "figure" and "reference".
    std::size_t figureWidth = 6;
    std::size_t referenceWidth = 9;
    for (const auto& row : rows) {
        figureWidth = std::max(figureWidth, columnsOf(row.figure));
        referenceWidth = std::max(referenceWidth, columnsOf(row.reference));
    }
    std::printf("\n| %s | %s | %s | %s | %s | %s |\n", pad("figure", figureWidth).c_str(), pad("value", 12).c_str(),
                pad("reference", referenceWidth).c_str(), pad("ratio", 6).c_str(), pad("goal", 7).c_str(), "met");
    // Each run of dashes is two longer than its column, for the spaces on both sides of a cell.
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(figureWidth + 2, '-').c_str(), std::string(14, '-').c_str(),
                std::string(referenceWidth + 2, '-').c_str(), std::string(8, '-').c_str(), std::string(9, '-').c_str(),
                std::string(5, '-').c_str());
    for (const auto& row : rows) {
        const std::string ratio = row.ratio ? format("%.2f", *row.ratio) : "-";
        const std::string met = row.met ? (*row.met ? "yes" : "NO") : "-";
        std::printf("| %s | %s | %s | %s | %s | %s |\n", pad(row.figure, figureWidth).c_str(), pad(row.value, 12).c_str(),
                    pad(row.reference.empty() ? "-" : row.reference, referenceWidth).c_str(), pad(ratio, 6).c_str(),
                    pad(row.goal.empty() ? "-" : row.goal, 7).c_str(), pad(met, 3).c_str());
    }
}

} // namespace zembrel::bench
