#!/usr/bin/env python3
"""How often a speech recogniser hears the 36 names right.

Arguments: WORK TRIALS NOISE LABEL[:GAIN]=DIR... Each DIR holds a.wav ..
z.wav and 0.wav .. 9.wav (mono, 16 bits, 16 kHz). Every clip is multiplied
by GAIN, or without one brought to a peak of half of full scale, given a
quarter of a second of silence on each side and white noise of NOISE (RMS,
full scale 1), and heard by pocketsphinx with its en-us model, restricted
by a grammar to the 36 names. Trial t gives every set the same noise.
Prints, per set, the names heard right in each trial and in all; WORK/heard
has every clip's answer.
"""
import array
import os
import random
import re
import subprocess
import sys
import wave

NAMES = {c: c for c in 'abcdefghijklmnopqrstuvwxyz'}
NAMES.update(zip('0123456789', 'zero one two three four five six seven eight nine'.split()))
# The dictionary's letters, without "a" as the word "uh".
PRONUNCIATIONS = {
    'a': ['EY'], 'b': ['B IY'], 'c': ['S IY'], 'd': ['D IY'], 'e': ['IY'], 'f': ['EH F'],
    'g': ['JH IY'], 'h': ['EY CH'], 'i': ['AY'], 'j': ['JH EY'], 'k': ['K EY'], 'l': ['EH L'],
    'm': ['EH M'], 'n': ['EH N'], 'o': ['OW'], 'p': ['P IY'], 'q': ['K Y UW'], 'r': ['AA R'],
    's': ['EH S'], 't': ['T IY'], 'u': ['Y UW'], 'v': ['V IY'], 'w': ['D AH B AH L Y UW'],
    'x': ['EH K S'], 'y': ['W AY'], 'z': ['Z IY'],
    'zero': ['Z IH R OW', 'Z IY R OW'], 'one': ['W AH N', 'HH W AH N'], 'two': ['T UW'],
    'three': ['TH R IY'], 'four': ['F AO R'], 'five': ['F AY V'], 'six': ['S IH K S'],
    'seven': ['S EH V AH N'], 'eight': ['EY T'], 'nine': ['N AY N'],
}
MODEL = '/usr/share/pocketsphinx/model/en-us/en-us'
RATE = 16000


def read(path):
    with wave.open(path, 'rb') as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (1, 2, RATE):
            sys.exit(f'{path}: not mono 16-bit {RATE} Hz')
        return [v / 32768 for v in array.array('h', w.readframes(w.getnframes()))]


def write(path, samples):
    data = array.array('h', (max(-32767, min(32767, round(v * 32767))) for v in samples))
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def main():
    work, trials, noise = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    sets = []
    for arg in sys.argv[4:]:
        label, path = arg.split('=', 1)
        gain = None
        if ':' in label:
            label, g = label.split(':')
            gain = float(g)
        sets.append((label, path, gain))
    os.makedirs(work, exist_ok=True)
    with open(f'{work}/names.dict', 'w') as f:
        for word, ways in PRONUNCIATIONS.items():
            for i, way in enumerate(ways):
                f.write(f'{word}{"" if i == 0 else f"({i + 1})"} {way}\n')
    with open(f'{work}/names.gram', 'w') as f:
        f.write('#JSGF V1.0;\ngrammar names;\npublic <name> = ' + ' | '.join(PRONUNCIATIONS) + ';\n')

    pad = [0.0] * (RATE // 4)
    entries = []  # (set, trial, character, file id)
    for label, path, gain in sets:
        for c in NAMES:
            clip = read(f'{path}/{c}.wav')
            peak = max(abs(v) for v in clip)
            k = gain if gain is not None else 0.5 / peak
            clip = pad + [v * k for v in clip] + pad
            for t in range(trials):
                rng = random.Random(f'{t} {c}')
                heard = [v + rng.gauss(0, noise) for v in clip]
                name = f'{label}-{t}-{c}'
                write(f'{work}/{name}.wav', heard)
                entries.append((label, t, c, name))
    with open(f'{work}/list', 'w') as f:
        f.writelines(f'{e[3]}\n' for e in entries)
    subprocess.run(['pocketsphinx_batch', '-hmm', MODEL, '-dict', f'{work}/names.dict',
                    '-jsgf', f'{work}/names.gram', '-adcin', 'yes', '-cepdir', work, '-cepext', '.wav',
                    '-adchdr', '44', '-ctl', f'{work}/list', '-hyp', f'{work}/hyp'],
                   check=True, stdout=subprocess.DEVNULL, stderr=open(f'{work}/log', 'w'))
    heard = {}
    for line in open(f'{work}/hyp'):
        m = re.match(r'(.*?)\s*\((\S+)\s', line)
        if m:
            heard[m.group(2)] = m.group(1).strip()
    with open(f'{work}/heard', 'w') as f:
        for label, t, c, name in entries:
            f.write(f'{label} {t} {c} {heard.get(name, "")}\n')
    for label, _, _ in sets:
        right = [sum(heard.get(name, '') == NAMES[c] for l, t2, c, name in entries if l == label and t2 == t)
                 for t in range(trials)]
        total = sum(right)
        print(f'{label}: {total}/{36 * trials} = {100 * total / (36 * trials):.0f}%  (per trial: '
              + ' '.join(f'{100 * r / 36:.0f}' for r in right) + ')')


main()
