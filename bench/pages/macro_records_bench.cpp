// Storing a macro's records from the macro page's record list: the list's 500 records are copied out
// and replace the macro's stored ones in one transaction, as the page saves after every edit.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/pages/macro_record_editor.h"
#include "app/store/keyboard_db.h"
#include "quorviui/keyboard/crecord_list.h"

namespace tastrel {
namespace {

constexpr int kRecords = 500;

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

void BM_StoreRecordListOf500(benchmark::State& state) {
    BenchDatabase bench;
    const int macro_id = bench.db().AddMacro("Recorded");
    quorvi::CRecordList list(nullptr, 242, {0, 0, 450, 400});
    for (int i = 0; i < kRecords; ++i) {
        const int key = 'A' + (i / 2) % 26;
        list.AddString(std::string(1, char(key)), i % 2 ? quorvi::kRecordKeyUp : quorvi::kRecordKeyDown, key, 10 + i % 90);
    }
    // The macro has its records stored already, as when a user edits one.
    StoreRecordList(bench.db(), macro_id, list.GetRecordItems());
    for (auto _ : state) {
        if (!StoreRecordList(bench.db(), macro_id, list.GetRecordItems())) state.SkipWithError("not stored");
    }
}
BENCHMARK(BM_StoreRecordListOf500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tastrel
