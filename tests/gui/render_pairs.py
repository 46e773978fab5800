"""Reference pages for the render scenario: each pair is a page and a simpler page that the
engine must draw with the very same pixels, because both come down to the same boxes at the
same places in the same fonts and colours. A fault in layout or painting that touches one
construct and not its stand-in shows as a difference between the two screenshots.

The pages go to testsite's PAGES under /render/. Every title stands at the end of its page,
so that the caption names the page only once all of it has been formatted.
"""
import re

import testsite

# The browser's ini for the scenario: a window that holds every page without scrolling, and
# the heading face for body text too, so that a heading and bold FONT text share one font.
INI = ("[Document Windows]\nx=0\ny=0\nwidth=720\nheight=640\n"
       "[Fonts]\nMain=Arial\nHeader=Arial\n")

BLANK = "/render/blank.html"
BLANK_TITLE = "Render: blank"
BACKGROUND = "#FFFFE0"  # the colour pair's page background, hexadecimal as BGCOLOR needs


class Pair:
    def __init__(self, name, checks, page, reference, body="", reference_body="",
                 background=None):
        self.name = name
        self.checks = checks  # what a difference points at
        self.background = background  # the page's own background colour, checked on its own
        self.path = f"/render/{name}.html"
        self.reference_path = f"/render/{name}-reference.html"
        self.title = f"Render: {name}"
        self.reference_title = f"Render: {name} (reference)"
        self.page = document(self.title, page, body)
        self.reference = document(self.reference_title, reference, reference_body)


def document(title, content, body=""):
    return f"<html><body{body}>{content}<title>{title}</title></body></html>\n"


# A splitter between words that starts a new run of the same look: a named anchor has no box
# and changes no style.
SPLIT = "<a name=w></a>"


def split_words(markup, splitter=SPLIT):
    """The markup with a new run after every blank of its text (not inside its tags)."""
    parts = re.split(r"(<[^>]*>)", markup)
    return "".join(p if p.startswith("<") else re.sub(r" (?=\S)", " " + splitter, p)
                   for p in parts)


def nbsp_text(markup):
    """The markup with each blank of its text (not of its tags) a no-break space."""
    parts = re.split(r"(<[^>]*>)", markup)
    return "".join(p if p.startswith("<") else p.replace(" ", "&nbsp;") for p in parts)


# ---- runs: lines of runs in many styles against the same words each a run of its own. The
# lines stay short of the margin: where a run wraps, its words are fitted together with the
# first character after their blank, while a run of one word is fitted alone, so the same words
# wrapped as one run or as runs of their own may break in different places.

RUNS_TEXT = [
    "<p>Plain words, then <b>a bold run of words </b>and <i>an italic run </i>and <b>bold</b>, "
    "glued.<br><tt>fixed pitch words </tt>and <u>underlined words </u>and "
    "<strike>struck out words </strike>end.<br><font size=5>Larger words </font>and "
    "<font size=1>tiny words </font>on one <font size=+2>baseline <b>here </b></font>now.<br>"
    "<b><i>Bold italic words </i></b>and a ",
    # A named anchor cannot stand inside a link: the link's words are split by an empty
    # strike, which the link's text does not have either.
    ("<a href=\"/render/blank.html\">link to the blank page </a>", "<s></s>"),
    "too.<p>A second paragraph <font size=2>in small words </font>ends the page.",
]

RUNS = Pair(
    "runs", "text runs measured, set side by side on a common baseline and drawn",
    "".join(t if isinstance(t, str) else t[0] for t in RUNS_TEXT),
    "".join(split_words(t) if isinstance(t, str) else split_words(t[0], t[1])
            for t in RUNS_TEXT))

# ---- pre: a PRE block against the same lines as fixed-pitch text with line breaks. Tab stops
# are every eight characters: the width of "12345678" in the fixed font.

PRE_LINES = [
    "Name\tSize\tNote",
    "alpha\t12\tfirst",
    "be\t345678\tsecond",
    "12345678\tat a stop",
    "  two leading blanks",
    "a  b   c    d",
    "with <b>bold</b> and <i>italic</i> words",
]

PRE = Pair(
    "pre", "preformatted line ends, tab stops and blanks against explicit breaks and spaces",
    "<p>Before the block<pre>" + "\n".join(PRE_LINES) + "</pre><p>After the block",
    "<p>Before the block<br><tt>"
    + "<br>".join(nbsp_text(line.expandtabs(8)) for line in PRE_LINES)
    + "</tt><p>After the block")

# ---- table: a bordered table of three rows against the rows as three one-row tables, one
# below the other. Each column's widest line is the same in every row, so the columns come
# out alike; the rows differ in height and the cells in alignment.

TABLE_ROWS = [
    "<tr><td>Alpha</td><td align=right>Be<br>Beta wide</td><td valign=top>Gamma</td></tr>",
    "<tr><td align=center>Al<br>Alpha</td><td>Beta wide</td><td valign=bottom>Gamma</td></tr>",
    "<tr><td>Alpha<br>A</td><td valign=bottom>Beta wide</td><td align=center>Gamma<br>G<br>"
    "Gam</td></tr>",
]

TABLE = Pair(
    "table", "cell placement on the grid, row heights, cell alignment and the border lines",
    "<p>Before the table<table border>" + "".join(TABLE_ROWS) + "</table><p>After the table",
    "<p>Before the table" + "".join(f"<table border>{row}</table>" for row in TABLE_ROWS)
    + "<p>After the table")

# ---- headings: headings against paragraphs of bold text at the same size, given absolutely,
# relative to the base font and relative to a BASEFONT; FONT colour and size inside them.

HEADINGS = Pair(
    "headings", "heading sizes, spacing and nested FONT against B and FONT SIZE",
    "<h1>Heading <font color=\"#800000\">one</font></h1><p>Body text under the first heading."
    "<h3>Heading <i>three</i></h3><p>Body text again, <font size=5>large</font> in it."
    "<h5>Heading five</h5><h6>Heading six</h6><p>The end.",
    "<p><b><font size=6>Heading <font color=\"#800000\">one</font></font></b>"
    "<p>Body text under the first heading."
    "<p><b><font size=+2>Heading <i>three</i></font></b>"
    "<p>Body text again, <basefont size=4><font size=+1>large</font> in it."
    "<p><b><font size=+0>Heading five</font></b><p><b>Heading six</b><p>The end.")

# ---- lists: a list without markers, nested, against the same items as definition-list
# indentation.

LISTS = Pair(
    "lists", "list levels, the item's indent stop and wrapped item lines against DL/DD indents",
    "<p>Before the list<menu><li>First item, long enough to wrap onto another line at the width "
    "of the window, so that its next line shows where wrapped lines of an item start."
    "<li>Second item<menu><li>Nested item</menu><li>Third item</menu><p>After the list",
    "<p>Before the list<dl><dd>First item, long enough to wrap onto another line at the width "
    "of the window, so that its next line shows where wrapped lines of an item start.</dl>"
    "<dl><dd>Second item</dl><dl><dl><dl><dd>Nested item</dl></dl></dl><dl><dd>Third item</dl>"
    "<p>After the list")

# ---- colours: BODY TEXT, LINK and VLINK against FONT COLOR on every run. The visited link
# leads to the blank page, which the scenario loads first.

TEXT, LINK, VLINK = "#800000", "#008000", "#000080"
COLOUR_RUNS = [  # (before, text, after, the text's colour)
    ("<h2>", "Coloured heading", "</h2>", TEXT),
    ("<p>", "Plain text in the text colour, ", "", TEXT),
    ("<b>", "bold words ", "</b>", TEXT),
    ("", "and ", "", TEXT),
    ("<tt>", "fixed words", "</tt>", TEXT),
    ("", ".", "", TEXT),
    ("<p>", "A ", "", TEXT),
    ("<a href=\"/render/blank.html\">", "visited link", "</a>", VLINK),
    ("", " and an ", "", TEXT),
    ("<a href=\"/render/nowhere.html\">", "unvisited link", "</a>", LINK),
]


def colour_content(fonts):
    """The content; with `fonts`, each run's colour given by a FONT around it."""
    return "".join(before + (f"<font color=\"{colour}\">{text}</font>" if fonts else text) + after
                   for before, text, after, colour in COLOUR_RUNS)


COLOURS = Pair(
    "colours", "BODY TEXT, LINK and VLINK colours against FONT COLOR on each run",
    colour_content(False), colour_content(True),
    body=f" bgcolor=\"{BACKGROUND}\" text=\"{TEXT}\" link=\"{LINK}\" vlink=\"{VLINK}\"",
    reference_body=f" bgcolor=\"{BACKGROUND}\"", background=BACKGROUND)

# ---- select: a drop-down and a list of SIZE rows whose tags stand on lines of their own, with
# a SELECTED option, against the same controls written on one line. The words after each
# control are the same in both.

SELECT_ROWS = 3


def select_content(line_end):
    def select(name, options, size=""):
        items = "".join(f"<option{' selected' if chosen else ''}>{text}{line_end}"
                        for text, chosen in options)
        return f"<select name={name}{size}>{line_end}{items}</select>"
    fruit = select("fruit", [("Apple", False), ("Banana", True), ("Cherry", False)])
    rows = select("rows", [("One", False), ("Two", False), ("Three", True), ("Four", False),
                           ("Five", False)], f" size={SELECT_ROWS}")
    blank = "" if line_end else " "
    return (f"<form><p>Fruit: {fruit}{blank}after-A words here.<p>Rows: {rows}{blank}"
            "after-B words here.</form><p>The end.")


SELECT = Pair("select", "the text after a SELECT and the rows a list shows",
              select_content("\n"), select_content(""))

PAIRS = [RUNS, PRE, TABLE, HEADINGS, LISTS, COLOURS, SELECT]

testsite.PAGES[BLANK] = document(BLANK_TITLE, "")
for _pair in PAIRS:
    testsite.PAGES[_pair.path] = _pair.page
    testsite.PAGES[_pair.reference_path] = _pair.reference
