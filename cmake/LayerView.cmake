# A layer view: a folder of real directories holding one symbolic link per file
# of the layers a library may see (its own and the ones below it), laid out as
# under src/. A library compiles its sources through its view and has only the
# view as include root, so an include of a higher or a sibling layer names no
# file, and neither does a relative one: the compiler looks up "../slips/X.h"
# next to the including file, which is in the view, and ".." stays in the view.
#
# Kept in step with src/ at every configuration (the build configures again
# when a file is added or removed): missing links are made, links of files that
# are gone or no longer visible are removed, the rest is left alone, so a
# configuration rebuilds nothing. Changing a file needs nothing: the links
# point at it.
#
# In a CMake file:   include(cmake/LayerView.cmake)
#                    salvenor_layer_view(<view folder> <src folder> <layer>...)
# As a script:       cmake -DVIEW=<view folder> -DSRC=<src folder>
#                          -DLAYERS="<layer>;..." -P cmake/LayerView.cmake
cmake_minimum_required(VERSION 3.25)

function(salvenor_layer_view view src)
  set(wanted "")
  foreach(layer IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${src}/${layer})
      message(FATAL_ERROR "layer view: no folder ${src}/${layer}")
    endif()
    # In a build, a new or removed file configures the build again.
    if(CMAKE_SCRIPT_MODE_FILE)
      set(again "")
    else()
      set(again CONFIGURE_DEPENDS)
    endif()
    file(GLOB_RECURSE files ${again} LIST_DIRECTORIES false RELATIVE ${src} ${src}/${layer}/*)
    list(APPEND wanted ${files})
  endforeach()

  if(IS_DIRECTORY ${view})
    file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE ${view} ${view}/*)
    foreach(f IN LISTS present)
      if(NOT f IN_LIST wanted OR NOT IS_SYMLINK ${view}/${f})
        file(REMOVE ${view}/${f})
      endif()
    endforeach()
  endif()
  foreach(f IN LISTS wanted)
    if(IS_SYMLINK ${view}/${f})
      file(READ_SYMLINK ${view}/${f} target)
      if(NOT target STREQUAL ${src}/${f})  # the tree moved
        file(REMOVE ${view}/${f})
      endif()
    endif()
    if(NOT IS_SYMLINK ${view}/${f})
      get_filename_component(dir ${view}/${f} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${src}/${f} ${view}/${f} SYMBOLIC)
    endif()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED VIEW)
  salvenor_layer_view(${VIEW} ${SRC} ${LAYERS})
endif()
