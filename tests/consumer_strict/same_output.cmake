# cmake -DFIRST=program -DSECOND=program -P same_output.cmake: both programs,
# run with --print, succeed and print the same text.
foreach(which FIRST SECOND)
  execute_process(COMMAND ${${which}} --print RESULT_VARIABLE rc OUTPUT_VARIABLE out_${which})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${${which}} --print failed: ${rc}")
  endif()
endforeach()
if(NOT out_FIRST STREQUAL out_SECOND)
  message(FATAL_ERROR "${FIRST} printed:\n${out_FIRST}\n${SECOND} printed:\n${out_SECOND}")
endif()
string(LENGTH "${out_FIRST}" n)
message(STATUS "the same ${n} bytes")
