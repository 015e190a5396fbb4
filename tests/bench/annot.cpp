// The three annotation passes of a full redraw over 5,000 dimensions,
// notes and arrows (read from "DIMEN.D80", drawn and recorded) against
// replaying the display list they leave.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/testdrv.h"
#include "tests/bench/benchcheck.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "view/annot.h"
#include "view/screen.h"
#include "view/scrolllist.h"
#include "view/transform.h"

namespace {

const int W = 800, H = 600, N = 5000;

void setup()
{
    // Both benchmarks call this, and the framework may run each function several times; the
    // project is built on the first call only.
    static bool done = false;
    if (done) return;
    done = true;
    ensure_gui_app();
    td_msgbox_autoanswer(1);
    line_thickness = 2;
    create_brushes();
    create_thinpens();
    create_thickpens();
    create_uifonts();
    back_bitmap = pl_create_compatible_bitmap(nullptr, W, H);
    dpsqr = 5.0;
    sectfix_newproject("bench-annot");
    d_open();
    for (int i = 0; i < N; i++) {
        DIMREC r = {};
        r.kind = (int16_t)(i % 3);
        r.state = DIM_LIVE;
        // The remainders spread the start points over x 10 to 789 and y 10 to 589, inside the 800
        // x 600 area. Record 100 starts at 590, 90 and ends at 620, 110.
        r.x1 = 10 + (i * 37) % 780;
        r.y1 = 10 + (i * 53) % 580;
        r.x2 = r.x1 + 20 + i % 90;
        r.y2 = r.y1 + (i % 7) * 10;
        if (r.kind == ANNOT_NOTE) set_noteangle(&r, (i * 13) % 360);
        // Notes and dimensions get a text with their own number; arrows stay without one.
        if (r.kind != ANNOT_ARROW) snprintf(r.text, sizeof r.text, "T%d' 6\"", i);
        d_put_rec(i, &r);
    }
    d_cls();
    draw_left = draw_top = 0;
    draw_right = W;
    draw_bottom = H;
    // The world window is given the same 800 x 600 extent as the drawing area.
    view_xmax = W, view_ymax = H, view_xmin = 0, view_ymin = 0;
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
}

// Every annotation written is read back, and the passes recorded at least
// an entry for each, with no message raised.
bool whole(benchmark::State &state, int entries)
{
    int live = 0;
    d_open();
    for (int kind = 0; kind < 3; kind++) {
        DIMREC r;
        // A result of 0 means a record was found. The limit on live ends a walk that would not
        // stop by itself: the count then reaches N + 1 and fails the check below.
        for (int ok = d_first_rec(&r, kind); ok == 0 && live <= N; ok = d_next_rec(&r, kind)) live++;
    }
    d_cls();
    if (!bench_check(state, live == N, std::to_string(live) + " annotations read back, not " + std::to_string(N)))
        return false;
    if (!bench_check(state, entries >= N, std::to_string(entries) + " entries recorded for " + std::to_string(N)))
        return false;
    return bench_quiet(state);
}

void passes()
{
    draw_notes();
    draw_dimensions();
    draw_arrows();
}

void BM_AnnotPasses(benchmark::State &state)
{
    setup();
    backbuffer_only(1, 1);
    begin_drawing(nullptr);
    for (auto _ : state) {
        // Each round starts from an empty list, so it pays for the complete recording, and the
        // count after the loop is that of the last round, not a sum over all rounds.
        free_scrolllist();
        set_scrollrecording(1);
        passes();
        set_scrollrecording(0);
    }
    // The count has to be taken before free_scrolllist empties the list.
    int entries = scrolllist_count();
    end_drawing(nullptr);
    free_scrolllist();
    // Reading the annotations back happens after the timed loop and does not enter the measured
    // time.
    if (!whole(state, entries)) return;
    state.counters["entries"] = entries;
}

void BM_AnnotReplay(benchmark::State &state)
{
    setup();
    backbuffer_only(1, 1);
    begin_drawing(nullptr);
    // The list is recorded once before the timed loop, so the loop measures replaying alone.
    // Recording is switched off again before the first replay.
    set_scrollrecording(1);
    passes();
    set_scrollrecording(0);
    for (auto _ : state) replay_scrolllist();
    int entries = scrolllist_count();
    end_drawing(nullptr);
    free_scrolllist();
    // The same check as for the passes: a replay of a list with too few entries would look fast,
    // so it is reported as a failure instead of a time.
    if (!whole(state, entries)) return;
    state.counters["entries"] = entries;
}

BENCHMARK(BM_AnnotPasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnnotReplay)->Unit(benchmark::kMillisecond);

}  // namespace
