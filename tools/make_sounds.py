#!/usr/bin/env python3
"""Synthesises the game's sounds under Resources/Sound/: a distinct effect per cue and looping calm and fight
music per zone, all with sox; and (with --fixtures) the sound fixtures of the tests.

Needs sox (Debian: apt-get install sox libsox-fmt-mp3); the fixtures' MP3 and OGG need lame and oggenc
(apt-get install lame vorbis-tools). The game itself needs none of this, since the output is committed:

    python3 tools/make_sounds.py                 # every shipped sound
    python3 tools/make_sounds.py --only Thunder  # some of them
    python3 tools/make_sounds.py --fixtures      # the tests' fixtures

Every file, the cue that plays it and its length are listed in tools/sounds.md (written by this script).
Music loops are rendered three times over, with their echoes, and the middle copy is kept: its end runs on
into its own start, so the loop has no click.
"""

import argparse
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


# ---------------------------------------------------------------------------------------------------------
# Shipped sounds, made with sox

RATE = 22050
FORMAT = ["-r", str(RATE), "-c", "1", "-b", "16"]
LISTED = []  # (relative path, what, seconds)


class Work:
    """A temporary folder of numbered parts."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="tarkel-sound-")
        self.n = 0

    def path(self):
        self.n += 1
        return os.path.join(self.dir, "p%05d.wav" % self.n)

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


W = None


def sox(*args):
    # -R: the same noise on every run, so a run without changes rewrites the same files.
    subprocess.run(["sox", "-R"] + [str(a) for a in args], check=True, stderr=subprocess.PIPE)


def samples(seconds):
    return int(round(seconds * RATE))


def gen(seconds, synth, effects=()):
    """A part from sox's generator, exactly samples(seconds) long: synth is the list after "synth <length>"."""
    out = W.path()
    # Generated at twice the rate (sox's plucked string needs it), so 2 n samples come out as n.
    n = 2 * max(1, samples(seconds))
    sox("-r", str(2 * RATE), "-c", "1", "-n", *FORMAT, out, "synth", "%ds" % n, *synth, *effects, "trim", "0",
        "%ds" % n, "pad", "0", "%ds" % n, "trim", "0", "%ds" % n)
    return out


def split(lengths):
    """Seconds of consecutive events rounded at their cumulative ends, so a sequence keeps its exact length."""
    out, t, done = [], 0.0, 0
    for d in lengths:
        t += d
        end = samples(t)
        out.append((end - done) / RATE)
        done = end
    return out


def fx(src, *effects):
    out = W.path()
    if "reverb" in effects:
        effects = ("pad", "0", "0.6") + effects  # room for the echo to die away
    sox(src, *FORMAT, out, *effects)
    return out


def silence(seconds):
    return gen(seconds, ["sine", "100"], ["vol", "0"])


def cat(parts):
    out = W.path()
    sox(*parts, *FORMAT, out)
    return out


def mixdown(parts):
    """parts: [(path, gain)] mixed; the longest sets the length."""
    if len(parts) == 1:
        return fx(parts[0][0], "vol", parts[0][1])
    out = W.path()
    args = ["-m"]
    for path, gain in parts:
        args += ["-v", "%.3f" % gain, path]
    sox(*args, *FORMAT, out)
    return out


def seconds_of(path):
    with wave.open(path) as w:
        return w.getnframes() / w.getframerate()


def freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def finish(src, relative, what, effects=(), mp3=False, peak=-1.5):
    path = os.path.join(SOUND, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tail = ["gain", "-n", str(peak)]
    if mp3:
        sox(src, "-r", str(RATE), "-c", "1", "-C", "48", path, *effects, *tail)
    else:
        sox(src, *FORMAT, path, *effects, *tail)
    seconds = seconds_of(src) if not mp3 else None
    LISTED.append((relative, what, seconds))
    print(path)


# Instruments: a note of midi number m lasting d seconds (the part is exactly d long, silent at both ends).
def pluck(m, d, bright=1.0):
    return gen(d, ["pluck", "%.2f" % freq(m)], ["lowpass", int(2500 * bright), "fade", "q", "0.004", "%.4f" % d,
                                                "%.4f" % min(d * 0.5, 0.4)])


def pad(m, d, detune=0.4):
    f = freq(m)
    a = gen(d, ["sine", "%.2f" % f], ["fade", "h", "%.4f" % (d * 0.3), "%.4f" % d, "%.4f" % (d * 0.35)])
    b = gen(d, ["triangle", "%.2f" % (f * (1 + detune / 100))], ["lowpass", "900", "fade", "h", "%.4f" % (d * 0.3),
                                                                   "%.4f" % d, "%.4f" % (d * 0.35)])
    return mixdown([(a, 0.6), (b, 0.4)])


def flute(m, d):
    return gen(d, ["sine", "%.2f" % freq(m)], ["tremolo", "5.5", "25", "fade", "h", "%.4f" % min(0.06, d / 4),
                                               "%.4f" % d, "%.4f" % min(0.12, d / 3)])


def bass(m, d):
    return gen(d, ["triangle", "%.2f" % freq(m)], ["lowpass", "600", "fade", "q", "0.005", "%.4f" % d,
                                                   "%.4f" % min(0.08, d / 3)])


def lead(m, d):
    return gen(d, ["sawtooth", "%.2f" % freq(m)], ["lowpass", "1800", "fade", "q", "0.01", "%.4f" % d,
                                                   "%.4f" % min(0.08, d / 3)])


def organ(m, d):
    f = freq(m)
    a = gen(d, ["square", "%.2f" % f], ["lowpass", "1400", "fade", "h", "0.03", "%.4f" % d, "%.4f" % min(0.2, d / 3)])
    b = gen(d, ["sine", "%.2f" % (f / 2)], ["fade", "h", "0.03", "%.4f" % d, "%.4f" % min(0.2, d / 3)])
    return mixdown([(a, 0.45), (b, 0.55)])


def bell(m, d):
    f = freq(m)
    a = gen(d, ["sine", "%.2f" % f], ["fade", "q", "0.002", "%.4f" % d, "%.4f" % (d * 0.9)])
    b = gen(d, ["sine", "%.2f" % (f * 2.76)], ["fade", "q", "0.002", "%.4f" % d, "%.4f" % (d * 0.97)])
    return mixdown([(a, 0.7), (b, 0.25)])


def kick(d):
    body = gen(min(d, 0.3), ["sine", "150:42"], ["fade", "q", "0.002", "%.4f" % min(d, 0.3), "%.4f" % min(d, 0.28)])
    return cat([body, silence((samples(d) - samples(min(d, 0.3))) / RATE)]) if samples(d) > samples(0.3) else body


def snare(d):
    n = min(d, 0.2)
    a = gen(n, ["noise"], ["bandpass", "2200", "1500", "fade", "q", "0.001", "%.4f" % n, "%.4f" % (n * 0.95)])
    b = gen(n, ["sine", "190"], ["fade", "q", "0.001", "%.4f" % n, "%.4f" % (n * 0.9)])
    hit = mixdown([(a, 0.8), (b, 0.4)])
    return cat([hit, silence((samples(d) - samples(n)) / RATE)]) if samples(d) > samples(n) else hit


def hat(d):
    n = min(d, 0.05)
    hit = gen(n, ["noise"], ["highpass", "7000", "fade", "q", "0.001", "%.4f" % n, "%.4f" % (n * 0.9)])
    return cat([hit, silence((samples(d) - samples(n)) / RATE)]) if samples(d) > samples(n) else hit


def taiko(d):
    n = min(d, 0.5)
    a = gen(n, ["sine", "90:38"], ["fade", "q", "0.002", "%.4f" % n, "%.4f" % (n * 0.95)])
    b = gen(n, ["brownnoise"], ["lowpass", "300", "fade", "q", "0.001", "%.4f" % n, "%.4f" % (n * 0.9)])
    hit = mixdown([(a, 0.8), (b, 0.5)])
    return cat([hit, silence((samples(d) - samples(n)) / RATE)]) if samples(d) > samples(n) else hit


def voice(events, bpm, instrument):
    """events: [(midi or None for a rest, beats)] played one after the other."""
    beat = 60.0 / bpm
    parts = []
    for (note, _beats), d in zip(events, split([b * beat for _n, b in events])):
        parts.append(silence(d) if note is None else instrument(note, d))
    return cat(parts)


def drums(pattern, bpm, steps_per_beat=2):
    """pattern: a string of k (kick), s (snare), h (hat), t (taiko) or . per step."""
    step = 60.0 / bpm / steps_per_beat
    kinds = {"k": kick, "s": snare, "h": hat, "t": taiko}
    return cat([silence(d) if c == "." else kinds[c](d) for c, d in zip(pattern, split([step] * len(pattern)))])


def chords(progression, bpm, instrument=pad, beats=4):
    """progression: [[midi, ...]] one chord per bar of `beats` beats."""
    bars = []
    for chord, d in zip(progression, split([beats * 60.0 / bpm] * len(progression))):
        bars.append(mixdown([(instrument(m, d), 0.5) for m in chord]))
    return cat(bars)


# Music and beds play all the time: they peak lower than the effects, which stand out over them.
LOOP_PEAK = -7.0


def loop(relative, what, layers, effects=()):
    """layers: [(path, gain)] of one loop length each; rendered 3 times with the effects, middle copy kept."""
    lengths = []
    for path, _g in layers:
        with wave.open(path) as w:
            lengths.append(w.getnframes())
    n = max(lengths)
    if n - min(lengths) > 1:
        raise ValueError("%s: layers of %s samples" % (relative, lengths))
    layers = [(p if k == n else fx(p, "pad", "0", "%ds" % (n - k)), g) for (p, g), k in zip(layers, lengths)]
    tripled = mixdown([(cat([p, p, p]), g) for p, g in layers])
    wet = fx(tripled, *effects) if effects else tripled
    middle = fx(wet, "trim", "%ds" % n, "%ds" % n)
    finish(middle, relative, what, peak=LOOP_PEAK)
    check_loop(os.path.join(SOUND, relative))


def check_loop(path):
    """The step from the last sample back to the first is no bigger than the steps inside the sound."""
    with wave.open(path) as w:
        data = w.readframes(w.getnframes())
    x = struct.unpack("<%dh" % (len(data) // 2), data)
    wrap = abs(x[0] - x[-1])
    limit = 1.05 * max(abs(x[i + 1] - x[i]) for i in range(len(x) - 1))
    if wrap > limit:
        raise ValueError("%s: the loop jumps by %d at its end (inner steps reach %d)" % (path, wrap, limit))


def expand(text, octave_shift=0):
    """Notes as "D4:1 E4:0.5 -:1"; '-' rests."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    events = []
    for token in text.split():
        name, beats = token.split(":")
        if name == "-":
            events.append((None, float(beats)))
            continue
        pitch = names[name[0]]
        rest = name[1:]
        if rest.startswith("#"):
            pitch += 1
            rest = rest[1:]
        elif rest.startswith("b"):
            pitch -= 1
            rest = rest[1:]
        events.append((12 * (int(rest) + 1 + octave_shift) + pitch, float(beats)))
    return events


def music(only):
    def want(name):
        return only is None or name in only

    if want("etxea01"):
        # The village: a plucked tune in D over soft chords, 96 bpm, 16 bars... 8 bars of 4 beats = 20 s.
        bpm = 96
        tune = expand("D5:1 F5:0.5 E5:0.5 D5:1 A4:1 Bb4:1 C5:0.5 D5:0.5 C5:2 "
                      "A4:1 C5:0.5 D5:0.5 E5:1 F5:1 E5:1.5 D5:0.5 D5:2 "
                      "F5:1 G5:0.5 A5:0.5 G5:1 F5:1 E5:1 D5:0.5 C5:0.5 D5:2 "
                      "A4:1 Bb4:1 C5:1 E5:1 D5:3 -:1")
        bassline = expand("D3:2 A2:2 Bb2:2 C3:2 F2:2 C3:2 D3:2 A2:2 D3:2 C3:2 Bb2:2 F2:2 G2:2 A2:2 D3:4")
        harmony = [[62, 65, 69], [58, 62, 65], [57, 60, 65], [62, 65, 69], [62, 65, 69], [58, 62, 65],
                   [55, 58, 62], [62, 65, 69]]
        loop("etxea01.wav", "village calm music", [(voice(tune, bpm, pluck), 0.9), (voice(bassline, bpm, bass), 0.55),
                                                    (chords(harmony, bpm), 0.35)], ["reverb", "35", "50", "70"])
    if want("intro01"):
        bpm = 72
        tune = expand("A4:2 E5:1 D5:1 C5:2 B4:1 A4:1 G4:2 A4:1 B4:1 E4:4 "
                      "A4:2 C5:1 D5:1 E5:2 G5:1 F5:1 E5:2 D5:1 B4:1 A4:4")
        harmony = [[57, 60, 64], [53, 57, 60], [55, 59, 62], [52, 56, 59], [57, 60, 64], [48, 52, 55], [50, 53, 57],
                   [52, 56, 59]]
        loop("intro01.wav", "title screen music", [(voice(tune, bpm, flute), 0.7), (chords(harmony, bpm), 0.5),
                                                    (voice(expand("A2:4 F2:4 G2:4 E2:4 A2:4 C3:4 D3:4 E2:4"), bpm, bass),
                                                     0.5)],
             ["reverb", "60", "50", "90"])
    if want("GaltzagorriLasai01"):
        bpm = 84
        tune = expand("E5:1.5 G5:0.5 F#5:1 E5:1 B4:2 -:2 E5:1 F#5:1 G5:1 A5:1 F#5:3 -:1 "
                      "G5:1.5 F#5:0.5 E5:1 D5:1 E5:2 B4:2 C5:1 B4:1 A4:1 G4:1 B4:4")
        harmony = [[52, 55, 59], [52, 55, 59], [48, 52, 55], [50, 54, 57], [52, 55, 59], [47, 50, 54], [45, 48, 52],
                   [47, 51, 54]]
        loop("GaltzagorriLasai01.wav", "forest calm music (also the cliffs and arenas)", [(voice(tune, bpm, flute), 0.6),
                                                             (chords(harmony, bpm), 0.45),
                                                             (voice(expand(" ".join(["E3:0.5 -:0.5 B2:0.5 -:0.5"] * 16)),
                                                                    bpm, pluck), 0.4)],
             ["reverb", "50", "60", "80"])
    if want("GaltzagorriCombate01"):
        bpm = 150
        riff = expand(" ".join(["E3:0.5 E3:0.5 G3:0.5 E3:0.5 A3:0.5 E3:0.5 G3:0.5 F#3:0.5"] * 2 +
                               ["C3:0.5 C3:0.5 E3:0.5 C3:0.5 D3:0.5 D3:0.5 F#3:0.5 D3:0.5"] * 2))
        tune = expand("B4:1 E5:1 G5:1 F#5:1 E5:2 B4:2 C5:1 E5:1 D5:1 F#5:1 B4:4")
        beat = drums("k.h.s.h.k.khs.h." * 2, bpm)
        loop("GaltzagorriCombate01.wav", "forest fight music (Galtzagorri; the Gentila near the cliffs)",
             [(voice(riff, bpm, bass), 0.8), (voice(tune, bpm, lead), 0.35), (beat, 0.8)],
             ["reverb", "15", "50", "40"])
    if want("LamiakLasai01"):
        bpm = 90
        arp = expand(" ".join(["A4:0.5 C5:0.5 E5:0.5 A5:0.5 E5:0.5 C5:0.5"] * 2 +
                              ["F4:0.5 A4:0.5 C5:0.5 F5:0.5 C5:0.5 A4:0.5"] * 2 +
                              ["G4:0.5 B4:0.5 D5:0.5 G5:0.5 D5:0.5 B4:0.5"] * 2 +
                              ["E4:0.5 G#4:0.5 B4:0.5 E5:0.5 B4:0.5 G#4:0.5"] * 2))
        harmony = [[57, 60, 64], [53, 57, 60], [55, 59, 62], [52, 56, 59]]
        loop("LamiakLasai01.wav", "lake calm music", [(voice(arp, bpm, bell), 0.55),
                                                      (chords(harmony, bpm, pad, 6), 0.5)],
             ["chorus", "0.6", "0.9", "50", "0.4", "0.25", "2", "-t", "reverb", "80", "50", "100"])
    if want("LamiakCombate01"):
        bpm = 132
        riff = expand(" ".join(["A2:0.5 A2:0.5 C3:0.5 A2:0.5 E3:0.5 A2:0.5 D3:0.5 C3:0.5"] * 2 +
                               ["F2:0.5 F2:0.5 A2:0.5 F2:0.5 G2:0.5 G2:0.5 B2:0.5 G2:0.5"] * 2))
        arp = expand(" ".join(["A5:0.25 E5:0.25 C5:0.25 E5:0.25"] * 8 + ["F5:0.25 C5:0.25 A4:0.25 C5:0.25"] * 4 +
                              ["G5:0.25 D5:0.25 B4:0.25 D5:0.25"] * 4))
        beat = drums("k.hsk.hs" * 4, bpm)
        loop("LamiakCombate01.wav", "lake fight music (Lamia)", [(voice(riff, bpm, bass), 0.8),
                                                                 (voice(arp, bpm, bell), 0.35), (beat, 0.7)],
             ["reverb", "40", "50", "70"])
    if want("AkerbeltzLasai"):
        bpm = 60
        drone = chords([[38, 45, 50], [38, 44, 50], [38, 45, 50], [36, 43, 48]], bpm, organ)
        bells = voice(expand("D5:2 -:2 F5:2 -:2 Eb5:2 -:2 D5:2 C5:2"), bpm, bell)
        loop("Akerbeltz/AkerbeltzLasai.wav", "final zone calm music (from the teleport on)", [(drone, 0.6), (bells, 0.4)],
             ["reverb", "90", "60", "100"])
    if want("AkerbeltzFinalBoss"):
        bpm = 120
        riff = expand(" ".join(["D3:0.5 D3:0.5 F3:0.5 D3:0.5 Eb3:0.5 D3:0.5 C3:0.5 D3:0.5"] * 2 +
                               ["Bb2:0.5 Bb2:0.5 D3:0.5 Bb2:0.5 C3:0.5 C3:0.5 Eb3:0.5 C3:0.5"] * 2))
        choir = chords([[62, 65, 69], [62, 65, 69], [58, 62, 65], [60, 63, 67]], bpm, organ)
        beat = drums("t.k.s.k.t.kks.k." * 2, bpm)
        loop("Akerbeltz/AkerbeltzFinalBoss.wav", "final boss music", [(voice(riff, bpm, lead), 0.55),
                                                                      (choir, 0.5), (beat, 0.9)],
             ["reverb", "30", "50", "60"])
    if want("death"):
        bpm = 60
        tune = expand("A4:1 G4:1 F4:1 E4:3 D4:1 E4:1 F4:1 E4:1 D4:1 C#4:1 D4:4")
        loop("death.wav", "death music (loops under the death screen)",
             [(voice(tune, bpm, flute), 0.7), (chords([[50, 53, 57], [46, 50, 53], [45, 49, 52], [50, 53, 57]], bpm),
                                               0.5)],
             ["reverb", "70", "50", "90"])


def syllable(f0, f1, d, formant=900, kind="sawtooth", q=500):
    """A voiced sound gliding from f0 to f1 Hz through a mouth-like band."""
    return gen(d, [kind, "%.1f:%.1f" % (f0, f1)], ["bandpass", formant, q, "bandpass", formant * 1.6, q * 1.5,
                                                   "overdrive", "4", "fade", "q", "0.01", "%.4f" % d,
                                                   "%.4f" % (d * 0.6)])


def laugh(base, count, d, gap, formant, rise=1.0):
    parts = []
    for i in range(count):
        f = base * (rise ** i) * (1.0 + 0.04 * ((i * 7) % 3))
        parts.append(syllable(f * 1.1, f * 0.85, d, formant))
        parts.append(silence(gap))
    return cat(parts)


def noise_burst(d, colour="noise", effects=()):
    return gen(d, [colour], list(effects) + ["fade", "q", "0.002", "%.4f" % d, "%.4f" % (d * 0.8)])


def effects(only):
    def want(name):
        return only is None or name in only

    cues = []

    def cue(name, relative, what, make, mp3=False):
        if want(name):
            # Short fades at both ends, so no effect starts or stops on a click.
            finish(fx(make(), "fade", "q", "0.002", "-0", "0.03"), relative, what, mp3=mp3)
        cues.append(name)

    for i, (f, d) in enumerate(((210, 0.28), (180, 0.32), (240, 0.24)), 1):
        cue("ErrementariHurt%02d" % i, "Characters/ErrementariHurt%02d.wav" % i, "the hero hurt (SFXEmitterPlayeHurt)",
            lambda f=f, d=d: mixdown([(syllable(f, f * 0.6, d, 700), 0.9),
                                      (noise_burst(0.08, "pinknoise", ["lowpass", "1200"]), 0.4)]))
    cue("ErrementariDie", "Characters/ErrementariDie.wav", "the hero's death cry (SFXEmitterPlayerDie)",
        lambda: cat([syllable(230, 200, 0.25, 700), syllable(200, 90, 0.9, 600)]))
    cue("HitSoft", "Environment/HitSoft.wav", "a tree shaken by a hit (breakable \"Tree\" sound)",
        lambda: mixdown([(gen(0.25, ["sine", "90:50"], ["fade", "q", "0.002", "0.25", "0.23"]), 0.8),
                         (noise_burst(0.5, "pinknoise", ["highpass", "2500", "tremolo", "30", "60"]), 0.5)]))
    cue("WoodBreak", "Environment/WoodBreak.mp3", "a box breaking (SFXEmitterBreakable)",
        lambda: cat([noise_burst(0.04, "noise", ["bandpass", "1800", "800"]),
                     mixdown([(noise_burst(0.35, "brownnoise", ["lowpass", "2200", "tremolo", "40", "80"]), 0.9),
                              (gen(0.3, ["sine", "160:90"], ["fade", "q", "0.001", "0.3", "0.28"]), 0.6)])]), True)
    cue("HayBreak", "Environment/HayBreak.wav", "hay scattered (SFXEmitterBreakable's own sound)",
        lambda: noise_burst(0.6, "pinknoise", ["highpass", "1500", "tremolo", "18", "90"]))
    cue("HamSwing", "SFX/HamSwing.wav", "the hammer's swing (SFXEmitterHamSwing)",
        lambda: gen(0.35, ["pinknoise"], ["bandpass", "600", "400", "bend", "0,1200,0.3", "fade", "h", "0.15", "0.35",
                                          "0.2"]))
    cue("HamIron", "SFX/HamIron.wav", "the heavy blow's clang (SFXEmitterHamIron)",
        lambda: fx(mixdown([(bell(81, 1.2), 0.6), (bell(88, 1.0), 0.35), (taiko(1.2), 0.8)]), "overdrive", "6",
                   "reverb", "30"))
    cue("GaltzaDam", "SFX/GaltzaDam.wav", "a Galtzagorri hit (SFXEmitterGaltzaDam)",
        lambda: cat([syllable(700, 1000, 0.1, 1500), syllable(900, 500, 0.18, 1400)]))
    cue("GaltzaDie", "SFX/GaltzaDie.wav", "a Galtzagorri's death (SFXEmitterGaltzaDie)",
        lambda: cat([syllable(1000, 300, 0.45, 1300), noise_burst(0.3, "pinknoise", ["bandpass", "900", "600"])]))
    cue("GenRock", "SFX/GenRock.wav", "a rock landing (SFXEmitterGenRock)",
        lambda: mixdown([(taiko(0.8), 0.9), (noise_burst(0.9, "brownnoise", ["lowpass", "700"]), 0.7),
                         (noise_burst(0.2, "noise", ["bandpass", "1200", "900"]), 0.3)]))
    cue("Gentila", "SFX/Gentila.wav", "the Gentila's throw (SFXEmitterGentila)",
        lambda: cat([syllable(95, 120, 0.35, 400), syllable(130, 80, 0.5, 380)]))
    cue("Heal", "SFX/Heal.wav", "the companion heals (SFXEmitterHeal)",
        lambda: fx(voice(expand("C6:0.25 E6:0.25 G6:0.25 C7:0.75"), 120, bell), "reverb", "60"))
    cue("Menu1", "SFX/Menu1.wav", "menu move (SFXEmitterMenu1)",
        lambda: gen(0.06, ["square", "880"], ["lowpass", "2500", "fade", "q", "0.002", "0.06", "0.05"]))
    cue("Menu2", "SFX/Menu2.wav", "menu confirm and back (SFXEmitterMenu2)",
        lambda: voice(expand("G5:0.2 D6:0.5"), 120, bell))
    cue("SorExplo", "SFX/SorExplo.wav", "a witch's bomb bursting (SFXEmitterSorExplo)",
        lambda: fx(mixdown([(noise_burst(1.1, "brownnoise", ["lowpass", "900"]), 0.9), (taiko(1.1), 0.7),
                            (gen(0.6, ["sine", "900:200"], ["fade", "q", "0.001", "0.6", "0.5"]), 0.3)]), "reverb",
                   "40"))
    cue("SorHurt1", "SFX/SorHurt1.wav", "a witch hurt (SFXEmitterSorHurt1)",
        lambda: syllable(620, 420, 0.35, 1100))
    for i, (base, count, d, gap, formant, rise) in enumerate(((520, 5, 0.09, 0.05, 1100, 1.0),
                                                               (600, 6, 0.07, 0.04, 1300, 1.04),
                                                               (440, 4, 0.12, 0.07, 900, 0.96),
                                                               (700, 7, 0.06, 0.035, 1500, 1.02),
                                                               (560, 3, 0.14, 0.08, 1200, 1.1)), 1):
        cue("SorLaugh%d" % i, "SFX/SorLaugh%d.wav" % i, "a witch's cackle %d (SFXEmitterSorLaugh%d)" % (i, i),
            lambda a=(base, count, d, gap, formant, rise): fx(laugh(*a), "reverb", "30"))
    cue("SorPoof", "SFX/SorPoof.wav", "a witch vanishing in smoke (SFXEmitterSorPoof)",
        lambda: mixdown([(noise_burst(0.6, "pinknoise", ["bandpass", "700", "500"]), 0.8),
                         (gen(0.5, ["sine", "300:1500"], ["fade", "q", "0.01", "0.5", "0.4"]), 0.4)]))
    cue("SorScream", "SFX/SorScream.wav", "the thunder witch's scream (SFXEmitterSorScream)",
        lambda: fx(syllable(700, 1100, 1.1, 1400), "tremolo", "7", "40", "reverb", "50"))
    cue("SorShort1", "SFX/SorShort1.wav", "a witch's plain shot (SFXEmitterSorShort1)",
        lambda: gen(0.25, ["square", "1200:300"], ["lowpass", "3000", "fade", "q", "0.002", "0.25", "0.2"]))
    cue("SorShort2", "SFX/SorShort2.wav", "a witch's homing shot (SFXEmitterSorShort2)",
        lambda: gen(0.4, ["sine", "300:1400"], ["tremolo", "24", "70", "fade", "q", "0.01", "0.4", "0.2"]))
    cue("SorgMock", "SFX/SorgMock.wav", "a witch mocking the hero (SFXEmitterSorgMock)",
        lambda: cat([syllable(500, 560, 0.18, 1000), syllable(640, 420, 0.34, 1000)]))
    cue("Thunder", "SFX/Thunder.wav", "thunder strike (SFXEmitterThunder; also the thunder with light)",
        lambda: fx(cat([noise_burst(0.06, "noise", ["highpass", "2000"]),
                        noise_burst(1.6, "brownnoise", ["lowpass", "500", "tremolo", "6", "50"])]), "reverb", "70"))
    cue("Explosion", "SFX/Explosion.wav", "the companion's explosion and other blasts",
        lambda: fx(mixdown([(noise_burst(1.3, "brownnoise", ["lowpass", "600"]), 1.0), (taiko(1.0), 0.8)]),
                   "overdrive", "8", "reverb", "40"))
    cue("Tackle", "SFX/Tackle.wav", "the hero's tackle",
        lambda: cat([gen(0.15, ["pinknoise"], ["bandpass", "500", "300", "fade", "h", "0.1", "0.15", "0.05"]),
                     kick(0.3)]))
    cue("Spin", "SFX/Spin.wav", "the hammer spin's whirl (loops)",
        lambda: gen(0.8, ["pinknoise"], ["bandpass", "700", "400", "tremolo", "5", "80", "fade", "h", "0.05", "0.8",
                                         "0.05"]))
    cue("Checkpoint", "SFX/Checkpoint.wav", "a checkpoint saved",
        lambda: fx(voice(expand("D5:0.25 A5:0.25 D6:1"), 120, bell), "reverb", "50"))
    cue("Pickup", "SFX/Pickup.wav", "a key or object picked up",
        lambda: voice(expand("E6:0.2 B6:0.6"), 120, bell))
    cue("Door", "SFX/Door.wav", "a door opening",
        lambda: cat([gen(0.9, ["sawtooth", "110:70"], ["lowpass", "900", "tremolo", "12", "60", "fade", "h", "0.1",
                                                      "0.9", "0.3"]), kick(0.3)]))
    cue("Teleport", "SFX/Teleport.wav", "the teleport",
        lambda: fx(gen(1.5, ["sine", "200:1600"], ["tremolo", "9", "60", "fade", "h", "0.2", "1.5", "0.5"]), "reverb",
                   "70"))
    cue("LamiaShot", "SFX/LamiaShot.wav", "the Lamia's shot",
        lambda: mixdown([(gen(0.4, ["sine", "700:250"], ["fade", "q", "0.005", "0.4", "0.3"]), 0.6),
                         (noise_burst(0.35, "noise", ["bandpass", "3000", "2000"]), 0.4)]))
    cue("Splash", "SFX/Splash.wav", "the Lamia surfacing or diving",
        lambda: noise_burst(0.8, "pinknoise", ["bandpass", "1500", "1200", "tremolo", "14", "50"]))
    cue("Swing2", "SFX/Swing2.wav", "a second, higher swing for combos",
        lambda: gen(0.3, ["pinknoise"], ["bandpass", "900", "500", "bend", "0,1500,0.25", "fade", "h", "0.12", "0.3",
                                         "0.18"]))
    return cues


def seamless(seconds, make):
    """A bed that loops: make(length) renders a little more than needed, and the overhang is faded into the
    start, so the end runs on into the beginning."""
    n = samples(seconds)
    x = samples(min(0.5, seconds / 4))
    raw = make((n + x) / RATE)
    head = fx(raw, "trim", "0", "%ds" % n, "fade", "t", "%ds" % x)
    over = fx(raw, "trim", "%ds" % n, "%ds" % x, "fade", "t", "0", "%ds" % x, "%ds" % x, "pad", "0", "%ds" % (n - x))
    return mixdown([(head, 1.0), (over, 1.0)])


def ambience(only):
    def want(name):
        return only is None or name in only
    if want("Campfire"):
        rng = random.Random(5)

        def crackle(length):
            parts, t = [], 0.0
            while t < length:
                gap = rng.choice([0.05, 0.1, 0.15, 0.2])
                parts += [noise_burst(0.02, "noise", ["highpass", "2500"]), silence(gap)]
                t += 0.02 + gap
            return fx(cat(parts), "trim", "0", "%ds" % samples(length))
        loop("Environment/Campfire.wav", "campfire crackle (loops)",
             [(seamless(4.0, crackle), 0.6),
              (seamless(4.0, lambda d: gen(d, ["brownnoise"], ["lowpass", "400"])), 0.5)])
    if want("Lake"):
        loop("Environment/Lake.wav", "lapping water (loops)",
             [(seamless(6.0, lambda d: gen(d, ["pinknoise"], ["lowpass", "700", "tremolo", "0.5", "40"])), 0.8)],
             ["reverb", "50"])
    if want("CompanionHum"):
        hum = seamless(2.0, lambda d: gen(d, ["sine", "523.5"], ["tremolo", "3", "30"]))
        hum2 = seamless(2.0, lambda d: gen(d, ["sine", "784"], ["tremolo", "2", "50"]))
        loop("Characters/CompanionHum.wav", "the companion's hum while healing (loops)", [(hum, 0.5), (hum2, 0.3)])


def shipped(only):
    global W
    W = Work()
    try:
        music(only)
        effects(only)
        ambience(only)
    finally:
        W.close()


def write_list():
    path = os.path.join(ROOT, "tools", "sounds.md")
    old = {}
    if os.path.exists(path):
        # Keep the lines of sounds that this run did not write (a run with --only).
        for line in open(path):
            if line.startswith("| ") and not line.startswith("| path"):
                old[line.split("|")[1].strip()] = line.rstrip("\n")
    for rel, what, seconds in LISTED:
        length = "%.1f s" % seconds if seconds else ""
        old[rel] = "| %s | %s | %s |" % (rel, length, what)
    lines = ["# Sounds", "", "Written by tools/make_sounds.py; paths relative to Resources/Sound/ (in level and",
             "archetype files: \"..//Resources//Sound//\" + path). 22050 Hz mono. Music loops seamlessly.", "",
             "| path | length | what plays it |", "|---|---|---|"] + [old[k] for k in sorted(old)]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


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
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", help="comma-separated names (file names without extension) to write")
    parser.add_argument("--fixtures", action="store_true", help="write only the sound fixtures of the tests")
    args = parser.parse_args()
    if args.fixtures:
        fixtures()
        return
    if shutil.which("sox") is None:
        sys.exit("sox is not installed: apt-get install sox libsox-fmt-mp3")
    only = set(args.only.split(",")) if args.only else None
    shipped(only)
    write_list()


if __name__ == "__main__":
    main()
