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

.PHONY: all deps installer test test-unit test-fuzz fuzz fuzz-build test-packer test-wine test-wizard test-release test-e2e screenshot bench bench-launcher bench-staging bench-road bench-wizard bench-packer bench-inspect bench-window pwsh-tools clean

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

test: test-unit test-fuzz installer test-packer test-wine test-wizard test-release test-e2e

# The unit tests twice: as built normally, and under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the test.
test-unit: deps
	@cmake --preset native >/dev/null
	@cmake --build --preset native
	@ctest --preset native
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize
	@ctest --preset sanitize

fuzz-build: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

# Each fuzz target over its seed corpus, then briefly fuzzed.
test-fuzz: fuzz-build
	@bash tests/fuzz/run.sh $(BUILD)/fuzz $(FUZZ_SMOKE_SECONDS)

fuzz: fuzz-build
	@bash tests/fuzz/run.sh $(BUILD)/fuzz $(FUZZ_SECONDS) $(FUZZ_RUNS)

# The packer on inputs the tests make, and its wheel installed offline into
# a fresh virtual environment.
test-packer: installer
	@$(PYTEST) -q tests/packer

test-wine: installer
	@$(PYTEST) -q tests/launcher-wine

test-release: installer
	@$(PYTEST) -q tests/release

# The whole road: the installer under Wine with the Windows build of
# PowerShell 7 (from the tools folder) as its host, on a display of its own.
test-e2e: installer pwsh-tools
	@$(PYTEST) -q tests/e2e

# Pictures of the real window, for the README: at 100 % and at 150 %.
screenshot: installer pwsh-tools
	@E2E_SCREENSHOT=$(CURDIR)/docs/installer-window.png E2E_SCREENSHOT_150=$(CURDIR)/docs/installer-window-150.png \
	  $(PYTEST) -q tests/e2e/test_window_scale.py -k "96 or 144"

pwsh-tools:
	@bash tools/pwsh-tools.sh $(TOOLS)

test-wizard: pwsh-tools
	@$(PWSH) -NoProfile -NonInteractive -File tools/run-pester.ps1 tests/wizard tests/wizard-window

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
