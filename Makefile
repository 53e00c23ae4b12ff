# Front door: `make run` builds and starts the program, `make test` builds and runs every test.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# The build's progress without a line for every folder that the build tool enters and leaves (the
# builds that CMake runs inherit it).
MAKEFLAGS += --no-print-directory

RELEASE ?= build/release
SANITIZE ?= build/sanitize
BENCH ?= build/bench

.PHONY: all configure configure-program run test test-sanitize bench fuzz soak install package clean

all: configure
	cmake --build $(RELEASE) -j $(JOBS)

configure:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON $(CMAKE_FLAGS)

# The same build folder without the tests, so that the program alone needs no GoogleTest.
configure-program:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(CMAKE_FLAGS)

# Builds the program alone, not the tests. It ends with status 1 after a normal quit; only another
# status is an error.
run: configure-program
	cmake --build $(RELEASE) -j $(JOBS) --target zorvane
	@status=0; "$(RELEASE)/src/zorvane" || status=$$?; \
	if [ $$status -ne 1 ]; then echo "zorvane exited with status $$status"; exit $$status; fi

test: all
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DZORVANE_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE) -j $(JOBS)
	cd $(SANITIZE) && ctest --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=Release -DZORVANE_BENCHMARKS=ON -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH) -j $(JOBS)
	./$(BENCH)/bench/zorvane_bench
	tools/export_race.sh ./$(BENCH)/src/zorvane
	./$(BENCH)/bench/zorvane_render_bench ./$(BENCH)/src/render/zorvane-render docs/trees/lattice.pt
	if [ -x ./$(BENCH)/src/gallery/zorvane-gallery ]; then bench/gallery_bench.py ./$(BENCH)/src/gallery/zorvane-gallery; fi

PREFIX ?= /usr/local

# Installs under $(DESTDIR)$(PREFIX): bin/zorvane, the manual page and, with the window display,
# the desktop entry and its icon.
install: all
	DESTDIR=$(DESTDIR) cmake --install $(RELEASE) --prefix $(PREFIX)

# Long runs in the sanitizer build: a million generations without drawing, ten thousand with it.
soak:
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DZORVANE_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE) -j $(JOBS) --target zorvane_soak
	./$(SANITIZE)/soak/zorvane_soak $(SOAK_ARGS)

clean:
	rm -rf build

# A Debian package of the programs, the window module, manual pages, desktop entry, icon and
# AppStream data, built from a staged install: build/package/zorvane_VERSION_ARCH.deb.
package:
	tools/make_package.sh build/package $(JOBS)

FUZZ := build/fuzz
FUZZ_SECONDS ?= 60

# Builds the libFuzzer harnesses with clang (optimised a little, so that each tries more inputs) and
# runs each for FUZZ_SECONDS from the seed corpus, printing how many inputs it ran a second. The
# tree-parser fuzzer takes inputs up to 1 MB with a dictionary of the tokens, and starts also from
# trees at the reader's depth bound, made afresh.
fuzz:
	CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DZORVANE_SANITIZE=ON \
	  -DZORVANE_FUZZERS=ON -DBUILD_TESTING=OFF -DZORVANE_WINDOW=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ) -j $(JOBS)
	fuzz/deep_seeds.sh $(FUZZ)/corpus/tree_parser
	for name in workspace key_decoder tree_parser journal_reader; do \
	  case $$name in \
	    tree_parser) limits="-max_len=1100000 -dict=fuzz/tree_parser.dict" ;; \
	    journal_reader) limits="-max_len=4096 -dict=fuzz/journal_reader.dict" ;; \
	    *) limits="-max_len=512" ;; \
	  esac; \
	  mkdir -p $(FUZZ)/corpus/$$name && \
	  ./$(FUZZ)/fuzz/$${name}_fuzzer -max_total_time=$(FUZZ_SECONDS) $$limits -timeout=600 -rss_limit_mb=4096 \
	    -print_final_stats=1 $(FUZZ)/corpus/$$name fuzz/corpus/$$name >$(FUZZ)/$$name.log 2>&1 || \
	    { cat $(FUZZ)/$$name.log; exit 1; }; \
	  tail -n 12 $(FUZZ)/$$name.log; \
	  echo "$$name fuzzer: $$(sed -n 's/^stat::average_exec_per_sec: *//p' $(FUZZ)/$$name.log) inputs a second"; \
	done

WEB ?= build/web
WEB_BUILD ?= build/emscripten
WEB_PORT ?= 8000
# Debian's emscripten finds its JavaScript helpers (node-acorn) only in Debian's shared Node.js folder.
EMSCRIPTEN_NODE_PATH ?= /usr/share/nodejs

.PHONY: web serve-web web-test gallery

# The program as a web page, built with emscripten into $(WEB), a folder of static files for any web
# server: the page (index.html, page.js, page.css, zorvane.js, zorvane.wasm), the tree-link viewer
# (view.html, view.js, zorvane-viewer.js, zorvane-viewer.wasm), the manifest, its icons and the
# service worker.
web:
	NODE_PATH=$(EMSCRIPTEN_NODE_PATH) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DZORVANE_WEB_OUTPUT=$(abspath $(WEB)) $(CMAKE_FLAGS)
	NODE_PATH=$(EMSCRIPTEN_NODE_PATH) cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	@echo "Zorvane in the browser: open http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB)

# Drives the page in headless Chromium and Firefox ESR and compares its files with the native
# renderer's; exits 77 (skipped) and says why when emscripten, Node.js, Chromium or Firefox is missing.
web-test: all
	@tests/web/have_tools.sh
	$(MAKE) web
	tests/web/run.sh $(WEB) $(RELEASE)

GALLERY_LISTEN ?= 127.0.0.1:8080
GALLERY_DATABASE ?= sqlite:gallery.db

# The page and the gallery server, started on GALLERY_LISTEN with GALLERY_DATABASE (a SQLite file
# in this folder unless told otherwise), serving the page at / and the gallery at /gallery.
gallery: web configure-program
	cmake --build $(RELEASE) -j $(JOBS) --target zorvane-gallery
	@echo "The gallery: open http://$(GALLERY_LISTEN)/gallery (Ctrl-C stops it)"
	./$(RELEASE)/src/gallery/zorvane-gallery --listen $(GALLERY_LISTEN) --database $(GALLERY_DATABASE) --page $(WEB)
