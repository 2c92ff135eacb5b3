# quorin_add_test(<kind> <name> SOURCES <file>... [LIBS <target>...] [THREADS] [WINDOWS])
#   kind     unit, pty, window or fault: the CTest label, and what the program links
#            (unit and pty: the support without windows and GoogleTest's main; window and
#            fault: the Qt offscreen application of support/app)
#   LIBS     what the program uses beyond that support (quorin_kit for the kit's model, ...)
#   THREADS  the program runs more than one thread: labelled <kind>_threads, so that
#            ctest -L threads (the ThreadSanitizer run) selects it as well as -L <kind>
#   WINDOWS  the Windows cross build builds it too and runs it under Wine
# The program is <kind>_<name> and its tests are <kind>.<Suite>.<Case>.
function(quorin_add_test kind name)
  cmake_parse_arguments(T "THREADS;WINDOWS" "" "SOURCES;LIBS" ${ARGN})
  foreach(src IN LISTS T_SOURCES)
    set_property(GLOBAL APPEND PROPERTY QUORIN_TEST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${src})
  endforeach()
  if(WIN32 AND NOT T_WINDOWS)
    return()
  endif()
  set(target ${kind}_${name})
  add_executable(${target} ${T_SOURCES})
  if(kind STREQUAL "unit" OR kind STREQUAL "pty" OR WIN32)
    target_link_libraries(${target} PRIVATE quorin_testsupport_core GTest::gtest_main GTest::gmock ${T_LIBS})
  else()
    # support/app provides main(): a Qt application on the offscreen platform.
    target_link_libraries(${target} PRIVATE quorin_testsupport GTest::gmock ${T_LIBS})
  endif()
  set(label ${kind})
  if(T_THREADS)
    set(label ${kind}_threads)
  endif()
  if(WIN32)
    # One CTest entry a program, run by Wine (CMAKE_CROSSCOMPILING_EMULATOR). The pty tests
    # share the prefix's COM links, so they run one at a time.
    add_test(NAME ${kind}.${name} COMMAND ${target})
    set_tests_properties(${kind}.${name} PROPERTIES LABELS ${label} TIMEOUT 300)
    if(kind STREQUAL "pty")
      set_tests_properties(${kind}.${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
    return()
  endif()
  # One label only, as discovered tests lose the nesting of list-valued properties.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    TEST_PREFIX "${kind}."
    PROPERTIES LABELS "${label}" ENVIRONMENT "${QUORIN_TEST_ENV}" TIMEOUT 120)
endfunction()

# A test source that no quorin_add_test names would never run: refuse to configure.
function(quorin_check_tests_registered)
  get_property(registered GLOBAL PROPERTY QUORIN_TEST_SOURCES)
  file(GLOB present CONFIGURE_DEPENDS ${ARGN})
  foreach(src IN LISTS present)
    if(NOT src IN_LIST registered)
      message(FATAL_ERROR "${src} is a test that no quorin_add_test in tests/CMakeLists.txt names")
    endif()
  endforeach()
endfunction()
