#!/usr/bin/env python3
"""Writes the placeholder sounds shipped under Resources/Sound/ and the sound fixtures of the tests.

Run from anywhere: python3 tools/make_sounds.py. WAV files need only Python; the MP3 and OGG files are
encoded with lame and oggenc (Debian packages lame, vorbis-tools) and are skipped when those are missing.
The output is committed, so building the game needs none of this.
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUND = os.path.join(ROOT, "Resources", "Sound")
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "Sound")


def envelope(i, n, attack, release):
    t = i / n
    if t < attack:
        return t / attack
    if t > 1.0 - release:
        return max(0.0, (1.0 - t) / release)
    return 1.0


def tone(freq, seconds, rate, volume=0.5, attack=0.02, release=0.2, slide=0.0):
    n = int(seconds * rate)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq * (1.0 + slide * i / n)
        phase += 2.0 * math.pi * f / rate
        out.append(volume * envelope(i, n, attack, release) * math.sin(phase))
    return out


def noise(seconds, rate, volume, rng, decay):
    n = int(seconds * rate)
    out = []
    last = 0.0
    for i in range(n):
        # One-pole low pass keeps the burst soft.
        last = 0.7 * last + 0.3 * rng.uniform(-1.0, 1.0)
        out.append(volume * last * math.exp(-decay * i / rate))
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def mix(a, b):
    n = max(len(a), len(b))
    return [(a[i] if i < len(a) else 0.0) + (b[i] if i < len(b) else 0.0) for i in range(n)]


def write_wav(path, samples, rate, report=True):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
    if report:
        print(path)


def encode(tool_args, tool, samples, rate, path):
    if shutil.which(tool) is None:
        print(f"skipped {path}: {tool} is not installed", file=sys.stderr)
        return
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        write_wav(src, samples, rate, report=False)
        subprocess.run([tool] + tool_args(src, path), check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
    print(path)


def write_mp3(path, samples, rate):
    encode(lambda src, dst: ["--quiet", "-b", "32", "-m", "m", src, dst], "lame", samples, rate, path)


def write_ogg(path, samples, rate):
    # A fixed stream serial keeps the output the same from run to run.
    encode(lambda src, dst: ["--quiet", "-q", "0", "-s", "1", "-o", dst, src], "oggenc", samples, rate, path)


def shipped(rng):
    rate = 11025
    # Calm music: a slow arpeggio that loops cleanly (every note fades to silence).
    notes = [262, 330, 392, 330]
    write_wav(os.path.join(SOUND, "etxea01.wav"),
              concat(*[tone(f, 0.5, rate, 0.35, 0.05, 0.4) for f in notes]), rate)
    # Death: a falling line.
    write_wav(os.path.join(SOUND, "death.wav"),
              concat(*[tone(f, 0.5, rate, 0.35, 0.05, 0.3, -0.1) for f in (330, 262, 196)]), rate)
    # The hero's hurt grunt: a short downward slide.
    write_wav(os.path.join(SOUND, "Characters", "ErrementariHurt01.wav"),
              tone(220, 0.25, rate, 0.5, 0.01, 0.5, -0.4), rate)
    write_wav(os.path.join(SOUND, "Environment", "HitSoft.wav"), noise(0.15, rate, 0.6, rng, 30.0), rate)
    write_mp3(os.path.join(SOUND, "Environment", "WoodBreak.mp3"),
              mix(noise(0.3, rate, 0.7, rng, 15.0), tone(140, 0.3, rate, 0.3, 0.01, 0.8)), rate)


# The one-shot cues of the "SFXEmitter..." archetypes, each its own shape so they tell apart:
# (file, base frequency, seconds, slide, noise share).
CUES = [
    ("Breakable", 180, 0.25, -0.3, 0.6), ("GaltzaDam", 520, 0.15, -0.5, 0.2), ("GaltzaDie", 440, 0.5, -0.7, 0.1),
    ("GenRock", 90, 0.35, -0.2, 0.8), ("Gentila", 150, 0.4, 0.3, 0.3), ("HamIron", 880, 0.3, -0.05, 0.2),
    ("HamSwing", 300, 0.2, 0.8, 0.7), ("Heal", 660, 0.6, 0.5, 0.0), ("Menu1", 1000, 0.06, 0.0, 0.0),
    ("Menu2", 750, 0.12, -0.2, 0.0), ("PlayerDie", 200, 0.9, -0.6, 0.1), ("SorExplo", 70, 0.6, -0.3, 0.9),
    ("SorHurt1", 620, 0.3, -0.4, 0.1), ("SorLaugh1", 480, 0.5, 0.1, 0.0), ("SorLaugh2", 540, 0.5, -0.1, 0.0),
    ("SorLaugh3", 600, 0.5, 0.2, 0.0), ("SorLaugh4", 420, 0.6, 0.3, 0.0), ("SorLaugh5", 360, 0.5, -0.2, 0.0),
    ("SorPoof", 250, 0.3, -0.5, 0.8), ("SorScream", 900, 0.7, 0.4, 0.2), ("SorShort1", 700, 0.15, 0.6, 0.1),
    ("SorShort2", 800, 0.15, -0.6, 0.1), ("SorgMock", 330, 0.45, 0.0, 0.1), ("Thunder", 50, 1.0, -0.1, 0.95),
]


def cues(rng):
    rate = 11025
    for name, freq, seconds, slide, rough in CUES:
        # Laughs wobble: three short notes instead of one.
        if name.startswith("SorLaugh"):
            voice = concat(*[tone(freq * f, seconds / 3, rate, 0.4, 0.02, 0.5, slide) for f in (1.0, 1.1, 0.95)])
        else:
            voice = tone(freq, seconds, rate, 0.5 * (1.0 - rough), 0.01, 0.6, slide)
        sound = mix(voice, noise(seconds, rate, 0.6 * rough, rng, 6.0 / seconds)) if rough > 0 else voice
        write_wav(os.path.join(SOUND, "SFX", name + ".wav"), sound, rate)
    # The hero's other two hurt grunts.
    write_wav(os.path.join(SOUND, "Characters", "ErrementariHurt02.wav"),
              tone(250, 0.22, rate, 0.5, 0.01, 0.5, -0.5), rate)
    write_wav(os.path.join(SOUND, "Characters", "ErrementariHurt03.wav"),
              tone(190, 0.3, rate, 0.5, 0.01, 0.5, -0.3), rate)


def fixtures():
    rate = 22050
    beep = tone(440, 0.2, rate, 0.5, 0.02, 0.2)
    write_wav(os.path.join(FIXTURES, "tone.wav"), beep, rate)
    write_ogg(os.path.join(FIXTURES, "tone.ogg"), beep, rate)
    write_mp3(os.path.join(FIXTURES, "tone.mp3"), beep, rate)
    # A valid header with no frames.
    write_wav(os.path.join(FIXTURES, "empty.wav"), [], rate)
    # A RIFF header that promises more than the file holds.
    corrupt = os.path.join(FIXTURES, "corrupt.wav")
    with open(corrupt, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 100000) + b"WAVEfmt " + b"\x10\x00\x00\x00\xff\xff")
    print(corrupt)


def main():
    rng = random.Random(11)
    shipped(rng)
    cues(random.Random(23))
    fixtures()


if __name__ == "__main__":
    main()
