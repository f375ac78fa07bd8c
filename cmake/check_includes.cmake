# Run by the build (cmake -DSRC=<src> -DSTAMP=<file> -P check_includes.cmake): every quoted
# include of the sources names a header through the layer include trees ("core/x.h", ...) or one
# beside the including file ("x.h"). A path the compiler would resolve from the including file's
# own directory ("qt/x.h" from ui/, "../cli/x.h") would get past the trees, so it fails the build.
cmake_minimum_required(VERSION 3.25)
set(roots sys model core config ops ui cli startup gui_run)
file(GLOB_RECURSE files ${SRC}/*.h ${SRC}/*.cpp)
set(bad "")
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" path "${line}")
    string(FIND "${path}" "/" slash)
    if(slash EQUAL -1)
      continue()
    endif()
    string(SUBSTRING "${path}" 0 ${slash} first)
    string(FIND "${path}" ".." up)
    if(NOT first IN_LIST roots OR NOT up EQUAL -1)
      file(RELATIVE_PATH rel ${SRC} ${f})
      string(APPEND bad "\n  src/${rel}: #include \"${path}\"")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "Includes that get past the layers' include trees (name a header as "
                      "<layer>/<file>.h):${bad}")
endif()
file(TOUCH ${STAMP})
