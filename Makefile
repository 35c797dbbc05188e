# Top-level driver.  `make test` and `make demo` work on a fresh Debian 12 machine.
JOBS ?= $(shell nproc)
LAUNCHER := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CMAKE_COMMON := -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER)

.PHONY: all deps build host asan win32 test demo fuzz bench soak clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps host win32 asan

host:
	cmake -S . -B build/host $(CMAKE_COMMON) >/dev/null
	cmake --build build/host -j $(JOBS)

# The sanitizer build runs the portable unit tests only.
asan:
	cmake -S . -B build/asan $(CMAKE_COMMON) -DNLX_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	cmake --build build/asan -j $(JOBS)

win32: host
	cmake -S . -B build/win32 $(CMAKE_COMMON) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
	cmake --build build/win32 -j $(JOBS)

test: build
	@bash scripts/run-tests.sh

demo: build
	@bash scripts/demo.sh

fuzz: deps
	cmake -S . -B build/fuzz $(CMAKE_COMMON) -DNLX_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	cmake --build build/fuzz -j $(JOBS)
	@bash scripts/run-fuzzers.sh build/fuzz

bench: build
	@bash scripts/run-benchmarks.sh

soak: build
	@bash scripts/soak-test.sh $(SOAK_MINUTES)

clean:
	rm -rf build dist
