# Two commands set everything up on a fresh Debian 12 machine: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build programs run test bench fuzz package clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: | deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what `make run` starts: the three programs and their catalogues, not the tests.
programs: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target ovilia ovilia-cli MarisMails

# Starts the program. Without a display it runs on a virtual one for a few
# seconds, saves a screenshot of the main window and says where it is.
# DEMO=1 starts on a generated demo parish in a folder of its own.
run: programs
	@bash scripts/run.sh $(BUILD_DIR)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@bash scripts/bench.sh $(BUILD_DIR)

# The fuzz targets built with clang's libFuzzer in a build folder of their own, each run for
# FUZZ_SECONDS (`make test` runs them briefly on their seed inputs and saved crashes).
FUZZ_SECONDS ?= 300
fuzz: deps
	@bash scripts/fuzz.sh $(FUZZ_SECONDS)

# A Debian package of the three programs, their catalogues, menu entries and icons.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
