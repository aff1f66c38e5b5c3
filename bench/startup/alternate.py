#!/usr/bin/env python3
# Launches several builds of korvo in turn, launch by launch, so that a busy
# machine's swings fall on all of them alike, each to its first frame
# (KORVO_EXIT_ON_FIRST_FRAME=1), and prints per build the median and
# quartiles of the wall time to the first-frame line and of the process's CPU
# time to its exit (its own children, such as dbus-launch, included).
#   bench/startup/alternate.py ROUNDS LABEL=PROGRAM [LABEL=PROGRAM ...]
# e.g., on a virtual display as xvfb.sh draws:
#   xvfb-run -a -s "-screen 0 1920x1080x24" bench/startup/alternate.py 60 \
#     before=/work/main/build/bin/korvo after=build/bin/korvo
import os, sys, time, subprocess, statistics, resource
n = int(sys.argv[1]); progs = [a.split('=', 1) for a in sys.argv[2:]]
env = dict(os.environ); env['KORVO_EXIT_ON_FIRST_FRAME'] = '1'
env['QT_QPA_PLATFORM'] = 'xcb' if env.get('DISPLAY') else 'offscreen'
res = {l: ([], []) for l, _ in progs}
for r in range(n):
    for label, exe in progs:
        t0 = time.monotonic()
        p = subprocess.Popen([exe], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        wall = None
        for line in p.stdout:
            if line.startswith(b'first-frame-ms'):
                wall = (time.monotonic() - t0) * 1e3
                break
        p.stdout.read()
        _, status, ru = os.wait4(p.pid, 0)
        if wall is None or status != 0:
            print('failed', label, status); continue
        res[label][0].append(wall); res[label][1].append((ru.ru_utime + ru.ru_stime) * 1e3)
def q(v):
    v = sorted(v); k = len(v)
    return v[k // 4], statistics.median(v), v[(3 * k) // 4]
for label, _ in progs:
    w, c = res[label]
    qw, qc = q(w), q(c)
    print(f'{label:16s} n={len(w):3d} first frame median {qw[1]:6.1f} ms (IQR {qw[0]:.0f}-{qw[2]:.0f})  CPU to exit median {qc[1]:6.1f} ms (IQR {qc[0]:.0f}-{qc[2]:.0f})')
