// Storing a macro's records from the macro page's record list: the list's 500 records are copied out
// and replace the macro's stored ones in one transaction, as the page saves after every edit.

#include <benchmark/benchmark.h>

#include <string>

#include "app/pages/macro_record_editor.h"
#include "bench/support/bench_database.h"
#include "quorviui/keyboard/crecord_list.h"

namespace tastrel {
namespace {

constexpr int kRecords = 500;

void BM_StoreRecordListOf500(benchmark::State& state) {
    bench::BenchDatabase database;
    const int macro_id = database.db().AddMacro("Recorded");
    quorvi::CRecordList list(nullptr, 242, {0, 0, 450, 400});
    for (int i = 0; i < kRecords; ++i) {
        const int key = 'A' + (i / 2) % 26;
        list.AddString(std::string(1, char(key)), i % 2 ? quorvi::kRecordKeyUp : quorvi::kRecordKeyDown, key, 10 + i % 90);
    }
    // The macro has its records stored already, as when a user edits one.
    StoreRecordList(database.db(), macro_id, list.GetRecordItems());
    for (auto _ : state) {
        if (!StoreRecordList(database.db(), macro_id, list.GetRecordItems())) state.SkipWithError("not stored");
    }
}
BENCHMARK(BM_StoreRecordListOf500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tastrel
