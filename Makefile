# Two commands on a fresh Debian machine:
#   make run   - install what is missing, build, start the game on the shipped Resources
#   make test  - install what is missing, build, run every test (GL and end-to-end tests under Xvfb), then
#                the unit, GL and end-to-end tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
#                then the fuzz smoke: every seed and kept regression input replayed, and a fixed number of
#                runs from a fixed seed per target, so one commit always gives one answer
#   make fuzz  - the open search: every fuzz target for FUZZ_TIME seconds (default 300), in parallel

PACKAGES := cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libglew-dev libfreetype-dev \
            nlohmann-json3-dev libimgui-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev \
            xvfb xauth libgl1-mesa-dri x11-utils libx11-dev xdotool imagemagick clang libclang-rt-14-dev \
            libfuzzer-14-dev
JOBS     := $(shell nproc)
BUILD    := build
ASAN     := build-asan
FUZZ     := build-fuzz
XVFB     := xvfb-run -a -s "-screen 0 1920x1080x24"
FUZZ_TIME  ?= 300
# Mesa's shader cache is off in tests: runs stay independent of the machine's cache folder, and its writer
# thread, busy as the game exits, made LeakSanitizer's thread tracer crash in about one exit in fifty.
TEST_ENV := MESA_SHADER_CACHE_DISABLE=true
# Leaks of system libraries are suppressed by name; the project's own code never is. The GL tests run without
# leak detection: Mesa's driver is unloaded at SDL_Quit, so its leaks have no module name to suppress. The
# end-to-end runs of the real game do check leaks: they preload a library that keeps every library loaded
# (tests/sanitizer/KeepLibraries.cpp), so the driver's allocations stay reachable and only the game's count.
SAN_ENV  := LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
            UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
SAN_TEST := cd $(ASAN) && SDL_AUDIODRIVER=dummy $(TEST_ENV) $(SAN_ENV) $(XVFB) sh -c \
            'ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) -L unit && \
             ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -L gl && \
             ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 LD_PRELOAD=$(CURDIR)/$(ASAN)/libkeep_libraries.so \
                 ctest --output-on-failure -j $(JOBS) -L e2e'

.PHONY: run test deps build build-asan build-fuzz test-asan fuzz fuzz-smoke bench clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO=sudo; fi; \
	    $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARKEL_SANITIZE=ON -DTARKEL_BUILD_BENCH=OFF
	cmake --build $(ASAN) -j $(JOBS)

# The engine is built with g++; libFuzzer needs clang, so the fuzz targets get their own tree.
build-fuzz: deps
	cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	    -DCMAKE_CXX_COMPILER=clang++ -DTARKEL_FUZZ=ON -DTARKEL_BUILD_TESTS=OFF -DTARKEL_BUILD_BENCH=OFF
	cmake --build $(FUZZ) -j $(JOBS)

run: build
	cd $(BUILD) && ./tarkel

test: build build-asan build-fuzz
	cd $(BUILD) && SDL_AUDIODRIVER=dummy $(TEST_ENV) $(XVFB) ctest --output-on-failure -j $(JOBS)
	$(SAN_TEST)
	fuzz/run.sh --smoke $(FUZZ)

test-asan: build-asan
	$(SAN_TEST)

fuzz: build-fuzz
	fuzz/run.sh $(FUZZ) $(FUZZ_TIME)

fuzz-smoke: build-fuzz
	fuzz/run.sh --smoke $(FUZZ)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
