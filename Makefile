# Front door of the project. `make` builds the installer for the assets given
# (the sample application by default) into dist/; `make test` runs every
# suite; `make bench` the benchmarks. Each first installs what is missing.
# `make` also writes the packer's wheel into dist/. APP_JSON and PAYLOAD (a
# ZIP file or a folder) pack for another application, through the same
# packer; SIGN_CERT, SIGN_KEY (password in the environment as
# SIGN_KEY_PASSWORD) and SIGN_TIMESTAMP_URL sign the installer, SIGN_KEY as a
# pkcs11: URI with SIGN_PKCS11_MODULE (the PIN in SIGN_KEY_PASSWORD) with a
# key in a token, or SIGN_COMMAND (with {file}; SIGN_COMMAND_TIMEOUT seconds)
# with the packager's own signing tool. ICON (an .ico
# file) and VERSION (1 to 4 numbers) give the installer another icon and
# version than the application's own. COMPRESSION=zip carries the payload as
# a ZIP archive, each file deflated, instead of the default lzma (one solid
# stream the installer unpacks as it starts).

APP_JSON ?=
PAYLOAD ?=
ICON ?=
VERSION ?=
COMPRESSION ?=
# The signing command reaches CMake through the environment, as written:
# its quotes, $ and ; are the command's own, not make's or the recipe
# shell's. SIGN_COMMAND itself is not exported, which would expand it.
export SIGN_COMMAND_TEMPLATE := $(value SIGN_COMMAND)
unexport SIGN_COMMAND
BUILD := build
WIN := $(BUILD)/win
NATIVE := $(BUILD)/native
TOOLS := $(BUILD)/tools
PWSH := $(TOOLS)/pwsh
# Debian's own interpreter, which has the pytest that tools/deps.sh installs,
# whatever other python3 comes first on PATH.
PYTEST := /usr/bin/python3 -m pytest
# make fuzz: seconds per target, and an optional count of executions that
# ends a target sooner. make test fuzzes each target for FUZZ_SMOKE_SECONDS.
FUZZ_SECONDS ?= 600
FUZZ_RUNS ?= 0
FUZZ_SMOKE_SECONDS := 20

.PHONY: all deps installer test test-unit native-build sanitize-build test-fuzz fuzz fuzz-build test-packer test-wine test-wizard test-release test-e2e screenshot bench bench-launcher bench-staging bench-road bench-wizard bench-packer bench-inspect bench-window pwsh-tools clean
.PHONY: suite-unit suite-fuzz suite-packer suite-wine suite-wizard suite-release suite-e2e

all: installer

deps:
	@bash tools/deps.sh

installer: deps
	@# Relative paths are taken from the project folder.
	@cmake --preset windows -DAPP_JSON="$(APP_JSON)" -DPAYLOAD="$(PAYLOAD)" -DICON="$(ICON)" -DVERSION="$(VERSION)" \
	  -DCOMPRESSION="$(COMPRESSION)" \
	  -DSIGN_CERT="$(SIGN_CERT)" -DSIGN_KEY="$(SIGN_KEY)" -DSIGN_TIMESTAMP_URL="$(SIGN_TIMESTAMP_URL)" \
	  -DSIGN_PKCS11_MODULE="$(SIGN_PKCS11_MODULE)" -DSIGN_COMMAND="$$SIGN_COMMAND_TEMPLATE" \
	  -DSIGN_COMMAND_TIMEOUT="$(SIGN_COMMAND_TIMEOUT)" >/dev/null
	@cmake --build --preset windows
	@cat $(WIN)/installer-path.txt

# Every suite: tools/run-suites.py builds what they need, then runs the
# suites side by side, up to one per core, each one's output printed whole
# as it ends and every closing line at the end (docs/running-tests.md).
test: deps
	@/usr/bin/python3 tools/run-suites.py --make "$(MAKE)"

# Each suite alone is `make test-SUITE`: its prerequisites, then the
# suite-SUITE target further down, which runs only the suite itself.
# The unit tests twice: as built normally, and under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the test.
test-unit: native-build sanitize-build
	@$(MAKE) --no-print-directory suite-unit

native-build: deps
	@cmake --preset native >/dev/null
	@cmake --build --preset native

sanitize-build: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize

fuzz-build: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

# Each fuzz target over its seed corpus, then briefly fuzzed.
test-fuzz: fuzz-build
	@$(MAKE) --no-print-directory suite-fuzz

fuzz: fuzz-build
	@bash tests/fuzz/run.sh $(BUILD)/fuzz $(FUZZ_SECONDS) $(FUZZ_RUNS)

# The packer on inputs the tests make, and its wheel installed offline into
# a fresh virtual environment.
test-packer: installer
	@$(MAKE) --no-print-directory suite-packer

test-wine: installer
	@$(MAKE) --no-print-directory suite-wine

test-release: installer
	@$(MAKE) --no-print-directory suite-release

# The whole road: the installer under Wine with the Windows build of
# PowerShell 7 (from the tools folder) as its host, on a display of its own.
test-e2e: installer pwsh-tools
	@$(MAKE) --no-print-directory suite-e2e

# Pictures of the real window, for the README: at 100 % and at 150 %.
screenshot: installer pwsh-tools
	@E2E_SCREENSHOT=$(CURDIR)/docs/installer-window.png E2E_SCREENSHOT_150=$(CURDIR)/docs/installer-window-150.png \
	  $(PYTEST) -q tests/e2e/test_window_scale.py -k "96 or 144"

pwsh-tools:
	@bash tools/pwsh-tools.sh $(TOOLS)

test-wizard: pwsh-tools
	@$(MAKE) --no-print-directory suite-wizard

# The suites themselves, their prerequisites already built. Each gets a
# temporary folder of its own (TMPDIR, emptied first: pytest's numbered
# folders, Pester's TestDrive, every mktemp) and pytest a cache of its own,
# so that two suites running at once share no file.
suite_tmp = rm -rf $(BUILD)/tmp/$(1) && mkdir -p $(BUILD)/tmp/$(1) && TMPDIR=$(CURDIR)/$(BUILD)/tmp/$(1)
suite_pytest = $(call suite_tmp,$(1)) $(PYTEST) -q -o cache_dir=$(CURDIR)/$(BUILD)/pytest-cache/$(1)

suite-unit:
	@ctest --preset native
	@ctest --preset sanitize

suite-fuzz:
	@$(call suite_tmp,fuzz) bash tests/fuzz/run.sh $(BUILD)/fuzz $(FUZZ_SMOKE_SECONDS)

suite-packer:
	@$(call suite_pytest,packer) tests/packer

suite-wine:
	@$(call suite_pytest,wine) tests/launcher-wine

suite-release:
	@$(call suite_pytest,release) tests/release

# The end-to-end suite in E2E_WORKERS processes (pytest-xdist), each with
# its own display and its tests' own prefixes: one per two cores, at most
# four; with fewer than four cores, in pytest's own process.
E2E_WORKERS ?= $(shell n=$$(nproc); w=$$((n / 2)); [ $$w -gt 4 ] && w=4; [ $$w -lt 2 ] && w=0; echo $$w)

suite-e2e:
	@$(call suite_pytest,e2e) -n $(E2E_WORKERS) tests/e2e

suite-wizard:
	@$(call suite_tmp,wizard) $(PWSH) -NoProfile -NonInteractive -File tools/run-pester.ps1 tests/wizard tests/wizard-window

bench: bench-launcher bench-staging bench-road bench-wizard bench-packer bench-inspect bench-window

bench-launcher: installer
	@bash bench/launcher/run.sh

# The three benchmark applications, each packed with --compression lzma and
# zip: their staging under Wine against `xz -dc`, and a silent installation
# of PowerShell on the whole road, lzma beside zip.
bench-staging: installer pwsh-tools
	@/usr/bin/python3 bench/launcher/staging.py

bench-road: installer pwsh-tools
	@/usr/bin/python3 bench/road/run.py

bench-wizard: deps pwsh-tools
	@bash bench/wizard/run.sh

bench-packer: installer pwsh-tools
	@bash bench/packer/run.sh

# The window's extra start-up time at 150 %: the awareness call and the DPI
# read in a fresh host, against a run-time compile of the same call, and the
# time until the window shows on the whole road, with and without them.
bench-window: installer pwsh-tools
	@/usr/bin/python3 bench/window/run.py

# The packer reading two benchmark applications' installers back:
# inspect and extract against xz -dc, cp and unzip -t, and their memory.
bench-inspect: installer pwsh-tools
	@/usr/bin/python3 bench/reading/run.py

clean:
	rm -rf $(BUILD) dist
