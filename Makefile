# make run: install what is missing, configure, build, run the example script in tarnhost.
# make test: the same set-up, then every test through CTest.

BUILD_DIR ?= build
PACKAGES := cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev \
            qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libeigen3-dev \
            libhdf5-dev libtinyxml2-dev libbenchmark-dev \
            kicad-demos python3-numpy python3-h5py locales
# A comma-decimal locale, under which the file tests run a second time: numbers in files must not follow it.
COMMA_LOCALE := de_DE.UTF-8
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
	@locale -a 2>/dev/null | grep -qix '$(subst UTF-8,utf-\?8,$(COMMA_LOCALE))' || \
	    localedef -i $(basename $(COMMA_LOCALE)) -f UTF-8 $(COMMA_LOCALE) 2>/dev/null || \
	    echo "No $(COMMA_LOCALE) locale could be made: the tests under it will skip."

# ccache, when the machine has it, makes rebuilds in fresh build directories cheap; nothing needs it.
LAUNCHER := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache,)

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tarnhost/tarnhost --plugin $(BUILD_DIR)/plugin/libRaVo_brisel.so \
	    --workspace $(BUILD_DIR)/workspace examples/main.tarn examples/excitation.tarn examples/layout.tarn
	@echo "--- examples/pdn_excitation.xml (first lines)"
	@head -n 12 examples/pdn_excitation.xml

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD_DIR)
