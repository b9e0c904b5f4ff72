#!/usr/bin/python3
"""Generates src/core/predict/LunarTable.inc, the table of Chinese lunar years.

The Chinese calendar is computed from astronomy in China Standard Time (UTC+8):

  * a lunar month begins on the civil day (UTC+8) of a new moon;
  * the twelve principal solar terms (zhongqi) are the moments when the Sun's
    apparent ecliptic longitude is a multiple of 30 degrees; the winter
    solstice (270 degrees) falls in month 11;
  * a suì runs from one month 11 up to the next; when it holds 13 months, the
    first month after month 11 that contains no principal term is a leap month
    and takes the number of the month before it;
  * the year changes at the first day of (non-leap) month 1.

Each line of the output is one lunar year: the Gregorian date of its new year,
the lengths of its months (a bit per month, first month in the highest bit, 1 =
30 days, 0 = 29 days) and its leap month (0 = none).

Where the computation disagrees with a table published by an observatory, the
observatory's table wins: see OVERRIDES below.

Usage: scripts/gen-lunar-table.py [OUTPUT]       (default: the path above)
       scripts/gen-lunar-table.py --report       near-midnight events, for review
       scripts/gen-lunar-table.py --check FILE   exit 1 unless FILE is what it would write
"""
import datetime
import math
import os
import sys

import ephem

FIRST_YEAR = 1898  # first lunar year in the table (its new year is in this Gregorian year)
LAST_YEAR = 2101   # last lunar year in the table
CST = 8 * ephem.hour

# Month starts (Gregorian date of the first day) that an observatory's published
# table gives differently from the computation, as  computed: published.
# Source: Hong Kong Observatory, Gregorian-Lunar Calendar Conversion Tables
# 1901-2100. Before 1929 the Chinese almanacs were reckoned in Beijing local
# time (UTC+7:46), and these three new moons fell a few minutes after midnight
# in UTC+8 but before it in Beijing time, so the published months begin a day
# earlier. Every other month start from 1901 to 2100 agrees with that table,
# including the closest call, the new moon of 2057-09-28 about ten seconds
# before midnight UTC+8, which both place on 2057-09-28.
OVERRIDES = {
    datetime.date(1914, 11, 18): datetime.date(1914, 11, 17),  # 甲寅年十月
    datetime.date(1916, 2, 4): datetime.date(1916, 2, 3),      # 丙辰年正月
    datetime.date(1920, 11, 11): datetime.date(1920, 11, 10),  # 庚申年十月
}


def sun_longitude(d):
    """Apparent geocentric ecliptic longitude of the Sun, degrees of date."""
    sun = ephem.Sun()
    sun.compute(d, epoch=d)
    eq = ephem.Equatorial(sun.g_ra, sun.g_dec, epoch=d)
    return math.degrees(ephem.Ecliptic(eq, epoch=d).lon)


def next_term(d, target):
    """First moment after d at which the Sun's longitude reaches `target` degrees."""
    # The Sun moves about 0.9856 degrees a day: step to just before, then bisect.
    lon = sun_longitude(d)
    ahead = (target - lon) % 360.0
    lo = ephem.Date(d + max(ahead / 1.02 - 2, 0))
    hi = ephem.Date(d + ahead / 0.95 + 2)

    def past(t):
        return ((sun_longitude(t) - target + 180.0) % 360.0) - 180.0 >= 0

    while past(lo):  # never start beyond the target
        lo = ephem.Date(lo - 1)
    while hi - lo > 1e-6:  # about 0.1 s
        mid = ephem.Date((lo + hi) / 2)
        if past(mid):
            hi = mid
        else:
            lo = mid
    return ephem.Date(hi)


def cst_date(d):
    """The civil date in UTC+8 of the moment d (UT)."""
    return ephem.Date(d + CST).datetime().date()


def new_moons(start, end):
    out = []
    d = ephem.next_new_moon(start)
    while d < end:
        out.append(d)
        d = ephem.next_new_moon(d + 1)
    return out


def principal_terms(start, end):
    """(moment, month number) of every principal term between start and end."""
    out = []
    d = ephem.Date(start)
    k = int(sun_longitude(d) // 30 + 1) % 12
    while d < end:
        d = next_term(d, k * 30.0)
        # 270 degrees (winter solstice) is month 11, 300 month 12, 330 month 1 ...
        out.append((d, (k + 1) % 12 + 1))
        d = ephem.Date(d + 20)
        k = (k + 1) % 12
    return out


def compute():
    start = ephem.Date(datetime.datetime(FIRST_YEAR - 1, 10, 1))
    end = ephem.Date(datetime.datetime(LAST_YEAR + 2, 3, 1))
    moons = new_moons(start, end)
    terms = principal_terms(start, end)
    starts = [cst_date(m) for m in moons]
    starts = [OVERRIDES.get(s, s) for s in starts]
    term_days = [(cst_date(t), n) for t, n in terms]

    def month_index(day):
        for i in range(len(starts) - 1):
            if starts[i] <= day < starts[i + 1]:
                return i
        raise ValueError(day)

    def has_term(i):
        return any(starts[i] <= day < starts[i + 1] for day, _ in term_days)

    solstices = [month_index(day) for day, n in term_days if n == 11 and starts[0] <= day < starts[-1]]
    # Number every month from one month 11 to the next.
    numbers = {}  # month index -> (number, leap)
    for a, b in zip(solstices, solstices[1:]):
        count = b - a
        if count not in (12, 13):
            raise ValueError(f"sui of {count} months from {starts[a]}")
        leap_at = None
        if count == 13:
            leap_at = next(i for i in range(a + 1, b) if not has_term(i))
        number = 11
        for i in range(a, b):
            if i == leap_at:  # repeats the number of the month before it
                numbers[i] = ((number - 2) % 12 + 1, True)
                continue
            numbers[i] = (number, False)
            number = number % 12 + 1
    # Cut into lunar years at every month 1; only whole years are kept.
    firsts = [i for i in sorted(numbers) if numbers[i] == (1, False)]
    years = []
    for a, b in zip(firsts, firsts[1:]):
        if all(i in numbers for i in range(a, b)):
            years.append((starts[a], [((starts[i + 1] - starts[i]).days, numbers[i]) for i in range(a, b)]))
    years = [y for y in years if FIRST_YEAR <= y[0].year <= LAST_YEAR]
    return moons, terms, years


def render(years):
    lines = [
        "// Generated by scripts/gen-lunar-table.py; do not edit by hand.",
        "// One lunar year a line: the Gregorian date of its first day (正月初一), its",
        "// month lengths (one bit a month, first month in the highest bit, 1 = 30 days),",
        "// and its leap month (0 = none; the leap month follows the month of that number).",
        "// New moons and principal solar terms in China Standard Time (UTC+8).",
    ]
    for day, months in years:
        bits = "".join("1" if length == 30 else "0" for length, _ in months)
        leap = next((n for _, (n, is_leap) in months if is_leap), 0)
        for length, _ in months:
            assert length in (29, 30)
        assert len(months) == (13 if leap else 12)
        mask = ("0b" + bits + ",").ljust(17)
        lines.append(f"{{{day.year}, {day.month:2d}, {day.day:2d}, {mask}{len(months)}, {leap:2d}}},")
    return "\n".join(lines) + "\n"


def report(moons, terms):
    """Events within 30 minutes of midnight in UTC+8: where a small error would move a day."""
    for kind, events in (("new moon", moons), ("term", [t for t, _ in terms])):
        for d in events:
            local = ephem.Date(d + CST).datetime()
            minutes = local.hour * 60 + local.minute + local.second / 60
            off = min(minutes, 1440 - minutes)
            if off < 30:
                print(f"{kind:8s} {local:%Y-%m-%d %H:%M:%S} UTC+8")


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "src", "core", "predict", "LunarTable.inc")
    moons, terms, years = compute()
    if argv[1:2] == ["--report"]:
        report(moons, terms)
        return 0
    text = render(years)
    if argv[1:2] == ["--check"]:
        with open(argv[2], encoding="utf-8") as f:
            same = f.read() == text
        print("table up to date" if same else "table differs from the computation")
        return 0 if same else 1
    out = argv[1] if len(argv) > 1 else default
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, out)
    print(f"{os.path.normpath(out)}: {len(years)} lunar years, {years[0][0]} .. {years[-1][0]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
