# The two commands of the README:  make run   and   make test
# Everything else here is what they stand on.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
# The project's own builds treat warnings as errors (ORV_WERROR); a plain cmake build does not.
CMAKE_FLAGS ?= -DORV_WERROR=ON

# Debian packages the build, the tests and the X11 and Wayland displays need.
PACKAGES := build-essential cmake pkg-config libgtest-dev libbenchmark-dev \
            libfreetype-dev libfontconfig-dev fonts-dejavu-core \
            libpng-dev libwebp-dev libx11-dev libxext-dev libxtst-dev xvfb xauth xdotool x11-utils x11-apps \
            libwayland-dev wayland-protocols libxkbcommon-dev sway grim wtype jq \
            clang libclang-rt-14-dev \
            man-db desktop-file-utils \
            xscreensaver xscreensaver-data xsecurelock lintian

.PHONY: all deps build program test asan test-asan fuzz bench run configure install package \
        pictures clean format

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing || exit 1; \
	  else \
	    echo "Missing Debian packages:$$missing"; \
	    echo "Install them with:  sudo apt-get install -y$$missing"; \
	    echo "then run this command again."; \
	    exit 1; \
	  fi; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON -DORV_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: asan
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The libFuzzer targets, FUZZ_SECONDS each, under AddressSanitizer and UBSan.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 20
fuzz: deps
	cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

# The program alone and what is installed with it (help file, manual page, icon, changelog):
# what make run and make install need, without the tests. The build knows no prefix (the
# program finds its data from its own folder), so installing into any prefix builds nothing.
PREFIX ?= /usr/local
program: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) \
	  --target orvfal orv_help_file orv_man_page orv_icon_png orv_changelog

# The program, stripped, with its help file, manual page, desktop entry and the hosts' entries
# under PREFIX (DESTDIR is honoured).
install: program
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# The Debian package, written into $(BUILD).
package: program
	cd $(BUILD) && cpack -G DEB

run: program
	@./scripts/run-saver $(BUILD)

# The configuration dialog; NETWORK=1 lets the support library report a network.
configure: program
	@./scripts/run-configure $(BUILD) $(if $(NETWORK),--network)

# The README's pictures in docs/pictures, from headless runs with the scripts beside them.
pictures: program
	./scripts/make-pictures $(BUILD)/orvfal

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
