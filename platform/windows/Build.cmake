# The Windows program: built for the window system (no console window of its
# own), linked statically but for SDL2, whose DLL travels beside it; the
# speech through SAPI's COM objects. Included by the top CMakeLists.txt.
find_library(SAPI_LIBRARY sapi REQUIRED)
add_executable(migotek WIN32 ${PLATFORM_SOURCES} ${SYSTEM_PROGRAM_SOURCES})
target_link_libraries(migotek PRIVATE migotek_game migotek_sound migotek_windows
  SDL2::SDL2main SDL2::SDL2 ${SAPI_LIBRARY} ole32 uuid)
# Only SDL2.dll, opengl32 and the system's own DLLs are needed.
target_link_options(migotek PRIVATE -static)
add_dependencies(migotek dane catalogues)
add_custom_command(TARGET migotek POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:SDL2::SDL2> $<TARGET_FILE_DIR:migotek>
  COMMENT "SDL2.dll beside the program")

# The world without a window, as on Linux: it runs the same scripts.
include(${CMAKE_SOURCE_DIR}/tools/replay/Windows.cmake)

if(EXISTS ${CMAKE_SOURCE_DIR}/dist/windows/Package.cmake)
  include(${CMAKE_SOURCE_DIR}/dist/windows/Package.cmake)
endif()
