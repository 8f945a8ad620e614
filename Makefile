# make run    - install what is missing, build in release mode, run the program
#               (the window on a display; without one, says how to start it and
#               runs the engines on the sample documents)
# make test   - install what is missing, build with sanitizers, run every test
#               (the window tests start an Xvfb of their own); then
#               make windows-test where Wine is installed or with
#               WINDOWS=1 (which installs it), never with WINDOWS=0
# make check  - the fast loop: the same build, every test but the slow ones
#               (fuzzing, the ThreadSanitizer build, clang-tidy, and the test
#               cases that start LibreOffice: tests/CMakeLists.txt)
# make format - reformat every C++ file as .clang-format says
# make tidy   - run the clang-tidy checks of .clang-tidy
# make windows      - build the window program, the engines and the tests
#                     for Windows (mingw-w64, static, Tcl/Tk included)
#                     into build/windows/
# make windows-test - run them under Wine: the unit tests, the engines
#                     against the Linux build's on the sample documents, and
#                     the window on a virtual display
# make windows-dist - pack the Windows build into dist/Dorvane-windows.zip
# make docs   - copy the window's screenshots that the README shows from
#               build/test/screenshots/ (written by make test) to docs/
JOBS ?= $(shell nproc)
WERROR ?= $(if $(CI),ON,OFF)
SLOW_LABELS = fuzz|tsan|tidy|libreoffice

DOC_SHOTS = main_window.png manual_form_top.png profile_confirm_sample_template.png about.png help.png

.PHONY: run test check format tidy docs deps configure-test build-release build-test windows windows-test windows-dist clean

deps:
	@scripts/install-deps

build-release: deps
	@cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDVN_BUILD_TESTS=OFF -DDVN_WERROR=$(WERROR) >/dev/null
	@cmake --build build/release -j $(JOBS)

configure-test: deps
	@cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDVN_SANITIZE=ON -DDVN_WERROR=$(WERROR) >/dev/null

build-test: configure-test
	@cmake --build build/test -j $(JOBS)

run: build-release
	@scripts/run-app build/release

test: build-test
	@cd build/test && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)
	@if [ "$(WINDOWS)" = 1 ] || { [ "$(WINDOWS)" != 0 ] && command -v wine >/dev/null; }; then \
		$(MAKE) --no-print-directory windows-test; \
	else \
		echo "make test: the Windows build is not tested (install Wine, or make test WINDOWS=1)"; \
	fi

check: build-test
	@cd build/test && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) -LE '$(SLOW_LABELS)'

windows:
	@JOBS=$(JOBS) scripts/build-windows -DDVN_WERROR=$(WERROR)

# The engines are compared with those of the sanitizer build that make test
# runs.
windows-test: windows build-test
	@scripts/windows-test build/windows build/test

windows-dist: windows
	@scripts/windows-dist build/windows

format: deps
	@scripts/check-format --fix

tidy: configure-test
	@scripts/check-tidy build/test $(JOBS)

docs:
	@for shot in $(DOC_SHOTS); do \
		test -f build/test/screenshots/$$shot || { echo "build/test/screenshots/$$shot is missing: run make test first" >&2; exit 1; }; \
	done
	@mkdir -p docs
	@for shot in $(DOC_SHOTS); do cp build/test/screenshots/$$shot docs/$$shot.part && mv docs/$$shot.part docs/$$shot; done

clean:
	rm -rf build
