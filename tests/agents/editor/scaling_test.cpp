// The colouring's cost: one pass over a screen of a 32 KB script against one whole repaint of
// the same view, both measured here (the medians of five runs).
#include <gtest/gtest.h>

#include <algorithm>

#include "agents/editor/quillstate.h"
#include "editor_fixture.h"

namespace {

double Seconds() {
    LARGE_INTEGER now, frequency;
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    return (double)now.QuadPart / (double)frequency.QuadPart;
}

template <typename F>
double MedianOfFive(F f) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        double start = Seconds();
        f();
        times.push_back(Seconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

// Lines as scripts have them: calls with suffixes, twiddles, comments opened and closed.
std::string Script(size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i) {
        switch (i % 4) {
            case 0:
                text += ":(s,name" + std::to_string(i) + ",<value " + std::to_string(i) + ">)";
                break;
            case 1:
                text += "\t:(ai,:(r,name" + std::to_string(i - 1) + "),1) <* add one *>";
                break;
            case 2:
                text += "<* a note that runs on";
                break;
            default:
                text += "   and ends here *> :(o,:(fpbi,2))";
        }
        text += "\r\n";
    }
    text.resize(size);
    return text;
}

// The view scrolled into a script of the size: the median times of a whole repaint and of a
// colouring pass, and how often the pass had the control draw its text.
struct Measured {
    double repaint;
    double pass;
    int paints;
    size_t runs;
};

Measured Measure(size_t size) {
    RemoveEditorRecord();
    EditorApp app;
    if (!app.StartNew()) return {};
    app.Frame()->MoveWindow(0, 0, 800, 600);
    CQuillView* view = app.View();
    view->SetWindowText(Script(size).c_str());
    view->SendMessage(EM_LINESCROLL, 0, 400);
    app.Idle();
    Measured m;
    m.repaint = MedianOfFive([&] {
        view->Invalidate(TRUE);
        view->UpdateWindow();
    });
    m.pass = MedianOfFive([&] {
        QuillSetRecolour();
        view->PaintColorCoding();
    });
    m.paints = view->GetLastPaints();
    m.runs = view->GetLastRuns().size();
    return m;
}

TEST(Scaling, AColouringPassCostsAtMostThreeWholeRepaints) {
    Measured m = Measure(32 * 1024);
    RecordProperty("repaint_ms", std::to_string(m.repaint * 1000));
    RecordProperty("colouring_ms", std::to_string(m.pass * 1000));
    // A screen of pieces of every kind.
    ASSERT_GT(m.runs, 40u);
    EXPECT_EQ(m.paints, 1);
    EXPECT_LE(m.pass, 3 * m.repaint)
        << "colouring " << m.pass * 1000 << " ms, repaint " << m.repaint * 1000 << " ms";
}

}  // namespace
