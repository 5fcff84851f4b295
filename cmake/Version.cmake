# morvane_version: the generated header MorvaneVersion.h, so every program
# prints the one version the project declares.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in
  ${PROJECT_BINARY_DIR}/generated/MorvaneVersion.h @ONLY)
add_library(morvane_version INTERFACE)
target_include_directories(morvane_version INTERFACE
  ${PROJECT_BINARY_DIR}/generated)
