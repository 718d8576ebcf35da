# The browser test: builds the web target with scripts/web.sh (which installs
# emscripten and Chromium when missing), runs it in headless Chromium and
# compares its world with this build's. Off by default: it needs packages the
# desktop build does not; CI turns it on.
option(VEXLINGS_WEB_TESTS "Build the web target and test it in headless Chromium" OFF)
if(VEXLINGS_WEB_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME web_browser
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/browser_test.py
            --desktop $<TARGET_FILE:vexlings> --out ${CMAKE_BINARY_DIR}/web-test)
  # One long run that wants the machine to itself for its timings.
  set_tests_properties(web_browser PROPERTIES LABELS web TIMEOUT 1500 RUN_SERIAL ON)
endif()
