# velbo_library(NAME SOURCES ... LIBS ...): one static library per folder.
function(velbo_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

# velbo_test(NAME SOURCES ... LIBS ...): a Qt Test executable run headless under ctest.
function(velbo_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${A_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELBO_SOURCE_DIR=${PROJECT_SOURCE_DIR};VELBO_PROGRAM_DIR=${VELBO_PROGRAM_DIR};VELBO_REGISTRY_FILE=${CMAKE_CURRENT_BINARY_DIR}/${name}-home/registry.ini;VELBO_DRIVE_ROOT=${CMAKE_CURRENT_BINARY_DIR}/${name}-home"
    TIMEOUT 600)
endfunction()

# velbo_folder_library(NAME LIBS ...): the library of a source folder, made of
# every .cpp file in it; a folder without sources yet is an interface target.
function(velbo_folder_library name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    velbo_library(${name} SOURCES ${srcs} LIBS ${A_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_LIBS})
  endif()
endfunction()

# velbo_test_subdirs(): adds every subfolder of the current test folder that has
# its own CMakeLists.txt.
function(velbo_test_subdirs)
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(e ${entries})
    if(IS_DIRECTORY ${e} AND EXISTS ${e}/CMakeLists.txt)
      add_subdirectory(${e})
    endif()
  endforeach()
endfunction()
