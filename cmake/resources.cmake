# Embeds every file under resources/ into the program as a byte array,
# looked up by its path relative to resources/ (see platform/resource.h).
file(GLOB_RECURSE PLNR_RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set(PLNR_RESOURCE_SRC ${CMAKE_BINARY_DIR}/generated/resources_data.cpp)
add_custom_command(
  OUTPUT ${PLNR_RESOURCE_SRC}
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/resources -DOUT=${PLNR_RESOURCE_SRC}
          -P ${CMAKE_SOURCE_DIR}/cmake/embed_resources.cmake
  DEPENDS ${PLNR_RESOURCE_FILES} ${CMAKE_SOURCE_DIR}/cmake/embed_resources.cmake
  COMMENT "Embedding resources")
