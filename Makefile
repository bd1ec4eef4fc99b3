# Front door: `make play` builds and starts the game, `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ARGS ?=

.PHONY: play test build deps bench clean sanitize clang-test format format-check scene-format install package web web-test

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Only what playing needs: the game and its sounds, not the tests and benchmarks.
play: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target zamborra
	$(BUILD)/zamborra $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Installs the game under PREFIX (bin/zamborra, share/zamborra, the desktop entry and icons).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, $(BUILD)/zamborra_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack -G DEB

# Puts every scene file in its one layout (a test fails on a file that is not).
scene-format: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target zamborra-scene-format
	$(BUILD)/tools/zamborra-scene-format assets/scenes/*.json

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Leak reports from system libraries' process-wide caches are suppressed; ours fail the run.
sanitize: export ASAN_OPTIONS ?= detect_leaks=1:abort_on_error=1:halt_on_error=1
sanitize: export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
sanitize: export LSAN_OPTIONS ?= suppressions=$(CURDIR)/.ci/lsan.supp:print_suppressions=0
# Built with clang, as phone toolchains build it, and with the fuzz targets: CI runs them from this build.
sanitize:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DZAMBORRA_SANITIZE=ON -DZAMBORRA_FUZZ=ON -DZAMBORRA_BENCH=OFF $(CMAKE_FLAGS)"

# The same suite built with clang, as phone toolchains build it (benchmarks left out to keep it short).
clang-test:
	$(MAKE) test BUILD=build-clang CMAKE_FLAGS="-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DZAMBORRA_BENCH=OFF $(CMAKE_FLAGS)"

# The browser page in $(WEB): index.html, zamborra.js, .wasm and .data. Its art is rasterised by the
# desktop build's renderer, so that is built first; the libraries come from scripts/web-deps.
WEB ?= build-web
web: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target zamborra-art-export audio_clips
	scripts/web-bundle $(BUILD) $(WEB)/bundle
	prefix=$$(scripts/web-deps | tail -1) && export NODE_PATH=/usr/share/nodejs && \
	  emcmake cmake -S . -B $(WEB) -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH=$$prefix \
	    -DZAMBORRA_WEB_BUNDLE=$(CURDIR)/$(WEB)/bundle && \
	  cmake --build $(WEB) -j $(JOBS) --target zamborra

# Plays the page in Debian's chromium on a phone's viewport (see web/test/run.mjs); its pictures go to
# $(WEB)/shots. The native program draws the reference picture.
web-test: web
	cmake --build $(BUILD) -j $(JOBS) --target zamborra
	cd web/test && npm ci --no-audit --no-fund --loglevel=error
	node web/test/run.mjs $(WEB) $(BUILD)/zamborra $(WEB)/shots

format:
	git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' | xargs -0 clang-format -i

format-check:
	@scripts/check-format

clean:
	rm -rf build build-asan build-clang build-web
