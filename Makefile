# The two set-up commands of the README are `make run` and `make test`; both install what is missing.
BUILD       ?= build
BUILD_TYPE  ?= RelWithDebInfo
JOBS        ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX      ?= /usr/local
# Builds of several checkouts or helpers share the machine's two cores: one build at a time.
LOCK        := flock $(or $(TMPDIR),/tmp)/tastrel-build.lock

.PHONY: all deps configure build run test test-asan test-tsan fuzz-build test-input fuzz bench gallery-shot home-shots \
        page-shots journey install deb clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@$(LOCK) cmake --build $(BUILD) -j $(JOBS)

# Starts the program against the emulated keyboard.
run: build
	$(BUILD)/program/tastrel --emulator

test: build
	scripts/with-test-env ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE journey
	ctest --test-dir $(BUILD) --output-on-failure -L journey --repeat until-pass:2
	$(MAKE) test-tsan TSAN_TESTS=concurrency
	$(MAKE) test-input

# A user's day with the real program, pictures in $(BUILD)/journey.
journey: build
	ctest --test-dir $(BUILD) --output-on-failure -L journey

# Sanitizer builds live in their own folders so they never disturb the main build.
test-asan: deps
	@cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTASTREL_SANITIZE=ON -DTASTREL_BUILD_BENCH=OFF >/dev/null
	@$(LOCK) cmake --build $(BUILD)-asan -j $(JOBS)
	scripts/with-test-env ctest --test-dir $(BUILD)-asan --output-on-failure -j $(JOBS)

# TSAN_TESTS picks the ctest label to run (default: every test).
TSAN_TESTS ?=
test-tsan: deps
	@cmake -S . -B $(BUILD)-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTASTREL_TSAN=ON -DTASTREL_BUILD_BENCH=OFF >/dev/null
	@$(LOCK) cmake --build $(BUILD)-tsan -j $(JOBS) $(if $(TSAN_TESTS),--target $(TSAN_TESTS)_tests tastrel_program_files)
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/scripts/tsan.supp" scripts/with-test-env \
	  ctest --test-dir $(BUILD)-tsan --output-on-failure -j $(JOBS) $(if $(TSAN_TESTS),-L $(TSAN_TESTS))

# The fuzzing build: clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer. It builds the
# fuzz targets of fuzz/ and the tests of the code that reads input from outside (label "input").
FUZZ_BUILD   := $(BUILD)-fuzz
FUZZ_SECONDS ?= 300
FUZZ_TARGETS := exchange_import_fuzzer product_files_fuzzer zip_extract_fuzzer device_replies_fuzzer
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTASTREL_FUZZ=ON \
	  -DTASTREL_BUILD_BENCH=OFF >/dev/null
	@$(LOCK) cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets input_tests

# Seconds, not minutes: every seed and stored reproducer of fuzz/ once, and the input tests under the
# sanitizers of the fuzzing build.
test-input: fuzz-build
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j $(JOBS) -L 'input|fuzz'

# Fuzzes each target for FUZZ_SECONDS, one after another. New inputs collect in $(FUZZ_BUILD)/corpus/<target>;
# a finding lands in $(FUZZ_BUILD)/findings/<target>/ and stops the run. Once mended, its input belongs
# in fuzz/reproducers/<target>/, where `make test` replays it.
fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/findings/$$t; \
	  echo "== $$t, $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/fuzz-bin/$$t -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$t/ $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t \
	    $$(test -d fuzz/reproducers/$$t && echo fuzz/reproducers/$$t) 2>$(FUZZ_BUILD)/findings/$$t/log.txt \
	    || { tail -n 60 $(FUZZ_BUILD)/findings/$$t/log.txt; exit 1; }; \
	  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' $(FUZZ_BUILD)/findings/$$t/log.txt; \
	done

bench: build
	@for b in $(BUILD)/bench-bin/*; do \
	  [ -x "$$b" ] || continue; \
	  echo "== $$(basename $$b)"; \
	  scripts/with-test-env "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; \
	done
	@echo "== window_startup"
	scripts/with-test-env bench/window_startup.sh $(BUILD)

# A picture of every control of the UI library, drawn by the gallery program on the test display.
gallery-shot: build
	scripts/with-test-env $(BUILD)/bin/gallery --screenshot $(BUILD)/gallery.png

# Pictures of the main window's home page with the emulated keyboard connected and not connected:
# $(BUILD)/home-connected.png and $(BUILD)/home-not-connected.png.
home-shots: build
	TASTREL_HOME_SHOTS=$(abspath $(BUILD)) scripts/with-test-env $(BUILD)/bin/main_window_test \
	  --gtest_filter='*HomePageMarksTheConnectedModel'

# Pictures of every page in English and Brazilian Portuguese with the emulated keyboard connected:
# $(BUILD)/shots/<page>-<language>.png.
page-shots: build
	mkdir -p $(BUILD)/shots
	TASTREL_PAGE_SHOTS=$(abspath $(BUILD))/shots scripts/with-test-env $(BUILD)/bin/page_tests \
	  --gtest_filter='PageShotsTest.*'
	TASTREL_PAGE_SHOTS=$(abspath $(BUILD))/shots scripts/with-test-env $(BUILD)/bin/lighting_live_tests \
	  --gtest_filter='*PicturesOfTheLiveModes*'

# Installs what `make build` built below $(PREFIX), and below $(DESTDIR) when given: `make build` as
# yourself, then `sudo make install`. It builds only when nothing is built yet, so installing as root
# never rewrites the build folder.
install:
	@[ -f $(BUILD)/build.ninja ] || $(MAKE) build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the build: $(BUILD)/deb/tastrel_<version>_<arch>.deb.
deb: build
	scripts/make-deb $(BUILD) $(BUILD)/deb

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan $(FUZZ_BUILD)
