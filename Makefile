# Entry points: `make run` (the desktop player on the sample books), `make test`, `make bench`.
JOBS ?= $(shell nproc)
RELEASE := build/release
TEST := build/test

.PHONY: run test bench deps build-release build-test clean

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

clean:
	rm -rf build
