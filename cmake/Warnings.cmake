# Strict warnings for our own targets; Qt and system headers come in as system includes.
function(korva_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wshadow
    -Wcast-align -Wnull-dereference -Wimplicit-fallthrough)
endfunction()
