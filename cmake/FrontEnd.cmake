# Builds the web front end in ui/ into the build tree.
#
#   korvash_build_front_end(<dist dir variable> <stamp variable>)
#
# sets the two variables to the folder of the built files and to a file that is newer than them; the
# build runs again when a source of the front end changes.
function(korvash_build_front_end dist_var stamp_var)
  set(ui_dir ${PROJECT_SOURCE_DIR}/ui)
  set(dist_dir ${CMAKE_CURRENT_BINARY_DIR}/ui-dist)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/ui-dist.stamp)
  file(GLOB_RECURSE ui_trees CONFIGURE_DEPENDS ${ui_dir}/src/* ${ui_dir}/public/* ${ui_dir}/build-plugins/*)
  file(GLOB ui_top_files CONFIGURE_DEPENDS
    ${ui_dir}/index.html ${ui_dir}/package.json ${ui_dir}/vite.config.* ${ui_dir}/tsconfig*.json)

  # npm leaves its own copy of the lock file in node_modules: older than the lock file means the
  # installed packages are out of date.
  set(installed ${ui_dir}/node_modules/.package-lock.json)
  add_custom_command(
    OUTPUT ${installed}
    COMMAND ${NPM_EXECUTABLE} ci --no-audit --no-fund
    WORKING_DIRECTORY ${ui_dir}
    DEPENDS ${ui_dir}/package-lock.json
    COMMENT "Installing the front end's packages"
    VERBATIM USES_TERMINAL)

  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${NPM_EXECUTABLE} run build -- --outDir ${dist_dir} --emptyOutDir
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    WORKING_DIRECTORY ${ui_dir}
    DEPENDS ${ui_trees} ${ui_top_files} ${installed}
    COMMENT "Building the front end"
    VERBATIM USES_TERMINAL)

  set(${dist_var} ${dist_dir} PARENT_SCOPE)
  set(${stamp_var} ${stamp} PARENT_SCOPE)
endfunction()
