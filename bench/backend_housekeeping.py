#!/usr/bin/env python3
"""Watches an idle back end from /proc, as the program's wait at its end
does, and prints on one line what its housekeeping amounts to:

  - the share of looks, one every 50 milliseconds, at which one of its
    threads was running or ready to run (state R);
  - the longest time one thread stayed runnable without going to sleep in
    between (its voluntary context switches unchanged), found by looking
    every few milliseconds, and that thread's name;
  - its processor time in clock ticks a second, and the most ticks within
    any one second;
  - the bytes it read and wrote.

Usage: backend_housekeeping.py <pid> <seconds>
"""
import glob
import sys
import time

LOOK_MS = 50
STEP_S = 0.002


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return None


def runnable_threads(pid):
    """{thread id: (name, voluntary context switches)} of its runnable threads."""
    found = {}
    for folder in glob.glob(f'/proc/{pid}/task/*'):
        stat = read(folder + '/stat')
        if stat is None or stat[stat.rindex(')') + 2] != 'R':
            continue
        status = read(folder + '/status') or ''
        sleeps = next((int(line.split()[1]) for line in status.splitlines()
                       if line.startswith('voluntary_ctxt_switches:')), -1)
        found[folder.rsplit('/', 1)[1]] = (stat[stat.index('(') + 1:stat.rindex(')')], sleeps)
    return found


def ticks(pid):
    stat = read(f'/proc/{pid}/stat')
    fields = stat[stat.rindex(')') + 2:].split()
    return int(fields[11]) + int(fields[12])


def io_bytes(pid):
    counts = dict(line.split(': ') for line in read(f'/proc/{pid}/io').splitlines())
    return int(counts['rchar']) + int(counts['wchar'])


def main():
    pid, seconds = int(sys.argv[1]), float(sys.argv[2])
    start = time.monotonic()
    first_io = io_bytes(pid)
    samples = []            # (seconds, runnable threads, ticks)
    while time.monotonic() - start < seconds:
        samples.append((time.monotonic() - start, runnable_threads(pid), ticks(pid)))
        time.sleep(STEP_S)
    spent_io = io_bytes(pid) - first_io

    # Stretches: a thread runnable at consecutive samples with the same sleeps.
    since, longest, longest_name = {}, 0.0, '-'
    before = {}
    for at, found, _ in samples:
        since = {t: since[t] if t in before and before[t][1] == s and t in since else at
                 for t, (_, s) in found.items()}
        for t, (name, _) in found.items():
            if at - since[t] > longest:
                longest, longest_name = at - since[t], name
        before = found
    # The looks the wait takes: the sample nearest each 50 milliseconds.
    looks, next_look = [], 0.0
    for at, found, _ in samples:
        if at >= next_look:
            looks.append(bool(found))
            next_look += LOOK_MS / 1000
    most, j = 0, 0
    for i in range(len(samples)):
        while samples[i][0] - samples[j][0] > 1.0:
            j += 1
        most = max(most, samples[i][2] - samples[j][2])
    span = samples[-1][0]
    print(f'runnable at {100 * sum(looks) / len(looks):4.1f}% of looks; longest runnable without sleeping '
          f'{1000 * longest:4.0f} ms ({longest_name}); {(samples[-1][2] - samples[0][2]) / span:.2f} ticks a second, '
          f'at most {most} in one second; {spent_io} bytes read and written')


main()
