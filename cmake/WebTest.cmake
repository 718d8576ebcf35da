# The browser test: builds the web target with scripts/web.sh (which installs
# emscripten and Chromium when missing), runs it in headless Chromium and
# compares its world with this build's. Off by default: it needs packages the
# desktop build does not; CI turns it on.
option(VEXLINGS_WEB_TESTS "Build the web target and test it in headless Chromium" OFF)
# With VEXLINGS_WEB_PREBUILT the test takes build-web/ as scripts/web.sh left
# it (CI builds it first, outside the test's time limit).
option(VEXLINGS_WEB_PREBUILT "The web test uses build-web/ as built, without building it" OFF)
if(VEXLINGS_WEB_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(WEB_TEST_ARGS)
  if(VEXLINGS_WEB_PREBUILT)
    set(WEB_TEST_ARGS --skip-build)
  endif()
  add_test(NAME web_browser
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/browser_test.py
            --desktop $<TARGET_FILE:vexlings> --out ${CMAKE_BINARY_DIR}/web-test ${WEB_TEST_ARGS})
  # One long run that wants the machine to itself for its timings.
  set_tests_properties(web_browser PROPERTIES LABELS web TIMEOUT 1800 RUN_SERIAL ON)
endif()
