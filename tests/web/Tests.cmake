# The page's tests in Debian's headless Chromium, driven over the DevTools
# protocol by puppeteer-core (tests/web/package-lock.json; tools/web.sh
# installs it), each with a server and a browser profile of its own.
# Included by tests/CMakeLists.txt in the browser's build.
find_program(NODE node REQUIRED)
set(WEB_TESTS play touch offline failures)
foreach(name ${WEB_TESTS})
  add_test(NAME web.${name} COMMAND ${NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/test_${name}.mjs ${WEB_SITE})
  # Emscripten's NODE_PATH is no business of the tests'.
  set_tests_properties(web.${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "NODE_PATH=;WEB_TEST_OUT=${CMAKE_BINARY_DIR}/test-out")
endforeach()
