# cmake -DSRC=<built program folder> -DDST=<folder> -P TestInProgramCopy.cmake -- <test program> [args]
# Runs one test program on a fresh copy of the built program folder (the test
# finds it in VELBO_PROGRAM_DIR): its databases, settings and templates copied
# (a test may write them), the pictures and translations linked (nothing
# writes them). The executable, the build mark and what a run left there
# (Config.ini, web.ini, the log) stay out. The copy is removed when the test
# passes and kept for a look when it fails.
cmake_policy(SET CMP0007 NEW)
set(command "")
set(seen FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(seen)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
    set(seen TRUE)
  endif()
endforeach()

file(REMOVE_RECURSE "${DST}")
file(MAKE_DIRECTORY "${DST}/Log")
foreach(entry Data Report Skin fonts SysInfo.ini)
  if(EXISTS "${SRC}/${entry}")
    file(COPY "${SRC}/${entry}" DESTINATION "${DST}"
         PATTERN "pgsql" EXCLUDE PATTERN "*-wal" EXCLUDE PATTERN "*-shm" EXCLUDE PATTERN "*-journal" EXCLUDE)
  endif()
endforeach()
foreach(entry icons translations Data/pgsql)
  if(EXISTS "${SRC}/${entry}")
    file(CREATE_LINK "${SRC}/${entry}" "${DST}/${entry}" SYMBOLIC)
  endif()
endforeach()

set(ENV{VELBO_PROGRAM_DIR} "${DST}")
execute_process(COMMAND ${command} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${command} ended with ${rc}; its program folder is kept in ${DST}")
endif()
file(REMOVE_RECURSE "${DST}")
