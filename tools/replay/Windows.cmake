# migotek-replay for Windows, included by platform/windows/Build.cmake. Wine
# has no surfaceless EGL: the world draws into a hidden SDL window instead,
# and the shots are written with zlib alone (libz-mingw-w64-dev), linked in.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

add_library(migotek_offscreen STATIC ${CMAKE_SOURCE_DIR}/tools/offscreen/OffscreenGlSdl.cpp
  ${CMAKE_SOURCE_DIR}/tools/offscreen/PngWriterZlib.cpp)
target_link_libraries(migotek_offscreen PUBLIC migotek_game migotek_sound SDL2::SDL2 OpenGL::GL ZLIB::ZLIB)

# A console program: its digests go to standard output. SDL's main hands it
# the command line as UTF-8.
add_executable(migotek-replay ${CMAKE_SOURCE_DIR}/tools/replay/Replay.cpp ${CMAKE_SOURCE_DIR}/tools/replay/main.cpp)
target_link_libraries(migotek-replay PRIVATE migotek_offscreen SDL2::SDL2main SDL2::SDL2)
target_link_options(migotek-replay PRIVATE -static)
add_dependencies(migotek-replay dane catalogues)
add_custom_command(TARGET migotek-replay POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:SDL2::SDL2> $<TARGET_FILE_DIR:migotek-replay>
  COMMENT "SDL2.dll beside the replay tool")
