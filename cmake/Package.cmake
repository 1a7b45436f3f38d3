# What travels with the program besides its executable and data: the build
# mark of the program folder, the font aliases, the program's icon; the
# install rules and the Debian package.

set(VELBO_ICON_ID org.velbo.Velbo)
set(VELBO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(VELBO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The build's program folder keeps no operator state: runs of it write their
# settings, window positions and log into the home folder (XDG), so that a
# rebuild does not overwrite them and the tests read the folder as built. A
# copy of the folder without this file is a portable folder again.
file(WRITE ${VELBO_PROGRAM_DIR}/.build-output
  "This folder is the build's output. The program run from it keeps its settings, window positions and log\n"
  "in ~/.config/velbo and ~/.local/share/velbo. A copy of the folder without this file keeps them beside the program.\n")

# fonts/fonts.conf: the font aliases the program names at start.
configure_file(${VELBO_PACKAGING_DIR}/fonts.conf ${VELBO_PROGRAM_DIR}/fonts/fonts.conf COPYONLY)

# icons/app/: the program's icon for its windows, the drawing and its renders.
configure_file(${VELBO_PACKAGING_DIR}/icons/${VELBO_ICON_ID}.svg ${VELBO_PROGRAM_DIR}/icons/app/${VELBO_ICON_ID}.svg COPYONLY)
foreach(size ${VELBO_ICON_SIZES})
  configure_file(${VELBO_PACKAGING_DIR}/icons/${size}x${size}.png ${VELBO_PROGRAM_DIR}/icons/app/${size}x${size}.png COPYONLY)
endforeach()

# ---- installation: bin/velbo, share/velbo/ (the program folder's files),
# the menu entry, the icons and the AppStream metadata ----
include(GNUInstallDirs)
# The .xls reader and the import's workbook reader go beside the program,
# where the program looks for them.
install(TARGETS velbo velbo-xlsread velbo-sheetread RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program folder as built, without the executable, the build mark and
# whatever a run of an older build left there.
install(DIRECTORY ${VELBO_PROGRAM_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velbo
  USE_SOURCE_PERMISSIONS
  REGEX "^${VELBO_PROGRAM_DIR}/velbo$" EXCLUDE
  REGEX "^${VELBO_PROGRAM_DIR}/velbo-xlsread$" EXCLUDE
  REGEX "^${VELBO_PROGRAM_DIR}/velbo-sheetread$" EXCLUDE
  REGEX "^${VELBO_PROGRAM_DIR}/\\.build-output$" EXCLUDE
  REGEX "^${VELBO_PROGRAM_DIR}/Log$" EXCLUDE
  REGEX "^${VELBO_PROGRAM_DIR}/(Config|web)\\.ini$" EXCLUDE
  REGEX "\\.(part|lock|sys-wal|sys-shm|sys-journal)$" EXCLUDE)
install(FILES ${VELBO_PACKAGING_DIR}/${VELBO_ICON_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELBO_PACKAGING_DIR}/${VELBO_ICON_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VELBO_PACKAGING_DIR}/icons/${VELBO_ICON_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${VELBO_ICON_SIZES})
  install(FILES ${VELBO_PACKAGING_DIR}/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${VELBO_ICON_ID}.png)
endforeach()

# ---- the Debian package (cpack -G DEB in the build folder) ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velbo)
set(CPACK_PACKAGE_VENDOR "Velbo")
set(CPACK_PACKAGE_CONTACT "Velbo <support@velbo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Purchase, sales and inventory records for small and medium firms")
set(CPACK_PACKAGE_DESCRIPTION
  "A desktop business-management program (Chinese interface): purchase, selling and inventory records with\n"
  "their master data, on an embedded database file or a shared PostgreSQL server.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES OFF) # the executable is split already (velbo_split_debug)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: the files and plug-ins the program loads at
# run time (the Chinese faces of the font aliases, Qt's window-system and SVG
# plug-ins, the opener of exported files, the PostgreSQL client library that
# the first server connection loads, the .xlsx writer library that the first
# exported workbook loads).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-qpa-plugins, libqt6svg6, xdg-utils, libpq5, libxlsxwriter4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "postgresql-client, fcitx5-frontend-qt6 | ibus")
include(CPack)
