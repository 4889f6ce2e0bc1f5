# Reads the SONAME of each FFmpeg library the build links against, so that the
# start-up check loads exactly the versions this build was made for.
set(QV_FFMPEG_SONAMES "")
foreach(lib avcodec avdevice avfilter avformat avutil swresample swscale)
  find_library(QV_FFMPEG_${lib}_PATH NAMES ${lib} HINTS ${FFMPEG_LIBRARY_DIRS})
  if(NOT QV_FFMPEG_${lib}_PATH)
    message(FATAL_ERROR "lib${lib} not found")
  endif()
  execute_process(COMMAND objdump -p ${QV_FFMPEG_${lib}_PATH}
                  OUTPUT_VARIABLE _dump ERROR_QUIET)
  string(REGEX MATCH "SONAME +([^\n ]+)" _m "${_dump}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "no SONAME in ${QV_FFMPEG_${lib}_PATH}")
  endif()
  list(APPEND QV_FFMPEG_SONAMES "${CMAKE_MATCH_1}")
endforeach()
message(STATUS "FFmpeg libraries checked at start: ${QV_FFMPEG_SONAMES}")
