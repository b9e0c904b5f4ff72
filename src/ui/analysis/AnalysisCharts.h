#pragma once
// The charts of the analysis window's tabs: a view for them, a new chart in
// the tabs' look, the bars of the 49 numbers, and the running difference from
// a fair draw inside the band a fair draw keeps it in.
#include <QColor>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <utility>

#include "analysis/DrawAnalysis.h"

class QAreaSeries;
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;
class QWidget;

namespace corvanta::ui {

QChartView* chartView(QWidget* parent, const char* objectName);
// Puts a new chart in the view and frees the one it showed before.
void replaceChart(QChartView* view, QChart* chart);
// A chart with its legend on top, narrow margins and no animation.
QChart* newChart(const QString& title);
// A count axis from 0 with whole-number ticks (1, 2, 5 or a power of ten
// times them apart), so that no two labels read the same.
QValueAxis* countAxis(double top, const QString& title);

// Bars for the 49 numbers in the colour of each number's wave, with an
// optional dashed line at `expected` (none when every entry is 0).
QChart* numberChart(const QString& title, const std::array<double, analysis::kNumbers + 1>& values,
                    const std::array<double, analysis::kNumbers + 1>& expected);

// A running difference from a fair draw's expectation (a line) inside the
// band a fair draw keeps it in 95% of the time at each draw (an area between
// its edges). The chart owns every series; the caller adds the axes.
struct FairBandChart {
  QChart* chart = nullptr;
  QLineSeries* difference = nullptr;
  QLineSeries* upper = nullptr;  // the band's edges
  QLineSeries* lower = nullptr;
  QAreaSeries* band = nullptr;
};
// `between` (optional) is added after the band and under the difference.
FairBandChart newFairBandChart(const QString& title, const QString& differenceName, const QColor& fill,
                               const QColor& border, QLineSeries* between = nullptr);
// The difference and band at draws 1..n, from 0 at draw 0: `at(i)` gives the
// difference and the band's half-width after draw i + 1. At most about
// `points` of them (every k-th, and the last): a longer line has no more to
// show, and it is drawn anew on every change. Returns the largest size
// reached by the line or the band, at least 1.
double plotFairBand(const FairBandChart& chart, std::size_t n, std::size_t points,
                    const std::function<std::pair<double, double>(std::size_t)>& at);

}  // namespace corvanta::ui
