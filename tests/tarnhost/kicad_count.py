#!/usr/bin/python3
"""Counts a KiCad board file's nets, footprints and pads, and lists every pad with its absolute
position, copper layers and net, for tests that check tarnhost's board reader against it.

A separate, deliberately plain reading of the file: its own tokenizer and tree, no code shared with
the reader under test. Prints one JSON object."""

import json
import math
import re
import sys

TOKEN = re.compile(r'\(|\)|"(?:[^"\\]|\\.)*"|[^\s()"]+')


def parse(text):
    stack = [[]]
    for token in TOKEN.findall(text):
        if token == '(':
            stack.append([])
        elif token == ')':
            done = stack.pop()
            stack[-1].append(done)
        elif token.startswith('"'):
            stack[-1].append(token[1:-1].replace('\\"', '"').replace('\\\\', '\\'))
        else:
            stack[-1].append(token)
    return stack[0][0]


def children(node, name):
    return [item for item in node[1:] if isinstance(item, list) and item and item[0] == name]


def child(node, name):
    found = children(node, name)
    return found[0] if found else None


def main():
    board = parse(open(sys.argv[1], encoding='utf-8').read())
    layers = child(board, 'layers')
    copper = [entry[1] for entry in sorted(layers[1:], key=lambda e: int(e[0])) if entry[1].endswith('.Cu')]
    nets = {int(net[1]): net[2] for net in children(board, 'net') if net[2]}
    footprints = children(board, 'footprint') + children(board, 'module')
    pads = []
    for footprint in footprints:
        at = child(footprint, 'at')
        fx, fy = float(at[1]), float(at[2])
        angle = math.radians(float(at[3])) if len(at) > 3 else 0.0
        reference = ''
        for text in children(footprint, 'fp_text'):
            if text[1] == 'reference':
                reference = text[2]
        for pad in children(footprint, 'pad'):
            pat = child(pad, 'at')
            x, y = float(pat[1]), float(pat[2])
            # Counter-clockwise on a screen whose y axis points down.
            ax = fx + x * math.cos(angle) + y * math.sin(angle)
            ay = fy - x * math.sin(angle) + y * math.cos(angle)
            wanted = set()
            for name in child(pad, 'layers')[1:]:
                if name == '*.Cu':
                    wanted.update(copper)
                elif name == 'F&B.Cu':
                    wanted.update([copper[0], copper[-1]])
                elif name in copper:
                    wanted.add(name)
            net = child(pad, 'net')
            pads.append([reference, pad[1], ax, ay, [name for name in copper if name in wanted],
                         nets.get(int(net[1]), '') if net else ''])
    json.dump({'nets': len(nets), 'footprints': len(footprints), 'pads': len(pads), 'padList': pads},
              sys.stdout)


if __name__ == '__main__':
    main()
