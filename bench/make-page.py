#!/usr/bin/env python3
"""Writes a large HTML page of varied markup and text for the HTML benchmarks.

usage: make-page.py OUT [MEGABYTES] [paragraph]   (default 4 MB; the same seed gives the same
page; "paragraph" makes the page one paragraph of plain words)
"""
import random
import sys

WORDS = ("the quick brown fox jumps over lazy dog network page browser window document "
         "table cell image link anchor list item heading paragraph font colour rule form "
         "input select option text area server client request response header body").split()


def sentence(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n)).capitalize() + "."


def block(rng, i):
    kind = rng.randrange(12)
    if kind == 0:
        return f"<h{rng.randint(1, 6)}>{sentence(rng, 5)}</h{rng.randint(1, 6)}>\n"
    if kind == 1:
        items = "".join(f"<li>{sentence(rng, rng.randint(3, 12))}\n" for _ in range(rng.randint(2, 8)))
        tag = rng.choice(["ul", "ol", "menu", "dir"])
        return f"<{tag}>\n{items}</{tag}>\n"
    if kind == 2:
        items = "".join(f"<dt>{rng.choice(WORDS)}<dd>{sentence(rng, 8)}\n" for _ in range(4))
        return f"<dl>\n{items}</dl>\n"
    if kind == 3:
        return f"<pre>\n{sentence(rng, 6)}\n\t{sentence(rng, 4)}\n  {sentence(rng, 3)}\n</pre>\n"
    if kind == 4:
        return f'<hr size={rng.randint(1, 5)} width={rng.randint(10, 100)}% align=center>\n'
    if kind == 5:
        return (f'<p><img src="img{i % 50}.gif" width={rng.randint(10, 200)} height={rng.randint(10, 100)} '
                f'alt="{rng.choice(WORDS)}" align={rng.choice(["left", "right", "top", "middle"])}>'
                f"{sentence(rng, 20)}\n")
    if kind == 6:
        return (f'<p><font color="#{rng.randrange(0x1000000):06x}" size={rng.randint(1, 7)}>'
                f"{sentence(rng, 10)}</font> <b>{sentence(rng, 4)}</b> <i>{sentence(rng, 4)}</i>\n")
    if kind == 7:
        return f"<blockquote>{sentence(rng, 30)}</blockquote>\n"
    if kind == 8:
        return f"<p>{sentence(rng, 15)} &amp; &lt;{rng.choice(WORDS)}&gt; &copy; &#233;t&eacute; {sentence(rng, 10)}\n"
    if kind == 9:
        return f"<!-- {sentence(rng, 6)} -->\n<p>{sentence(rng, 25)}\n"
    if kind == 10:
        return f'<p><a name="n{i}">{sentence(rng, 3)}</a> <tt>{sentence(rng, 5)}</tt> <br clear=all>\n'
    return f'<p><a href="http://host{i % 97}.example/page{i}.html">{sentence(rng, 6)}</a> {sentence(rng, 30)}\n'


def main():
    out = sys.argv[1]
    size = float(sys.argv[2]) if len(sys.argv) > 2 else 4.0
    rng = random.Random(1996)
    target = int(size * 1024 * 1024)
    if len(sys.argv) > 3 and sys.argv[3] == "paragraph":
        words = []
        length = 0
        while length < target:
            words.append(rng.choice(WORDS))
            length += len(words[-1]) + 1
        with open(out, "w", newline="\n") as f:
            f.write("<html><head><title>One paragraph</title></head><body><p>" + " ".join(words) +
                    "</body></html>\n")
        return
    parts = ['<html><head><title>Benchmark page</title></head>\n<body bgcolor="#ffffff" text="#000000">\n']
    length = len(parts[0])
    i = 0
    while length < target:
        b = block(rng, i)
        parts.append(b)
        length += len(b)
        i += 1
    parts.append("</body></html>\n")
    with open(out, "w", newline="\n") as f:
        f.write("".join(parts))


if __name__ == "__main__":
    main()
