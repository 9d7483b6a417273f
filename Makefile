# The two commands of the README. PRESET=ci turns warnings into errors.
PRESET ?= dev
BUILD_DIR := build

.PHONY: all bootstrap configure build test sanitize run bench format clean

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake --preset $(PRESET) -DNIMBREL_WERROR=$(if $(filter ci sanitize,$(PRESET)),ON,OFF) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

test: build
	@ctest --preset $(PRESET)

# The whole suite again, built with the address and undefined-behaviour sanitizers (in build-sanitize/).
sanitize:
	@$(MAKE) --no-print-directory test PRESET=sanitize

# Only what running needs (the simulator, its data server and the packed data); `make test` builds the rest.
run: configure
	@cmake --build --preset $(PRESET) --target runnable
	@scripts/run

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) build-sanitize
