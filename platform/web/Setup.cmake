# The browser's build, before the layers: WebGL and the browser's own
# libraries come with Emscripten, so the OpenGL targets the layers link
# name nothing. Included by the top CMakeLists.txt.
add_library(OpenGL::GL INTERFACE IMPORTED)
add_library(OpenGL::GLU INTERFACE IMPORTED)
