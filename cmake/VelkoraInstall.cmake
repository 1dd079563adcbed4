# What `cmake --install` puts where. The host finds its plug-ins in
# VELKORA_INSTALL_PLUGINDIR relative to its own folder, so an installed tree
# works from any prefix.
include(GNUInstallDirs)

set(VELKORA_INSTALL_PLUGINDIR "lib/gst-builder/plugins" CACHE STRING
  "Folder below the prefix for the plug-in and its language files")
set(VELKORA_INSTALL_DEMODIR "${CMAKE_INSTALL_DATADIR}/gst-builder/demo")

file(RELATIVE_PATH VELKORA_PLUGINDIR_FROM_BINDIR "/prefix/${CMAKE_INSTALL_BINDIR}"
  "/prefix/${VELKORA_INSTALL_PLUGINDIR}")

set(VELKORA_INSTALL_ICONDIR "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
file(RELATIVE_PATH VELKORA_ICON_FROM_BINDIR "/prefix/${CMAKE_INSTALL_BINDIR}"
  "/prefix/${VELKORA_INSTALL_ICONDIR}/gst-builder.svg")

if(TARGET gst-builder)
  target_compile_definitions(gst_builder_lib PRIVATE
    GST_BUILDER_INSTALLED_PLUGINS="${VELKORA_PLUGINDIR_FROM_BINDIR}"
    GST_BUILDER_INSTALLED_ICON="${VELKORA_ICON_FROM_BINDIR}")
  install(TARGETS gst-builder RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/host/app/data/gst-builder.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/host/app/data/gst-builder.svg
    DESTINATION ${VELKORA_INSTALL_ICONDIR})
endif()

install(TARGETS velkora LIBRARY DESTINATION ${VELKORA_INSTALL_PLUGINDIR})
# The language files are whatever the build put beside the plug-in; looked up
# at install time so a new language needs no rule of its own.
install(CODE "
  file(GLOB _velkora_languages \"$<TARGET_FILE_DIR:velkora>/*.ini\")
  if(_velkora_languages)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${VELKORA_INSTALL_PLUGINDIR}\"
      TYPE FILE FILES \${_velkora_languages})
  endif()")

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/demo/ DESTINATION ${VELKORA_INSTALL_DEMODIR})
