# Thin wrapper over CMake: `make run` builds and starts VELOX, `make test` builds and runs every test.
BUILD ?= build/release
ASAN_BUILD ?= build/asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test test-asan bench clean

all: build

build:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p run
	@[ -f run/VELOX4.DTA ] || cp data/VELOX4.DTA run/VELOX4.DTA
	@cd run && ../$(BUILD)/velox

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan:
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELOX_SANITIZE=ON -DVELOX_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -L 'unit|scenario'

bench: build
	@$(BUILD)/velox_bench

clean:
	rm -rf build
