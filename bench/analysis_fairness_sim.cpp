// Runs simulated fair histories through the analysis and prints how often
// each of its eight tests, any one of them, and the page's overall verdict
// say 不相符 (a false alarm: every history here is fair). A sound test says it
// in about 5% of fair histories; the overall verdict should stay at or under 5%.
//
// Then the same for 杀码回测 (special number only): the share of the 120 kill
// filters whose test alone says the count differs from what the filter's size
// explains, the page's verdict over them together (Holm), and one board (红波
// and 1尾 killed) tested alone.
//
// Last, 预测回测: for every draw the prediction of its date checked against
// the special number, each of its five parts tested alone, and the verdict
// over the five together (Holm), which says "better or worse than chance".
//
// Scenarios: the default range (last 100 draws) and a long range (1,000) of a
// game of 01..49, and a whole history whose game widened from 01..47 to
// 01..49 half way (the zodiac and element classes change with each lunar year
// throughout). Histories go through the record-line parser, so the number
// ranges and lunar years are found as the program finds them.
//
//   build/bench/analysis_fairness_sim [histories per scenario, default 2000] [seed]
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "analysis/Backtest.h"
#include "analysis/DrawAnalysis.h"
#include "analysis/PredictionBacktest.h"
#include "model/NumberModel.h"
#include "predict/LunarDate.h"
#include "records/DrawRecords.h"
#include "text/Gbk.h"

using namespace corvanta;

namespace {

struct Scenario {
  const char* name;
  int lowDraws;        // draws of a game of 01..47 first (0: none)
  int highDraws;       // then draws of a game of 01..49
  std::size_t window;  // the last this many draws are analysed (0: all)
};

// A fair history as record lines: two or three days between draws from
// 2010-01-02, the stored 特肖 and 五行 of the special number those of its lunar year.
records::DrawRecordStore history(const Scenario& s, std::mt19937_64& rng) {
  records::DrawRecordStore store;
  predict::GregorianDate date{2010, 1, 2};
  std::array<int, 49> pool{};
  for (int i = 0; i < s.lowDraws + s.highDraws; ++i) {
    const int top = i < s.lowDraws ? 47 : 49;
    for (int n = 0; n < top; ++n) pool[n] = n + 1;
    for (int k = 0; k < 7; ++k) {
      std::uniform_int_distribution<int> pick(k, top - 1);
      std::swap(pool[k], pool[pick(rng)]);
    }
    const int lunarYear = predict::lunarYearOf(date);
    char line[64];
    std::snprintf(line, sizeof line, "%04d%03d %04d%02d%02d %02d %02d %02d %02d %02d %02d %02d ", date.year,
                  i % 1000 + 1, date.year, date.month, date.day, pool[0], pool[1], pool[2], pool[3], pool[4], pool[5],
                  pool[6]);
    store.push_back(line + model::animalName(model::zodiacOfNumberInLunarYear(pool[6], lunarYear)) + " " +
                    model::elementName(model::elementOfNumberInLunarYear(pool[6], lunarYear)));
    date = predict::addDays(date, i % 2 ? 3 : 2);
  }
  return store;
}

}  // namespace

int main(int argc, char** argv) {
  const int histories = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 2018;
  const Scenario scenarios[] = {
      {"fair 01..49, last 100 draws", 0, 300, 100},
      {"fair 01..49, last 1000 draws", 0, 1000, 1000},
      {"01..47 then 01..49 (600 + 600 draws), all", 600, 600, 0},
  };
  std::printf("False-alarm rate (share of fair histories called 不相符), %d histories each, seed %llu\n", histories,
              seed);
  std::printf("A sound test stays near 5%%; 'any' is the chance that at least one of the tests alone says 不相符.\n\n");
  for (const Scenario& s : scenarios) {
    for (auto scope : {analysis::Scope::Special, analysis::Scope::AllSeven}) {
      std::mt19937_64 rng(seed);
      std::array<int, 8> rejected{}, tooFew{};
      int any = 0, overall = 0;
      std::vector<std::string> subjects;
      for (int h = 0; h < histories; ++h) {
        const auto draws = analysis::parseDraws(history(s, rng));
        const auto a = analysis::analyse(analysis::lastDraws(draws, s.window), scope);
        bool one = false;
        for (std::size_t t = 0; t < a.tests.size() && t < 8; ++t) {
          const auto v = a.tests[t].result.verdict;
          rejected[t] += v == analysis::Verdict::Inconsistent;
          tooFew[t] += v == analysis::Verdict::TooFewDraws;
          one = one || v == analysis::Verdict::Inconsistent;
        }
        any += one;
        overall += a.overall.verdict == analysis::Verdict::Inconsistent;
        if (subjects.empty())
          for (const auto& t : a.tests) subjects.push_back(text::utf8(t.subject));
      }
      std::printf("%s, %s\n", s.name, scope == analysis::Scope::Special ? "special number" : "all seven numbers");
      for (std::size_t t = 0; t < subjects.size() && t < 8; ++t) {
        std::printf("  %-12s %5.1f%%", subjects[t].c_str(), 100.0 * rejected[t] / histories);
        if (tooFew[t]) std::printf("   (样本不足 in %.0f%%)", 100.0 * tooFew[t] / histories);
        std::printf("\n");
      }
      std::printf("  any test     %5.1f%%\n  overall      %5.1f%%\n\n", 100.0 * any / histories,
                  100.0 * overall / histories);
    }
  }
  std::printf(
      "杀码回测 (special number): share of the filters flagged alone (p < 0.05), the page's verdict over\n"
      "the filters together (Holm), and a board with 红波 and 1尾 killed tested alone.\n\n");
  analysis::BoardChoice board;
  std::string unknown;
  analysis::boardChoiceOf({text::gbk("红波"), text::gbk("1尾")}, nullptr, board, unknown);
  for (const Scenario& s : scenarios) {
    std::mt19937_64 rng(seed);
    double flaggedShare = 0;
    int page = 0, boardFlagged = 0, anyFilter = 0;
    for (int h = 0; h < histories; ++h) {
      const auto draws = analysis::parseDraws(history(s, rng));
      const auto b = analysis::backtest(analysis::lastDraws(draws, s.window), board);
      flaggedShare += b.tested ? double(b.flagged) / b.tested : 0;
      page += b.verdict == analysis::Verdict::Inconsistent;
      anyFilter += b.flagged > 0;
      boardFlagged += b.board.test.tested && b.board.test.pValue < 0.05;
    }
    std::printf(
        "%s\n  filters flagged alone %5.1f%%\n  any filter alone      %5.1f%%\n  page verdict          %5.1f%%\n"
        "  board alone           %5.1f%%\n\n",
        s.name, 100.0 * flaggedShare / histories, 100.0 * anyFilter / histories, 100.0 * page / histories,
        100.0 * boardFlagged / histories);
  }
  std::printf(
      "预测回测 (special number): the share of fair histories in which each part of the prediction alone\n"
      "(p < 0.05), and the verdict over the five parts together (Holm), say better or worse than chance.\n\n");
  for (const Scenario& s : scenarios) {
    std::mt19937_64 rng(seed);
    std::array<int, analysis::kPredictionParts> alone{};
    int verdict = 0, anyPart = 0;
    for (int h = 0; h < histories; ++h) {
      const auto draws = analysis::parseDraws(history(s, rng));
      const auto b = analysis::predictionBacktest(analysis::lastDraws(draws, s.window));
      bool one = false;
      for (int k = 0; k < analysis::kPredictionParts; ++k) {
        const auto& t = b.parts[static_cast<std::size_t>(k)].test;
        const bool flagged = t.tested && t.pValue < 0.05;
        alone[static_cast<std::size_t>(k)] += flagged;
        one = one || flagged;
      }
      anyPart += one;
      verdict += b.verdict == analysis::Verdict::Inconsistent;
    }
    std::printf("%s\n", s.name);
    for (int k = 0; k < analysis::kPredictionParts; ++k)
      std::printf("  %s alone          %5.1f%%\n",
                  text::utf8(analysis::predictionPartName(static_cast<analysis::PredictionPart>(k))).c_str(),
                  100.0 * alone[static_cast<std::size_t>(k)] / histories);
    std::printf("  any part alone        %5.1f%%\n  verdict (Holm)        %5.1f%%\n\n", 100.0 * anyPart / histories,
                100.0 * verdict / histories);
  }
  return 0;
}
