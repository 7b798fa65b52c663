# Moonleaf: `make run` shows the item in the stand-in Today host, `make test` runs every test.
MAKEFLAGS += --no-print-directory
SCREEN ?= 240x320
DPI ?= 96
TEXT ?= dark

BUILD := build
NATIVE := $(BUILD)/native
# The Windows builds: the device's 32-bit width (i686), which the Wine suite, make run and the
# pictures use, and the 64-bit one (x86_64), which runs its smoke set.
WIN := $(BUILD)/win
WIN64 := $(BUILD)/win64
JOBS := $(shell nproc 2>/dev/null || echo 2)
WINE_SCREENS := 240x320@96 320x240@96 480x640@192 640x480@192
# A square screen, where the options dialogs take their landscape templates.
WINE_SQUARE := 240x240@96
# The one screen of the 64-bit smoke set.
WINE_SMOKE := 480x640@192
FUZZ := $(BUILD)/fuzz
BENCH := $(BUILD)/bench
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := holiday_file_fuzz language_file_fuzz registry_value_fuzz reg_file_fuzz import_ics_fuzz \
	ics_encoding_fuzz

.PHONY: all deps native win win64 fuzzers prefixes test test-native test-wine test-fuzz fuzz soak \
	bench run shots test-shots test-dates holiday-files settings-reference tool format check-format clean

all: native win win64

deps:
	@scripts/deps.sh

native: deps
	@cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Debug -DMOONLEAF_SANITIZE=ON >/dev/null
	@cmake --build $(NATIVE) -j $(JOBS)

# A Windows build directory is configured once for its toolchain (the build re-runs CMake
# itself when a CMakeLists file changes); one configured for another toolchain is made afresh.
configure_win = grep -qsx 'CMAKE_TOOLCHAIN_FILE:FILEPATH=$(CURDIR)/cmake/$(2)' $(1)/CMakeCache.txt \
	|| { rm -rf $(1) && cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=Release \
		--toolchain $(CURDIR)/cmake/$(2) >/dev/null; }

win: deps
	@$(call configure_win,$(WIN),mingw-w64-i686.cmake)
	@cmake --build $(WIN) -j $(JOBS)

win64: deps
	@$(call configure_win,$(WIN64),mingw-w64-x86_64.cmake)
	@cmake --build $(WIN64) -j $(JOBS)

fuzzers: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DMOONLEAF_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS)

prefixes: deps
	@MOONLEAF_WINE_ARCH=win32 scripts/wine-prefix.sh $(WINE_SCREENS) $(WINE_SQUARE)
	@MOONLEAF_WINE_ARCH=win64 scripts/wine-prefix.sh $(WINE_SMOKE)

test-native: native
	@cd $(NATIVE) && ctest --output-on-failure -j $(JOBS)

# The whole Wine suite against the 32-bit build, then the 64-bit build's smoke set.
test-wine: win win64 prefixes
	@scripts/wine-ctest.sh $(WIN) $(JOBS)
	@scripts/wine-ctest.sh $(WIN64) $(JOBS)

# Each fuzzer for FUZZ_SECONDS from the committed seeds, all at once; new inputs it finds stay
# under build/fuzz/corpus.
fuzz: fuzzers
	@scripts/fuzz.sh $(FUZZ) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

test-fuzz: fuzzers
	@scripts/fuzz.sh $(FUZZ) 5 $(FUZZ_TARGETS)

test: test-native test-fuzz test-wine

# The whole 32-bit Wine suite once for each of these clocks, which start at the given moment and
# run on (scripts/wine-ctest.sh, MOONLEAF_CLOCK): the last half minute of a year, which turns into
# the next during the run, the last half minutes of 28 February and of 29 February in a leap year,
# and a new year's first day. No verdict may depend on the date the suite runs on. The fault
# sweeps are left out: they hold the library to one day read once (its clock import), so the date
# cannot decide them, and they are the suite's longest tests; make test runs them.
TEST_CLOCKS := "2027-12-31 23:59:30" "2028-02-28 23:59:30" "2028-02-29 23:59:30" "2029-01-01 00:00:30"
test-dates: win prefixes
	@for clock in $(TEST_CLOCKS); do \
		echo "== the Wine suite with the clock at $$clock"; \
		MOONLEAF_CLOCK="$$clock" scripts/wine-ctest.sh $(WIN) $(JOBS) -E 'FaultSweep' || exit 1; \
	done

# The long soak of the hosted item: 10,000 cycles in place of the 1,000 that make test runs,
# with the handle, memory and GDI figures it checks printed (its "soak:" lines); and the fault
# sweeps of the everyday path on every screen and of every options dialog, of which make test
# sweeps the default screen and one dialog (their "fault sweep:" lines). It makes only the
# prefixes of the four device screens that it runs on.
soak: win
	@MOONLEAF_WINE_ARCH=win32 scripts/wine-prefix.sh $(WINE_SCREENS)
	@MOONLEAF_SOAK_CYCLES=10000 scripts/wine-ctest.sh $(WIN) 1 -R 'Soak\.|FaultSweep\.' \
		--timeout 3600 -V

# The benchmarks and their goals in one table (no test: figures are reported, never judged):
# the native ones in a release build of their own, the Wine one from the Windows build.
bench: deps win
	@cmake -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=Release -DMOONLEAF_BENCH=ON >/dev/null
	@cmake --build $(BENCH) -j $(JOBS)
	@scripts/bench.sh $(BENCH) $(WIN)

run: win
	@scripts/run.sh $(WIN) $(SCREEN) $(DPI) $(TEXT)

shots: win
	@scripts/shots.sh $(WIN)

# make shots made to fail in its last step, with every other picture different from docs/: the
# step is named and docs/ stays as it is.
test-shots: win
	@tests/scripts/shots_failure_test.sh $(WIN)

# The shipped holiday files, remade from the current-law tables for every year they know: Japan
# 2000-2099, the United States 2000-2100. A file is replaced only when the tool succeeds. Beside
# them, the German holidays imported from a calendar in the form calendar services publish.
make_fete = $(NATIVE)/moonleaf-tool make-fete --country $(1) $(2) $(3) \
	> resources/holidays/fete-$(1).txt.new \
	&& mv resources/holidays/fete-$(1).txt.new resources/holidays/fete-$(1).txt \
	|| { rm -f resources/holidays/fete-$(1).txt.new; exit 1; }

holiday-files: native
	@$(call make_fete,jp,2000,2099)
	@$(call make_fete,us,2000,2100)
	@$(NATIVE)/moonleaf-tool import-ics --out resources/calendars/feiertage-deutschland.txt \
		resources/calendars/feiertage-deutschland.ics

# The settings reference page, remade from the value table and the ready-made options of a first
# installation; replaced only when the tool succeeds.
settings-reference: tool
	@$(NATIVE)/moonleaf-tool settings-reference resources/moonleaf-options.reg > docs/settings.md.new \
		&& mv docs/settings.md.new docs/settings.md || { rm -f docs/settings.md.new; exit 1; }

# moonleaf-tool alone, in the native build: build/native/moonleaf-tool.
tool: deps
	@cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Debug -DMOONLEAF_SANITIZE=ON >/dev/null
	@cmake --build $(NATIVE) -j $(JOBS) --target moonleaf-tool

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming each place, when make format would change a committed file (CI runs it).
check-format: deps
	@clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
