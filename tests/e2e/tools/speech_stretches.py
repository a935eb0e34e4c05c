# For each key's stretch of a run's sound (SDL's disk driver: mono float
# samples at 48 kHz), from the offset before its key to the next's: the
# milliseconds from the key's end (the offset after it) to the first sound,
# the seconds in which a voice's low notes sound (below 300 Hz, where the
# bell, above 800 Hz, has next to nothing), and the stretch's peak in
# millionths. Arguments: the file, then pairs of byte offsets, before and
# after each key. Stretches without a sound are left out.
import array, math, sys
data = open(sys.argv[1], 'rb').read()
s = array.array('f', data[:len(data) // 4 * 4])
offsets = [int(m) // 4 for m in sys.argv[2:]]
marks, after = offsets[0::2] + [len(s)], offsets[1::2]
rate = 48000
# Two second-order low passes at 300 Hz (Butterworth, bilinear transform).
w = math.tan(math.pi * 300 / rate)
k = 1 / (1 + math.sqrt(2) * w + w * w)
b0, b1, b2 = w * w * k, 2 * w * w * k, w * w * k
a1, a2 = 2 * (w * w - 1) * k, (1 - math.sqrt(2) * w + w * w) * k
def low(x):
    for _ in range(2):
        y, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
        for v in x:
            o = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, v, y1, o
            y.append(o)
        x = y
    return x
for a, b, k in zip(marks, marks[1:], after):
    part = s[a:b]
    onset = next((i for i, v in enumerate(part) if abs(v) > 0.005), None)
    if onset is None:
        continue
    onset = max(0, onset - (k - a))
    lows = low(part)
    win = rate // 100
    voiced = sum(1 for i in range(0, len(lows) - win, win)
                 if math.sqrt(sum(v * v for v in lows[i:i + win]) / win) > 0.004)
    print(onset * 1000 // rate, voiced / 100, int(max(abs(v) for v in part) * 1e6))
