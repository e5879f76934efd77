#!/usr/bin/python3
"""Writes EDF, EDF+, BDF and GDF files with numpy and struct from the published format
descriptions, reads them back with the small readers below, and checks that the host's readers
(through the driver given as the first argument) give every sample in physical units as those
readers do.

The files are shorter and longer than the host's read chunk, have data records of 1, 5, 10 and
30 s, one and several signals, and signals at rates of their own: the host puts the recording on
its fastest signal's rate and interpolates the slower ones on straight lines between their
samples, holding the last one, which the check does independently. A BDF file's Status signal is
left out, EDF+ annotation signals are no signals, an EDF+D file's data records after a pause
start a new record, and a file of annotations alone is refused."""
import math
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np

ANNOTATIONS = 'EDF Annotations'


def field(text, width):
    return text.encode('ascii')[:width].ljust(width)


def write_file(path, signals, records, duration, bdf=False, plus=None, onsets=None):
    """signals: dicts of label, unit, physical range, digital range, samples per record and the
    digital samples (one array for all records). An annotation signal, when `plus` is 'C' or
    'D', holds each data record's onset."""
    all_signals = list(signals)
    if plus:
        all_signals.append({'label': ANNOTATIONS, 'unit': '', 'pmin': -1, 'pmax': 1,
                            'dmin': -32768, 'dmax': 32767, 'spr': 30})
    count = len(all_signals)
    version = b'\xffBIOSEMI' if bdf else field('0', 8)
    reserved = f'EDF+{plus}' if plus else ('24BIT' if bdf else '')
    header = (version + field('X X X X', 80) + field('Startdate 02-MAR-2021 X X X', 80) +
              field('02.03.21', 8) + field('10.20.30', 8) + field(str(256 * (count + 1)), 8) +
              field(reserved, 44) + field(str(records), 8) + field(f'{duration:g}', 8) +
              field(str(count), 4))
    for name, width, key in (('label', 16, 'label'), ('transducer', 80, None), ('unit', 8, 'unit'),
                             ('pmin', 8, 'pmin'), ('pmax', 8, 'pmax'), ('dmin', 8, 'dmin'),
                             ('dmax', 8, 'dmax'), ('prefilter', 80, None), ('spr', 8, 'spr'),
                             ('reserved', 32, None)):
        for signal in all_signals:
            value = signal[key] if key else ''
            text = value if isinstance(value, str) else str(value) if isinstance(value, int) else f'{value:g}'
            header += field(text, width)
    size = 3 if bdf else 2
    with open(path, 'wb') as out:
        out.write(header)
        for record in range(records):
            for signal in all_signals:
                spr = signal['spr']
                if signal['label'] == ANNOTATIONS:
                    onset = onsets[record] if onsets else record * duration
                    text = f'+{onset:g}\x14\x14\x00'.encode('ascii')
                    out.write(text.ljust(spr * size, b'\x00'))
                    continue
                digital = signal['digital'][record * spr:(record + 1) * spr].astype('<i4')
                if bdf:
                    out.write(digital.view(np.uint8).reshape(-1, 4)[:, :3].tobytes())
                else:
                    out.write(digital.astype('<i2').tobytes())


def read_file(path):
    """The small independent reader: header fields, then each signal's physical samples and each
    data record's onset."""
    with open(path, 'rb') as f:
        data = f.read()
    bdf = data[:8] == b'\xffBIOSEMI'
    size = 3 if bdf else 2
    records = int(data[236:244])
    duration = float(data[244:252])
    count = int(data[252:256])
    plus = data[192:197] in (b'EDF+C', b'EDF+D')

    def column(offset, width):
        start = 256 + offset * count
        return [data[start + i * width:start + (i + 1) * width].decode('ascii').strip() for i in range(count)]
    labels, units = column(0, 16), column(96, 8)
    pmin, pmax = [float(v) for v in column(104, 8)], [float(v) for v in column(112, 8)]
    dmin, dmax = [float(v) for v in column(120, 8)], [float(v) for v in column(128, 8)]
    spr = [int(v) for v in column(216, 8)]
    record_bytes = sum(spr) * size
    body = np.frombuffer(data, dtype=np.uint8, offset=256 * (count + 1)).reshape(records, record_bytes)
    signals, onsets = [], []
    start = 0
    for i in range(count):
        part = body[:, start:start + spr[i] * size]
        start += spr[i] * size
        if labels[i] == ANNOTATIONS:
            for row in part:
                text = row.tobytes()
                onsets.append(float(text[:text.index(b'\x14')]))
            continue
        groups = part.reshape(-1, size).astype(np.int64)
        digital = groups[:, 0] | groups[:, 1] << 8
        if bdf:
            digital |= groups[:, 2] << 16
        bits = 8 * size
        digital = np.where(digital >= 1 << (bits - 1), digital - (1 << bits), digital)
        gain = (pmax[i] - pmin[i]) / (dmax[i] - dmin[i])
        physical = (digital - dmin[i]) * gain + pmin[i]
        signals.append({'label': labels[i], 'unit': units[i], 'rate': spr[i] / duration,
                        'spr': spr[i], 'values': physical, 'range': pmax[i] - pmin[i]})
    return {'signals': signals, 'duration': duration, 'onsets': onsets,
            'discontinuous': data[192:197] == b'EDF+D', 'plus': plus}


def write_gdf(path, signals, records, duration):
    """GDF 2.20 with int16 samples: binary fields, each signal-header field for every signal in
    turn."""
    count = len(signals)
    header = bytearray(256 * (count + 1))
    header[0:8] = b'GDF 2.20'
    struct.pack_into('<H', header, 184, count + 1)
    struct.pack_into('<q', header, 236, records)
    struct.pack_into('<II', header, 244, duration, 1)
    struct.pack_into('<H', header, 252, count)
    for i, signal in enumerate(signals):
        label = signal['label'].encode('ascii')
        header[256 + 16 * i:256 + 16 * i + len(label)] = label
        for offset, key in ((104, 'pmin'), (112, 'pmax'), (120, 'dmin'), (128, 'dmax')):
            struct.pack_into('<d', header, 256 + offset * count + 8 * i, float(signal[key]))
        struct.pack_into('<I', header, 256 + 216 * count + 4 * i, signal['spr'])
        struct.pack_into('<I', header, 256 + 220 * count + 4 * i, 3)  # int16
    with open(path, 'wb') as out:
        out.write(header)
        for record in range(records):
            for signal in signals:
                spr = signal['spr']
                out.write(signal['digital'][record * spr:(record + 1) * spr].astype('<i2').tobytes())


def read_gdf(path):
    with open(path, 'rb') as f:
        data = f.read()
    records, = struct.unpack_from('<q', data, 236)
    numerator, denominator = struct.unpack_from('<II', data, 244)
    count, = struct.unpack_from('<H', data, 252)
    duration = numerator / denominator
    spr = [struct.unpack_from('<I', data, 256 + 216 * count + 4 * i)[0] for i in range(count)]
    body = np.frombuffer(data, dtype='<i2', offset=256 * (count + 1)).reshape(records, sum(spr))
    signals = []
    start = 0
    for i in range(count):
        pmin, pmax, dmin, dmax = (struct.unpack_from('<d', data, 256 + offset * count + 8 * i)[0]
                                  for offset in (104, 112, 120, 128))
        label = data[256 + 16 * i:256 + 16 * (i + 1)].rstrip(b'\x00 ').decode('ascii')
        digital = body[:, start:start + spr[i]].reshape(-1).astype(np.int64)
        start += spr[i]
        signals.append({'label': label, 'rate': spr[i] / duration, 'spr': spr[i], 'range': pmax - pmin,
                        'values': (digital - dmin) * (pmax - pmin) / (dmax - dmin) + pmin})
    return {'signals': signals, 'duration': duration, 'onsets': [], 'discontinuous': False, 'plus': False}


def on_rate(values, spr, fastest, ticks):
    """A signal of `spr` samples per record on the grid of one of `fastest`: straight lines
    between its samples, its last sample held."""
    n = np.arange(ticks, dtype=np.int64)
    index = n * spr // fastest
    part = (n * spr % fastest) / fastest
    last = len(values) - 1
    before = values[np.minimum(index, last)]
    after = values[np.minimum(index + 1, last)]
    return np.where(index >= last, values[last], before + (after - before) * part)


def expected_records(edf):
    """The records the host should make: (start, {label: ticks}), and the rate."""
    kept = [s for s in edf['signals'] if s['label'] != 'Status']
    fastest = max(s['spr'] for s in kept)
    rate = fastest / edf['duration']
    onsets = edf['onsets'] or [i * edf['duration'] for i in range(len(kept[0]['values']) // kept[0]['spr'])]
    runs = [[0]]
    for i in range(1, len(onsets)):
        follows = abs(onsets[i] - (onsets[runs[-1][0]] + len(runs[-1]) * edf['duration'])) < 0.5 / rate
        if follows or not edf['discontinuous']:
            runs[-1].append(i)
        else:
            runs.append([i])
    records = []
    for run in runs:
        channels = {}
        for s in kept:
            values = s['values'][run[0] * s['spr']:(run[-1] + 1) * s['spr']]
            channels[s['label']] = on_rate(values, s['spr'], fastest, len(run) * fastest)
        records.append((onsets[run[0]], channels))
    return rate, records


def read_driver(driver, path):
    run = subprocess.run([driver, path], capture_output=True, text=True)
    if run.returncode != 0:
        return None, run.stderr.strip()
    lines = run.stdout.splitlines()
    records = []
    for line in lines[1:]:
        if line.startswith('record '):
            _, start, _ = line.split()
            records.append((float(start), {}))
            continue
        label, values = line.split(':', 1)
        records[-1][1][label] = np.array(values.split(), dtype=np.float64)
    return (float(lines[0]), records, run.stderr), None


def check(driver, path, notes=()):
    name = os.path.basename(path)
    read, refusal = read_driver(driver, path)
    if read is None:
        return f'{name}: the reader refused it: {refusal}'
    rate, records, stderr = read
    edf = read_gdf(path) if path.endswith('.gdf') else read_file(path)
    expected_rate, expected = expected_records(edf)
    if rate != expected_rate:
        return f'{name}: the rate is {rate} Hz, not {expected_rate} Hz'
    if len(records) != len(expected):
        return f'{name}: {len(records)} records, not {len(expected)}'
    ranges = {s['label']: s['range'] for s in edf['signals']}
    for number, ((start, got), (want_start, want)) in enumerate(zip(records, expected)):
        if abs(start - want_start) > 1e-9:
            return f'{name}: record {number} starts at {start} s, not {want_start} s'
        if list(got) != list(want):
            return f'{name}: record {number} has channels {list(got)}, not {list(want)}'
        for label, values in want.items():
            if len(got[label]) != len(values):
                return f'{name}: {label} has {len(got[label])} ticks, not {len(values)}'
            # float32 samples: a millionth of the signal's range.
            wrong = np.nonzero(np.abs(got[label] - values) > 1e-6 * ranges[label])[0]
            if len(wrong):
                i = wrong[0]
                return f'{name}: {label} differs first at tick {i}: {got[label][i]} != {values[i]}'
    for note in notes:
        if note not in stderr:
            return f'{name}: the notes do not say {note!r}: {stderr!r}'
    return None


def signal(rng, label, spr, records, bits=16, unit='uV', pmin=-3200.0, pmax=3200.0):
    high = (1 << (bits - 1)) - 1
    digital = rng.integers(-high - 1, high + 1, size=spr * records)
    digital[:2] = [-high - 1, high]  # the digital range's ends
    return {'label': label, 'unit': unit, 'pmin': pmin, 'pmax': pmax, 'dmin': -high - 1, 'dmax': high,
            'spr': spr, 'digital': digital}


def main():
    driver = sys.argv[1]
    rng = np.random.default_rng(54)
    failures = []
    cases = 0
    with tempfile.TemporaryDirectory() as folder:
        def case(name, signals, records, duration, notes=(), **options):
            nonlocal cases
            cases += 1
            path = os.path.join(folder, name)
            write_file(path, signals, records, duration, **options)
            failure = check(driver, path, notes)
            if failure:
                failures.append(failure)

        case('short.edf', [signal(rng, 'ECG', 360, 20, unit='mV', pmin=-10.24, pmax=10.235)], 20, 1)
        # 4.4 MB of data records: more than one read of the host's.
        case('long.edf', [signal(rng, 'ECG I', 1000, 1100), signal(rng, 'ECG II', 1000, 1100)], 1100, 1)
        case('rates.edf', [signal(rng, f'S{r}', r * 10, 3) for r in (1000, 800, 500, 975, 999)], 3, 10,
             notes=('interpolated to the recording\'s 1000 Hz', '"S800" (800 Hz)', '"S999" (999 Hz)'))
        case('status.bdf', [signal(rng, 'EXG1', 2048, 3, bits=24), signal(rng, 'EXG2', 2048, 3, bits=24),
                            signal(rng, 'Status', 2048, 3, bits=24)], 3, 1, bdf=True,
             notes=('left out: "Status"',))
        case('slow.bdf', [signal(rng, 'ECG', 500, 4, bits=24), signal(rng, 'Light', 64, 4, bits=24)], 4, 5,
             bdf=True, notes=('"Light" (12.8 Hz)',))
        case('sleep.edf', [signal(rng, 'ECG', 3000, 4), signal(rng, 'Resp', 30, 4)], 4, 30, plus='C',
             onsets=[0.5 + 30 * i for i in range(4)])
        case('pause.edf', [signal(rng, 'ECG', 200, 5)], 5, 1, plus='D', onsets=[0, 1, 2, 5, 6])

        for name, signals, records in (
                # More data records than one read of the file library's once covered.
                ('long.gdf', [signal(rng, 'ECG', 200, 700), signal(rng, 'Resp', 200, 700)], 700),
                ('rates.gdf', [signal(rng, 'ECG', 250, 40), signal(rng, 'Pleth', 100, 40),
                               signal(rng, 'SpO2', 1, 40)], 40)):
            cases += 1
            path = os.path.join(folder, name)
            write_gdf(path, signals, records, 1)
            failure = check(driver, path, ('"SpO2" (1 Hz)',) if name == 'rates.gdf' else ())
            if failure:
                failures.append(failure)

        cases += 1
        path = os.path.join(folder, 'notes.edf')
        write_file(path, [], 3, 0, plus='C')
        read, refusal = read_driver(driver, path)
        if read is not None or 'it holds no signals, only annotations' not in refusal:
            failures.append(f'notes.edf: not refused as holding no signals: {refusal}')
    for failure in failures:
        print(failure)
    print(f'{cases - len(failures)} of {cases} files read as written')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
