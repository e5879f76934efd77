"""How alike two pictures of one SVG are, drawn by two readers.

Usage: svg_renders_agree.py FIRST.png SECOND.png LABELS.json

LABELS.json holds the labels' boxes [left, top, right, bottom] as one reader laid them out.
Prints JSON: "differing", the share of pixels that differ clearly once each picture is softened
by a 3 by 3 box (so that the readers' glyph edges do not count, but anything out of place
does); and for each label the ink (pixels darker than mid-grey) each picture has in its box and
how far apart the centres of that ink are across the text's line ("across", where the baseline
puts it) and along it ("along", where the anchor puts it, give or take the readers' advances).
"""
import json
import sys

from PIL import Image, ImageChops, ImageFilter


def ink(image, box):
    left, top, right, bottom = (int(round(v)) for v in box)
    left, top = max(left - 1, 0), max(top - 1, 0)
    right, bottom = min(right + 1, image.size[0]), min(bottom + 1, image.size[1])
    count, sx, sy = 0, 0.0, 0.0
    for y in range(top, bottom):
        for x in range(left, right):
            r, g, b = image.getpixel((x, y))
            if 0.3 * r + 0.59 * g + 0.11 * b < 128:
                count += 1
                sx += x
                sy += y
    return count, (sx / count if count else 0.0), (sy / count if count else 0.0)


def main():
    first = Image.open(sys.argv[1]).convert("RGB")
    second = Image.open(sys.argv[2]).convert("RGB")
    with open(sys.argv[3]) as f:
        boxes = json.load(f)
    if first.size != second.size:
        print(json.dumps({"differing": 1.0, "labels": []}))
        return
    soft = lambda image: image.filter(ImageFilter.BoxBlur(1))
    pixels = ImageChops.difference(soft(first), soft(second)).getdata()
    differing = sum(1 for p in pixels if max(p) > 64) / float(len(pixels))
    labels = []
    for box in boxes:
        a, b = ink(first, box), ink(second, box)
        dx, dy = abs(a[1] - b[1]), abs(a[2] - b[2])
        # A box taller than wide holds a turned text: its line runs up the picture.
        turned = box[3] - box[1] > box[2] - box[0]
        labels.append({"first": a[0], "second": b[0],
                       "across": dx if turned else dy, "along": dy if turned else dx})
    print(json.dumps({"differing": differing, "labels": labels}))


main()
