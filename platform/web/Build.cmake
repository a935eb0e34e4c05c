# The program for the browser: migotek.js and migotek.wasm, and the site
# around them (target site: index.html, the page's script, the service
# worker, the manifest and icons, the data files), zipped. Included by the
# top CMakeLists.txt; tools/web.sh drives it.
add_executable(migotek ${PLATFORM_SOURCES} ${SYSTEM_PROGRAM_SOURCES})
target_link_libraries(migotek PRIVATE migotek_game migotek_sound migotek_web SDL2::SDL2-static)
target_link_options(migotek PRIVATE
  # The page starts the program in the tap that starts play (sound and full
  # screen need a person's gesture), once its files are in place.
  -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','callMain']"
  -sALLOW_MEMORY_GROWTH=1
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1)
# SDL's audio calls these from JavaScript. Given as flags kept verbatim and
# single-quoted: the options' own quoting would let a shell take the
# dollars for its variables.
set_property(TARGET migotek APPEND_STRING PROPERTY
  LINK_FLAGS " -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE='[$autoResumeAudioContext,$dynCall]'")
add_dependencies(migotek dane catalogues)

# Clips of the letters' names made by tools/web.sh on the build machine,
# one file per language (LANG.clips); none, and the page rings the bell alone.
set(WEB_NAME_CLIPS "" CACHE PATH "folder of the letters' names, one LANG.clips per language")
set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -DBIN=${CMAKE_BINARY_DIR} -DSRC=${CMAKE_SOURCE_DIR} -DOUT=${WEB_SITE}
    -DVERSION=${PROJECT_VERSION} -DCLIPS=${WEB_NAME_CLIPS} "-DLANGUAGES=${MIGOTEK_LANGUAGES}"
    -P ${CMAKE_SOURCE_DIR}/platform/web/Site.cmake
  DEPENDS migotek dane catalogues
  COMMENT "The site in ${WEB_SITE} and its zip")
