# make run    installs what is missing, builds and starts the application
# make test   installs what is missing, builds and runs every test
# make bench  builds in release mode and runs the benchmarks (JSON in build/bench.json)
# make package builds the Debian package in build-release/
# make package-check  builds the package and checks it with lintian
# make web    builds the web page into build/web/ (a folder of static files)
# make web-serve  builds it and serves it on http://127.0.0.1:8025/ to try
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test test-asan bench bench-web web web-serve package package-check clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	cmake --preset developer

build: configure
	cmake --build --preset developer -j $(JOBS)

run: build
	@bash scripts/run-app build/stereo-aufnahmewinkel

test: build
	ctest --preset developer -j $(JOBS)

test-asan: deps
	cmake --preset sanitizer
	cmake --build --preset sanitizer -j $(JOBS)
	ctest --preset sanitizer -j $(JOBS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	@mkdir -p build
	@bash scripts/run-bench build-release build/bench.json
	@$(MAKE) --no-print-directory bench-web

# The web page's figures, measured in Chromium: bytes of the first visit, time to the first angles,
# one change from input to the next painted frame.
bench-web: web
	node bench/web_figures.mjs build/web build/bench-web.json

web: configure
	cmake --build --preset developer -j $(JOBS) --target web

WEB_PORT ?= 8025
web-serve: web
	@echo "Serving build/web on http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	python3 -m http.server --bind 127.0.0.1 --directory build/web $(WEB_PORT)

package: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target package
	@ls build-release/*.deb

# lintian is installed only here, so that make test stays light.
package-check: package
	@bash scripts/install-deps package-check
	lintian --pedantic --info --display-info --fail-on error,warning build-release/stereo-aufnahmewinkel_*.deb

clean:
	rm -rf build build-asan build-release
