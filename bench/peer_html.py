#!/usr/bin/env python3
"""The peer of html_bench: Python's own HTML tokenizer over the same page, in MB/s."""
import html.parser
import sys
import time


class Counter(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.events = 0

    def handle_starttag(self, tag, attrs):
        self.events += 1

    def handle_endtag(self, tag):
        self.events += 1

    def handle_data(self, data):
        self.events += 1


def main():
    data = open(sys.argv[1], "rb").read().decode("latin-1")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    times = []
    for _ in range(rounds):
        p = Counter()
        t = time.perf_counter()
        for at in range(0, len(data), 4096):
            p.feed(data[at:at + 4096])
        p.close()
        times.append(time.perf_counter() - t)
    median = sorted(times)[len(times) // 2]
    mb = len(data) / (1024 * 1024)
    print(f"python3 html.parser: {mb:.2f} MB in {median:.3f} s (median of {rounds}): "
          f"{mb / median:.2f} MB/s")
    return mb / median


if __name__ == "__main__":
    main()
