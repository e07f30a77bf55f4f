# Preprocesses one-line files that include a header each, with the include folders and language standard of a
# room's library, as a file of that room is compiled: each header of REACHES must be found, each of
# MISSES must not be.
# cmake -DCOMPILER=<c++> -DSTANDARD=<flag> -DINCLUDES=<dirs> -DREACHES=<headers> -DMISSES=<headers>
#       -DWORK=<folder> -P room_includes.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(flags ${STANDARD})
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()

set(failures "")
set(index 0)
foreach(expectation IN ITEMS REACHES MISSES)
  foreach(header IN LISTS ${expectation})
    math(EXPR index "${index} + 1")
    set(probe ${WORK}/probe${index}.cpp)
    file(WRITE ${probe} "#include \"${header}\"\n")
    execute_process(COMMAND ${COMPILER} ${flags} -E -o ${probe}.i ${probe} RESULT_VARIABLE status
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(REGEX MATCH "${header}[:'\"]* (No such file or directory|file not found)" not_found "${output}")
    if(expectation STREQUAL "REACHES" AND NOT status EQUAL 0)
      string(APPEND failures "\"${header}\" should be reachable and is not:\n${output}\n")
    elseif(expectation STREQUAL "MISSES" AND NOT not_found)
      string(APPEND failures "\"${header}\" should be out of reach and is not:\n${output}\n")
    else()
      message(STATUS "${expectation} ${header}")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
