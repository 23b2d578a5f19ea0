// Write paths of the user database that run while the user waits: storing the painted per-key
// colour set after every stroke, and saving a recorded macro.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/store/keyboard_db.h"

namespace tastrel {
namespace {

constexpr int kPaintedKeys = 110;
constexpr int kMacroEvents = 500;

// A database file in a fresh folder, as the program opens it.
class BenchDatabase {
public:
    BenchDatabase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tastrel-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(folder_ / "db");
        db_.OpenFor(folder_.string() + "/", "Bench");
    }
    ~BenchDatabase() {
        db_.Close();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    KeyboardDB& db() { return db_; }

private:
    std::filesystem::path folder_;
    KeyboardDB db_;
};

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

}  // namespace
}  // namespace tastrel
