# make run · make test · make bench · make fuzz — each first makes sure the machine has what Ovri needs.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test bench fuzz clean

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

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# Each libFuzzer target of fuzz/ runs for FUZZ_SECONDS on a scratch copy of its seed corpus.
FUZZ_SECONDS ?= 60
fuzz: setup
	@cmake -S fuzz -B $(BUILD)-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS)
	@for f in $(BUILD)-fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; name=$$(basename "$$f"); mkdir -p "$(BUILD)-fuzz/corpus-$$name"; \
	  dict=fuzz/$$name.dict; [ -f "$$dict" ] || dict=fuzz/tool-blocks.dict; \
	  "$$f" "$(BUILD)-fuzz/corpus-$$name" fuzz/corpus -dict=$$dict -max_len=8192 -timeout=5 \
	    -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(BUILD)-fuzz
