#!/usr/bin/env python3
"""Times objects added to a window and then deleted one by one, in the real
back end, in windows of 1,000, 10,000 and 100,000 objects, and prints the
time per object at each size and the ratio of the largest size to the
smallest (goal: at most 2, so that taking down a large window costs no more
per object than a small one).

Each size runs in a back end of its own and handles 100,000 objects in all:
100 rounds of 1,000, 10 of 10,000 or one of 100,000. A warm-up round comes
first (so the figures compare steady states, not the JVM's first steps);
the timed part goes from the reply to one query to the reply to the next,
so the JVM's start and end are not in it. The figure is the back end's CPU
time (all its threads), which a busy machine disturbs less than the wall
time, shown too. The commands are the lines the library sends for
`window.add(new GRect(...))` and for deleting the rectangle, deleted in the
order they were added. Each figure is the median of several runs.

Usage: backend_objects.py <tvk.jar> [runs]
Environment: TVK_BENCH_JVM_OPTIONS, JVM options put before "-jar".
"""
import os
import statistics
import subprocess
import sys
import time

SIZES = (1000, 10000, 100000)
TOTAL = 100000
WARM_UP = 2000
# JVM options to start the back end with, to compare (say, collectors).
JVM_OPTIONS = os.environ.get('TVK_BENCH_JVM_OPTIONS', '').split()
WINDOW = ('GCompound.create("0x2")\n'
          'GWindow.create("0x1", 800, 600, "0x2")\n'
          'GWindow.setVisible("0x1", true)\n')
QUERY = 'GWindow.getCanvasWidth("0x1")\n'


def add_then_delete(first, count, rounds=1):
    ids = ['"0x%x"' % (first + 16 * k) for k in range(count)]
    adds = ''.join('GRect.create(%s, 10, 10)\nGCompound.add("0x2", %s)\n' % (i, i) for i in ids)
    deletes = ''.join('GObject.delete(%s)\n' % i for i in ids)
    return ((adds + deletes) * rounds + QUERY).encode()


def cpu_seconds(pid):
    """User and system time of the process so far, all its threads."""
    with open('/proc/%d/stat' % pid) as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def await_result(backend):
    while True:
        line = backend.stdout.readline()
        if not line:
            sys.exit('backend_objects: the back end ended early')
        if line.startswith(b'result:'):
            return


def seconds_per_object(jar, count):
    """CPU and wall time per object, in seconds."""
    backend = subprocess.Popen(['java'] + JVM_OPTIONS + ['-jar', jar, 'bench'], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    backend.stdin.write(WINDOW.encode() + add_then_delete(0x100000, WARM_UP))
    backend.stdin.flush()
    await_result(backend)     # the window's reply
    await_result(backend)     # the query after the warm-up
    timed = add_then_delete(0x7f0000000000, count, TOTAL // count)
    cpu, wall = cpu_seconds(backend.pid), time.perf_counter()
    backend.stdin.write(timed)
    backend.stdin.flush()
    await_result(backend)
    cpu, wall = cpu_seconds(backend.pid) - cpu, time.perf_counter() - wall
    backend.stdin.close()
    backend.wait()
    return cpu / TOTAL, wall / TOTAL


def main():
    jar = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    per_object = {}
    for count in SIZES:
        times = [seconds_per_object(jar, count) for _ in range(runs)]
        per_object[count] = statistics.median(cpu for cpu, _ in times)
        wall = statistics.median(wall for _, wall in times)
        print('objects added then deleted, %6d in a window  %.2f us CPU per object (%.2f us wall)'
              % (count, 1e6 * per_object[count], 1e6 * wall))
    ratio = per_object[SIZES[-1]] / per_object[SIZES[0]]
    print('ratio per object %d / %d  %.2f  (goal: at most 2)' % (SIZES[-1], SIZES[0], ratio))


if __name__ == '__main__':
    main()
