# The translations: po/LANG.po for every language in po/LINGUAS (the
# program's texts and the Windows installer's), compiled by
# msgfmt into locale/LANG/LC_MESSAGES/migotek.mo in the build folder (the
# program finds locale/ beside itself there) and installed to the system's
# locale folder. A catalogue whose title lines hold a character the title's
# font cannot draw fails the build. The template migotek.pot is extracted
# from the sources into the build folder; target update-po merges it into
# every po/LANG.po.
find_package(Gettext REQUIRED)
find_program(XGETTEXT_EXECUTABLE xgettext REQUIRED)

file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS MIGOTEK_LANGUAGES REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/LINGUAS)
set(MIGOTEK_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)

file(GLOB_RECURSE TRANSLATED_SOURCES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/core/*.cpp ${CMAKE_SOURCE_DIR}/game/*.cpp
  ${CMAKE_SOURCE_DIR}/graphics/*.cpp ${CMAKE_SOURCE_DIR}/panel/*.cpp ${CMAKE_SOURCE_DIR}/objects/*.cpp
  ${CMAKE_SOURCE_DIR}/creatures/*.cpp ${CMAKE_SOURCE_DIR}/sound/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.cpp
  ${CMAKE_SOURCE_DIR}/text/*.cpp
  ${CMAKE_SOURCE_DIR}/core/*.h ${CMAKE_SOURCE_DIR}/game/*.h
  ${CMAKE_SOURCE_DIR}/graphics/*.h ${CMAKE_SOURCE_DIR}/panel/*.h ${CMAKE_SOURCE_DIR}/platform/*.h)
list(SORT TRANSLATED_SOURCES)
set(INSTALLER_TEXTS dist/windows/installer-texts.py)
set(MIGOTEK_POT ${CMAKE_BINARY_DIR}/po/migotek.pot)
add_custom_command(OUTPUT ${MIGOTEK_POT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/po
  COMMAND ${XGETTEXT_EXECUTABLE} --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=MessageIn:1c,2
    --add-comments=TRANSLATORS: --package-name=migotek --package-version=${PROJECT_VERSION}
    --msgid-bugs-address=migotek@example.org --sort-by-file -o ${MIGOTEK_POT} ${TRANSLATED_SOURCES}
  # The Windows installer's texts, defined where its pages are made of them.
  COMMAND ${XGETTEXT_EXECUTABLE} --language=Python --from-code=UTF-8 --keyword= --keyword=pgettext:1c,2
    --package-name=migotek --package-version=${PROJECT_VERSION} --msgid-bugs-address=migotek@example.org
    --join-existing --sort-by-file -o ${MIGOTEK_POT} ${INSTALLER_TEXTS}
  # The web page's own texts (its start screen, its failures), read by the
  # page from the same compiled catalogue.
  COMMAND ${XGETTEXT_EXECUTABLE} --language=JavaScript --from-code=UTF-8 --keyword=tr:1c,2
    --add-comments=TRANSLATORS: --join-existing --sort-by-file -o ${MIGOTEK_POT} platform/web/page.js
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  DEPENDS ${TRANSLATED_SOURCES} ${INSTALLER_TEXTS} platform/web/page.js
  COMMENT "Extracting the texts to translate")

# Checks the title lines of compiled catalogues against the font. A build for
# another system cannot run it; the same catalogues are checked by the build
# for this one.
if(NOT CMAKE_CROSSCOMPILING)
  add_executable(migotek-fontcheck tools/fontcheck/main.cpp)
  target_link_libraries(migotek-fontcheck PRIVATE migotek_text)
endif()

set(MIGOTEK_CATALOGUES)
foreach(lang ${MIGOTEK_LANGUAGES})
  set(po ${CMAKE_SOURCE_DIR}/po/${lang}.po)
  set(mo ${MIGOTEK_LOCALE_DIR}/${lang}/LC_MESSAGES/migotek.mo)
  set(fontcheck)
  if(TARGET migotek-fontcheck)
    set(fontcheck COMMAND $<TARGET_FILE:migotek-fontcheck> ${mo}.new DEPENDS migotek-fontcheck)
  endif()
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MIGOTEK_LOCALE_DIR}/${lang}/LC_MESSAGES
    COMMAND ${GETTEXT_MSGFMT_EXECUTABLE} --check -o ${mo}.new ${po}
    ${fontcheck}
    COMMAND ${CMAKE_COMMAND} -E rename ${mo}.new ${mo}
    DEPENDS ${po}
    COMMENT "Compiling the ${lang} catalogue")
  list(APPEND MIGOTEK_CATALOGUES ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()
add_custom_target(catalogues ALL DEPENDS ${MIGOTEK_CATALOGUES} ${MIGOTEK_POT})

set(UPDATE_PO_COMMANDS)
foreach(lang ${MIGOTEK_LANGUAGES})
  list(APPEND UPDATE_PO_COMMANDS COMMAND ${GETTEXT_MSGMERGE_EXECUTABLE} --update --backup=none
    ${CMAKE_SOURCE_DIR}/po/${lang}.po ${MIGOTEK_POT})
endforeach()
add_custom_target(update-po ${UPDATE_PO_COMMANDS} DEPENDS ${MIGOTEK_POT}
  COMMENT "Merging the new texts into every po/LANG.po")
