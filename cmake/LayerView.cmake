# A layer view: a library's include root, a folder holding one symbolic link
# per layer the library may see (its own and the ones below it), each named as
# the layer and pointing at its folder under src/ (core -> src/core). An include
# "core/X.h" is found through it; an include of a higher or a sibling layer
# names no file, because the view has no link of that name. A header added to a
# layer is seen at once: nothing is made per file.
#
# The library's sources are compiled where they are, under src/, so only the
# "layer/file" includes go through the view. A relative or an absolute include
# does not need it: the compiler looks up "../slips/X.h" next to the including
# file, which is under src/, and finds it. scripts/check-layers.sh refuses
# those.
#
# Made at every configuration: links of layers no longer seen, links pointing
# elsewhere (the tree moved) and anything else in the folder (a view of an older
# build laid out file by file) are removed; only the links are removed, never
# what they point at.
#
# In a CMake file:   include(cmake/LayerView.cmake)
#                    salvenor_layer_view(<view folder> <src folder> <layer>...)
# As a script:       cmake -DVIEW=<view folder> -DSRC=<src folder>
#                          -DLAYERS="<layer>;..." -P cmake/LayerView.cmake
cmake_minimum_required(VERSION 3.25)

function(salvenor_layer_view view src)
  set(layers ${ARGN})
  foreach(layer IN LISTS layers)
    if(NOT IS_DIRECTORY ${src}/${layer})
      message(FATAL_ERROR "layer view: no folder ${src}/${layer}")
    endif()
  endforeach()

  if(IS_DIRECTORY ${view} AND NOT IS_SYMLINK ${view})
    file(GLOB present LIST_DIRECTORIES true RELATIVE ${view} ${view}/*)
    foreach(entry IN LISTS present)
      set(path ${view}/${entry})
      if(IS_SYMLINK ${path})
        file(READ_SYMLINK ${path} target)
        if(NOT entry IN_LIST layers OR NOT target STREQUAL ${src}/${entry})
          file(REMOVE ${path})
        endif()
      else()
        # A folder of per-file links: the links go, the files stay.
        file(REMOVE_RECURSE ${path})
      endif()
    endforeach()
  else()
    file(REMOVE ${view})
  endif()
  file(MAKE_DIRECTORY ${view})
  foreach(layer IN LISTS layers)
    if(NOT IS_SYMLINK ${view}/${layer})
      file(CREATE_LINK ${src}/${layer} ${view}/${layer} SYMBOLIC)
    endif()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED VIEW)
  salvenor_layer_view(${VIEW} ${SRC} ${LAYERS})
endif()
