/*
 * Builds the Qt Charts pieces that the analysis tabs show: a chart view, charts in one common
 * look, a count axis with 1-2-5 steps, wave-coloured bars for the 49 numbers with an optional
 * expected-count line, and the fair-draw band chart. numberChart builds on newChart and sizes its
 * y axis through countAxis. newFairBandChart creates its series once, and plotFairBand refills
 * their points on every change, then returns the reach so that the caller can size the axes.
 */
#include "ui/analysis/AnalysisCharts.h"

#include <QAreaSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPainter>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "model/NumberModel.h"
#include "ui/analysis/AnalysisModels.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {

QChartView* chartView(QWidget* parent, const char* objectName) {
  auto* view = new QChartView(parent);
  view->setObjectName(u8(objectName));
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumHeight(220);
  return view;
}

// The view is given the new chart before the old one is deleted, so it never points at a freed
// chart; deleting the old chart also frees the series and axes it owns.
void replaceChart(QChartView* view, QChart* chart) {
  QChart* old = view->chart();
  view->setChart(chart);
  delete old;
}

QChart* newChart(const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->setAlignment(Qt::AlignTop);
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setAnimationOptions(QChart::NoAnimation);
  return chart;
}

QValueAxis* countAxis(double top, const QString& title) {
  // Adds 10% headroom, with a floor of 1 so an all-zero chart still gets an axis. The loop then
  // tries steps of 1, 2 and 5 times each power of ten until at most six steps cover it. For
  // example, top 40 gives want 44; the steps 1, 2 and 5 each need more than six ticks, and 10
  // needs 4.4, so high is 50 with 6 ticks from 0 to 50.
  const double want = std::max(1.0, top * 1.1);
  double step = 1;
  for (double unit = 1;; unit *= 10) {
    if (want / unit <= 6) {
      step = unit;
      break;
    }
    if (want / (2 * unit) <= 6) {
      step = 2 * unit;
      break;
    }
    if (want / (5 * unit) <= 6) {
      step = 5 * unit;
      break;
    }
  }
  const double high = std::ceil(want / step) * step;
  auto* y = new QValueAxis;
  y->setRange(0, high);
  y->setTickCount(static_cast<int>(high / step) + 1);
  y->setLabelFormat("%d");
  y->setTitleText(title);
  return y;
}

// The x axis is a value axis from 0.5 to 49.5, labelled every five numbers
// with a minor tick at each number (49 labels side by side are elided to
// dots); the bars of index 1..49 sit on their numbers, index 0 is an empty slot.
QChart* numberChart(const QString& title, const std::array<double, analysis::kNumbers + 1>& values,
                    const std::array<double, analysis::kNumbers + 1>& expected) {
  QChart* chart = newChart(title);
  auto* series = new QStackedBarSeries;
  // There is one stacked set per wave, and each number puts its value only in its own wave's set,
  // so each number shows a single bar in its wave's colour.
  std::array<QBarSet*, 3> sets{new QBarSet(u8("红波")), new QBarSet(u8("蓝波")), new QBarSet(u8("绿波"))};
  // These numbers serve only to fetch each wave's colour from waveColour.
  const std::array<int, 3> sample{1, 3, 5};  // a red, a blue and a green number
  double top = 0;
  bool withExpected = false;
  // top starts from the expected counts so that the dashed line also fits under the axis.
  for (int n = 1; n <= analysis::kNumbers; ++n) {
    top = std::max(top, expected[n]);
    withExpected = withExpected || expected[n] > 0;
  }
  // Bar index n is drawn at x = n, so index 0 is a zero bar at x = 0, outside the axis range.
  for (int w = 0; w < 3; ++w) *sets[w] << 0.0;
  for (int n = 1; n <= analysis::kNumbers; ++n) {
    const int wave = static_cast<int>(model::attributes(n).wave);
    for (int w = 0; w < 3; ++w) *sets[w] << (w == wave ? values[n] : 0.0);
    top = std::max(top, values[n]);
  }
  for (int w = 0; w < 3; ++w) {
    sets[w]->setColor(waveColour(sample[w]));
    sets[w]->setBorderColor(waveColour(sample[w]));
    series->append(sets[w]);
  }
  series->setBarWidth(0.75);
  chart->addSeries(series);
  auto* x = new QValueAxis;
  x->setRange(0.5, analysis::kNumbers + 0.5);
  x->setTickType(QValueAxis::TicksDynamic);
  // Major ticks fall on 5, 10, …, 45, and four minor ticks between them put one on each number.
  x->setTickAnchor(5);
  x->setTickInterval(5);
  x->setMinorTickCount(4);
  x->setMinorGridLineVisible(false);
  x->setLabelFormat("%02d");
  x->setGridLineVisible(false);
  auto* y = countAxis(top, QString());
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);

  series->attachAxis(x);
  series->attachAxis(y);
  if (withExpected) {
    // The expected count of each number: a step where some draws could not hold the higher numbers.
    auto* line = new QLineSeries;
    // The line is flat when entries 2..49 all equal entry 1; then its name carries that one value,
    // to two decimals.
    const bool flat = std::all_of(expected.begin() + 2, expected.end(), [&](double e) { return e == expected[1]; });
    line->setName(flat ? u8("期望次数 %1").arg(expected[1], 0, 'f', 2) : u8("期望次数"));
    for (int n = 1; n <= analysis::kNumbers; ++n) {
      // Two points per number, at n ± 0.5, draw a level step across the width of each bar.
      line->append(n - 0.5, expected[n]);
      line->append(n + 0.5, expected[n]);
    }
    QPen pen(QColor(60, 60, 60));
    pen.setStyle(Qt::DashLine);
    pen.setWidth(2);
    line->setPen(pen);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
  }
  return chart;
}

FairBandChart newFairBandChart(const QString& title, const QString& differenceName, const QColor& fill,
                               const QColor& border, QLineSeries* between) {
  FairBandChart c;
  c.chart = newChart(title);
  c.difference = new QLineSeries;
  c.difference->setName(differenceName);
  c.difference->setPen(QPen(QColor(30, 96, 210), 2));
  // An area series does not own its edges: the chart does, or they would
  // outlive it.
  c.upper = new QLineSeries(c.chart);
  c.lower = new QLineSeries(c.chart);
  c.band = new QAreaSeries(c.upper, c.lower);
  c.band->setName(u8("公平开奖95%范围"));
  c.band->setColor(fill);
  c.band->setBorderColor(border);
  // The band is added first and the difference last, so the difference line is drawn on top.
  c.chart->addSeries(c.band);
  if (between) c.chart->addSeries(between);
  c.chart->addSeries(c.difference);
  return c;
}

double plotFairBand(const FairBandChart& chart, std::size_t n, std::size_t points,
                    const std::function<std::pair<double, double>(std::size_t)>& at) {
  QList<QPointF> difference, upper, lower;
  // Every line starts at (0, 0): before any draw there is no difference and the band has zero
  // width.
  difference << QPointF(0, 0);
  upper << QPointF(0, 0);
  lower << QPointF(0, 0);
  double reach = 1;
  const auto add = [&](std::size_t i) {
    const auto [d, band] = at(i);
    // Draw i is plotted at x = i + 1, so x counts the draws.
    const double x = double(i + 1);
    difference << QPointF(x, d);
    upper << QPointF(x, band);
    lower << QPointF(x, -band);
    // reach starts at 1, so an empty or all-zero plot still gives the axes a nonzero size.
    reach = std::max({reach, std::abs(d), band});
  };
  // The sampling takes every step-th draw, ending on draw n. For example, n = 1001 and points =
  // 500 give step 2, so i runs 1, 3, …, 999; since 1001 % 2 = 1, i = 1000 is added last. When n <
  // points, step is 1 and every draw is kept; when n = 0, only the origin remains.
  const std::size_t step = std::max<std::size_t>(1, n / points);
  for (std::size_t i = step - 1; i < n; i += step) add(i);
  if (n > 0 && n % step != 0) add(n - 1);
  // replace swaps in all of a series' points in one call instead of appending them one by one.
  chart.difference->replace(difference);
  chart.upper->replace(upper);
  chart.lower->replace(lower);
  return reach;
}

}  // namespace corvanta::ui
