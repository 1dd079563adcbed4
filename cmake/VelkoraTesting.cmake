# velkora_add_test(NAME name SOURCES ... [LIBS ...] [GUI] [XVFB] [COMMA_LOCALE] [SCALED])
#   Builds a GoogleTest program linked with the shared test main (which runs a
#   QApplication on the offscreen platform unless QT_QPA_PLATFORM says
#   otherwise) and registers it with CTest. XVFB runs it on an Xvfb display of
#   its own, on the xcb platform, for tests that need real OpenGL. COMMA_LOCALE registers it a
#   second time as name_comma_locale, with the process's LC_NUMERIC set to a
#   locale whose decimal separator is ",". SCALED registers it again as
#   name_x2, on a screen whose device pixel ratio is 2 (QT_SCALE_FACTOR=2).

# A comma locale of our own, compiled into the build folder, so the tests do not
# depend on which locales the machine has generated.
set(VELKORA_COMMA_LOCALE de_DE.UTF-8)
set(VELKORA_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)
if(NOT EXISTS ${VELKORA_LOCALE_DIR}/${VELKORA_COMMA_LOCALE}/LC_NUMERIC)
  file(MAKE_DIRECTORY ${VELKORA_LOCALE_DIR})
  execute_process(COMMAND localedef -i de_DE -f UTF-8 ${VELKORA_LOCALE_DIR}/${VELKORA_COMMA_LOCALE}
    RESULT_VARIABLE localedef_result OUTPUT_QUIET ERROR_QUIET)
  if(NOT EXISTS ${VELKORA_LOCALE_DIR}/${VELKORA_COMMA_LOCALE}/LC_NUMERIC)
    message(FATAL_ERROR "localedef could not build ${VELKORA_COMMA_LOCALE} (package locales)")
  endif()
endif()

set(VELKORA_OWN_DISPLAY ${CMAKE_CURRENT_LIST_DIR}/run-on-own-display.sh)

function(velkora_add_test)
  cmake_parse_arguments(T "XVFB;COMMA_LOCALE;SCALED" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE velkora_test_main ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_XVFB)
    add_test(NAME ${T_NAME} COMMAND ${VELKORA_OWN_DISPLAY} 1280x1024x24 $<TARGET_FILE:${T_NAME}>)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;LIBGL_ALWAYS_SOFTWARE=1")
    if(VELKORA_SANITIZE)
      # Mesa's driver is unloaded before the leak check, so what it keeps cannot
      # be told from ours; the other checks stay on.
      set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=xcb;LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=1")
    endif()
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 300)
  if(T_SCALED)
    if(T_XVFB)
      add_test(NAME ${T_NAME}_x2 COMMAND ${VELKORA_OWN_DISPLAY} 1280x1024x24 $<TARGET_FILE:${T_NAME}>)
      set(scaled_environment "QT_QPA_PLATFORM=xcb;LIBGL_ALWAYS_SOFTWARE=1")
      if(VELKORA_SANITIZE)
        string(APPEND scaled_environment ";ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=1")
      endif()
    else()
      add_test(NAME ${T_NAME}_x2 COMMAND ${T_NAME})
      set(scaled_environment "QT_QPA_PLATFORM=offscreen")
    endif()
    set_tests_properties(${T_NAME}_x2 PROPERTIES TIMEOUT 300
      ENVIRONMENT "${scaled_environment};QT_SCALE_FACTOR=2")
  endif()
  if(T_COMMA_LOCALE)
    add_test(NAME ${T_NAME}_comma_locale COMMAND ${T_NAME})
    set_tests_properties(${T_NAME}_comma_locale PROPERTIES TIMEOUT 300 ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;LOCPATH=${VELKORA_LOCALE_DIR};VELKORA_TEST_LC_NUMERIC=${VELKORA_COMMA_LOCALE}")
  endif()
endfunction()
