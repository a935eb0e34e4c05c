# The Windows build's tests, run under Wine through the toolchain's emulator
# (tools/windows/wine-run.sh): the ground, the text layer, the world's logic
# and the Windows platform's parts, cross-built with GoogleTest from its
# sources. One process per test binary: a Wine start per case would cost more
# than the cases. The drawing tests need EGL, which Wine has not: the drawing
# code is the same as Linux's, where they run.
set(GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(t gtest gtest_main gmock)
  # GoogleTest's own code is not held to the project's warnings.
  target_compile_options(${t} PRIVATE -w)
endforeach()
set(WINDOWS_TEST_LINK -static)

function(windows_test name)
  add_test(NAME windows.${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(windows.${name} PROPERTIES TIMEOUT 600
    ENVIRONMENT "MIGOTEK_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

file(GLOB GROUND_TESTS CONFIGURE_DEPENDS ground/*.cpp)
add_executable(migotek_ground_tests ${GROUND_TESTS})
target_link_libraries(migotek_ground_tests PRIVATE migotek_core gtest gmock gtest_main)
target_link_options(migotek_ground_tests PRIVATE ${WINDOWS_TEST_LINK})
windows_test(migotek_ground_tests)

# setenv, which the settings' test uses, is POSIX's.
add_executable(migotek_text_tests text/test_text.cpp text/test_catalogue_texts.cpp)
target_link_libraries(migotek_text_tests PRIVATE migotek_text gtest gtest_main)
target_compile_definitions(migotek_text_tests PRIVATE MIGOTEK_LOCALE_DIR="${MIGOTEK_LOCALE_DIR}")
target_link_options(migotek_text_tests PRIVATE ${WINDOWS_TEST_LINK})
add_dependencies(migotek_text_tests catalogues)
windows_test(migotek_text_tests)

# All but what speaks through eSpeak NG, reads gettext's catalogues, or makes
# its scratch files with POSIX's calls.
file(GLOB UNIT_TESTS CONFIGURE_DEPENDS unit/*.cpp)
list(REMOVE_ITEM UNIT_TESTS ${CMAKE_CURRENT_SOURCE_DIR}/unit/test_names.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/unit/test_translation.cpp ${CMAKE_CURRENT_SOURCE_DIR}/unit/test_tga.cpp)
add_executable(migotek_unit_tests ${UNIT_TESTS} support/WorldFixture.cpp)
target_link_libraries(migotek_unit_tests PRIVATE migotek_game migotek_sound gtest gmock gtest_main)
target_compile_definitions(migotek_unit_tests PRIVATE MIGOTEK_LOCALE_DIR="${MIGOTEK_LOCALE_DIR}")
target_link_options(migotek_unit_tests PRIVATE ${WINDOWS_TEST_LINK})
windows_test(migotek_unit_tests)

# The input's shared part on SDL, as on Linux: positions made counts,
# fingers made buttons. SDL2.dll travels beside the tests as beside the program.
add_executable(migotek_sdlinput_tests platform/test_sdlinput.cpp platform/test_pointerplace.cpp
  ${CMAKE_SOURCE_DIR}/platform/SdlInput.cpp ${CMAKE_SOURCE_DIR}/platform/PointerWatch.cpp
  ${CMAKE_SOURCE_DIR}/platform/PointerPlace.cpp)
target_link_libraries(migotek_sdlinput_tests PRIVATE migotek_core SDL2::SDL2 gtest gtest_main)
target_link_options(migotek_sdlinput_tests PRIVATE ${WINDOWS_TEST_LINK})
add_custom_command(TARGET migotek_sdlinput_tests POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:SDL2::SDL2> $<TARGET_FILE_DIR:migotek_sdlinput_tests>)
windows_test(migotek_sdlinput_tests)

file(GLOB WINDOWS_PLATFORM_TESTS CONFIGURE_DEPENDS windows/*.cpp)
if(WINDOWS_PLATFORM_TESTS)
  add_executable(migotek_windows_tests ${WINDOWS_PLATFORM_TESTS})
  target_link_libraries(migotek_windows_tests PRIVATE migotek_windows gtest gmock gtest_main)
  target_compile_definitions(migotek_windows_tests PRIVATE MIGOTEK_LOCALE_DIR="${MIGOTEK_LOCALE_DIR}")
  target_link_options(migotek_windows_tests PRIVATE ${WINDOWS_TEST_LINK})
  add_dependencies(migotek_windows_tests catalogues)
  windows_test(migotek_windows_tests)
endif()

# The installed program end to end under Wine on Xvfb.
file(GLOB WINDOWS_E2E CONFIGURE_DEPENDS windows/test_*.sh)
foreach(script ${WINDOWS_E2E})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME windows.e2e.${name} COMMAND bash ${script})
  set_tests_properties(windows.e2e.${name} PROPERTIES TIMEOUT 900
    ENVIRONMENT "MIGOTEK_BUILD_DIR=${CMAKE_BINARY_DIR};MIGOTEK_SOURCE_DIR=${CMAKE_SOURCE_DIR};E2E_OUT=${CMAKE_BINARY_DIR}/e2e-out;XPROBE=${XPROBE}")
endforeach()
