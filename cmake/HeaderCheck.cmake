# Every header of the source folders must compile on its own: each gets a
# generated one-line .cpp that includes only it, and all of them are built as
# one object library in the default build. Nothing links the objects; a header
# that leans on an include it does not make itself breaks the build here.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Sql PrintSupport Network)
find_package(PostgreSQL REQUIRED) # the header of libpq, which the database layer loads at run time

set(_velbo_header_dirs platform core security lookup controls grids trees records
    goods bills reports io designers verticals accounts shell app)
set(_velbo_header_globs)
foreach(dir ${_velbo_header_dirs})
  list(APPEND _velbo_header_globs ${PROJECT_SOURCE_DIR}/${dir}/*.h)
endforeach()
file(GLOB_RECURSE _velbo_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${_velbo_header_globs})

set(_velbo_header_sources)
foreach(header ${_velbo_headers})
  set(src ${CMAKE_BINARY_DIR}/header_check/${header}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${header}\"\n" @ONLY)
  list(APPEND _velbo_header_sources ${src})
endforeach()

add_library(velbo_header_check OBJECT ${_velbo_header_sources})
set_target_properties(velbo_header_check PROPERTIES AUTOMOC OFF)
target_include_directories(velbo_header_check PRIVATE ${PROJECT_SOURCE_DIR} ${PostgreSQL_INCLUDE_DIRS})
target_link_libraries(velbo_header_check PRIVATE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Network)
# Only parsing matters here: no optimisation, no debug information.
target_compile_options(velbo_header_check PRIVATE -O0 -g0)
