# The desktop program: the core, the framework and the front end and icons stored inside it.
include(${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/FrontEnd.cmake)

add_executable(korvash-launcher app_main.cpp app_config.cpp)
target_link_libraries(korvash-launcher PRIVATE korvash_options korvash_core korvash_framework)

# The release's version and update key reach only the file that reads them.
set_property(SOURCE app_config.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  KORVASH_BUILT_VERSION="${KORVASH_VERSION}" KORVASH_BUILT_UPDATER_PUBLIC_KEY="${KORVASH_UPDATER_PUBLIC_KEY}")

korvash_build_front_end(front_end_dir front_end_stamp)
korvash_embed_files(korvash-launcher NAME front_end BASE_DIR ${front_end_dir} DEPENDS ${front_end_stamp})
korvash_embed_files(korvash-launcher NAME icons BASE_DIR ${PROJECT_SOURCE_DIR}/icons FILES icon.png 128x128.png)
