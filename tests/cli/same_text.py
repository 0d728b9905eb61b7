#!/usr/bin/env python3
"""same_text.py [--words] REPORT PAGE: exits 0 when the text report and the text of a PDF
page have the same lines, blank lines and the common indentation of each left out and line
ends, form feeds and trailing blanks ignored. The page's title block (its lines down to the
one with "Date of the run:") and its number at the foot ("page N of M") are not the report's
and must be there. With --words only the words of each line are compared. Prints the first
line that differs."""
import re
import sys


def page_body(ls):
    """The lines of a page between its title block and its number."""
    title = [i for i, l in enumerate(ls) if "Date of the run:" in l]
    if not title or not ls or not re.fullmatch(r"\s*page \d+ of \d+", ls[-1]):
        print("the page has no title block or no page number", file=sys.stderr)
        sys.exit(1)
    return ls[title[0] + 1:-1]


def lines(name, words, page=False):
    with open(name, encoding="utf-8") as f:
        text = f.read().replace("\r", "").replace("\f", "")
    ls = [l.rstrip() for l in text.split("\n") if l.strip()]
    if page:
        ls = page_body(ls)
    if not ls:
        return []
    indent = min(len(l) - len(l.lstrip(" ")) for l in ls)
    ls = [l[indent:] for l in ls]
    return [" ".join(l.split()) for l in ls] if words else ls


def main():
    args = sys.argv[1:]
    words = args[0] == "--words"
    if words:
        args = args[1:]
    a, b = lines(args[0], words), lines(args[1], words, page=True)
    if a == b:
        return 0
    n = max(len(a), len(b))
    a += [""] * (n - len(a))
    b += [""] * (n - len(b))
    for i, (x, y) in enumerate(zip(a, b), 1):
        if x != y:
            print(f"line {i}: report {x!r}, page {y!r}", file=sys.stderr)
            break
    return 1


if __name__ == "__main__":
    sys.exit(main())
