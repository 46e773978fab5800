// The editor's colouring against the edit control's own painting: one colouring pass over a
// screen of a 32 KB script beside one whole repaint of the same view (the medians of eleven runs
// each). A pass draws the control's text once, into a bitmap, so it costs a few repaints at
// most, not one per coloured piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "agents/editor/quillstate.h"
#include "editor_fixture.h"

namespace {

const int kRuns = 11;

double Seconds() {
    LARGE_INTEGER now, frequency;
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    return (double)now.QuadPart / (double)frequency.QuadPart;
}

template <typename F>
double Median(F f) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const double start = Seconds();
        f();
        times.push_back(Seconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[kRuns / 2];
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

TEST(ColouringBench, PassBesideWholeRepaint) {
    RemoveEditorRecord();
    EditorApp app;
    ASSERT_TRUE(app.StartNew());
    app.Frame()->MoveWindow(0, 0, 800, 600);
    CQuillView* view = app.View();
    view->SetWindowText(Script(32 * 1024).c_str());
    view->SendMessage(EM_LINESCROLL, 0, 400);
    app.Idle();
    const double repaint = Median([&] {
        view->Invalidate(TRUE);
        view->UpdateWindow();
    });
    const double pass = Median([&] {
        QuillSetRecolour();
        view->PaintColorCoding();
    });
    // A screen of pieces of every kind, the control's text drawn once for all of them.
    ASSERT_GT(view->GetLastRuns().size(), 40u);
    ASSERT_EQ(view->GetLastPaints(), 1);
    std::printf(
        "colouring pass over a screen of a 32 KB script: %.2f ms; whole repaint of the "
        "view: %.2f ms (medians of %d runs)\n",
        pass * 1000, repaint * 1000, kRuns);
    std::printf("ratio colouring pass / whole repaint: %.2f\n", pass / repaint);
}

}  // namespace
