# cmake -DBUILD_DIR=d -DTARGET=t -DEXPECT=regex -P VelkCompileFail.cmake
#
# Builds TARGET in BUILD_DIR, which must fail with exactly one error, a
# static_assert whose message matches EXPECT: what the user reads first is
# the message, not a cascade that follows from the mistake.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled; it must not")
endif()
# A CMake list is separated by semicolons: none may remain in the lines.
string(REPLACE ";" "," lines "${out}")
string(REGEX MATCHALL "[^\n]*error:[^\n]*" errors "${lines}")
list(LENGTH errors count)
if(count EQUAL 0)
  message(FATAL_ERROR "${TARGET} failed without a compiler error:\n${out}")
endif()
list(GET errors 0 first)
if(NOT first MATCHES "static.assert" OR NOT first MATCHES "${EXPECT}")
  message(FATAL_ERROR "the first error is not the expected static_assert (${EXPECT}):\n${out}")
endif()
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${count} errors instead of the static_assert alone:\n${out}")
endif()
message(STATUS "${first}")
