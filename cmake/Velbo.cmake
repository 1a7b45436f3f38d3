# velbo_library(NAME SOURCES ... LIBS ...): one static library per folder.
function(velbo_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  set_property(GLOBAL APPEND PROPERTY VELBO_LIBRARIES ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

option(VELBO_TEST_DEBUG_INFO "Keep the debug information in the test programs" OFF)

# velbo_test(NAME SOURCES ... LIBS ... [DATA]): a Qt Test executable run headless
# under ctest; DATA builds the program folder's Data/ before it. Each test
# program works on its own copy of the built program folder (VELBO_PROGRAM_DIR,
# made fresh for the run by cmake/TestInProgramCopy.cmake), so nothing a run of
# the program or another test left there counts.
function(velbo_test name)
  cmake_parse_arguments(A "DATA" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/EndGuard.cpp)
  if(A_DATA AND TARGET velbo_data)
    add_dependencies(${name} velbo_data)
  endif()
  target_link_libraries(${name} PRIVATE Qt6::Test ${A_LIBS} velbo_runtime)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # Hundreds of test programs link the same libraries; with their debug
  # information each would be a copy of all of it (over 20 GB in all). They
  # keep their symbols; VELBO_TEST_DEBUG_INFO=ON keeps the rest for a debugger.
  if(NOT VELBO_TEST_DEBUG_INFO AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_link_options(${name} PRIVATE -Wl,--strip-debug)
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DSRC=${VELBO_PROGRAM_DIR} -DDST=${CMAKE_CURRENT_BINARY_DIR}/${name}-program
            -P ${PROJECT_SOURCE_DIR}/cmake/TestInProgramCopy.cmake -- $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELBO_SOURCE_DIR=${PROJECT_SOURCE_DIR};VELBO_REGISTRY_FILE=${CMAKE_CURRENT_BINARY_DIR}/${name}-home/registry.ini;VELBO_DRIVE_ROOT=${CMAKE_CURRENT_BINARY_DIR}/${name}-home"
    TIMEOUT 600)
endfunction()

# velbo_folder_library(NAME LIBS ... [FORMS_LIBS ...]): the library of a source
# folder, made of every .cpp file in it; a folder without sources yet is an
# interface target. When the folder has a forms/ subfolder, its windows make a
# second library NAME_forms, which links NAME and FORMS_LIBS.
function(velbo_folder_library name)
  cmake_parse_arguments(A "" "" "LIBS;FORMS_LIBS" ${ARGN})
  velbo_sources_library(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${A_LIBS})
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/forms)
    velbo_sources_library(${name}_forms ${CMAKE_CURRENT_SOURCE_DIR}/forms ${name} ${A_FORMS_LIBS})
  endif()
endfunction()

# velbo_sources_library(NAME DIR LIBS...): a static library of the .cpp files
# of DIR, or an interface target when it has none.
function(velbo_sources_library name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    velbo_library(${name} SOURCES ${srcs} LIBS ${ARGN})
  else()
    add_library(${name} INTERFACE)
    set_property(GLOBAL APPEND PROPERTY VELBO_LIBRARIES ${name})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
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

# velbo_split_debug(<target>): in a release build the executable's debug
# information moves into debug/<name>.debug of the build folder (named in the
# executable's debug link; gdb reads it with "symbol-file"), and the
# executable in the program folder keeps its symbols only.
function(velbo_split_debug target)
  if(NOT CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$" OR NOT CMAKE_OBJCOPY)
    return()
  endif()
  set(dbg ${CMAKE_BINARY_DIR}/debug/$<TARGET_FILE_NAME:${target}>.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debug
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${dbg}
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${dbg} $<TARGET_FILE:${target}>
    COMMENT "Moving the debug information of ${target} to debug/"
    VERBATIM)
endfunction()
