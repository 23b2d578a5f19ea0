// Texts are read from the language file on every lookup, and re-applying the language reads a few
// hundred of them in one go; layouts are read at start-up and whenever another model connects.

#include <benchmark/benchmark.h>

#include "app/core/keyboard_layout.h"
#include "app/core/language_text.h"
#include "app/core/product_description.h"

namespace {

const std::string kProgramFolderSlash = std::string(TASTREL_PROGRAM_DIR) + "/";

void BM_LanguageText(benchmark::State& state) {
    const int language = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(tastrel::LanguageText(kProgramFolderSlash, language, 715));
}
// 1033.lan is UTF-8, 1046.lan UTF-16.
BENCHMARK(BM_LanguageText)->Arg(tastrel::kLanguageEnglish)->Arg(tastrel::kLanguagePortugueseBrazil)->Unit(benchmark::kMicrosecond);

void BM_LoadLayout(benchmark::State& state) {
    const tastrel::ProductDescription product = tastrel::LoadProductDescription(TASTREL_PROGRAM_DIR);
    for (auto _ : state) {
        tastrel::LayoutState layout;
        benchmark::DoNotOptimize(tastrel::LoadLayout(TASTREL_PROGRAM_DIR, product.keyboards, 201, layout));
    }
}
BENCHMARK(BM_LoadLayout)->Unit(benchmark::kMicrosecond);

void BM_LoadProductDescription(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tastrel::LoadProductDescription(TASTREL_PROGRAM_DIR));
}
BENCHMARK(BM_LoadProductDescription)->Unit(benchmark::kMicrosecond);

}  // namespace
