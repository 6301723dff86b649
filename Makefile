# Entry points: `make run` (the desktop player on the sample books), `make test`, `make bench`,
# `make fuzz` (the libFuzzer targets, FUZZ_SECONDS each, FUZZ_JOBS at once; needs clang).
JOBS ?= $(shell nproc)
RELEASE := build/release
TEST := build/test
FUZZ := build/fuzz
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 4

.PHONY: run test bench fuzz deps build-release build-test build-fuzz clean

deps:
	@scripts/install-deps

build-release: deps
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZUVO_BUILD_TESTS=ON >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

build-test: deps
	@cmake -S . -B $(TEST) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUVO_SANITIZE=ON -DZUVO_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(TEST) -j $(JOBS)

run: build-release
	@scripts/run-main $(RELEASE)

test: build-test
	@cd $(TEST) && ctest --output-on-failure -j $(JOBS)

bench: build-release
	@scripts/run-bench $(RELEASE)

build-fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang (libFuzzer)"; exit 1; }
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUVO_FUZZ=ON \
		-DZUVO_BUILD_TESTS=OFF -DZUVO_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzz_targets

fuzz: build-fuzz
	@tests/fuzz/run-fuzz $(FUZZ) $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf build
