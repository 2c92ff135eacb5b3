# The tests of the Windows cross build, one CTest entry per program, run under Wine by
# scripts/test-windows.sh (CMAKE_CROSSCOMPILING_EMULATOR). Labels as on Linux: unit, pty.
#   tests/unit/<name>.cpp   the portable ones of the Linux unit tests
#   tests/wine/<name>.cpp   the Windows files' own tests (registry, code page, atomic files, COM)
set(WINE_UNIT_TESTS
  unit/ConfigFileTest.cpp
  unit/KitInputTest.cpp
  unit/KitLayoutTest.cpp
  unit/KitSkinTest.cpp
  unit/KitWindowThreadTest.cpp
  unit/ReplyAssemblyTest.cpp
  unit/TextCodecTest.cpp
  wine/WindowsFilesTest.cpp
)
set(WINE_PTY_TESTS
  # wine/ComPortTest.cpp
)

foreach(kind unit pty)
  string(TOUPPER ${kind} KIND)
  foreach(src IN LISTS WINE_${KIND}_TESTS)
    get_filename_component(name ${src} NAME_WE)
    set(target ${kind}_${name})
    add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    target_link_libraries(${target} PRIVATE quorin_kit quorin_params quorin_radio quorin_resources GTest::gtest_main GTest::gmock)
    target_compile_definitions(${target} PRIVATE QUORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_test(NAME ${kind}.${name} COMMAND ${target})
    set_tests_properties(${kind}.${name} PROPERTIES LABELS ${kind} TIMEOUT 120)
  endforeach()
endforeach()
