#!/usr/bin/python3
"""Holds the host's lowpass(x, fc) against a convolution that numpy computes independently: the
windowed-sinc kernel of the host's filters (a Hamming window over ceil(2 fs / fc) taps to either
side, scaled to unit DC gain) applied to the signal with its edges mirrored about the edge sample.
Pulses of 1 to 6 samples, up and down, of 0.5 to 50 mV, on a slow wave, at the record's first
sample, in its middle and at its last, pass as the filter passes any signal: the filter is linear,
and nothing of a narrow pulse is taken out.

usage: check_lowpass_linear.py PENDREL"""
import csv
import io
import math
import os
import subprocess
import sys
import tempfile

import numpy as np


def kernel(cutoff, rate):
    reach = math.ceil(2.0 * rate / cutoff)
    band = 2.0 * cutoff / rate
    k = np.arange(-reach, reach + 1)
    sinc = np.sinc(band * k)  # sin(pi x) / (pi x)
    window = 0.54 + 0.46 * np.cos(np.pi * k / reach)
    taps = band * sinc * window
    return taps / taps.sum()


def filtered(x, taps):
    reach = len(taps) // 2
    padded = np.pad(x, reach, mode='reflect')  # ..., x2, x1 | x0, x1, x2, ...
    return np.convolve(padded, taps[::-1], mode='valid')


def signal(rate):
    n = int(4 * rate)
    t = np.arange(n) / rate
    x = 0.3 * np.sin(2 * np.pi * 1.3 * t)
    # (first sample, width in samples, height in mV)
    pulses = [(0, 1, 50.0), (int(0.5 * rate), 1, 5.0), (int(1.0 * rate), 2, -5.0),
              (int(1.5 * rate), 3, 2.0), (int(2.0 * rate), 4, 0.5), (int(2.5 * rate), 5, -50.0),
              (int(3.0 * rate), 6, 5.0), (n - 2, 2, -5.0)]
    for first, width, height in pulses:
        x[first:first + width] += height
    return x.astype(np.float32)


def run(pendrel, rate, cutoff, x):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'pulses.csv')
        with open(path, 'w') as f:
            f.write('time_s,ECG_mV\n')
            for i, v in enumerate(x):
                f.write('%.9g,%.9g\n' % (i / rate, v))
        out = subprocess.run([pendrel, 'channel', path, 'lowpass(Ch1,%g)' % cutoff],
                             check=True, capture_output=True, text=True).stdout
    return np.array([float(r['value']) for r in csv.DictReader(io.StringIO(out))])


def main():
    pendrel = sys.argv[1]
    failures = 0
    for rate in (250.0, 360.0, 500.0, 1000.0):
        for cutoff in (30.0, 60.0):
            x = signal(rate)
            expected = filtered(x.astype(np.float64), kernel(cutoff, rate))
            got = run(pendrel, rate, cutoff, x)
            worst = np.max(np.abs(got - expected)) if len(got) == len(expected) else math.inf
            # The host sums in single precision over up to 67 taps: a few parts in a million of
            # the largest sample.
            ok = worst <= 1e-5 * np.max(np.abs(x))
            print('%s %6.0f Hz, cutoff %3.0f Hz: %d samples, worst difference %.3g mV'
                  % ('ok  ' if ok else 'FAIL', rate, cutoff, len(got), worst))
            failures += not ok
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
