// Write paths of the user database that run while the user waits: storing the painted per-key
// colour set after every stroke, saving a recorded macro, and importing a profile file.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/store/keyboard_db.h"
#include "app/store/profile_exchange.h"
#include "bench/support/bench_database.h"

namespace tastrel {
namespace {

constexpr int kPaintedKeys = 110;
constexpr int kMacroEvents = 500;

using bench::BenchDatabase;

// Delete the stored set, then insert one row per key in one transaction.
void BM_StorePaintedKeySet(benchmark::State& state) {
    BenchDatabase bench;
    std::vector<KeyLightRecord> painted;
    for (int key = 0; key < kPaintedKeys; ++key) {
        painted.push_back({0, kSharedLightingProfile, kCustomLightId, key, 0x0000FF00 + key});
    }
    for (auto _ : state) {
        bench.db().DeleteKeyLights();
        benchmark::DoNotOptimize(bench.db().AddKeyLights(painted));
    }
    if (bench.db().GetKeyLights(kCustomLightId).size() != kPaintedKeys) {
        state.SkipWithError("painted set not stored");
    }
}
BENCHMARK(BM_StorePaintedKeySet)->Unit(benchmark::kMicrosecond);

// A new macro row plus its 500 events in one transaction.
void BM_AddMacroWith500Events(benchmark::State& state) {
    BenchDatabase bench;
    std::vector<MacroEventRecord> events;
    for (int i = 0; i < kMacroEvents; ++i) {
        events.push_back({0, 0, 2 + i % 2, i, 65 + i % 26, 10, i % 2 ? "A up" : "A down"});
    }
    for (auto _ : state) {
        const int macro_id = bench.db().AddMacro("Recorded");
        for (MacroEventRecord& event : events) event.macro_id = macro_id;
        benchmark::DoNotOptimize(bench.db().AddMacroEvents(events));
    }
}
BENCHMARK(BM_AddMacroWith500Events)->Unit(benchmark::kMicrosecond);

// A profile file of 100 000 key items (every one a remap of its own key) and one macro, as written by
// an export, imported into a database that already holds the default profiles' worth of rows.
void BM_ImportProfileOf100000Items(benchmark::State& state) {
    constexpr int kItems = 100000;
    BenchDatabase bench;
    const std::string path = bench.File("Large.xml").string();
    {
        std::ofstream file(path, std::ios::binary);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n\t<profileinfo name=\"Large\" />\r\n\t<keyitems>\r\n";
        for (int key = 1; key <= kItems; ++key) {
            file << "\t\t<item fn_layer=\"0\" key_code=\"" << key << "\" layout_value=\"" << key
                 << "\" layout_desc=\"Key\" macro_type=\"" << (key == 1 ? 3 : 2) << "\" macro_value=\""
                 << (key == 1 ? 7 : 4) << "\" macro_value2=\"0\" macro_value3=\"0\" macro_desc=\"Remapped\" />\r\n";
        }
        file << "\t</keyitems>\r\n\t<macroinfo name=\"Burst\" macro_id=\"7\" times=\"1\" type=\"1\" delaytime=\"10\">"
                "<macroitems><item desc=\"A down\" type=\"2\" value=\"65\" delay_time=\"10\" /></macroitems>"
                "</macroinfo>\r\n</profile>\r\n";
    }
    for (int profile = 0; profile < 8; ++profile) bench.db().AddProfile({0, "Profile", "", 0, 0});
    for (auto _ : state) {
        const ProfileImport result = ImportProfile(bench.db(), path);
        if (result.outcome != ImportOutcome::kImported) state.SkipWithError("the profile was not imported");
        state.PauseTiming();
        if (bench.db().GetKeyAssignments(result.profile_id, 0).size() != kItems) {
            state.SkipWithError("not every item was stored");
        }
        bench.db().DeleteKeyAssignments(result.profile_id);
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ImportProfileOf100000Items)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tastrel
