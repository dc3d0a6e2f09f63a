# Two commands on a fresh Debian machine:
#   make run   - install what is missing, build, start the game on the shipped Resources
#   make test  - install what is missing, build, run every test (GL and end-to-end tests under Xvfb)

PACKAGES := cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libglew-dev libfreetype-dev \
            nlohmann-json3-dev libimgui-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev \
            xvfb xauth libgl1-mesa-dri x11-utils
JOBS     := $(shell nproc)
BUILD    := build
XVFB     := xvfb-run -a -s "-screen 0 1920x1080x24"

.PHONY: run test deps build bench clean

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

run: build
	cd $(BUILD) && ./tarkel

test: build
	cd $(BUILD) && SDL_AUDIODRIVER=dummy $(XVFB) ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) build-asan
