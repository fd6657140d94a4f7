# Gatefall: the two commands a fresh Debian machine needs are `make play` and `make test`.
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)
ARGS ?=

.PHONY: deps play build test test-asan bench balance check soak clean fuzz

deps:
	@scripts/deps

build/%/build.ninja: | deps
	@cmake --preset $* -DGF_WERROR=$(WERROR) >/dev/null

build: deps build/release/build.ninja
	@cmake --build build/release -j $(JOBS)

play: build
	./build/release/gatefall $(ARGS)

test: deps build/debug/build.ninja
	@cmake --build build/debug -j $(JOBS)
	@ctest --preset debug

test-asan: deps build/asan/build.ninja
	@cmake --build build/asan -j $(JOBS)
	@ctest --preset asan

bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

# The bot plays the nine levels on 20 seeds, one process per run, and writes the balance report
# (docs/balance.md): build/balance/index.html and index.json.
BALANCE_LEVELS ?= 1-9
BALANCE_SEEDS ?= 1-20
balance: build
	@mkdir -p build/balance
	@./build/release/gatefall --autoplay --headless --fixed-dt 0.05 --jobs $(JOBS) \
	  --levels $(BALANCE_LEVELS) --seeds $(BALANCE_SEEDS) --data-dir build/balance/runs \
	  --report build/balance/index.html > build/balance/runs.jsonl || true
	@echo "balance: build/balance/index.html"

# libFuzzer over every fuzz target for FUZZ_SECONDS each (clang, AddressSanitizer and UBSan);
# new corpus entries go to build/fuzz/corpus/TARGET, crashes to build/fuzz/crashes/.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := scene template anim data script
build/fuzz/build.ninja:
	@scripts/deps --fuzz
	@cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
	  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
	  -DGF_FUZZ=ON -DGF_TESTS=OFF -DGF_BENCH=OFF >/dev/null

fuzz: build/fuzz/build.ninja
	@cmake --build build/fuzz -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	@scripts/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Long runs of the robustness tools: the save store killed KILLS times (default 5000), and the
# monkey for MONKEY_FRAMES frames (default a million) under AddressSanitizer and UBSan.
soak: deps build/debug/build.ninja build/asan/build.ninja
	@cmake --build build/debug -j $(JOBS) --target save_kill_test
	@GF_KILLS=$(or $(KILLS),5000) build/debug/tests/save_kill_test
	@cmake --build build/asan -j $(JOBS) --target gatefall
	@scripts/monkey-soak build/asan/gatefall $(or $(MONKEY_FRAMES),1000000)

check: deps build/debug/build.ninja
	@JOBS=$(JOBS) scripts/check

clean:
	rm -rf build
