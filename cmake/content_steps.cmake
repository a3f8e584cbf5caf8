# Build steps that each write many files of the game's content. A step's
# generator lists the paths of the files it makes or keeps in a file, which
# becomes the step's stamp once the generator has succeeded. CMake runs a step
# again when its generator or an input is newer than the stamp; besides, a
# cheap check before the steps, at every build, removes the stamp of a step
# whose listed file is gone, so that step runs and makes the file again. The
# generators themselves remake only what is missing or older than they are.

set(VANTOR_CONTENT_STEPS_DIR ${CMAKE_CURRENT_LIST_DIR})

# vantor_content_step(STAMP stamp LIST list COMMENT text DEPENDS files... COMMAND args...)
# The generator's COMMAND writes the listing into LIST; the step's output is STAMP.
function(vantor_content_step)
  cmake_parse_arguments(PARSE_ARGV 0 step "" "STAMP;LIST;COMMENT" "DEPENDS;COMMAND")
  add_custom_command(OUTPUT ${step_STAMP}
    COMMAND ${step_COMMAND}
    COMMAND ${CMAKE_COMMAND} -E rename ${step_LIST} ${step_STAMP}
    DEPENDS ${step_DEPENDS}
    COMMENT "${step_COMMENT}"
    VERBATIM)
endfunction()

# vantor_content_check(TARGET STAMPS_FOLDER): TARGET's steps, whose stamps
# lie in STAMPS_FOLDER, run again when a file a stamp lists is missing.
function(vantor_content_check target stamps)
  add_custom_target(${target}_check
    COMMAND ${CMAKE_COMMAND} -DSTAMPS=${stamps} -P ${VANTOR_CONTENT_STEPS_DIR}/content_stamps_check.cmake
    VERBATIM)
  add_dependencies(${target} ${target}_check)
endfunction()
