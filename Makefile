# Quick start: `make run` and `make test`. See README.md.
# The test target keeps CTest's exit code through a pipe (pipefail).
SHELL := /bin/bash
JOBS ?= $(shell nproc)
REL := build/release
DBG := build/debug
PROGDIR := build/program
# A compiler cache speeds up rebuilds where one is installed; builds work the same without it.
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCH := $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE))

.PHONY: run test build deps bench clean fuzz-check

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(REL) -G Ninja -DCMAKE_BUILD_TYPE=Release $(LAUNCH) >/dev/null
	@cmake --build $(REL) -j$(JOBS)

# The program folder is the current directory at start; it holds TWSysInf.dat. The bundled
# sample data is copied there on first use and refreshed when it changes, unless the copy
# holds changes of the user's (scripts/program-folder.sh).
run: build
	@bash scripts/program-folder.sh $(PROGDIR)
	@cd $(PROGDIR) && $(abspath $(REL))/app/tarnwick

# Not run as root, the suites whose cases act as another local user (and skip themselves
# then) are named before CTest runs (scripts/root-only-tests.sh); after CTest's summary, every
# case that skipped itself is named with its reason (scripts/skipped-cases.sh), also one
# among passing cases, whose output CTest does not show; CTest's count of tests passed is
# repeated as the last line.
test: deps
	@cmake -S . -B $(DBG) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTW_SANITIZE=ON -DTW_BUILD_BENCH=ON $(LAUNCH) >/dev/null
	@cmake --build $(DBG) -j$(JOBS)
	@bash scripts/root-only-tests.sh
	@cd $(DBG) && set -o pipefail && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS) | tee ctest-output.txt; \
	  rc=$$?; cd $(CURDIR) && bash scripts/skipped-cases.sh $(DBG); \
	  grep -E '^[0-9]+% tests passed' $(DBG)/ctest-output.txt | tail -1; exit $$rc

bench: deps
	@cmake -S . -B $(REL) -G Ninja -DCMAKE_BUILD_TYPE=Release $(LAUNCH) >/dev/null
	@cmake --build $(REL) -j$(JOBS)
	@for b in $(REL)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# The fuzz targets built with clang 14 as the README's "Fuzzing" gives it, each run over its
# stored corpus (scripts/fuzz-check.sh); CI runs it before the tests.
fuzz-check:
	@JOBS=$(JOBS) bash scripts/fuzz-check.sh

clean:
	rm -rf build
