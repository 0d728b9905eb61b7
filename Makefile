# Thin wrapper over CMake: `make run` builds and starts VELOX, `make test` builds and runs every test.
# Each target first checks the Debian packages it needs (tools/packages.sh): as root it
# installs what is missing, otherwise it names the command that would and stops.
BUILD ?= build/release
ASAN_BUILD ?= build/asan
FUZZ_BUILD ?= build/fuzz
DEB_BUILD ?= build/deb
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Tests run two to a core: many of them wait on a child process, a terminal or a file.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
# Executions of each fuzz target in `make fuzz`.
FUZZ_RUNS ?= 1000000
FUZZ_TARGETS ?= $(notdir $(wildcard fuzz/corpus/*))
# CMake's build runs make below this one: without this every one of its makes names the
# folder it enters and leaves.
MAKEFLAGS += --no-print-directory

.PHONY: all packages configure build run test test-asan bench fuzz deb deb-check clean

all: build

packages:
	@tools/packages.sh main

configure: packages
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the program itself: the tests and benchmarks are built by `make test` and `make bench`.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target velox
	@mkdir -p run
	@[ -f run/VELOX4.DTA ] || cp data/VELOX4.DTA run/VELOX4.DTA
	@cd run && ../$(BUILD)/velox

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS)

test-asan: packages
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELOX_SANITIZE=ON -DVELOX_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(TEST_JOBS) -L 'unit|scenario|cli'

bench: build
	@$(BUILD)/velox_bench

# Each fuzz target runs FUZZ_RUNS inputs from its corpus in fuzz/corpus/<target> (read, never
# written: new inputs go to $(FUZZ_BUILD)/corpus); logs and crashes in $(FUZZ_BUILD).
fuzz:
	@tools/packages.sh main fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVELOX_FUZZ=ON -DVELOX_TESTS=OFF -DVELOX_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@tools/fuzz.sh $(FUZZ_BUILD) $(FUZZ_RUNS) $(FUZZ_TARGETS)

# The package is built with the flags Debian builds its packages with (dpkg-buildflags, every
# hardening feature on: _FORTIFY_SOURCE, the stack protector, relro and bindnow), without
# their -g: the package's binaries are stripped, and debugging information nearly doubles
# the compile.
deb: packages
	@tools/packages.sh deb
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g; \
	  cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DVELOX_TESTS=OFF -DVELOX_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  -DCMAKE_MODULE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	@cmake --build $(DEB_BUILD) -j $(JOBS)
	@cd $(DEB_BUILD) && cpack -G DEB >/dev/null
	@ls $(DEB_BUILD)/*.deb

# lintian finds nothing to warn of in the package, which carries what it should.
deb-check: deb
	@tools/check_deb.sh $(DEB_BUILD)/velox_4.0_amd64.deb

clean:
	rm -rf build
