# Libraries of the Windows cross build, compiled from Debian's sources with the cross compiler:
# pugixml from its Debian source package (scripts/install-deps-windows.sh unpacks it) and
# GoogleTest from /usr/src/googletest (package googletest).
set(QUORIN_PUGIXML_SOURCE "" CACHE PATH "Unpacked pugixml source package (folder holding src/pugixml.cpp)")
if(NOT EXISTS "${QUORIN_PUGIXML_SOURCE}/src/pugixml.cpp")
  message(FATAL_ERROR "pugixml sources not found in '${QUORIN_PUGIXML_SOURCE}': run scripts/install-deps-windows.sh")
endif()
add_library(pugixml STATIC ${QUORIN_PUGIXML_SOURCE}/src/pugixml.cpp)
target_include_directories(pugixml SYSTEM PUBLIC ${QUORIN_PUGIXML_SOURCE}/src)
# The skin text is UTF-8 throughout: no wchar_t interface needed.
target_compile_options(pugixml PRIVATE -w)
add_library(pugixml::pugixml ALIAS pugixml)

set(QUORIN_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
# Third-party code: our warning flags do not apply to it.
set(saved_options "${CMAKE_CXX_FLAGS}")
add_subdirectory(${QUORIN_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
set(CMAKE_CXX_FLAGS "${saved_options}")

# nlohmann/json is headers only: Debian's (package nlohmann-json3-dev), seen through a folder
# of its own so that the cross build does not search the system's include folder.
set(QUORIN_JSON_INCLUDE ${CMAKE_BINARY_DIR}/deps/json-include)
file(MAKE_DIRECTORY ${QUORIN_JSON_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${QUORIN_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${QUORIN_JSON_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
