# A thin front over the CMake presets. Everything generated lies under build/.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600

.PHONY: all test bench fuzz lint format clean packages windows native

all: windows native

windows native: packages
	cmake --preset $@ --log-level=WARNING
	cmake --build --preset $@ --parallel $(JOBS)

test: all
	ctest --preset native --parallel $(JOBS)
	tools/with-wine ctest --preset windows --parallel $(JOBS)

bench: packages
	cmake --preset bench --log-level=WARNING
	cmake --build --preset bench --parallel $(JOBS)
	build/bench/qiv_bench --benchmark_repetitions=15 --benchmark_min_time=0.1 --benchmark_enable_random_interleaving

fuzz: packages
	cmake --preset fuzz --log-level=WARNING -DQIV_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build --preset fuzz --parallel $(JOBS)
	ctest --test-dir build/fuzz --parallel $(JOBS) --output-on-failure --timeout 0

lint: packages
	tools/lint

format: packages
	tools/lint --fix

packages:
	@tools/install-packages

clean:
	rm -rf build
