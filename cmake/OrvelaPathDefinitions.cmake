# orvela_path_definitions(<sources> <definition>...)
# Gives the definitions (NAME="value") only to the sources that read one of their names: the
# paths differ between checkouts, and keeping them off every other file's command line lets a
# compiler cache share objects between checkouts. In a unity build, the files given them share
# units of their own (orvela_unity_definition_batches; in the fuzz targets' project, each compiles
# alone), as the other files' units would otherwise be given them too. Shared by the application's
# build and the fuzz targets' project.
function(orvela_path_definitions sources)
  set(names)
  foreach(definition ${ARGN})
    string(REGEX REPLACE "=.*" "" name "${definition}")
    list(APPEND names ${name})
  endforeach()
  list(JOIN names "|" pattern)
  foreach(src ${sources})
    file(STRINGS ${src} uses REGEX "${pattern}" LIMIT_COUNT 1)
    if(uses)
      set_property(SOURCE ${src} APPEND PROPERTY COMPILE_DEFINITIONS ${ARGN})
    endif()
  endforeach()
endfunction()
