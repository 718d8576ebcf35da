# Install rules and packages: `cmake --install` puts the game, its content,
# its desktop entry, icon, AppStream metainfo and licences in the usual
# places; `cpack` turns the same into a .deb and a .tar.gz. The program finds
# its content relative to itself (services/ContentDir.h), so both run from
# wherever they are unpacked.
include(GNUInstallDirs)
set(VEXLINGS_APP_ID com.vexlings.game)
set(VEXLINGS_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/vexlings)
set(VEXLINGS_DOC_SUBDIR ${CMAKE_INSTALL_DATADIR}/doc/vexlings)

# The path from the program's folder to its data, and the trees a program
# run from this build falls back on.
file(RELATIVE_PATH VEXLINGS_DATA_FROM_BIN
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${VEXLINGS_DATA_SUBDIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/services/ContentDir.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  VEXLINGS_DATA_FROM_BIN="${VEXLINGS_DATA_FROM_BIN}"
  VEXLINGS_BUILD_DIR="${CMAKE_BINARY_DIR}" VEXLINGS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

install(TARGETS vexlings RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${VEXLINGS_DATA_SUBDIR}/content)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${VEXLINGS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/dist/${VEXLINGS_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${VEXLINGS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${VEXLINGS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/dist/THIRD-PARTY-NOTICES.txt
        DESTINATION ${VEXLINGS_DOC_SUBDIR})

# The icon is drawn by a tool of this build, in the sizes desktops look for.
if(NOT CMAKE_CROSSCOMPILING)
  add_executable(vexlings-icongen tools/icongen.cpp)
  target_link_libraries(vexlings-icongen PRIVATE glm::glm PkgConfig::STB)
  set(icons)
  foreach(size 48 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}/${VEXLINGS_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
      COMMAND vexlings-icongen ${size} ${png}
      DEPENDS vexlings-icongen COMMENT "Drawing the ${size} px icon")
    list(APPEND icons ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(vexlings-icons ALL DEPENDS ${icons})
endif()

set(CPACK_PACKAGE_NAME vexlings)
set(CPACK_PACKAGE_VENDOR "The Vexlings developers")
set(CPACK_PACKAGE_CONTACT "The Vexlings developers <vexlings@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person voxel game with a companion creature")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_FILE_NAME vexlings-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the program links decide its Depends (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
