#!/usr/bin/python3
"""Holds the band powers against the grid the density is shown on and against numpy.

Each case is an RR series made here: a sinus rhythm modulated at one or two fixed frequencies
(a line spectrum) or by noise filtered into the bands (a broad one), over 5 minutes, 30
minutes, 6 hours and a day; the day's beats come slowly (a large animal's rhythm, its bands
a quarter of the human ones), so that it holds no more beats than the 6 hours. The engine
(through band_power_driver) gives its Total, VLF, LF and HF power on grids of 100, 499, 500,
501 and 10000 frequencies; they must agree within 1 % of one another and of an independent
integral of the density: the series detrended and Hann-windowed with numpy, its Lomb-Scargle
periodogram from sums that spread each beat over the 8 nearest cells of a grid with Lagrange
weights and take numpy's FFT of it (Press and Rybicki's method), on a step of 1/(16T), scaled
so that its integral from 1/(4T) to half the inverse of the median interval is the series'
variance, and integrated over each band with the trapezoid rule. Total must lie within that
variance.

Usage: check_band_powers.py <band_power_driver>
"""
import json
import subprocess
import sys

import numpy as np

FREQUENCIES = [100, 499, 500, 501, 10000]
HUMAN = (0.5, 0.0, 0.04, 0.04, 0.15, 0.15, 0.45)  # max frequency, VLF, LF, HF edges (Hz)
TOLERANCE = 0.01


def beats(seconds, mean_rr, modulation, seed):
    """Beat times and the intervals ending at them: each interval the mean plus the modulation
    at the time of the beat that opens it."""
    rng = np.random.default_rng(seed)
    times, intervals, time = [], [], 0.0
    while time < seconds:
        interval = mean_rr + modulation(time, rng)
        time += interval
        times.append(time)
        intervals.append(interval)
    return np.array(times), np.array(intervals)


def lines(frequencies, amplitudes):
    return lambda t, rng: sum(a * np.sin(2 * np.pi * f * t) for f, a in zip(frequencies, amplitudes))


def broad(scale, mean_rr):
    """Noise in the bands: 120 sinusoids at random frequencies and phases across them."""
    rng = np.random.default_rng(7)
    f = scale * rng.uniform(0.003, 0.45, 120)
    phase = rng.uniform(0, 2 * np.pi, 120)
    amplitude = 0.05 * mean_rr / np.sqrt(60)
    return lambda t, _: amplitude * np.sum(np.sin(2 * np.pi * f * t + phase))


def cases():
    for seconds, name in ((300, "5 min"), (1800, "30 min"), (21600, "6 h"), (86400, "24 h")):
        slow = seconds == 86400
        mean, scale = (3.4, 0.25) if slow else (0.85, 1.0)
        bands = tuple(edge * scale for edge in HUMAN)
        one = lines([0.1 * scale], [0.04 * mean])
        two = lines([0.09 * scale, 0.27 * scale], [0.03 * mean, 0.05 * mean])
        yield f"one line, {name}", beats(seconds, mean, one, 1), bands
        yield f"two lines, {name}", beats(seconds, mean, two, 2), bands
        yield f"broad, {name}", beats(seconds, mean, broad(scale, mean), 3), bands


def detrended(t, rr):
    slope, intercept = np.polyfit(t, rr, 1)
    r = (t - t[0]) / (t[-1] - t[0])
    w = 0.5 - 0.5 * np.cos(2 * np.pi * r)
    w /= np.sqrt(np.mean(w * w))
    return (rr - (slope * t + intercept)) * w


def fast_sums(positions, weights, size):
    """Σ w·e^{2πi·k·p/size} for k = 0 .. size - 1 of points at real grid positions p: each
    point extirpolated to the 8 nearest cells with Lagrange weights, then numpy's FFT."""
    cells = np.zeros(size, dtype=complex)
    base = np.floor(positions).astype(np.int64) - 3
    lagrange = np.ones((len(positions), 8))
    for m in range(8):
        for j in range(8):
            if j != m:
                lagrange[:, m] *= (positions - (base + j)) / (m - j)
    np.add.at(cells, (base[:, None] + np.arange(8)[None, :]) % size, weights[:, None] * lagrange)
    return np.fft.ifft(cells) * size


def periodogram(t, z, step, count):
    """The unscaled Lomb-Scargle periodogram at k·step, k = 0 .. count - 1."""
    centred = t - t[0]
    size = 1 << int(np.ceil(np.log2(8 * count)))
    positions = centred * step * size
    s = fast_sums(positions % size, z, size)[:count]
    w = fast_sums((2 * positions) % size, np.ones(len(z)), size)[:count]
    n = len(z)
    yc, ys = s.real, s.imag
    cc, ss, cs = (n + w.real) / 2, (n - w.real) / 2, w.imag / 2
    tau = np.arctan2(2 * cs, cc - ss) / 2
    c, si = np.cos(tau), np.sin(tau)
    yct, yst = c * yc + si * ys, c * ys - si * yc
    cct = c * c * cc + 2 * c * si * cs + si * si * ss
    sst = c * c * ss - 2 * c * si * cs + si * si * cc
    with np.errstate(divide="ignore", invalid="ignore"):
        return yct ** 2 / cct + np.where(sst > 0, yst ** 2 / sst, 0.0)


def trapezoid(f, values, lo, hi):
    inside = (f > lo) & (f < hi)
    nodes = np.concatenate(([lo], f[inside], [hi]))
    at = np.interp(nodes, f, values)
    return np.sum(np.diff(nodes) * (at[1:] + at[:-1]) / 2)


def reference(t, rr, bands):
    z = detrended(t, rr)
    span = t[-1] - t[0]
    lowest, highest = 1 / (4 * span), 1 / (2 * np.median(rr))
    step = 1 / (16 * span)
    count = int(np.ceil(highest / step)) + 2
    f = step * np.arange(count)
    values = periodogram(t, z, step, count)
    variance = np.mean((z - z.mean()) ** 2)
    scale = variance / trapezoid(f, values, lowest, highest)
    fmax, edges = bands[0], bands[1:]
    power = lambda lo, hi: scale * trapezoid(f, values, max(lo, lowest), min(hi, highest))  # noqa: E731
    return variance, {"total": power(0, fmax), "vlf": power(edges[0], edges[1]),
                      "lf": power(edges[2], edges[3]), "hf": power(edges[4], edges[5])}


def main():
    driver = sys.argv[1]
    failed = False
    for name, (t, rr), bands in cases():
        text = "bands " + " ".join(repr(b) for b in bands) + "\n"
        text += "".join(f"{a!r} {b!r}\n" for a, b in zip(t, rr))
        engine = json.loads(subprocess.run([driver] + [str(n) for n in FREQUENCIES], input=text,
                                           capture_output=True, text=True, check=True).stdout)
        variance, expected = reference(t, rr, bands)
        problems = []
        for grid in engine:
            for band, value in expected.items():
                if not abs(grid[band] - value) <= TOLERANCE * value:
                    problems.append(f"{band} on {grid['frequencies']} frequencies: "
                                    f"{grid[band]!r} against {value!r}")
                if not abs(grid[band] - engine[0][band]) <= TOLERANCE * engine[0][band]:
                    problems.append(f"{band} on {grid['frequencies']} frequencies: {grid[band]!r} "
                                    f"against {engine[0][band]!r} on {engine[0]['frequencies']}")
            if not grid["total"] <= variance * (1 + 1e-9):
                problems.append(f"Total {grid['total']!r} above the variance {variance!r}")
        print(f"{name} ({len(t)} beats): {'ok' if not problems else 'FAILED'}")
        for p in problems:
            print("   ", p)
        failed |= bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
