# cmake -DSRC=<src folder> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
# Each folder of src/ may include its own headers and those of the layers
# before it; the GUI-free layers include no Qt Widgets header.
set(order platform model script preview controls editor shell)
set(gui_free platform model script preview)
# Folders of one layer may include each other.
set(peers_controls controls editor)
set(peers_editor controls editor)
# Resource resolution decodes the pictures it finds with preview's decoders,
# which themselves use nothing above platform.
set(exceptions "script/CodeInfosResources.cpp:preview")

set(faults "")
foreach(folder ${order})
  list(FIND order ${folder} rank)
  file(GLOB files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
  foreach(file ${files})
    file(RELATIVE_PATH relative ${SRC} ${file})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(line MATCHES "#[ \t]*include[ \t]*\"([a-z]+)/")
        set(target ${CMAKE_MATCH_1})
        list(FIND order ${target} target_rank)
        list(FIND peers_${folder} ${target} peer)
        list(FIND exceptions "${relative}:${target}" excepted)
        if(target_rank GREATER rank AND peer EQUAL -1 AND excepted EQUAL -1)
          string(APPEND faults "  ${relative}: ${line} (${folder} may not use ${target})\n")
        endif()
      elseif(line MATCHES "<(QtWidgets|QtOpenGLWidgets)[/>]" AND folder IN_LIST gui_free)
        string(APPEND faults "  ${relative}: ${line} (${folder} is GUI-free)\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes against the layer order:\n${faults}")
endif()
