"""Writes a long demo of random key activity in which the ship lives on: thrust is held up the
screen until the ship flies too fast to be inside the field after any frame's move, and every
key that clears thrust (Left's release, Space's press and release) is followed by thrust again
in the next frame. Turns come in pairs of equal length, left then right or right then left, so
the nose keeps pointing up. The same seed always gives the same demo.

Usage: soak_demo.py SEED FRAMES
"""
import random
import sys

LEFT, THRUST, RIGHT, SPACE = 0x4B, 0x48, 0x4D, 0x39
IGNORED = [0x1E, 0x2C, 0x81]    # A, Z, the release of Esc
RELEASE = 0x80
CURSOR = 0xE0                   # the cursor block's prefix
RUN_UP = 1500                   # frames of thrust before anything else


def arrow(rng, key):
    return [CURSOR, key] if rng.random() < 0.3 else [key]


def turn(rng, key, frame, length):
    """A press and its release; Left's release clears thrust, so thrust follows."""
    events = [(frame, arrow(rng, key)), (frame + length, arrow(rng, key | RELEASE))]
    if key == LEFT:
        events.append((frame + length + 1, [THRUST]))
    return events


def burst(rng, frame):
    """One burst of activity starting at frame: the events and the frame after them."""
    kind = rng.random()
    if kind < 0.4:
        length = rng.randint(1, 6)
        first, second = (LEFT, RIGHT) if rng.random() < 0.5 else (RIGHT, LEFT)
        gap = rng.randint(length + 3, 30)
        events = turn(rng, first, frame, length) + turn(rng, second, frame + gap, length)
        return events, frame + gap + length + 2
    if kind < 0.8:
        events = [(frame, [SPACE]), (frame + 1, [THRUST])]
        if rng.random() < 0.5:
            events += [(frame + 2, [SPACE | RELEASE]), (frame + 3, [THRUST])]
        return events, frame + 4
    return [(frame, [rng.choice(IGNORED)])], frame + 1


def demo(seed, frames):
    rng = random.Random(seed)
    lines = ['vexshard-demo 1', 'clock %.2f' % rng.uniform(0, 86399), '1 %02x' % THRUST]
    frame = RUN_UP
    while frame < frames:
        events, frame = burst(rng, frame)
        lines += ['%d %s' % (f, ' '.join('%02x' % c for c in codes)) for f, codes in events]
        frame += rng.randint(20, 60)
    return '\n'.join(lines) + '\n'


if __name__ == '__main__':
    sys.stdout.write(demo(int(sys.argv[1]), int(sys.argv[2])))
