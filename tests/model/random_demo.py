"""Writes a random demo: presses and releases of the game's keys, now and then from the cursor
block (with the 0xE0 prefix), mixed with keys the game ignores, at random frames. The same seed
always gives the same demo.

Usage: random_demo.py SEED FRAMES
"""
import random
import sys

GAME_KEYS = [0x4B, 0x48, 0x4D, 0x39]   # Left, Up, Right, Space
IGNORED = [0x1E, 0x2C, 0x81]           # A, Z, the release of Esc
ARROWS = {0x4B, 0x48, 0x4D}


def demo(seed, frames):
    rng = random.Random(seed)
    lines = ['vexshard-demo 1', 'clock %.2f' % rng.uniform(0, 86399)]
    held = set()
    frame = 1
    while frame < frames:
        codes = []
        for _ in range(rng.randint(1, 2)):
            key = rng.choice(GAME_KEYS + IGNORED)
            if key in ARROWS and rng.random() < 0.3:
                codes.append(0xE0)
            if key in held and rng.random() < 0.6:
                codes.append(key | 0x80)
                held.discard(key)
            else:
                codes.append(key)
                held.add(key)
        lines.append('%d %s' % (frame, ' '.join('%02x' % c for c in codes)))
        frame += rng.randint(1, 12)
    return '\n'.join(lines) + '\n'


if __name__ == '__main__':
    sys.stdout.write(demo(int(sys.argv[1]), int(sys.argv[2])))
