# The game's resource package in two versions and a bsdiff patch from the first to the second:
# <build>/desktop/samples/game/game_v1.zip (shipped with the app: the desktop player finds it as
# "game.zip" under shipped/), game_v2.zip and game_1_2_patch.zip (served by the sample back-end).
set(GAME_PACKAGE_SOURCES ${CMAKE_SOURCE_DIR}/samples/game)
set(GAME_PACKAGE_DIR ${CMAKE_CURRENT_BINARY_DIR}/samples/game)
find_program(ZUVO_BSDIFF bsdiff)
set(GAME_PACKAGES)
foreach(version 1 2)
  file(GLOB_RECURSE files RELATIVE ${GAME_PACKAGE_SOURCES}/v${version} CONFIGURE_DEPENDS ${GAME_PACKAGE_SOURCES}/v${version}/*)
  list(SORT files)
  list(TRANSFORM files PREPEND ${GAME_PACKAGE_SOURCES}/v${version}/ OUTPUT_VARIABLE deps)
  add_custom_command(OUTPUT ${GAME_PACKAGE_DIR}/game_v${version}.zip
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_PACKAGE_DIR}
    COMMAND ${CMAKE_COMMAND} -E chdir ${GAME_PACKAGE_SOURCES}/v${version} ${CMAKE_COMMAND} -E tar cf ${GAME_PACKAGE_DIR}/game_v${version}.zip --format=zip ${files}
    DEPENDS ${deps}
    COMMENT "Packing the game package, version ${version}")
  list(APPEND GAME_PACKAGES ${GAME_PACKAGE_DIR}/game_v${version}.zip)
endforeach()
add_custom_command(OUTPUT ${GAME_PACKAGE_DIR}/shipped/game.zip
  COMMAND ${CMAKE_COMMAND} -E copy ${GAME_PACKAGE_DIR}/game_v1.zip ${GAME_PACKAGE_DIR}/shipped/game.zip
  DEPENDS ${GAME_PACKAGE_DIR}/game_v1.zip)
list(APPEND GAME_PACKAGES ${GAME_PACKAGE_DIR}/shipped/game.zip)
if(ZUVO_BSDIFF)
  add_custom_command(OUTPUT ${GAME_PACKAGE_DIR}/game_1_2_patch.zip
    COMMAND ${ZUVO_BSDIFF} ${GAME_PACKAGE_DIR}/game_v1.zip ${GAME_PACKAGE_DIR}/game_v2.zip ${GAME_PACKAGE_DIR}/game_1_2_patch.zip
    DEPENDS ${GAME_PACKAGE_DIR}/game_v1.zip ${GAME_PACKAGE_DIR}/game_v2.zip
    COMMENT "Making the game package's patch with bsdiff")
  list(APPEND GAME_PACKAGES ${GAME_PACKAGE_DIR}/game_1_2_patch.zip)
else()
  message(WARNING "bsdiff is missing (scripts/install-deps installs it): the game mode runs without a patch")
endif()
add_custom_target(game_package ALL DEPENDS ${GAME_PACKAGES})
