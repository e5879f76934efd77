#!/usr/bin/python3
"""Holds the measurements of the host's table against numpy and scipy on the same beats.

The input file (written by the measurement tests) holds the analysis settings, the admitted
beats (time, RR, change of RR; seconds; the change is nan where the interval before is not in
the series, and the beat-to-beat statistics are over the others) and the values the table
showed, before formatting:
    settings THRESHOLD SEGMENT REGION_START REGION_END FMAX N WINDOW VLF_LO VLF_HI LF_LO LF_HI HF_LO HF_HI
    beat T RR DELTA
    value NAME NUMBER          (no number: the table showed no value)
The time-domain statistics come from numpy, the band powers from the spectral density made of
scipy.signal.lombscargle over the series detrended with numpy.polyfit and windowed (see
check_engine_reference.py); each is scaled as the table shows it (ms, ms², BPM, %) and must
agree to 1e-9 relative. A band the intervals cannot show has no value.

Usage: check_measurements.py <file>
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reference"))
from check_engine_reference import segment_means, spectral_powers, window  # noqa: E402

TOLERANCE = 1e-9


def read(path):
    settings, beats, values = None, [], {}
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "settings":
                settings = [float(w) for w in words[1:]]
            elif words[0] == "beat":
                beats.append([float(w) for w in words[1:]])
            elif words[0] == "value":
                values[words[1]] = float(words[2]) if len(words) > 2 else None
    return settings, np.array(beats), values


def defined(value):
    return None if np.isnan(value) else value


def share(part, whole):
    return None if whole == 0 or np.isnan(part) or np.isnan(whole) else 100 * part / whole


def sd2(rr, changes):
    """In ms: the spread along the line of identity of the Poincaré points (the previous RR,
    RR) of the intervals with a change of RR; none for fewer than two."""
    paired = ~np.isnan(changes)
    along = (2 * rr[paired] - changes[paired]) / np.sqrt(2)
    return None if len(along) < 2 else 1e3 * along.std(ddof=1)


def expected(settings, beats):
    threshold, segment, start, end, fmax, frequencies, kind = settings[:7]
    t, rr, changes = beats[:, 0], beats[:, 1], beats[:, 2]
    delta = changes[~np.isnan(changes)]
    n, m = len(rr), len(delta)
    rate = 1 / rr
    large = np.abs(delta) - threshold > 1e-9 * np.maximum(np.abs(delta), threshold)
    means = segment_means(rr, t, start, end, segment)
    ref = {
        "MeanRR": 1e3 * rr.mean(),
        "MedianRR": 1e3 * np.median(rr),
        "SDRR": 1e3 * rr.std(ddof=1),
        "CVRR": rr.std(ddof=1) / rr.mean(),
        "MeanRate": 60 * rate.mean(),
        "SDRate": 60 * rate.std(ddof=1),
        "SDSD": 1e3 * delta.std(ddof=1),
        "RMSSD": 1e3 * np.sqrt(np.mean(delta ** 2)),
        "pNNx": 100 * large.sum() / m,
        "SD1": 1e3 * np.sqrt(0.5) * delta.std(ddof=1),
        "SD2": sd2(rr, changes),
        "SDARR": 1e3 * means.std(ddof=1) if len(means) > 1 else None,
    }
    slope, intercept = np.polyfit(t, rr, 1)
    z = (rr - (slope * t + intercept)) * window(int(kind), t)
    powers = spectral_powers(t, rr, z, fmax, int(frequencies), settings[7:13])
    total, vlf, lf, hf = (powers[band] for band in ("total", "vlf", "lf", "hf"))
    # The normalised units and LF/HF share LF and HF between them: neither without the other.
    both = not np.isnan(lf) and not np.isnan(hf)
    ratio = lf / hf if both and hf != 0 else None
    ref.update({
        "TotalPower": defined(1e6 * total), "VLFPower": defined(1e6 * vlf),
        "LFPower": defined(1e6 * lf), "HFPower": defined(1e6 * hf),
        "VLFPowerPercent": share(vlf, total), "LFPowerPercent": share(lf, total),
        "HFPowerPercent": share(hf, total),
        "LFPowerNU": share(lf, total - vlf) if both else None,
        "HFPowerNU": share(hf, total - vlf) if both else None,
        "LFHFRatio": ratio,
    })
    return ref


def main():
    settings, beats, values = read(sys.argv[1])
    problems = []
    for name, want in expected(settings, beats).items():
        if name not in values:
            problems.append(f"{name}: not in the table")
            continue
        got = values[name]
        if want is None or got is None:
            if want is not got:
                problems.append(f"{name}: {got!r} against {want!r}")
        elif abs(got - want) > TOLERANCE * abs(want):
            problems.append(f"{name}: {got!r} against {want!r}")
    print(f"{len(beats)} beats, {len(values)} values: " + ("ok" if not problems else "FAILED"))
    for p in problems:
        print("   ", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
