# The Windows program's icon, version resource and manifest, and what it is handed out
# as: an installer (target installer, NSIS) and a zip to unpack anywhere
# (target zip). Both are made from one folder, package-windows/Migotek in the
# build folder, laid out as installed: migotek.exe, SDL2.dll, dane\*.tga and
# locale\LANG\LC_MESSAGES\migotek.mo, beside the licence and the copyright notice.
# Included by platform/windows/Build.cmake.

# Made by make-icon.sh from the desktop icon and committed (see there why).
set(MIGOTEK_ICON ${CMAKE_CURRENT_LIST_DIR}/migotek.ico)
set(MIGOTEK_MANIFEST ${CMAKE_BINARY_DIR}/migotek.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/migotek.manifest.in ${MIGOTEK_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/migotek.rc.in ${CMAKE_BINARY_DIR}/migotek.rc @ONLY)
target_sources(migotek PRIVATE ${CMAKE_BINARY_DIR}/migotek.rc)
# windres's includes are not scanned for dependencies.
set_source_files_properties(${CMAKE_BINARY_DIR}/migotek.rc PROPERTIES OBJECT_DEPENDS "${MIGOTEK_ICON};${MIGOTEK_MANIFEST}")

set(PACKAGE_ROOT ${CMAKE_BINARY_DIR}/package-windows)
set(STAGE ${PACKAGE_ROOT}/Migotek)
set(STAGE_STAMP ${PACKAGE_ROOT}/Migotek.stamp)

set(STAGE_COMMANDS
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STAGE}/dane
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:migotek> $<TARGET_FILE:SDL2::SDL2> ${STAGE}/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/copyright ${STAGE}/copyright.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${STAGE}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${DANE_FILES} ${STAGE}/dane/)
# The symbols of a static link are half the program, and no user reads them;
# SDL2.dll is built with its debugging sections.
if(CMAKE_STRIP)
  list(APPEND STAGE_COMMANDS COMMAND ${CMAKE_STRIP} --strip-all ${STAGE}/migotek.exe
    COMMAND ${CMAKE_STRIP} --strip-unneeded ${STAGE}/SDL2.dll)
endif()
# The installer names each file it puts in and takes out again.
set(install_pictures)
set(delete_pictures)
foreach(picture ${DANE_FILES})
  get_filename_component(name ${picture} NAME)
  list(APPEND install_pictures "  File \"\${STAGE}/dane/${name}\"")
  list(APPEND delete_pictures "  Delete \"$INSTDIR\\dane\\${name}\"")
endforeach()
set(install_catalogues)
set(delete_catalogues)
foreach(lang ${MIGOTEK_LANGUAGES})
  set(folder locale/${lang}/LC_MESSAGES)
  string(REPLACE "/" "\\" win_folder ${folder})
  list(APPEND STAGE_COMMANDS
    COMMAND ${CMAKE_COMMAND} -E make_directory ${STAGE}/${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${MIGOTEK_LOCALE_DIR}/${lang}/LC_MESSAGES/migotek.mo ${STAGE}/${folder}/)
  list(APPEND install_catalogues "  SetOutPath \"$INSTDIR\\${win_folder}\""
    "  File \"\${STAGE}/${folder}/migotek.mo\"")
  list(APPEND delete_catalogues "  Delete \"$INSTDIR\\${win_folder}\\migotek.mo\""
    "  RMDir \"$INSTDIR\\${win_folder}\"" "  RMDir \"$INSTDIR\\locale\\${lang}\"")
endforeach()
list(JOIN install_pictures "\n" NSIS_INSTALL_PICTURES)
list(JOIN delete_pictures "\n" NSIS_DELETE_PICTURES)
list(JOIN install_catalogues "\n" NSIS_INSTALL_CATALOGUES)
list(JOIN delete_catalogues "\n" NSIS_DELETE_CATALOGUES)

add_custom_command(OUTPUT ${STAGE_STAMP}
  ${STAGE_COMMANDS}
  COMMAND ${CMAKE_COMMAND} -E touch ${STAGE_STAMP}
  DEPENDS migotek $<TARGET_FILE:migotek> $<TARGET_FILE:SDL2::SDL2> ${DANE_FILES} ${MIGOTEK_CATALOGUES}
    ${CMAKE_SOURCE_DIR}/dist/copyright ${CMAKE_SOURCE_DIR}/LICENSE
  COMMENT "Laying out the files to hand out"
  VERBATIM)

set(MIGOTEK_ZIP ${CMAKE_BINARY_DIR}/Migotek-${PROJECT_VERSION}-windows.zip)
add_custom_command(OUTPUT ${MIGOTEK_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${MIGOTEK_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${MIGOTEK_ZIP} --format=zip Migotek
  WORKING_DIRECTORY ${PACKAGE_ROOT}
  DEPENDS ${STAGE_STAMP}
  COMMENT "Packing ${MIGOTEK_ZIP}"
  VERBATIM)
add_custom_target(zip ALL DEPENDS ${MIGOTEK_ZIP})

find_program(MAKENSIS_EXECUTABLE makensis)
if(NOT MAKENSIS_EXECUTABLE)
  message(WARNING "makensis (NSIS) not found: no installer target")
  return()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(MIGOTEK_INSTALLER ${CMAKE_BINARY_DIR}/Migotek-Setup-${PROJECT_VERSION}.exe)
# Made by make-icon.sh beside the icon, and committed as it is.
set(MIGOTEK_SIDE_BITMAP ${CMAKE_CURRENT_LIST_DIR}/installer-side.bmp)
configure_file(${CMAKE_CURRENT_LIST_DIR}/migotek.nsi.in ${PACKAGE_ROOT}/migotek.nsi @ONLY)
# The pages' texts and the licence in every language, from the catalogues.
set(INSTALLER_TEXTS_DIR ${PACKAGE_ROOT}/texts)
set(INSTALLER_LANGUAGE_FILES)
foreach(lang ${MIGOTEK_LANGUAGES})
  list(APPEND INSTALLER_LANGUAGE_FILES ${CMAKE_SOURCE_DIR}/po/${lang}.po)
endforeach()
add_custom_command(OUTPUT ${INSTALLER_TEXTS_DIR}/texts.nsh
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/installer-texts.py ${CMAKE_SOURCE_DIR} ${INSTALLER_TEXTS_DIR}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/installer-texts.py ${INSTALLER_LANGUAGE_FILES} ${CMAKE_SOURCE_DIR}/po/LINGUAS
    ${CMAKE_SOURCE_DIR}/LICENSE
  COMMENT "The installer's texts"
  VERBATIM)
add_custom_command(OUTPUT ${MIGOTEK_INSTALLER}
  COMMAND ${MAKENSIS_EXECUTABLE} -V2 -WX -DSTAGE=${STAGE} -DTEXTS=${INSTALLER_TEXTS_DIR} ${PACKAGE_ROOT}/migotek.nsi
  DEPENDS ${STAGE_STAMP} ${PACKAGE_ROOT}/migotek.nsi ${MIGOTEK_ICON} ${MIGOTEK_SIDE_BITMAP} ${INSTALLER_TEXTS_DIR}/texts.nsh
  COMMENT "Making the installer ${MIGOTEK_INSTALLER}"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${MIGOTEK_INSTALLER})
