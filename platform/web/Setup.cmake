# The browser's build, before the layers: WebGL and the browser's own
# libraries come with Emscripten, so the OpenGL target the layers link
# names nothing. Included by the top CMakeLists.txt.
add_library(OpenGL::GL INTERFACE IMPORTED)
# The layer checks link each layer whole; wasm-ld takes the same flags as ld.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
