# A thin front over the CMake presets. Everything generated lies under build/.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600
RENDERER ?= d3d11

.PHONY: all demo test bench fuzz lint format clean packages windows native

all: windows native

windows native: packages
	cmake --preset $@ --log-level=WARNING
	cmake --build --preset $@ --parallel $(JOBS)

# With a display a person enters the PIN; without one the demo does, and leaves a picture. RENDERER=d3d9 picks
# the other renderer.
demo: packages
	cmake --preset windows --log-level=WARNING
	cmake --build --preset windows --parallel $(JOBS) --target pinpad_demo
ifeq ($(DISPLAY),)
	tools/with-wine wine build/windows/pinpad_demo.exe $(RENDERER) build/demo.png
else
	tools/with-wine --own-display wine build/windows/pinpad_demo.exe $(RENDERER)
endif

test: all
	ctest --preset native --parallel $(JOBS)
	tools/with-wine ctest --preset windows --parallel $(JOBS)

bench: windows
	cmake --preset bench --log-level=WARNING
	cmake --build --preset bench --parallel $(JOBS)
	build/bench/qiv_bench --benchmark_repetitions=15 --benchmark_min_time=0.1 --benchmark_enable_random_interleaving
	tools/with-wine wine build/windows/display_bench.exe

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
