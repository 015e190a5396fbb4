// Project search over a generated tree of 2,000 projects with every
// criterion on, beside grep -ril over the same tree; and the preview of a
// 500-section project beside reading the same shape files through the
// record layer. Run by hand: the ratios are what to look at.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "estimate/setuptables.h"
#include "model/preview.h"
#include "model/project.h"
#include "model/records.h"
#include "project/search.h"
#include "model/shapefile.h"
#include "platform/files.h"
#include "platform/testdrv.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

namespace {

// Generates the tree on the first successful call and returns the same path afterwards, so both
// search benchmarks read the same files. A failed script clears the path, so callers see an empty
// string and the next call tries again.
const std::string &search_tree()
{
    static std::string root;
    if (root.empty()) {
        root = test_tempdir("bench-search") + "/tree";
        std::string cmd = "python3 " PLNR_SOURCE_DIR "/tests/project/search_tree.py random " + root + " 11 2000";
        if (std::system(cmd.c_str()) != 0) root.clear();
    }
    return root;
}

int never() { return 0; }

void BM_SearchAllCriteria(benchmark::State &state)
{
    const std::string &root = search_tree();
    if (root.empty()) {
        state.SkipWithError("no tree");
        return;
    }
    // The globals are filled once, before the timed loop; each pass then restarts the search with
    // start_search before stepping it.
    snprintf(search_path, sizeof search_path, "%s", root.c_str());
    snprintf(search_string, sizeof search_string, "%s", "nowhere");
    search_doname = search_dohdrvals = search_dohdrnotes = search_doprojcomments = search_dosubdirs = 1;
    for (auto _ : state) {
        start_search();
        search_steps(never);
    }
    // A fixed figure, not a count of what was searched: it must match the 2000 passed to the
    // script in search_tree.
    state.counters["projects"] = 2000;
}
BENCHMARK(BM_SearchAllCriteria)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrepSameTree(benchmark::State &state)
{
    const std::string &root = search_tree();
    // The word is the same as search_string above. grep exits nonzero when nothing matches, so its
    // status is not treated as an error.
    std::string cmd = "grep -ril nowhere '" + root + "' >/dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
}
// The work happens in a child process, which this process's CPU time would miss, so wall time is
// measured.
BENCHMARK(BM_GrepSameTree)->Unit(benchmark::kMillisecond)->UseRealTime();

// A project folder of 500 copies of one section with outline and items.
const std::string &big_project()
{
    static std::string dir;
    if (!dir.empty()) return dir;
    td_msgbox_autoanswer(1);
    dir = sectfix_newproject("bench-preview");
    std::vector<pnt> outline;
    // Two rows of 20 points: i = 19 gives (1950, 1000), then i = 20 goes back to (1000, 1800).
    for (int i = 0; i < 40; i++) outline.push_back({1000.0 + 50 * (i % 20), i < 20 ? 1000.0 : 1800.0});
    sectfix_addsection("A", '0', outline);
    for (int k = 0; k < 20; k++)
        sectfix_addobject(SHP_AREAS, {{1100.0 + k * 10, 1100}, {1150.0 + k * 10, 1100}, {1150.0 + k * 10, 1150}},
                          17, SEP_CLOSED);
    sectfix_closeproject();
    std::string bytes;
    pl_read_file(dir + "/FILE01.R80", &bytes);
    // FILE01 is the source, so 499 copies make 500 files. %02d only sets a minimum width: 2 gives
    // FILE02, 100 gives FILE100.
    for (int n = 2; n <= 500; n++) {
        char name[32];
        snprintf(name, sizeof name, "/FILE%02d.R80", n);
        FILE *f = fopen((dir + name).c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    return dir;
}

void BM_PreviewLoad500Sections(benchmark::State &state)
{
    ensure_gui_app();
    init_stditems();
    const std::string &dir = big_project();
    for (auto _ : state) {
        // Dropped at the start of each pass, so the entries left after the loop are those of the
        // last load.
        free_previewlist();
        preview_readsections(dir.c_str());
        benchmark::DoNotOptimize(preview.entries.size());
    }
    state.counters["entries"] = (double)preview.entries.size();
}
BENCHMARK(BM_PreviewLoad500Sections)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same files opened and walked list by list with the record layer.
void BM_RecordLayer500Sections(benchmark::State &state)
{
    const std::string &dir = big_project();
    // Comes after big_project, whose first call opens and closes a project of its own.
    sectfix_newproject("bench-preview-records");
    snprintf(proj_dir, sizeof proj_dir, "%s/", dir.substr(0, dir.rfind('/')).c_str());
    size_t n = 0;
    for (auto _ : state) {
        // Reset each pass, so the counter reports one pass and not the sum of them all.
        n = 0;
        for (int k = 1; k <= 500; k++) {
            char name[32];
            snprintf(name, sizeof name, "FILE%02d.R80", k);
            if (f_open(name, 0) < 0) continue;
            for (int list = 0; list < SHP_NLISTS; list++) {
                SHPREC r;
                int head = f_ret_head(list);
                // An empty list or an unreadable first record adds nothing.
                if (head < 0 || f_get_rec(list, head, &r) < 0) continue;
                // The head is already read, so it is counted before stepping on: a list of three
                // records adds 3.
                do n++;
                while (f_next_rec(list, &r) >= 0);
            }
            f_cls();
        }
        benchmark::DoNotOptimize(n);
    }
    state.counters["records"] = (double)n;
}
BENCHMARK(BM_RecordLayer500Sections)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
