# velkora_add_test(NAME name SOURCES ... [LIBS ...] [GUI] [XVFB])
#   Builds a GoogleTest program linked with the shared test main (which runs a
#   QApplication on the offscreen platform unless QT_QPA_PLATFORM says
#   otherwise) and registers it with CTest. XVFB runs it under xvfb-run on the
#   xcb platform, for tests that need real OpenGL.
function(velkora_add_test)
  cmake_parse_arguments(T "XVFB" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE velkora_test_main ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_XVFB)
    add_test(NAME ${T_NAME} COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${T_NAME}>)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;LIBGL_ALWAYS_SOFTWARE=1")
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 300)
endfunction()
