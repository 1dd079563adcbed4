# Run by CTest with cmake -P; see CMakeLists.txt beside it.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/config)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(expected
  bin/gst-builder
  ${PLUGIN_DIR}/libvelkora.so
  share/applications/gst-builder.desktop
  share/icons/hicolor/scalable/apps/gst-builder.svg
  ${DEMO_DIR}/main.wdl
  ${DEMO_DIR}/interface.wdl
  ${DEMO_DIR}/images/panelback.pcx)
file(GLOB languages RELATIVE ${LANGUAGE_DIR} ${LANGUAGE_DIR}/*.ini)
foreach(language ${languages})
  list(APPEND expected ${PLUGIN_DIR}/${language})
endforeach()
foreach(file ${expected})
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(NOT DESKTOP_FILE_VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing (Debian's desktop-file-utils)")
endif()
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/gst-builder.desktop
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc OR out)
  message(FATAL_ERROR "the .desktop file is not valid:\n${out}")
endif()

execute_process(COMMAND ${prefix}/bin/gst-builder --version
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc OR NOT out MATCHES "^gst-builder [0-9]")
  message(FATAL_ERROR "--version gave ${rc}: ${out}${err}")
endif()

# With --verbose the host's whole log goes to stderr (the gst.host category
# switched on), so the plug-in's tool items show that it was found and started.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{XDG_CONFIG_HOME} ${WORK_DIR}/config)
set(ENV{QT_LOGGING_RULES} "gst.host.info=true")
execute_process(
  COMMAND ${prefix}/bin/gst-builder --quit-after-load --verbose
    --project ${prefix}/${DEMO_DIR} ${prefix}/${DEMO_DIR}/main.wdl
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(rc)
  message(FATAL_ERROR "the installed gst-builder exited with ${rc}:\n${out}${err}")
endif()
if(NOT err MATCHES "VelkoraPaneleditor")
  message(FATAL_ERROR "the installed gst-builder did not start the plug-in:\n${err}")
endif()
