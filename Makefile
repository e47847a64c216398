# The two set-up commands: `make run` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
WERROR ?= $(if $(CI),ON,OFF)

.PHONY: deps run run-headless test bench fuzz game clean web serve-web web-test

deps:
	@bash scripts/install-deps.sh

build/release/build.ninja: | deps
	cmake --preset release -DRUMBLE_WERROR=$(WERROR)

build/debug-asan/build.ninja: | deps
	cmake --preset debug-asan -DRUMBLE_WERROR=$(WERROR)

# Builds the optimised game and plays it in a window; with no display, plays
# one headless match (map 0, level 0) with the autopilot instead and prints its
# summary. Both use a save of their own under build/ (the player's is untouched).
run: deps build/release/build.ninja
	cmake --build --preset release -j $(JOBS) --target rumble
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		./build/release/app/rumble play --prefs build/release/run-prefs.db; \
	else \
		echo "make run: no display (DISPLAY and WAYLAND_DISPLAY are empty), so the game plays one headless match"; \
		$(MAKE) --no-print-directory run-headless; \
	fi

run-headless: deps build/release/build.ninja
	cmake --build --preset release -j $(JOBS) --target rumble
	./build/release/app/rumble match --map 0 --level 0 --prefs build/release/run-prefs.db

# Builds everything with ASan+UBSan and runs every test through CTest.
test: deps build/debug-asan/build.ninja
	cmake --build --preset debug-asan -j $(JOBS)
	ctest --preset debug-asan -j $(JOBS)

bench: deps build/release/build.ninja
	cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/*/bench_*; do echo "== $$b"; $$b || exit 1; done

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@mkdir -p build/fuzz/corpus
	# New inputs go to the build folder; the seeds in fuzz/corpus only start the run.
	./build/fuzz/fuzz/fuzz_content -max_total_time=60 -max_len=16384 -dict=fuzz/content.dict \
		-artifact_prefix=build/fuzz/ build/fuzz/corpus fuzz/corpus/multi fuzz/corpus/broken fuzz/corpus/game

# The game for the browser (scripts/web/): build/web/ holds the page, its
# script, the wasm and the preloaded content. Installs what is missing first.
web:
	JOBS=$(JOBS) bash scripts/web/build.sh

# Serves build/web/ at http://127.0.0.1:8080/ (HOST=0.0.0.0 for a phone on the same network).
serve-web: web
	node scripts/web/serve.mjs build/web

# The page in headless Chromium: it draws, takes a click and a tap, plays a match, keeps its save.
# Builds the page's program alone (not node's), as CI runs it.
web-test:
	JOBS=$(JOBS) WEB_TARGETS=rumble bash scripts/web/build.sh
	bash scripts/web/test.sh

clean:
	rm -rf build
