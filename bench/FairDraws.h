#pragma once
// Record lines of random fair draws for the analysis benchmarks: seven
// different numbers a line, 150 periods a year from firstYear on.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <numeric>
#include <random>

#include "records/DrawRecords.h"
#include "text/Gbk.h"

namespace corvanta::bench {

// Appends fair draws to `store` until it holds `total` lines.
inline void appendFairDraws(records::DrawRecordStore& store, std::size_t total, int firstYear) {
  std::mt19937 rng(2018);
  std::array<int, 49> balls;
  std::iota(balls.begin(), balls.end(), 1);
  const std::string tail = text::gbk(" 马 金");
  for (int i = 0; store.size() < total; ++i) {
    std::shuffle(balls.begin(), balls.end(), rng);
    char line[64];
    const int year = firstYear + i / 150, period = i % 150 + 1;
    std::snprintf(line, sizeof line, "%04d%03d %04d%02d%02d %02d %02d %02d %02d %02d %02d %02d", year, period, year,
                  period % 12 + 1, period % 28 + 1, balls[0], balls[1], balls[2], balls[3], balls[4], balls[5],
                  balls[6]);
    store.push_back(line + tail);
  }
}

}  // namespace corvanta::bench
