// The tree control's node model, picture definitions and line geometry, without a window.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/pctree/pctlook.h"
#include "platform/pctree/pctnodes.h"

namespace {

using Id = PctNodes::Id;

std::vector<Id> AddTexts(PctNodes& m, Id parent, std::vector<std::string> texts) {
    std::vector<PctNodes::Spec> specs;
    for (auto& t : texts) {
        PctNodes::Spec s;
        s.text = t;
        specs.push_back(s);
    }
    std::vector<Id> made;
    EXPECT_TRUE(m.Add(parent, specs, &made));
    return made;
}

std::string Text(const PctNodes& m, Id id) { return m.Get(id) ? m.Get(id)->text : "?"; }

// The shown lines as "text/level" words.
std::string Shown(const PctNodes& m) {
    std::string s;
    for (const auto& r : m.ShownRows())
        s += (s.empty() ? "" : " ") + Text(m, r.id) + "/" + std::to_string(r.level);
    return s;
}

std::string Selected(const PctNodes& m) {
    std::string s;
    for (Id id : m.Selection()) s += Text(m, id);
    return s;
}

// root
//   a (a1, a2)
//   b (b1)
//   c
struct Sample {
    PctNodes m;
    Id root, a, b, c, a1, a2, b1;
    Sample() {
        root = AddTexts(m, 0, {"r"})[0];
        auto top = AddTexts(m, root, {"a", "b", "c"});
        a = top[0], b = top[1], c = top[2];
        auto as = AddTexts(m, a, {"a1", "a2"});
        a1 = as[0], a2 = as[1];
        b1 = AddTexts(m, b, {"b1"})[0];
    }
};

TEST(PctModel, AddingKeepsBlockOrderAndOpensTheParent) {
    Sample s;
    EXPECT_EQ(s.m.Root(), s.root);
    EXPECT_EQ(s.m.FirstChild(s.root), s.a);
    EXPECT_EQ(s.m.NextSibling(s.a), s.b);
    EXPECT_EQ(s.m.NextSibling(s.c), 0u);
    EXPECT_EQ(s.m.Parent(s.a2), s.a);
    EXPECT_EQ(s.m.Parent(s.root), 0u);
    EXPECT_EQ(s.m.Level(s.b1), 2);
    EXPECT_EQ(Shown(s.m), "r/0 a/1 a1/2 a2/2 b/1 b1/2 c/1") << "adding opened every parent";

    // More children go after the ones there; top-level nodes after the root.
    auto more = AddTexts(s.m, s.a, {"a3"});
    EXPECT_EQ(s.m.NextSibling(s.a2), more[0]);
    Id second = AddTexts(s.m, 0, {"second"})[0];
    EXPECT_EQ(s.m.NextSibling(s.root), second);
    EXPECT_EQ(s.m.Root(), s.root);

    // An unknown parent makes nothing; an empty batch opens nothing.
    std::vector<Id> made;
    EXPECT_FALSE(s.m.Add(99999, {PctNodes::Spec()}, &made));
    EXPECT_TRUE(made.empty());
    s.m.Show(s.c, false);
    EXPECT_TRUE(s.m.Add(s.c, {}, &made));
    EXPECT_FALSE(s.m.Get(s.c)->opened);
}

TEST(PctModel, OpeningAndClosingChangeTheShownLines) {
    Sample s;
    EXPECT_TRUE(s.m.Show(s.a, false));
    EXPECT_EQ(Shown(s.m), "r/0 a/1 b/1 b1/2 c/1");
    EXPECT_FALSE(s.m.IsShown(s.a1));
    EXPECT_EQ(s.m.ShownPlace(s.a1), -1);
    EXPECT_EQ(s.m.ShownPlace(s.c), 4);
    s.m.Show(s.root, false);
    EXPECT_EQ(Shown(s.m), "r/0");
    s.m.Show(s.root, true);
    EXPECT_EQ(Shown(s.m), "r/0 a/1 b/1 b1/2 c/1") << "a stays closed inside";
    // A leaf may be opened: the flag is the program's to set.
    EXPECT_TRUE(s.m.Show(s.c, true));
    EXPECT_TRUE(s.m.Get(s.c)->opened);
    EXPECT_FALSE(s.m.Show(424242, true));
}

TEST(PctModel, DeletingTakesTheSubtreeAndCallsBackParentFirst) {
    Sample s;
    std::vector<std::string> heard;
    s.m.on_delete = [&](Id id) {
        // The node can still be read while its callback runs.
        heard.push_back(Text(s.m, id) + "@" + std::to_string(s.m.Level(id)));
    };
    s.m.Select(s.a1, true);
    s.m.Select(s.c, true);
    s.m.SetCaret(s.a2);
    EXPECT_TRUE(s.m.Delete(s.a));
    EXPECT_EQ(heard, (std::vector<std::string>{"a@1", "a1@2", "a2@2"}));
    EXPECT_EQ(Shown(s.m), "r/0 b/1 b1/2 c/1");
    EXPECT_EQ(Selected(s.m), "c");
    EXPECT_EQ(s.m.Caret(), 0u);
    EXPECT_EQ(s.m.Get(s.a1), nullptr);
    EXPECT_FALSE(s.m.Delete(s.a)) << "a deleted node is gone";

    heard.clear();
    EXPECT_TRUE(s.m.DeleteChildren(s.root));
    EXPECT_EQ(heard, (std::vector<std::string>{"b@1", "b1@2", "c@1"}));
    EXPECT_EQ(Shown(s.m), "r/0");
    EXPECT_EQ(s.m.Count(), 1);

    // Numbers are never given again, so an old handle never names a new node.
    Id fresh = AddTexts(s.m, s.root, {"n"})[0];
    EXPECT_GT(fresh, s.b1);
}

TEST(PctModel, CallbacksMayChangeTheTreeWhileNodesGo) {
    // A callback that deletes the same nodes again, a sibling, and the parent of the subtree
    // that is going, and one that adds under a node that is going.
    Sample s;
    int calls = 0;
    std::vector<Id> refused;
    s.m.on_delete = [&](Id id) {
        ++calls;
        if (id == s.a1) {
            EXPECT_FALSE(s.m.Delete(s.a)) << "already going";
            EXPECT_TRUE(s.m.Delete(s.c));
            std::vector<Id> made;
            EXPECT_FALSE(s.m.Add(s.a2, {PctNodes::Spec()}, &made));
            EXPECT_FALSE(s.m.Select(s.a2, true));
        }
    };
    EXPECT_TRUE(s.m.Delete(s.a));
    EXPECT_EQ(calls, 4);  // a, a1, c (inside), a2
    EXPECT_EQ(Shown(s.m), "r/0 b/1 b1/2");

    Sample t;
    calls = 0;
    t.m.on_delete = [&](Id id) {
        ++calls;
        if (id == t.a1) t.m.Clear();  // takes the root and everything, a's subtree too
    };
    EXPECT_TRUE(t.m.Delete(t.a));
    EXPECT_EQ(t.m.Count(), 0);
    EXPECT_EQ(calls, 7) << "each node heard of once";
    EXPECT_EQ(t.m.Root(), 0u);
}

TEST(PctModel, SelectionFollowsClicksInTheirOrder) {
    Sample s;
    struct Step {
        Id* node;
        bool ctrl, shift;
        const char* selected;
    };
    // Shown: r a a1 a2 b b1 c
    const Step steps[] = {
        {&s.b, false, false, "b"},        {&s.a1, true, false, "ba1"},  // Ctrl adds, at the end
        {&s.c, true, false, "ba1c"},      {&s.a1, true, false, "bc"},   // Ctrl again removes
        {&s.b1, false, true, "a1a2bb1"},   // Shift: from the anchor (a1) to b1, shown order
        {&s.root, false, true, "raa1"},    // the anchor stays a1; upwards still in shown order
        {&s.c, true, true, "raa1a2bb1c"},  // Ctrl+Shift adds a1..c to what is there
        {&s.a2, false, false, "a2"},
    };
    for (const Step& st : steps) {
        s.m.Click(*st.node, st.ctrl, st.shift);
        EXPECT_EQ(Selected(s.m), st.selected)
            << Text(s.m, *st.node) << (st.ctrl ? " ctrl" : "") << (st.shift ? " shift" : "");
        EXPECT_EQ(s.m.Caret(), *st.node);
    }
    // Walking the selection in order; a node that is not selected has no next.
    s.m.Click(s.c, true, false);
    s.m.Click(s.root, true, false);
    EXPECT_EQ(s.m.Selection().front(), s.a2);
    EXPECT_EQ(s.m.NextSelected(s.a2), s.c);
    EXPECT_EQ(s.m.NextSelected(s.c), s.root);
    EXPECT_EQ(s.m.NextSelected(s.root), 0u);
    EXPECT_EQ(s.m.NextSelected(s.b), 0u);
    // Flags agree with the list.
    for (Id id : {s.root, s.a, s.a1, s.a2, s.b, s.b1, s.c}) {
        bool listed = std::count(s.m.Selection().begin(), s.m.Selection().end(), id) == 1;
        EXPECT_EQ(s.m.Get(id)->selected, listed) << Text(s.m, id);
    }
}

TEST(PctModel, SelectionLosesTheNodesThatClosingHides) {
    Sample s;
    s.m.Click(s.a1, false, false);
    s.m.Click(s.a2, true, false);
    s.m.Click(s.b, true, false);
    s.m.Click(s.a2, true, false);
    s.m.Click(s.a2, true, false);  // caret and anchor on a2
    s.m.Show(s.a, false);
    EXPECT_EQ(Selected(s.m), "b");
    EXPECT_EQ(s.m.Caret(), s.a) << "the caret leaves the hidden nodes for the closed one";
    // A Shift click now ranges from the closed node, where the anchor went.
    s.m.Click(s.c, false, true);
    EXPECT_EQ(Selected(s.m), "abb1c");
    // Hidden nodes cannot be selected.
    s.m.Click(s.a1, true, false);
    EXPECT_FALSE(s.m.Select(s.a2, true));
    EXPECT_EQ(Selected(s.m), "abb1c");
    // A shift click without an anchor takes the node alone.
    PctNodes fresh;
    Id x = AddTexts(fresh, 0, {"x", "y"})[1];
    fresh.Click(x, false, true);
    EXPECT_EQ(Selected(fresh), "y");
}

TEST(PctModel, GreyingAndUserValues) {
    Sample s;
    EXPECT_TRUE(s.m.Gray(s.b1, true));
    EXPECT_TRUE(s.m.Get(s.b1)->grayed);
    EXPECT_TRUE(s.m.SetUser(s.b1, 0xDEADBEEF));
    EXPECT_EQ(s.m.Get(s.b1)->user, 0xDEADBEEFu);
    EXPECT_TRUE(s.m.Gray(s.b1, false));
    EXPECT_FALSE(s.m.Get(s.b1)->grayed);
    EXPECT_FALSE(s.m.Gray(777777, true));
    EXPECT_FALSE(s.m.SetUser(777777, 1));
}

// Random changes on a large tree, checked against the links after each round: every node is
// reached once from the top, parents and levels agree, shown lines are the pre-order walk of
// open nodes and the selection holds live, shown nodes whose flags agree.
TEST(PctModel, BulkChangesKeepTheTreeWhole) {
    PctNodes m;
    std::mt19937 random(7);
    std::vector<Id> live;
    int deleted_heard = 0;
    m.on_delete = [&](Id) { ++deleted_heard; };
    live = AddTexts(m, 0, {"t0", "t1"});
    for (int round = 0; round < 300; ++round) {
        for (int op = 0; op < 40; ++op) {
            Id any = live.empty() ? 0 : live[random() % live.size()];
            switch (random() % 8) {
                case 0:
                case 1:
                case 2: {
                    std::vector<PctNodes::Spec> specs(1 + random() % 4);
                    std::vector<Id> made;
                    ASSERT_TRUE(m.Add(random() % 10 ? any : 0, specs, &made));
                    live.insert(live.end(), made.begin(), made.end());
                    break;
                }
                case 3:
                    if (any && random() % 3 == 0) {
                        int before = m.Count();
                        deleted_heard = 0;
                        ASSERT_TRUE(m.Delete(any));
                        ASSERT_EQ(before - m.Count(), deleted_heard);
                    }
                    break;
                case 4:
                    if (any) m.Show(any, random() % 2);
                    break;
                default:
                    if (any) m.Click(any, random() % 2, random() % 3 == 0);
                    break;
            }
            live.erase(std::remove_if(live.begin(), live.end(), [&](Id id) { return !m.Get(id); }),
                       live.end());
        }
        // Walk from the top by the links.
        std::set<Id> seen;
        std::vector<PctNodes::Shown> expect_shown;
        std::vector<std::pair<Id, int>> stack;
        std::vector<Id> tops;
        for (Id t = m.Root(); t; t = m.NextSibling(t)) tops.push_back(t);
        for (auto it = tops.rbegin(); it != tops.rend(); ++it) stack.push_back({*it, 0});
        std::set<Id> shown_set;
        while (!stack.empty()) {
            auto [id, level] = stack.back();
            stack.pop_back();
            ASSERT_TRUE(seen.insert(id).second) << "a node reached twice";
            ASSERT_EQ(m.Level(id), level);
            bool shown = m.IsShown(id);
            if (shown) expect_shown.push_back({id, level});
            std::vector<Id> kids;
            for (Id k = m.FirstChild(id); k; k = m.NextSibling(k)) {
                ASSERT_EQ(m.Parent(k), id);
                kids.push_back(k);
            }
            for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back({*k, level + 1});
        }
        ASSERT_EQ((int)seen.size(), m.Count());
        const auto& shown = m.ShownRows();
        ASSERT_EQ(shown.size(), expect_shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            ASSERT_EQ(shown[i].id, expect_shown[i].id);
            ASSERT_EQ(shown[i].level, expect_shown[i].level);
            ASSERT_EQ(m.ShownPlace(shown[i].id), (int)i);
        }
        std::set<Id> selected(m.Selection().begin(), m.Selection().end());
        ASSERT_EQ(selected.size(), m.Selection().size()) << "a node selected twice";
        for (Id id : m.Selection()) {
            ASSERT_TRUE(m.Get(id) && m.Get(id)->selected);
            ASSERT_TRUE(m.IsShown(id)) << "a hidden node stayed selected";
        }
        for (Id id : seen) ASSERT_EQ(m.Get(id)->selected, selected.count(id) == 1);
    }
    EXPECT_GT(m.Count(), 100);
}

TEST(PctModel, DeepChainsWalkAndGoWithoutRecursion) {
    PctNodes m;
    Id parent = 0, first = 0;
    for (int i = 0; i < 50000; ++i) {
        parent = AddTexts(m, parent, {"n"})[0];
        if (!first) first = parent;
    }
    EXPECT_EQ((int)m.ShownRows().size(), 50000);
    EXPECT_EQ(m.ShownRows().back().level, 49999);
    int heard = 0;
    m.on_delete = [&](Id) { ++heard; };
    m.Show(first, false);
    EXPECT_EQ((int)m.ShownRows().size(), 1);
    EXPECT_TRUE(m.Delete(first));
    EXPECT_EQ(heard, 50000);
    EXPECT_EQ(m.Count(), 0);
}

TEST(PctDefinitions, NumbersInUseAreKeptAndTheNextFreeOneTaken) {
    PctDefs d;
    int a = 1, b = 2;  // stand-ins for bitmaps
    void* p = &a;
    void* q = &b;
    // The sequence of the manager's trees: 0..5 asked for in turn, then 2 again (a picture kept
    // but not used, which must leave 2 alone), then four asked as 6..9, or three all asked as 1.
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(d.DefinePicture(i, p, p), i);
    EXPECT_EQ(d.DefinePicture(2, q, q), 6);
    EXPECT_EQ(d.Picture(2, false), p) << "the remote-drive picture is left as it was";
    PctDefs rights = d;
    for (int i = 6; i <= 9; ++i) EXPECT_EQ(rights.DefinePicture(i, q, q), i + 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.DefinePicture(1, q, p), 7 + i) << "consecutive";
    EXPECT_EQ(d.Picture(8, true), q);
    EXPECT_EQ(d.Picture(8, false), p);
    EXPECT_EQ(d.Picture(50, true), nullptr);

    const struct {
        int wanted;
        void *open, *closed;
    } refused[] = {{3, nullptr, p}, {3, p, nullptr}, {-1, p, p}, {PctDefs::kLast + 1, p, p}};
    for (const auto& r : refused) EXPECT_EQ(d.DefinePicture(r.wanted, r.open, r.closed), -1);
    EXPECT_EQ(d.DefinePicture(PctDefs::kLast, p, p), PctDefs::kLast);
    EXPECT_EQ(d.DefinePicture(PctDefs::kLast, p, p), -1) << "no number left above";

    // Expand buttons number apart from pictures; a missing greyed form falls back to the plain.
    EXPECT_EQ(d.DefineMicro(0, p, q, q, nullptr), 0);
    EXPECT_EQ(d.Micro(0, true, true), q);
    EXPECT_EQ(d.Micro(0, false, true), q);
    EXPECT_EQ(d.Micro(0, true, false), p);
    EXPECT_EQ(d.DefineMicro(0, p, nullptr, p, nullptr), 1);
    EXPECT_EQ(d.DefineMicro(4, nullptr, p, p, p), -1);
    EXPECT_FALSE(d.HasMicro(4));
}

TEST(PctGeometry, LinesLayTheirButtonPicturesAndTextSideBySide) {
    PctLook look;
    for (PctSlot& s : look.slots) s = {28, 21, true};
    look.space_before = look.space_after = 4;
    look.text_height = 13;
    EXPECT_EQ(look.RowHeight(), 21);
    look.text_height = 24;
    EXPECT_EQ(look.RowHeight(), 26) << "a tall font sets the height";
    look.text_height = 13;

    PctBoxes both = look.Layout(2, true, true, 50);
    EXPECT_EQ(both.micro_left, 56);
    EXPECT_EQ(both.micro_right, 84);
    EXPECT_EQ(both.picture_left[0], 84);
    EXPECT_EQ(both.picture_left[1], 112);
    EXPECT_EQ(both.text_box_left, 140);
    EXPECT_EQ(both.text_left, 144);
    EXPECT_EQ(both.text_box_right, 198);
    EXPECT_EQ(both.item_left, 84);
    // An empty slot takes no room; with no picture the item is the text box.
    PctBoxes one = look.Layout(0, true, false, 10);
    EXPECT_EQ(one.picture_left[1], -1);
    EXPECT_EQ(one.text_left, 60);
    PctBoxes none = look.Layout(1, false, false, 10);
    EXPECT_EQ(none.item_left, none.text_box_left);
    EXPECT_EQ(none.item_left, 56);

    // Hit testing: line places from the top in view, the button's slot.
    EXPECT_EQ(look.PlaceAt(0, 0, 5), 0);
    EXPECT_EQ(look.PlaceAt(0, 20, 5), 0);
    EXPECT_EQ(look.PlaceAt(0, 21, 5), 1);
    EXPECT_EQ(look.PlaceAt(3, 42, 5), -1) << "past the last line";
    EXPECT_EQ(look.PlaceAt(3, 21, 5), 4);
    EXPECT_EQ(look.PlaceAt(0, -1, 5), -1);
    EXPECT_TRUE(look.OnMicro(1, 28));
    EXPECT_TRUE(look.OnMicro(1, 55));
    EXPECT_FALSE(look.OnMicro(1, 56));
    EXPECT_FALSE(look.OnMicro(1, 27));
}

}  // namespace
