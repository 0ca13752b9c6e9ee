# make run · make test · make test-sanitize · make bench · make fuzz — each first makes sure the machine has what
# Ovri needs.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test test-sanitize bench fuzz clean

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/ovri

test: build
	@bash scripts/run-tests $(BUILD)

# The suite built with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its own; the first fault
# ends the test that meets it. Leaks are not looked for: what a test process holds when it ends is Qt's own
# caches, the shared instances that are never destroyed, and runs and replies still under way at that moment,
# which depends on timing; a use after free or a double free is what a lifetime fault shows, and that is
# caught. The web engine Qt ships frees some of its own objects with a size other than the one they were made
# with; that mismatch lies wholly inside the engine's library, so it is not reported.
SANITIZE_BUILD ?= $(BUILD)-sanitize
test-sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DOVRI_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=halt_on_error=1:detect_leaks=0:abort_on_error=0:new_delete_type_mismatch=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  bash scripts/run-tests $(SANITIZE_BUILD)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# Each libFuzzer target of fuzz/ runs for FUZZ_SECONDS, growing a scratch corpus from its seeds (fuzz/corpus/NAME,
# or the shared fuzz/corpus/common) with its dictionary (fuzz/NAME.dict, or the tool-block one).
FUZZ_SECONDS ?= 60
fuzz: setup
	@cmake -S fuzz -B $(BUILD)-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS)
	@for f in $(BUILD)-fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; name=$$(basename "$$f"); mkdir -p "$(BUILD)-fuzz/corpus-$$name"; \
	  dict=fuzz/$$name.dict; [ -f "$$dict" ] || dict=fuzz/tool-blocks.dict; \
	  seeds=fuzz/corpus/$$name; [ -d "$$seeds" ] || seeds=fuzz/corpus/common; \
	  "$$f" "$(BUILD)-fuzz/corpus-$$name" "$$seeds" -dict=$$dict -max_len=8192 -timeout=5 \
	    -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(BUILD)-fuzz $(SANITIZE_BUILD)
