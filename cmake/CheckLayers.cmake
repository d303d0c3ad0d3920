# Checks that every #include "..." of the module's sources points to its own folder or to a lower
# layer, so that the libraries link in one direction only and no circle comes back unnoticed.
#   cmake -DSOURCE_DIR=<repository root> -P cmake/CheckLayers.cmake
# Layers, lowest first; folders of one layer do not include each other.
set(layers
  "platform/db"
  "statements"
  "platform/ui"
  "platform/grid platform/report"
  "data server"
  "printing"
  "framework"
  "search costing errors"
  "module"
  "host")

set(rank 0)
set(folders "")
foreach(layer IN LISTS layers)
  separate_arguments(members UNIX_COMMAND "${layer}")
  foreach(folder IN LISTS members)
    set(rank_of_${folder} ${rank})
    list(APPEND folders ${folder})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

# The layer folder a path inside the repository belongs to, or "" for none.
function(folder_of path result)
  set(found "")
  foreach(folder IN LISTS folders)
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0)
      set(found ${folder})
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

set(violations "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    get_filename_component(source_dir "${source}" DIRECTORY)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" included "${line}")
      # A name beside the including file is its own folder's; anything else is from the root.
      if(EXISTS "${SOURCE_DIR}/${source_dir}/${included}")
        continue()
      endif()
      folder_of("${included}" target)
      if(target STREQUAL "" OR target STREQUAL folder)
        continue()
      endif()
      if(NOT rank_of_${target} LESS rank_of_${folder})
        list(APPEND violations "${source}: #include \"${included}\" (${folder} may not include ${target})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "includes against the layering:\n${text}")
endif()
message(STATUS "every include points to its own folder or a lower layer")
