# The program's pictures: the files of the icon names in the icon tables
# (every header under the source tree named *IconTable.h, one row a key:
# {"Key", "icon-name"}, or {1221, "icon-name"} for a command identifier),
# copied from Debian's Breeze theme (breeze-icon-theme) into
# program/icons/breeze with the theme's index.theme. Symbolic links of the
# theme are followed, so the copies are plain files.
set(VELBO_ICON_THEME_SOURCE /usr/share/icons/breeze CACHE PATH "The installed Breeze icon theme")
file(GLOB_RECURSE VELBO_ICON_TABLES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/controls/*IconTable.h ${PROJECT_SOURCE_DIR}/shell/*IconTable.h ${PROJECT_SOURCE_DIR}/trees/*IconTable.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELBO_ICON_TABLES})
set(icon_out ${VELBO_PROGRAM_DIR}/icons/breeze)
if(NOT EXISTS ${VELBO_ICON_THEME_SOURCE}/index.theme)
  message(WARNING "No Breeze icon theme at ${VELBO_ICON_THEME_SOURCE} (Debian package breeze-icon-theme): "
                  "the tool bars show plain pictures")
else()
  set(icon_rows "")
  foreach(table ${VELBO_ICON_TABLES})
    file(STRINGS ${table} rows REGEX "^ *\\{[^,]+, \"[a-z0-9-]+\"\\},")
    list(APPEND icon_rows ${rows})
  endforeach()
  list(REMOVE_DUPLICATES icon_rows)
  configure_file(${VELBO_ICON_THEME_SOURCE}/index.theme ${icon_out}/index.theme COPYONLY)
  foreach(row ${icon_rows})
    string(REGEX REPLACE "^ *\\{[^,]+, \"([a-z0-9-]+)\"\\},.*" "\\1" icon ${row})
    set(found FALSE)
    foreach(context actions apps categories devices mimetypes places preferences status)
      foreach(size 16 22 24 32 48 64)
        set(src ${VELBO_ICON_THEME_SOURCE}/${context}/${size}/${icon}.svg)
        if(EXISTS ${src})
          configure_file(${src} ${icon_out}/${context}/${size}/${icon}.svg COPYONLY)
          set(found TRUE)
        endif()
      endforeach()
    endforeach()
    if(NOT found)
      message(WARNING "The Breeze icon theme has no picture named ${icon}")
    endif()
  endforeach()
endif()
