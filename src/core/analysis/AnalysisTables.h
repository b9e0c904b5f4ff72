#pragma once
// The analysis as tables of text: what the analysis window shows, copies and
// saves, and what corvanta-cli analyze prints. Cells are GBK; the CSV form is
// UTF-8 with a byte-order mark so that spreadsheets read the Chinese.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/DrawAnalysis.h"

namespace corvanta::analysis {

enum class TableId { Frequency, HotCold, Gaps, Trend, Distributions, Tests, Pairs };

struct Table {
  std::string title;                           // GBK
  std::vector<std::string> header;             // GBK
  std::vector<std::vector<std::string>> rows;  // GBK
};

// The command-line names of the tables: frequency, hotcold, gaps, trend,
// distributions, tests, pairs.
const std::vector<std::string>& tableNames();
std::optional<TableId> tableNamed(std::string_view name);

Table buildTable(const Analysis& a, TableId id);

// "最近100期（2025035期至2025134期），特码" (GBK). `history` is the number of
// draws the range was taken from: asking for all of them, or more, is 全部.
// 0 when unknown (then only asking for more than the range is 全部).
std::string rangeTitle(const Analysis& a, std::size_t requested, std::size_t history = 0);
// The same for a range of draws that was not analysed.
std::string rangeTitle(std::span<const Draw> range, Scope scope, std::size_t requested, std::size_t history = 0);
// The range in a file name: "最近100期_2025035-2025134_特码".
std::string rangeFileName(const Analysis& a, std::size_t requested, std::size_t history = 0);
// The same for a table that counts `scope` whatever the analysis counts (杀码回测 counts the special number).
std::string rangeFileName(const Analysis& a, std::size_t requested, std::size_t history, Scope scope);
// "07（12次，期望10.20） 13（11次，期望10.20） ...", and the note on ties left out (GBK).
std::string rankedText(const RankedList& list);

// Number forms of the tables: two decimals; p-values with four, "<0.0001" below.
std::string decimal(double v);
std::string pValueText(double p);

// Tab-separated lines with CR LF (GBK), for the clipboard.
std::string tabText(const Table& t);
// CSV (RFC 4180 quoting, CR LF) in UTF-8 with a byte-order mark. With a
// `title` (GBK) its first line says what the table covers.
std::string csvText(const Table& t, const std::string& title = {});
// The trend table as tabText / csvText give it, written straight from the
// analysis' matrix in one pass into a buffer reserved up front: the grid holds
// up to millions of cells, too many to make a string of each first. `eol`
// ends each line of the tab form.
std::string trendTabText(const Analysis& a, std::string_view eol = "\r\n");
// The same in UTF-8, for the clipboard.
std::string trendTabTextUtf8(const Analysis& a, std::string_view eol = "\r\n");
std::string trendCsvText(const Analysis& a, const std::string& title = {});

// The text report of corvanta-cli analyze: frequency with the hot and cold
// lists, gaps, distributions and tests (GBK, CR LF).
std::string reportText(const Analysis& a, std::size_t requested, std::size_t history = 0);

}  // namespace corvanta::analysis
