"""An independent model of the game's rules, written from the rules rather than from the C++
code, that replays a headless trace frame by frame and checks every field of every frame.

Usage: rules_model.py TRACE.jsonl...   (exit 0 when every trace agrees with the model)

The model takes from each trace only what it cannot know itself: the scan code each frame read
and the rocks each level start placed (they come from the random generator). Singles are
modelled by rounding every stored result to binary32.
"""
import json
import math
import struct
import sys

def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]

DEG = 3.141592654 / 180
DRAG = f32(0.975)

def i16(x):
    x &= 0xFFFF
    return x - 0x10000 if x >= 0x8000 else x

def rne(x):
    return round(x)  # Python rounds halves to even, as the hit tests do

class Model:
    def __init__(self, rec0):
        self.s = {k: rec0[k] for k in ['shipX','shipY','shipRadius','shipVX','shipVY','shipHeading','shipPresent','lives','keyLeft','keyRight','keyThrust','keyFire','runState','score','level','bonusPoints']}
        self.rocks = [dict(r) for r in rec0['rocks']]
        self.shots = [dict(x) for x in rec0['shots']]
        self.cues = []
        self.placed = None
    def key(self, code):
        s = self.s
        if code == 0x4B: s['keyLeft'] = 1; s['keyRight'] = 0
        elif code == 0xCB: s['keyLeft'] = s['keyRight'] = s['keyThrust'] = s['keyFire'] = 0
        elif code == 0x48: s['keyThrust'] = 1
        elif code == 0xC8: s['keyThrust'] = 0
        elif code == 0x4D: s['keyLeft'] = 0; s['keyRight'] = 1
        elif code == 0xCD: s['keyLeft'] = 0; s['keyRight'] = 0
        elif code == 0x39: s['keyLeft'] = s['keyRight'] = s['keyThrust'] = 0; s['keyFire'] = 1
        elif code == 0xB9: s['keyLeft'] = s['keyRight'] = s['keyThrust'] = s['keyFire'] = 0
        elif code == 0x01: s['runState'] = 0
    def ship(self):
        s = self.s
        if s['shipY'] < 0: s['shipY'] = 200.0
        if s['shipY'] > 200: s['shipY'] = 0.0
        if s['shipX'] < 0: s['shipX'] = 320.0
        if s['shipX'] > 320: s['shipX'] = 0.0
        if s['keyLeft'] == 1: s['shipHeading'] = f32(s['shipHeading'] + 5.625)
        if s['keyRight'] == 1: s['shipHeading'] = f32(s['shipHeading'] - 5.625)
        if s['shipHeading'] > 360: s['shipHeading'] = 0.0
        if s['shipHeading'] < 0: s['shipHeading'] = 360.0
        if s['keyThrust'] == 1:
            t = s['shipHeading'] * DEG
            s['shipVX'] = f32(s['shipVX'] - math.cos(t) * 0.25)
            s['shipVY'] = f32(s['shipVY'] + math.sin(t) * 0.25)
        else:
            if s['shipVX'] != 0: s['shipVX'] = f32(s['shipVX'] * DRAG)
            if s['shipVY'] != 0: s['shipVY'] = f32(s['shipVY'] * DRAG)
        s['shipX'] = f32(s['shipX'] + s['shipVX'])
        s['shipY'] = f32(s['shipY'] + s['shipVY'])
    def startLevel(self, placed):
        self.s['level'] += 1
        assert placed is not None, 'level started but no placed in trace'
        assert len(placed) == self.s['level'] + 3
        self.rocks = [dict(r) for r in placed]
        self.placed = placed
        self.cues.append('cueNewLevel')
    def hit(self, px, py, rock, radius):
        size = rock['size']
        if px < rock['x'] - size or px > rock['x'] + size: return False
        if py < rock['y'] - size or py > rock['y'] + size: return False
        dx = rne(px - rock['x']); dy = rne(py - rock['y'])
        d = i16(dx*dx + dy*dy); R = i16((size + radius) * (size + radius))
        return d <= R
    def frame(self, code, placed):
        s = self.s
        self.cues = []; self.placed = None
        self.key(code)
        self.ship()
        if s['lives'] < 1: s['runState'] = 0
        n = s['level'] + 3
        if not any(self.rocks[i]['active'] == 1 for i in range(n)):
            self.startLevel(placed)
        n = s['level'] + 3
        for r in self.rocks[:n]:
            if r['active'] != 1: continue
            r['x'] = f32(r['x'] + r['dx']); r['y'] = f32(r['y'] + r['dy'])
            if r['y'] < 0: r['y'] = 200.0
            if r['y'] > 200: r['y'] = 10.0
            if r['x'] < 0: r['x'] = 320.0
            if r['x'] > 320: r['x'] = 10.0
            r['angle'] = f32(r['angle'] + r['spin'])
            if r['angle'] > 360: r['angle'] = 0.0
            if r['angle'] < 0: r['angle'] = 360.0
        if s['keyFire'] == 1:
            for sh in self.shots[:4]:
                if sh['active'] == 0:
                    sh['active'] = 1; sh['radius'] = 1
                    t = s['shipHeading'] * DEG
                    sh['dx'] = f32(-math.cos(t) * 0.25); sh['dy'] = f32(math.sin(t) * 0.25)
                    sh['x'] = f32(sh['dx'] + s['shipX']); sh['y'] = f32(sh['dy'] + s['shipY'])
                    self.cues.append('cueFire')
                    break
        for sh in self.shots:
            if sh['active'] != 1: continue
            sh['x'] = f32(sh['dx'] * 25 + sh['x']); sh['y'] = f32(sh['dy'] * 25 + sh['y'])
            if sh['y'] < 0 or sh['y'] > 200 or sh['x'] < 0 or sh['x'] > 320: sh['active'] = 0
        n = s['level'] + 3
        for r in self.rocks[:n]:
            if r['active'] != 1: continue
            for sh in self.shots:
                if sh['active'] != 1: continue
                if self.hit(sh['x'], sh['y'], r, sh['radius']):
                    r['active'] = 0; self.cues.append('cueRockHit')
                    s['score'] += 100; s['bonusPoints'] += 100; sh['active'] = 0
            if s['shipPresent'] == 1 and self.hit(s['shipX'], s['shipY'], r, s['shipRadius']):
                s['shipPresent'] = 0; r['active'] = 0; s['lives'] -= 1
                s['shipX'] = 160.0; s['shipY'] = 100.0; s['shipHeading'] = 270.0; s['shipVX'] = 0.0; s['shipVY'] = 0.0
                if s['lives'] > 0:
                    s['shipPresent'] = 1; self.cues.append('cueShipLost')
        if s['bonusPoints'] >= 10000:
            s['bonusPoints'] -= 10000; s['lives'] += 1
            # the ship returns with the life, unless the lives check already ended the run
            if s['shipPresent'] == 0 and s['runState'] > 0: s['shipPresent'] = 1
            self.cues.append('cueExtraLife')

def norm(v):
    if isinstance(v, float): return f32(v)
    if isinstance(v, list): return [norm(x) for x in v]
    if isinstance(v, dict): return {k: norm(x) for k, x in v.items()}
    return v

def check(path):
    recs = [norm(json.loads(l)) for l in open(path)]
    m = Model(recs[0])
    for rec in recs[1:]:
        m.frame(rec['scanCode'], rec.get('placed'))
        for k, v in m.s.items():
            if rec[k] != norm(v):
                print(path, 'frame', rec['frame'], 'field', k, 'trace', rec[k], 'model', v); return False
        if rec['rocks'] != norm(m.rocks):
            for i,(a,b) in enumerate(zip(rec['rocks'], m.rocks)):
                if a != b: print(path, 'frame', rec['frame'], 'rock', i+1, a, b); break
            return False
        if rec['shots'] != norm(m.shots):
            print(path, 'frame', rec['frame'], 'shots', rec['shots'], m.shots); return False
        if rec['cues'] != m.cues:
            print(path, 'frame', rec['frame'], 'cues', rec['cues'], m.cues); return False
        if ('placed' in rec) != (m.placed is not None):
            print(path, 'frame', rec['frame'], 'placed mismatch'); return False
    print(path, 'ok', len(recs)-1, 'frames; final level', m.s['level'], 'score', m.s['score'], 'lives', m.s['lives'])
    return True

if __name__ == '__main__':
    ok = all([check(p) for p in sys.argv[1:]])
    sys.exit(0 if ok else 1)
