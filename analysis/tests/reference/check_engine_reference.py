#!/usr/bin/python3
"""Holds the analysis engine's statistics and spectrum against independent computations.

Each case is a recording of beats made here; the engine (through engine_reference_driver)
analyses it, and numpy and scipy compute the same results from the same beats:
- the time-domain statistics with numpy (standard deviations with ddof=1, the exact median),
  the beat-to-beat ones (SDSD, RMSSD, pRRx, SD1, SD2, the delta histogram, the Poincaré points)
  over the pairs of intervals that follow each other and both entered the series, each change
  taken from the two intervals; the histograms with numpy's floor and bincount, the segment
  means (SDARR) by segment index;
- the detrended, windowed series with numpy.polyfit and the window formulas;
- the periodogram with scipy.signal.lombscargle on the engine's detrended, windowed series;
  scipy's value is half the unscaled periodogram, and its times are taken from the middle of
  their span as the engine's are (the periodogram does not depend on the time origin, and
  angles of a day's seconds would round by 1e-11, too much for the weakest frequencies);
- the integrals of the periodogram (integration_frequencies: the multiples of a sixth of 1/T
  around the frequencies shown, each value from sums taken directly, periodogram_on_steps),
  each interval between neighbouring
  multiples by the cubic numpy.polyfit lays through the values at its four nearest ones (the
  first interval through its own two and the two after);
- the spectral density: the periodogram scaled so that its integral from a quarter of 1/T to
  the highest frequency the intervals show, half the inverse of their median, is the variance
  of the series, and none above that frequency;
- the share of the span from the first beat analysed to the last that the intervals cover, and
  no density at all where it is less than half;
- the band powers: the integral of that density over each band, where it lies between the
  lowest and the highest frequency shown, whatever the grid the density is shown on; none for
  any band where the intervals cover less than half of the span, none for a band less than
  half of which lies below the highest frequency shown, and no total unless every band has a
  power.
Everything must agree to 1e-9 relative.

Usage: check_engine_reference.py <engine_reference_driver>
"""
import json
import subprocess
import sys

import numpy as np
from scipy.signal import lombscargle

TOLERANCE = 1e-9
TWO_PI = 6.283185307179586
ADMITTED = 0x300


def detector_flags(rr, delta, previous_class, low, high):
    """A beat's class and usable flags as the detector sets them with ectopic beats excluded:
    class 1 outside the RR limits; 0x100 when normal; 0x200 when it and the beat before are."""
    beat_class = 0 if low <= rr <= high else 1
    flag = beat_class
    if beat_class == 0:
        flag |= 0x100
        if previous_class == 0 and not np.isnan(delta):
            flag |= 0x200
    return flag, beat_class


def make_case(name, seed, beats, mean_rr, tick_period, settings, start_time=0.0,
              time_offset=0.0, tick_base=0, ectopic=0.0, unusable=0.0, tail=10.0,
              premature=0.0, bigeminy=0.0):
    """Beats at whole ticks with a breathing rhythm, a slow wave and noise. With `premature`, a
    beat comes early at that rate, with its compensatory pause, and with `bigeminy` the pattern
    goes on; their flags are then those of the detector with ectopic beats excluded (RR limits
    0.7 and 1.5 of the mean)."""
    rng = np.random.default_rng(seed)
    positions, rrs, deltas, flags = [], [], [], []
    position, previous, elapsed = tick_base + 1000, np.nan, 0.0
    previous_class, pending = 255, []
    for i in range(beats):
        rr = mean_rr * (1 + 0.05 * np.sin(TWO_PI * 0.25 * elapsed)
                        + 0.04 * np.sin(TWO_PI * 0.03 * elapsed) + 0.02 * rng.standard_normal())
        if pending:
            rr = pending.pop(0)
        elif premature and rng.random() < premature:
            rr, pending = 0.6 * mean_rr, [1.4 * mean_rr]
            while rng.random() < bigeminy:
                pending += [0.6 * mean_rr, 1.4 * mean_rr]
        ticks = max(1, int(round(rr / tick_period)))
        rr = ticks * tick_period
        position += ticks
        elapsed += rr
        delta = rr - previous
        flag = ADMITTED
        draw = rng.random()
        if premature:
            flag, previous_class = detector_flags(rr, delta, previous_class, 0.7 * mean_rr,
                                                  1.5 * mean_rr)
        elif draw < ectopic:
            flag = ADMITTED | 1
        elif draw < ectopic + unusable:
            flag = 0x100
        positions.append(position)
        rrs.append(rr)
        deltas.append(delta)
        flags.append(flag)
        previous = rr
    lines = ["settings " + " ".join(repr(float(v)) for v in settings),
             f"record {tick_period!r} {start_time!r} {time_offset!r} {tick_base}",
             f"region 0 {position + int(tail / tick_period)}"]
    for p, rr, d, f in zip(positions, rrs, deltas, flags):
        lines.append(f"beat {p} {rr!r} {d!r} {1 / rr!r} {f}")
    return {"name": name, "input": "\n".join(lines) + "\n", "settings": settings,
            "tick_period": tick_period, "start_time": start_time, "time_offset": time_offset,
            "tick_base": tick_base, "positions": np.array(positions, dtype=float),
            "rr": np.array(rrs), "delta": np.array(deltas), "flags": np.array(flags),
            "region_end": position + int(tail / tick_period)}


HUMAN_BANDS = [0.0, 0.04, 0.04, 0.15, 0.15, 0.45]
CASES = [
    # bin width, automatic, threshold, segment length, max frequency, frequencies, window, bands
    make_case("rest, Hann", 1, 400, 0.9, 0.001,
              [0.01, 0, 0.05, 60.0, 0.5, 500, 5] + HUMAN_BANDS),
    make_case("five hours late in the day, Hamming, automatic bins", 2, 20000, 0.85, 0.001,
              [0.01, 1, 0.05, 300.0, 0.5, 500, 2] + HUMAN_BANDS,
              start_time=60000.0, time_offset=1.5, tick_base=100, tail=250.0),
    make_case("mouse, Blackman", 3, 3000, 0.1, 0.0005,
              [0.002, 0, 0.006, 60.0, 5.0, 500, 3, 0.0, 0.15, 0.15, 1.5, 1.5, 5.0]),
    make_case("ectopic and unusable beats, Welch", 4, 900, 0.8, 1 / 360,
              [0.01, 0, 0.05, 100.0, 0.5, 500, 4] + HUMAN_BANDS, ectopic=0.05, unusable=0.05),
    make_case("few beats, triangular", 5, 7, 1.0, 0.001,
              [0.01, 0, 0.05, 300.0, 0.5, 130, 1] + HUMAN_BANDS),
    make_case("rectangular, 360 Hz ticks", 6, 600, 0.7, 1 / 360,
              [0.005, 0, 0.02, 120.0, 0.5, 256, 0] + HUMAN_BANDS),
    make_case("premature beats and runs of bigeminy excluded, automatic bins", 7, 1500, 0.85,
              1 / 250, [0.01, 1, 0.05, 120.0, 0.5, 500, 5] + HUMAN_BANDS, premature=0.04,
              bigeminy=0.7),
    # Intervals that cover too little of their span for any band power.
    make_case("most beats left out, Hann", 8, 400, 0.9, 1 / 360,
              [0.01, 0, 0.05, 60.0, 0.5, 500, 5] + HUMAN_BANDS, unusable=0.85),
    # The highest frequency shown inside HF.
    make_case("a slow rhythm, Hann", 9, 300, 1.3, 0.001,
              [0.01, 0, 0.05, 60.0, 0.5, 500, 5] + HUMAN_BANDS),
    # Below most of HF, whose power is then undefined, and so is the total.
    make_case("a very slow rhythm, Hann", 10, 200, 2.2, 0.001,
              [0.01, 0, 0.05, 60.0, 0.5, 500, 5] + HUMAN_BANDS),
    # Gaps over a third of the span: the powers are still defined.
    make_case("a third of the beats left out, Hann", 11, 1200, 0.8, 1 / 360,
              [0.01, 0, 0.05, 60.0, 0.5, 500, 5] + HUMAN_BANDS, unusable=0.3),
]


def window(kind, t):
    r = (t - t[0]) / (t[-1] - t[0])
    formulas = {
        1: lambda: 1 - 2 * np.abs(r - 0.5),
        2: lambda: 0.54 - 0.46 * np.cos(2 * np.pi * r),
        3: lambda: 0.42 - 0.5 * np.cos(2 * np.pi * r) + 0.08 * np.cos(4 * np.pi * r),
        4: lambda: 1 - (2 * np.abs(r - 0.5)) ** 2,
        5: lambda: 0.5 - 0.5 * np.cos(2 * np.pi * r),
    }
    w = formulas.get(kind, lambda: np.ones_like(r))()
    return w / np.sqrt(np.mean(w ** 2))


def histogram(values, width):
    bins = np.floor(values / width).astype(np.int64)
    return bins.min(), np.bincount(bins - bins.min()).astype(float)


def segment_means(rr, t, start, end, length):
    index = np.floor((t - start) / length).astype(np.int64)
    means = [rr[index == k].mean() for k in np.unique(index) if start + (k + 1) * length <= end]
    return np.array(means)


def highest_shown(rr):
    """Half the inverse of the intervals' median: between the gaps of left-out intervals the
    series is still sampled once an interval."""
    return 1 / (2 * np.median(rr))


def coverage(t, rr):
    """The share of the span from the first beat to the last within an interval: each but the
    first (which lies before the span) covers at most the time since the beat before it."""
    return np.sum(np.clip(np.minimum(rr[1:], np.diff(t)), 0, None)) / (t[-1] - t[0])


def periodogram(t, z, frequencies):
    """The unscaled periodogram at `frequencies` (Hz), from the middle of the span; at 0 Hz the
    sine vanishes and the cosine is 1 on every sample: (Σz)²/n."""
    centred = t - (t[0] + t[-1]) / 2
    frequencies = np.asarray(frequencies, dtype=float)
    values = np.empty(len(frequencies))
    zero = frequencies == 0
    values[zero] = z.sum() ** 2 / len(z)
    if (~zero).any():
        values[~zero] = 2 * lombscargle(centred, z, TWO_PI * frequencies[~zero])
    return values


def periodogram_on_steps(t, z, frequencies):
    """The same at equally spaced frequencies, from the sums Σz·e^{iωt} and Σe^{2iωt} taken
    directly, each block of 64 frequencies' turns the block before's turned on by 64 steps
    (numpy.exp of every turn again every 1024 frequencies, so that no rounding builds up), and
    the formula with its phase from arctan2."""
    centred = t - (t[0] + t[-1]) / 2
    step = frequencies[1] - frequencies[0]
    block = np.arange(64)
    onward = np.exp(2j * np.pi * 64 * step * centred)[:, None]
    values = np.empty(len(frequencies))
    turns = None
    for start in range(0, len(frequencies), 64):
        if start % 1024 == 0:
            turns = np.exp(2j * np.pi * np.outer(centred, frequencies[start] + step * block))
        else:
            turns = turns * onward
        count = min(64, len(frequencies) - start)
        sums = z @ turns[:, :count]
        doubled = (turns[:, :count] ** 2).sum(axis=0)
        yc, ys = sums.real, sums.imag
        cc, ss, cs = (len(z) + doubled.real) / 2, (len(z) - doubled.real) / 2, doubled.imag / 2
        tau = np.arctan2(2 * cs, cc - ss) / 2
        c, s = np.cos(tau), np.sin(tau)
        yc_tau, ys_tau = c * yc + s * ys, c * ys - s * yc
        cc_tau = c * c * cc + 2 * c * s * cs + s * s * ss
        ss_tau = c * c * ss - 2 * c * s * cs + s * s * cc
        with np.errstate(divide="ignore", invalid="ignore"):
            sine_term = np.where(ss_tau > 0, ys_tau ** 2 / ss_tau, 0.0)
        values[start:start + count] = yc_tau ** 2 / cc_tau + sine_term
    zero = frequencies == 0
    values[zero] = z.sum() ** 2 / len(z)
    return values


def integration_frequencies(t, rr):
    """The lowest and highest frequencies shown, and the frequencies the integrals take the
    periodogram at: the multiples of 1/(6T) (or of the highest frequency over 16 n, when that
    is larger) from the one below the one at or below the lowest (0 Hz at the least) to the
    second above the highest."""
    span = t[-1] - t[0]
    lowest, highest = 1 / (4 * span), highest_shown(rr)
    step = max(1 / (6 * span), highest / (16 * len(t)))
    first = max(0.0, np.floor(lowest / step) - 1)
    last = np.ceil(highest / step) + 2
    return lowest, highest, step * np.arange(first, last + 1)


def cubic_integral(nodes, values, lo, hi):
    """The integral from lo to hi of the piecewise cubic through the values at the nodes: over
    each interval, the cubic through its four nearest nodes (the first interval's through the
    two after it), its coefficients solved from the nodes' Vandermonde matrix."""
    step = nodes[1] - nodes[0]
    k = np.arange(len(nodes) - 2)
    a = np.maximum(lo, nodes[k]) - nodes[k]
    b = np.minimum(hi, nodes[k + 1]) - nodes[k]
    used = b > a
    k, a, b = k[used] / 1, a[used] / step, b[used] / step
    k = k.astype(int)
    first = np.where(k == 0, 0, k - 1)
    # Node places in steps from each interval's start: -1 .. 2, or 0 .. 3 for the first.
    places = (first - k)[:, None] + np.arange(4)[None, :]
    vandermonde = places[:, :, None] ** np.arange(4)[None, None, :]
    coefficients = np.linalg.solve(vandermonde, values[first[:, None] + np.arange(4)])
    powers = np.arange(1, 5)
    antiderivative = lambda u: np.sum(coefficients * u[:, None] ** powers / powers, axis=1)  # noqa: E731
    return step * np.sum(antiderivative(b) - antiderivative(a))


def spectral_powers(t, rr, z, fmax, frequencies, bands):
    """The density on the grid and the powers the rules define: neither where the
    intervals cover less than half of the span, none for a band less than half of which lies
    below the highest frequency shown, no total unless every band has a power."""
    df = fmax / frequencies
    lowest, highest, nodes = integration_frequencies(t, rr)
    values = periodogram_on_steps(t, z, nodes)
    integral = cubic_integral(nodes, values, lowest, highest)
    variance = np.mean((z - z.mean()) ** 2)
    scale = variance / integral if integral > 0 else 0.0
    grid = np.arange(1, frequencies + 1, dtype=float) * df
    power = scale * periodogram(t, z, grid)
    power[grid > highest] = np.nan
    out = {"df": df, "power": power, "highest_shown": highest, "coverage": coverage(t, rr)}
    covered = out["coverage"] >= 0.5
    if not covered:
        power[:] = np.nan

    def band_power(lo, hi):
        return scale * cubic_integral(nodes, values, max(lo, lowest), min(hi, highest))

    for band, (lo, hi) in zip(("vlf", "lf", "hf"), zip(bands[0::2], bands[1::2])):
        below = (highest - lo) / (hi - lo)
        out[band] = band_power(lo, hi) if covered and below >= 0.5 else np.nan
    every = not any(np.isnan(out[band]) for band in ("vlf", "lf", "hf"))
    out["total"] = band_power(0.0, fmax) if every else np.nan
    return out


def reference(case, engine):
    s = case["settings"]
    bin_width, automatic, threshold, length, fmax, frequencies, kind = s[:7]
    dt, base = case["tick_period"], case["tick_base"]
    time_base = case["start_time"] - base * dt - case["time_offset"]
    all_rr = case["rr"]
    admitted = ((case["flags"] & ADMITTED) == ADMITTED) & ~np.isnan(case["delta"])
    # A change of RR counts where a beat and the one before it both entered the series; it is
    # taken from their two intervals.
    paired = admitted & np.concatenate(([False], admitted[:-1]))
    changes = np.full(len(all_rr), np.nan)
    changes[1:] = all_rr[1:] - all_rr[:-1]
    changes[~paired] = np.nan
    rr, delta_series = all_rr[admitted], changes[admitted]
    delta = changes[paired]
    t = time_base + (case["positions"][admitted] - base) * dt
    rate = 1 / rr
    n, m = len(rr), len(delta)
    ref = {"n": n, "t": t, "rr": rr, "delta": delta_series}
    ref["poincare_x"] = all_rr[np.nonzero(paired)[0] - 1]
    ref["poincare_y"] = all_rr[paired]

    ref["mean_rr"] = rr.mean()
    ref["sdrr"] = rr.std(ddof=1)
    ref["cvrr"] = ref["sdrr"] / ref["mean_rr"]
    ref["mean_rate"] = 60 * rate.mean()
    ref["sd_rate"] = 60 * rate.std(ddof=1)
    ref["sdsd"] = delta.std(ddof=1)
    ref["rmssd"] = np.sqrt(np.mean(delta ** 2))
    # A change equal to the threshold up to rounding is not a large one.
    large = np.abs(delta) - threshold > 1e-9 * np.maximum(np.abs(delta), threshold)
    ref["prrx"] = 100 * large.sum() / m
    ref["sd1"] = np.sqrt(0.5) * ref["sdsd"]
    # The spread of the Poincaré points along the line of identity.
    ref["sd2"] = np.sqrt(0.5) * (ref["poincare_x"] + ref["poincare_y"]).std(ddof=1)
    ref["median"] = np.median(rr)
    ref["sum_rr"] = rr.sum()
    ref["sum_squares_delta"] = (delta ** 2).sum()

    rr_width = 3.5 * ref["sdrr"] / np.cbrt(n) if automatic else bin_width
    delta_width = 3.5 * ref["sdsd"] / np.cbrt(m) if automatic else bin_width
    ref["rr_bin_width"], ref["delta_bin_width"] = rr_width, delta_width
    ref["rr_origin"], ref["rr_counts"] = histogram(rr, rr_width)
    ref["delta_origin"], ref["delta_counts"] = histogram(delta, delta_width)

    region_start = time_base + (0 - base) * dt
    region_end = time_base + (case["region_end"] - base) * dt
    means = segment_means(rr, t, region_start, region_end, length)
    ref["segment_count"] = len(means)
    ref["segment_sum"] = means.sum()
    ref["sdarr"] = means.std(ddof=1) if len(means) > 1 else np.nan

    slope, intercept = np.polyfit(t, rr, 1)
    ref["z"] = (rr - (slope * t + intercept)) * window(kind, t)

    z = np.array(engine["z"])
    ref.update(spectral_powers(t, rr, z, fmax, frequencies, s[7:13]))
    return ref


def compare(name, value, expected, scale=None):
    value, expected = np.asarray(value, dtype=float), np.asarray(expected, dtype=float)
    if value.shape != expected.shape:
        return [f"{name}: shape {value.shape}, expected {expected.shape}"]
    # No value (a change of RR without its pair) must be no value in both.
    unknown = np.isnan(expected)
    if (np.isnan(value) != unknown).any():
        i = int(np.argmax(np.isnan(value) != unknown))
        return [f"{name}: {value.flat[i]!r} against {expected.flat[i]!r} (entry {i})"]
    value, expected = value[~unknown], expected[~unknown]
    # Vectors whose entries pass through zero are held to their own largest size.
    allowed = TOLERANCE * (np.abs(expected) if scale is None else scale)
    bad = np.abs(value - expected) > allowed
    if not bad.any():
        return []
    i = int(np.argmax(np.abs(value - expected) - allowed))
    return [f"{name}: {value.flat[i]!r} against {expected.flat[i]!r} (entry {i})"]


def check(driver, case):
    result = subprocess.run([driver], input=case["input"], capture_output=True, text=True,
                            check=True)
    engine = json.loads(result.stdout)
    ref = reference(case, engine)
    problems = []
    for key, expected in ref.items():
        scale = None
        if key in ("z", "delta"):
            scale = np.nanmax(np.abs(expected))
        problems += compare(key, engine[key], expected, scale)
    return problems


def main():
    driver = sys.argv[1]
    failed = False
    for case in CASES:
        problems = check(driver, case)
        print(f"{case['name']}: {'ok' if not problems else 'FAILED'}")
        for p in problems:
            print("   ", p)
        failed |= bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
