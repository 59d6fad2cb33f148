# A thin front over the CMake presets. Everything generated lies under build/.

JOBS ?= $(shell nproc)

.PHONY: all test lint format clean packages windows native

all: windows native

windows native: packages
	cmake --preset $@ --log-level=WARNING
	cmake --build --preset $@ --parallel $(JOBS)

test: all
	ctest --preset native --parallel $(JOBS)
	tools/with-wine ctest --preset windows --parallel $(JOBS)

lint: packages
	tools/lint

format: packages
	tools/lint --fix

packages:
	@tools/install-packages

clean:
	rm -rf build
