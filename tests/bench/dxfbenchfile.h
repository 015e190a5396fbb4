// The DXF drawing of the import benchmarks: 100,000 entities (or count)
// made by make_dxf_bench.py (python3-ezdxf) into the temporary folder on
// the first run and reused; PLNR_DXF_BENCH_FILE names another in place of
// the 100,000.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

const int kDxfBenchEntities = 100000;

inline std::string dxf_bench_file(int count = kDxfBenchEntities)
{
    static std::string path;
    if (count == kDxfBenchEntities && !path.empty()) return path;
    const char *env = getenv("PLNR_DXF_BENCH_FILE");
    if (count == kDxfBenchEntities && env) return path = env;
    namespace fs = std::filesystem;
    fs::path p = fs::temp_directory_path() / ("plnr-bench-dxf-" + std::to_string(count) + ".dxf");
    std::error_code ec;
    if (!fs::exists(p) || fs::file_size(p, ec) == 0) {
        std::string cmd = std::string("/usr/bin/python3 ") + PLNR_SOURCE_DIR + "/tests/bench/make_dxf_bench.py " +
                          p.string() + ".tmp " + std::to_string(count);
        fprintf(stderr, "making %s (about a minute)\n", p.string().c_str());
        if (std::system(cmd.c_str()) != 0) {
            fprintf(stderr, "could not make the benchmark file: %s\n", cmd.c_str());
            exit(1);
        }
        fs::rename(p.string() + ".tmp", p);
    }
    if (count != kDxfBenchEntities) return p.string();
    return path = p.string();
}
