#!/usr/bin/python3
"""Writes examples/wizard_setup.xml: the design setup file that the host would write for a real board,
made from a KiCad demo board (Debian's kicad-demos). Every footprint becomes a component whose pins are
its pads on nets; pads sit where the board has them.

    /usr/bin/python3 examples/makewizardsetup.py [BOARD.kicad_pcb] [OUT.xml]
"""
import math
import re
import sys
from xml.sax.saxutils import escape, quoteattr

BOARD = "/usr/share/kicad/demos/kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_pcb"
TOKEN = re.compile(r'\s*(?:(\()|(\))|"((?:[^"\\]|\\.)*)"|([^\s()"]+))')


def parse(text):
    """The S-expression as nested lists of strings."""
    stack = [[]]
    pos = 0
    while True:
        match = TOKEN.match(text, pos)
        if not match or match.end() == pos:
            break
        pos = match.end()
        opening, closing, quoted, atom = match.groups()
        if opening:
            stack.append([])
        elif closing:
            done = stack.pop()
            stack[-1].append(done)
        else:
            stack[-1].append(quoted if quoted is not None else atom)
    return stack[0][0]


def children(node, name):
    return [c for c in node[1:] if isinstance(c, list) and c and c[0] == name]


def child(node, name):
    found = children(node, name)
    return found[0] if found else None


def net_type(name):
    """A first guess from the name, as a host would make it: supplies by their usual names."""
    base = name.split("/")[-1].upper()
    if base.startswith(("GND", "VSS", "AGND", "DGND")):
        return "Ground"
    if base.startswith(("+", "VCC", "VDD", "VBAT", "VREF")):
        return "Power"
    return "Signal"


def main():
    board_file = sys.argv[1] if len(sys.argv) > 1 else BOARD
    out_file = sys.argv[2] if len(sys.argv) > 2 else "examples/wizard_setup.xml"
    with open(board_file, encoding="utf-8") as f:
        board = parse(f.read())

    nets = [n[2] for n in children(board, "net") if n[2]]
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<design version="1.0">', ' <cell name="coldfire">',
           '  <library>demo</library>', '  <view name="schematic">', '   <type>Schematic</type>', '  </view>',
           '  <view name="layout">', '   <type>Layout</type>', '   <nets>']
    for name in nets:
        # Nets of a single unconnected pad are not worth modelling: they start unchecked.
        enabled = "0" if name.startswith("unconnected-") else "1"
        out.append('    <net name=%s enabled="%s"><type>%s</type></net>' % (quoteattr(name), enabled, net_type(name)))
    out.append('   </nets>')
    out.append('   <components>')
    for footprint in children(board, "footprint"):
        reference = next((t[2] for t in children(footprint, "fp_text") if t[1] == "reference"), None)
        at = child(footprint, "at")
        x0, y0 = float(at[1]), float(at[2])
        angle = math.radians(float(at[3])) if len(at) > 3 else 0.0
        layer = child(footprint, "layer")[1]
        numbers = {}
        pins = []
        for pad in children(footprint, "pad"):
            net = child(pad, "net")
            if not net or not net[2]:
                continue
            number = pad[1]
            term = numbers.setdefault(number, len(numbers) + 1)
            pad_at = child(pad, "at")
            px, py = float(pad_at[1]), float(pad_at[2])
            x = x0 + px * math.cos(angle) + py * math.sin(angle)
            y = y0 - px * math.sin(angle) + py * math.cos(angle)
            pins.append('      <pin name=%s><type>InstPin</type><layerId name=%s/><geoType>0</geoType>'
                        '<points><point>%.4f %.4f</point></points><term_number>%d</term_number>'
                        '<net_name>%s</net_name></pin>'
                        % (quoteattr("%s.%s" % (reference, number)), quoteattr(layer), x, y, term,
                           escape(net[2])))
        if not reference or not pins:
            continue
        out.append('    <component name=%s>' % quoteattr(reference))
        out.append('     <type>Device</type>')
        out.append('     <cell_name>%s</cell_name>' % escape(footprint[1]))
        out.append('     <pins>')
        out.extend(pins)
        out.append('     </pins>')
        out.append('    </component>')
    out.append('   </components>')
    out += ['  </view>', ' </cell>', ' <frequencyPlan mode="0" adaptive="1"/>', '</design>', '']
    with open(out_file, "w", encoding="utf-8") as f:
        f.write("\n".join(out))
    print("%s: %d nets" % (out_file, len(nets)))


if __name__ == "__main__":
    main()
