#!/usr/bin/env python3
"""Writes Morva's sounds that need timing the scene's synthesiser lacks: the hunt
music (a tense loop), the teddy's music-box tune, her laugh and her murmurs.

    python3 tools/sounds/morva_sounds.py     # writes content/sounds/*.wav

Deterministic: the same script always writes the same bytes.
"""
import math
import os
import random
import struct
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "sounds")
RATE = 16000


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def add(buf, start, samples, gain=1.0):
    i0 = int(start * RATE)
    for i, s in enumerate(samples):
        j = (i0 + i) % len(buf)  # wraps, so loops stay seamless
        buf[j] += s * gain


def pluck(freq, seconds, decay):
    """A music-box tine: a bright attack and a long ring with a slightly inharmonic partial."""
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        env = math.exp(-t / decay) * min(1.0, t / 0.002)
        s = math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(2 * math.pi * freq * 2.76 * t) * math.exp(-t / 0.15)
        s += 0.12 * math.sin(2 * math.pi * freq * 5.4 * t) * math.exp(-t / 0.05)
        out.append(s * env)
    return out


def thump(seconds=0.35, f0=62, f1=38):
    out = []
    phase = 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        f = f1 + (f0 - f1) * math.exp(-t / 0.06)
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) * math.exp(-t / 0.09) * min(1.0, t / 0.004))
    return out


def noise_burst(seconds, rng, decay, lowpass=0.3):
    out, y = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        y += lowpass * (rng.uniform(-1, 1) - y)
        out.append(y * math.exp(-t / decay))
    return out


def hunt_music():
    """Eight seconds that loop: a dissonant low drone, a heartbeat at 120 a minute,
    a trembling high cluster that swells and a ticking on the off-beats."""
    seconds = 8.0
    buf = silence(seconds)
    n = len(buf)
    for i in range(n):
        t = i / RATE
        drone = 0.0
        for f, g in ((55.0, 0.5), (58.25, 0.42), (82.5, 0.18)):
            for h in range(1, 6):  # a bowed, reedy tone
                drone += g / h * math.sin(2 * math.pi * f * h * t)
        swell = 0.5 - 0.5 * math.cos(2 * math.pi * t / seconds)
        trem = 0.5 + 0.5 * math.sin(2 * math.pi * 7.0 * t)
        high = (math.sin(2 * math.pi * 880.0 * t) + math.sin(2 * math.pi * 932.5 * t)) * trem * swell
        buf[i] = 0.16 * drone + 0.08 * high
    beat = 0.5
    for k in range(int(seconds / beat)):
        add(buf, k * beat, thump(), 0.55)               # lub
        add(buf, k * beat + 0.16, thump(0.25, 55, 36), 0.3)  # dub
    rng = random.Random(11)
    for k in range(int(seconds / beat)):
        add(buf, k * beat + beat / 2, noise_burst(0.05, rng, 0.012, lowpass=0.9), 0.18)
    return buf


def teddy_music():
    """A music-box lullaby in three-four time, slowing a little at the end of each phrase."""
    # (semitones above C6, beats)
    phrases = [
        [(4, 1), (7, 1), (12, 1), (11, 2), (7, 1), (4, 1), (5, 1), (9, 1), (7, 3)],
        [(2, 1), (5, 1), (9, 1), (7, 2), (4, 1), (2, 1), (0, 1), (4, 1), (0, 3)],
    ]
    beat = 0.42
    buf = silence(12.0)
    t = 0.2
    for phrase in phrases:
        for idx, (semi, beats) in enumerate(phrase):
            f = 1046.5 * 2 ** (semi / 12)
            add(buf, t, pluck(f, 1.6, 0.55), 0.32)
            if idx % 3 == 0:  # a soft lower tine on each bar
                add(buf, t, pluck(f / 4, 1.6, 0.7), 0.14)
            stretch = 1.0 + 0.15 * (idx / len(phrase)) ** 2
            t += beats * beat * stretch
        t += 0.2
    return buf


def voiced(seconds, pitch0, pitch1, formants, rng, breath=0.15):
    """A short voiced sound: a buzzing source shaped by a few vocal resonances."""
    out, phase, y = [], 0.0, 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        f = pitch0 + (pitch1 - pitch0) * t / seconds
        f *= 1 + 0.02 * math.sin(2 * math.pi * 5.5 * t)
        phase += 2 * math.pi * f / RATE
        s = 0.0
        h = 1
        while f * h < 3500:
            amp = sum(g / (1 + ((f * h - fc) / bw) ** 2) for fc, bw, g in formants)
            s += amp * math.sin(h * phase) / h ** 0.5
            h += 1
        y += 0.4 * (rng.uniform(-1, 1) - y)
        out.append(s + breath * y)
    peak = max(abs(v) for v in out) or 1
    return [v / peak for v in out]


def envelope(samples, attack, release):
    n = len(samples)
    a, r = int(attack * RATE), int(release * RATE)
    return [s * min(1.0, i / max(a, 1)) * min(1.0, (n - i) / max(r, 1)) for i, s in enumerate(samples)]


AH = [(750, 120, 1.0), (1200, 150, 0.6), (2600, 250, 0.25)]
HEE = [(320, 90, 1.0), (2300, 200, 0.5), (3000, 250, 0.3)]
MM = [(250, 80, 1.0), (1000, 300, 0.08)]


def laugh():
    """Her cackle: falling 'ha' bursts, breathy and cracked."""
    rng = random.Random(5)
    buf = silence(1.9)
    t, pitch = 0.05, 330.0
    for k in range(8):
        burst = envelope(voiced(0.13, pitch, pitch * 0.92, AH, rng, breath=0.35), 0.01, 0.05)
        add(buf, t, burst, 0.55 - 0.03 * k)
        t += 0.19 + 0.015 * k
        pitch *= 0.95
    return buf


def murmur():
    """A low, pleased hum with a wavering pitch."""
    rng = random.Random(6)
    return [v * 0.5 for v in envelope(voiced(1.3, 150, 118, MM, rng, breath=0.05), 0.15, 0.5)]


def giggle():
    """Short high giggles."""
    rng = random.Random(7)
    buf = silence(1.0)
    t, pitch = 0.02, 420.0
    for k in range(5):
        add(buf, t, envelope(voiced(0.08, pitch, pitch * 1.05, HEE, rng, breath=0.3), 0.005, 0.03), 0.45)
        t += 0.14
        pitch *= 0.97
    return buf


def hiss():
    """A long breath out through the teeth."""
    rng = random.Random(8)
    n = noise_burst(1.2, rng, 10.0, lowpass=0.6)
    return [v * 0.9 * math.sin(math.pi * i / len(n)) for i, v in enumerate(n)]


def write(name, samples):
    peak = max(abs(s) for s in samples) or 1.0
    scale = 0.89 / peak if peak > 0.89 else 1.0
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))
    print(f"wrote {path} ({len(samples) / RATE:.1f} s)")


def main():
    os.makedirs(OUT, exist_ok=True)
    write("MorvaHuntMusic", hunt_music())
    write("TeddyMusicBox", teddy_music())
    write("MorvaLaugh", laugh())
    write("MorvaMurmur", murmur())
    write("MorvaGiggle", giggle())
    write("MorvaHiss", hiss())


if __name__ == "__main__":
    main()
