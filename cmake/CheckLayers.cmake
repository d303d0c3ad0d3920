# Checks the layering of the module's folders, so that the libraries link in one direction only and
# no circle comes back unnoticed:
#  - every #include "..." points to its own folder or to a lower layer;
#  - inside a folder, no unit (a .h/.cpp pair) includes, directly or through others of the folder,
#    a unit that includes it back;
#  - no target links a library defined in a folder of its own layer or above (target_link_libraries
#    of each folder's CMakeLists.txt files, targets found by their add_library/add_executable).
#   cmake -DSOURCE_DIR=<repository root> -P cmake/CheckLayers.cmake
# Layers, lowest first; folders of one layer do not include or link each other.
cmake_policy(VERSION 3.25)
set(layers
  "platform/db"
  "statements"
  "platform/ui"
  "platform/grid platform/report"
  "platform/export"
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

# The unit of a source: its path inside the repository without the extension, so that a header and
# its implementation are one node of the include graph.
function(unit_of path result)
  string(REGEX REPLACE "\\.(h|cpp)$" "" unit "${path}")
  set(${result} "${unit}" PARENT_SCOPE)
endfunction()

set(violations "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  set(units "")
  foreach(source IN LISTS sources)
    get_filename_component(source_dir "${source}" DIRECTORY)
    unit_of("${source}" unit)
    list(APPEND units "${unit}")
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" included "${line}")
      # A name beside the including file is its own folder's; anything else is from the root.
      if(EXISTS "${SOURCE_DIR}/${source_dir}/${included}")
        set(included "${source_dir}/${included}")
      endif()
      folder_of("${included}" target)
      if(target STREQUAL folder)
        unit_of("${included}" included_unit)
        if(NOT included_unit STREQUAL unit)
          list(APPEND edges_of_${unit} "${included_unit}")
        endif()
        continue()
      endif()
      if(target STREQUAL "")
        continue()
      endif()
      if(NOT rank_of_${target} LESS rank_of_${folder})
        list(APPEND violations "${source}: #include \"${included}\" (${folder} may not include ${target})")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES units)

  # Units that take part in no circle are peeled off: those whose includes inside the folder all lead
  # to units already peeled. What is left holds every circle. Each circle is reported once: a walk from
  # a unit that is left, along includes that stay among the units left, comes back to a unit it has
  # passed; the include that closes it is set aside and the peeling goes on.
  set(left ${units})
  while(left)
    set(peeled TRUE)
    while(peeled)
      set(peeled FALSE)
      set(still "")
      foreach(unit IN LISTS left)
        set(open FALSE)
        foreach(next IN LISTS edges_of_${unit})
          if(next IN_LIST left)
            set(open TRUE)
            break()
          endif()
        endforeach()
        if(open)
          list(APPEND still "${unit}")
        else()
          set(peeled TRUE)
        endif()
      endforeach()
      set(left ${still})
    endwhile()
    if(NOT left)
      break()
    endif()
    list(GET left 0 unit)
    set(path "")
    while(NOT unit IN_LIST path)
      list(APPEND path "${unit}")
      foreach(next IN LISTS edges_of_${unit})
        if(next IN_LIST left)
          set(unit "${next}")
          break()
        endif()
      endforeach()
    endwhile()
    list(FIND path "${unit}" start)
    list(SUBLIST path ${start} -1 circle)
    # The include that closes the circle is set aside, so that other circles through its units show.
    list(GET path -1 last)
    list(REMOVE_ITEM edges_of_${last} "${unit}")
    list(APPEND circle "${unit}")
    list(JOIN circle " -> " text)
    list(APPEND violations "include circle inside ${folder}: ${text}")
  endwhile()
endforeach()

# Which folder defines each target, then whether a target links a library of its own layer or above.
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE lists "${SOURCE_DIR}/${folder}/CMakeLists.txt")
  foreach(list_file IN LISTS lists)
    file(READ "${list_file}" text)
    string(REGEX REPLACE "#[^\n]*" "" text "${text}")
    string(REGEX MATCHALL "add_(library|executable)\\([ \t\n]*[A-Za-z0-9_.+-]+" definitions "${text}")
    foreach(definition IN LISTS definitions)
      string(REGEX REPLACE "^add_(library|executable)\\([ \t\n]*" "" name "${definition}")
      set(folder_of_target_${name} ${folder})
    endforeach()
  endforeach()
endforeach()
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE lists RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/CMakeLists.txt")
  foreach(list_file IN LISTS lists)
    file(READ "${SOURCE_DIR}/${list_file}" text)
    string(REGEX REPLACE "#[^\n]*" "" text "${text}")
    string(REGEX MATCHALL "target_link_libraries\\([^)]*\\)" links "${text}")
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^target_link_libraries\\(|\\)$" "" arguments "${link}")
      separate_arguments(arguments UNIX_COMMAND "${arguments}")
      list(POP_FRONT arguments linking)
      # A target linked here but defined elsewhere belongs to its own folder's layer.
      set(from ${folder})
      if(DEFINED folder_of_target_${linking})
        set(from ${folder_of_target_${linking}})
      endif()
      foreach(library IN LISTS arguments)
        if(NOT DEFINED folder_of_target_${library})
          continue()
        endif()
        set(to ${folder_of_target_${library}})
        if(NOT to STREQUAL from AND NOT rank_of_${to} LESS rank_of_${from})
          list(APPEND violations
               "${list_file}: ${linking} links ${library} (${from} may not link ${to})")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "includes or links against the layering:\n${text}")
endif()
message(STATUS "every include and link points to its own folder or a lower layer; no include circle inside a folder")
